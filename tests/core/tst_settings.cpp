// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"
#include "tests/core/SettingsSnapshot.h"
#include "tests/support/FakePlatform.h"

#include <QMetaProperty>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {
const QString kDefaultDisplay = QStringLiteral("{key} - {TYPE} - {summary}");
const QString kDefaultConfluence = QStringLiteral("{title} \u2014 {space}");
const QString kSpeech = QStringLiteral("\U0001F4AC");

const QUuid kRowA = QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
const QUuid kRowB = QUuid::fromString(QStringLiteral("7C9E6679-7425-40DE-944B-E07FC1F90AE7"));

double secondsAgo(double seconds)
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - seconds;
}

QJsonObject firstLaunch()
{
    QJsonArray rows;
    for (const TypeEmojiMapping& row : Settings::defaultTypeEmojiMappings())
        rows.append(row.toJson());
    return QJsonObject{
        {QStringLiteral("baseURL"), QString()},
        {QStringLiteral("email"), QString()},
        {QStringLiteral("cloudId"), QString()},
        {QStringLiteral("hotkey"), QStringLiteral("Ctrl+Alt+Meta+V")},
        {QStringLiteral("hotkey2"), QString()},
        {QStringLiteral("displayTemplate"), kDefaultDisplay},
        {QStringLiteral("confluenceTemplate"), kDefaultConfluence},
        {QStringLiteral("accountBaseURL"), QString()},
        {QStringLiteral("pasteFormat"), QStringLiteral("richLink")},
        {QStringLiteral("accountPasteFormat"), QStringLiteral("urlOnly")},
        {QStringLiteral("restoreClipboardAfterPaste"), true},
        {QStringLiteral("commentEmoji"), kSpeech},
        {QStringLiteral("typeEmojiMappings"), rows},
        {QStringLiteral("tokenSavedAt"), QJsonValue()},
        {QStringLiteral("apiGatewayURL"), QStringLiteral("https://api.atlassian.com")},
    };
}

QMetaProperty settingsProperty(const char* name)
{
    const QMetaObject& meta = Settings::staticMetaObject;
    return meta.property(meta.indexOfProperty(name));
}
} // namespace

// Records what a property read when its change signal arrived.
class PropertyObserver final : public QObject {
    Q_OBJECT
public:
    PropertyObserver(const Settings* settings, QByteArray property)
        : m_settings(settings), m_property(std::move(property))
    {
    }
    QVariant seen;

public Q_SLOTS:
    void changed() { seen = m_settings->property(m_property.constData()); }

private:
    const Settings* m_settings;
    QByteArray m_property;
};

class TestSettings final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void firstLaunchDefaults();
    void defaultEmojiRowsAreStable();
    void loadRules_data();
    void loadRules();
    void gatewayIsHttpsOrLoopback_data();
    void gatewayIsHttpsOrLoopback();
    void emojiTableLoad_data();
    void emojiTableLoad();
    void tokenDate_data();
    void tokenDate();
    void loadingWritesNothing();

    void persistence_data();
    void persistence();
    void signalsOnlyOnChange_data();
    void signalsOnlyOnChange();
    void baseURLChangeClearsCloudId();
    void sameBaseURLKeepsCloudId();
    void oneSiteFromEarlierSettings();
    void severalSitesWithTheirCloudIds();
    void siteKindsKeptPerSite();
    void tokenSavedAtWrittenAndRemoved();
    void hotkeyIsOneValue_data();
    void hotkeyIsOneValue();
    void primaryHotkeyZeroReadsBackAsDefault();
    void emptiedTemplateStaysEmptyUntilNextLoad();
    void setterDoesNotNormalise();
    void aValueThatCannotBeWrittenIsToldOnceAndWrittenLater();
};

void TestSettings::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestSettings::aValueThatCannotBeWrittenIsToldOnceAndWrittenLater()
{
    using namespace std::chrono_literals;
    FakePlatform platform;
    Settings& s = platform.settings();
    s.setWriteRetryInterval(20ms);
    QSignalSpy failed(&s, &Settings::writeFailed);
    clearLogNow();
    platform.defaults->setWriteFailure(QStringLiteral("the file cannot be written: Permission denied"));
    s.setEmail(QStringLiteral("new@example.com"));
    // Used for the session all the same, and said once: in the log and by one signal naming the file.
    QCOMPARE(s.email(), QStringLiteral("new@example.com"));
    QVERIFY(s.writeFailing());
    s.setDisplayTemplate(QStringLiteral("{key}"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first(), (QVariantList{QStringLiteral("/memory/Orvalin.conf"),
                                           QStringLiteral("the file cannot be written: Permission denied")}));
    const QString failedLine = QStringLiteral(
        "app: settings could not be written to /memory/Orvalin.conf (the file cannot be written: Permission denied); "
        "they apply for this session and are written once that is possible");
    QCOMPARE(logMessages(), QStringList{failedLine});
    // Tried again while it lasts; written once it is possible.
    QTRY_VERIFY(platform.defaults->retries() >= 2);
    QVERIFY(s.writeFailing());
    platform.defaults->setWriteFailure(std::nullopt);
    QTRY_VERIFY(!s.writeFailing());
    QCOMPARE(logMessages(), (QStringList{failedLine, QStringLiteral("app: settings written to /memory/Orvalin.conf")}));
    const int retries = platform.defaults->retries();
    QTest::qWait(60);
    QCOMPARE(platform.defaults->retries(), retries);
    // A later failure is logged again; the user was told already.
    platform.defaults->setWriteFailure(QStringLiteral("the disk is full"));
    s.setEmail(QStringLiteral("later@example.com"));
    QCOMPARE(failed.size(), 1);
    QVERIFY(logMessages().last().contains(QStringLiteral("(the disk is full)")));
}

void TestSettings::firstLaunchDefaults()
{
    FakePlatform platform;
    const Settings& s = platform.settings();
    QCOMPARE(settingsSnapshot(s), firstLaunch());
    QCOMPARE(s.daysSinceTokenSaved(), std::nullopt);
    QVERIFY(!s.tokenIsAging());
    QCOMPARE(platform.defaults->writeCount(), 0);
    QCOMPARE(logMessages(), QStringList());

    QStringList types;
    QStringList emoji;
    for (const TypeEmojiMapping& row : s.typeEmojiMappings()) {
        types.append(row.type);
        emoji.append(row.emoji);
    }
    QCOMPARE(types, (QStringList{QStringLiteral("Bug"), QStringLiteral("Story"), QStringLiteral("Task"),
                                 QStringLiteral("Epic"), QStringLiteral("Sub-task")}));
    QCOMPARE(emoji, (QStringList{QStringLiteral("\U0001F41B"), QStringLiteral("\U0001F4D6"), QStringLiteral("\u2705"),
                                 QStringLiteral("\U0001F3AF"), QStringLiteral("\U0001F517")}));
}

void TestSettings::defaultEmojiRowsAreStable()
{
    const QList<TypeEmojiMapping> first = Settings::defaultTypeEmojiMappings();
    QCOMPARE(Settings::defaultTypeEmojiMappings(), first);
    QSet<QUuid> ids;
    for (const TypeEmojiMapping& row : first) {
        QVERIFY(!row.id.isNull());
        ids.insert(row.id);
    }
    QCOMPARE(ids.size(), 5);

    // A later launch within the process (the reset action, a fallback) gets the very same rows.
    FakePlatform platform({{QStringLiteral("typeEmojiMappings"), QByteArray("garbage")}});
    QCOMPARE(platform.settings().typeEmojiMappings(), first);
}

void TestSettings::loadRules_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QJsonValue>("expected");

    const auto row = [](const char* name, const QString& key, const QVariant& value, const QString& property,
                        const QJsonValue& expected) {
        QTest::newRow(name) << QVariantMap{{key, value}} << property << expected;
    };
    const QString pf = QStringLiteral("pasteFormat");
    const QString apf = QStringLiteral("accountPasteFormat");
    row("pasteFormat urlOnly -> richLink", pf, QStringLiteral("urlOnly"), pf, QStringLiteral("richLink"));
    row("pasteFormat markdown", pf, QStringLiteral("markdown"), pf, QStringLiteral("markdown"));
    row("pasteFormat plainText", pf, QStringLiteral("plainText"), pf, QStringLiteral("plainText"));
    row("pasteFormat unknown", pf, QStringLiteral("html"), pf, QStringLiteral("richLink"));
    row("pasteFormat is case-sensitive", pf, QStringLiteral("Markdown"), pf, QStringLiteral("richLink"));
    row("pasteFormat as data", pf, QByteArray("markdown"), pf, QStringLiteral("richLink"));
    row("accountPasteFormat urlOnly stays", apf, QStringLiteral("urlOnly"), apf, QStringLiteral("urlOnly"));
    row("accountPasteFormat richLink", apf, QStringLiteral("richLink"), apf, QStringLiteral("richLink"));
    row("accountPasteFormat plainText", apf, QStringLiteral("plainText"), apf, QStringLiteral("plainText"));
    row("accountPasteFormat unknown", apf, QStringLiteral("bare"), apf, QStringLiteral("urlOnly"));

    const QString restore = QStringLiteral("restoreClipboardAfterPaste");
    row("restore false", restore, false, restore, false);
    row("restore true", restore, true, restore, true);
    row("restore as file text false", restore, QStringLiteral("false"), restore, false);
    row("restore as file text true", restore, QStringLiteral("true"), restore, true);
    row("restore as file text 0", restore, QStringLiteral("0"), restore, false);
    row("restore as file text YES", restore, QStringLiteral("YES"), restore, true);
    row("restore as file text empty", restore, QString(), restore, false);
    row("restore integer 0", restore, 0, restore, false);

    const QString display = QStringLiteral("displayTemplate");
    row("empty displayTemplate -> default", display, QString(), display, kDefaultDisplay);
    row("own displayTemplate", display, QStringLiteral("{key}: {summary}"), display,
        QStringLiteral("{key}: {summary}"));
    row("displayTemplate as data", display, QByteArray("{key}"), display, kDefaultDisplay);
    const QString confluence = QStringLiteral("confluenceTemplate");
    row("empty confluenceTemplate -> default", confluence, QString(), confluence, kDefaultConfluence);
    row("own confluenceTemplate", confluence, QStringLiteral("{title}"), confluence, QStringLiteral("{title}"));

    const QString comment = QStringLiteral("commentEmoji");
    row("empty commentEmoji stays empty", comment, QString(), comment, QString());
    row("own commentEmoji", comment, QStringLiteral("\u2B50"), comment, QStringLiteral("\u2B50"));
    row("commentEmoji as data", comment, QByteArray("x"), comment, kSpeech);

    row("jiraBaseURL", QStringLiteral("jiraBaseURL"), QStringLiteral("https://acme.atlassian.net"),
        QStringLiteral("baseURL"), QStringLiteral("https://acme.atlassian.net"));
    row("jiraBaseURL as data", QStringLiteral("jiraBaseURL"), QByteArray("https://acme.atlassian.net"),
        QStringLiteral("baseURL"), QString());
    row("jiraEmail", QStringLiteral("jiraEmail"), QStringLiteral("me@example.com"), QStringLiteral("email"),
        QStringLiteral("me@example.com"));
    row("jiraCloudId", QStringLiteral("jiraCloudId"), QStringLiteral("c0ffee"), QStringLiteral("cloudId"),
        QStringLiteral("c0ffee"));
    row("accountBaseURL", QStringLiteral("accountBaseURL"), QStringLiteral("https://crm.example.com/r/"),
        QStringLiteral("accountBaseURL"), QStringLiteral("https://crm.example.com/r/"));
    row("apiGatewayURL", QStringLiteral("apiGatewayURL"), QStringLiteral("http://127.0.0.1:8123"),
        QStringLiteral("apiGatewayURL"), QStringLiteral("http://127.0.0.1:8123"));
    row("empty apiGatewayURL -> default", QStringLiteral("apiGatewayURL"), QString(), QStringLiteral("apiGatewayURL"),
        QStringLiteral("https://api.atlassian.com"));

    // Today's form: one text per combination.
    const QString hotkey = QStringLiteral("hotkey");
    const QString hotkey2 = QStringLiteral("hotkey2");
    const QString defaultText = QStringLiteral("Ctrl+Alt+Meta+V");
    row("hotkey", hotkey, QStringLiteral("Shift+Meta+B"), hotkey, QStringLiteral("Shift+Meta+B"));
    row("hotkey in another order", hotkey, QStringLiteral("Meta+Shift+B"), hotkey, QStringLiteral("Shift+Meta+B"));
    row("hotkey without modifier -> default", hotkey, QStringLiteral("B"), hotkey, defaultText);
    row("hotkey not a combination -> default", hotkey, QStringLiteral("Ctrl+Banana"), hotkey, defaultText);
    row("hotkey empty -> default", hotkey, QString(), hotkey, defaultText);
    row("hotkey2", hotkey2, QStringLiteral("Ctrl+F12"), hotkey2, QStringLiteral("Ctrl+F12"));
    row("hotkey2 as data -> none", hotkey2, QByteArray("Ctrl+K"), hotkey2, QString());

    // The form before: read once (and rewritten), each half as those versions read it.
    const QString key = QStringLiteral("hotkeyKeyCode");
    const QString mods = QStringLiteral("hotkeyModifiers");
    const QString key2 = QStringLiteral("hotkey2KeyCode");
    const QString mods2 = QStringLiteral("hotkey2Modifiers");
    const qint64 above32 = qint64(std::numeric_limits<quint32>::max()) + 1;
    row("hotkeyKeyCode 0 -> V", key, 0, hotkey, defaultText);
    row("hotkeyModifiers 0 -> the default's", mods, 0, hotkey, defaultText);
    row("hotkeyKeyCode 12", key, 12, hotkey, QStringLiteral("Ctrl+Alt+Meta+Q"));
    row("hotkeyKeyCode as file text", key, QStringLiteral("12"), hotkey, QStringLiteral("Ctrl+Alt+Meta+Q"));
    row("hotkeyModifiers as file text", mods, QStringLiteral("2304"), hotkey, QStringLiteral("Alt+Meta+V"));
    row("hotkeyKeyCode negative -> default", key, -1, hotkey, defaultText);
    row("hotkeyModifiers negative text -> default", mods, QStringLiteral("-4096"), hotkey, defaultText);
    row("hotkeyKeyCode above 32 bits -> default", key, above32, hotkey, defaultText);
    row("hotkeyModifiers above 32 bits text -> default", mods, QString::number(above32), hotkey, defaultText);
    row("hotkeyKeyCode of no key -> default", key, qint64(std::numeric_limits<quint32>::max()), hotkey, defaultText);
    row("hotkeyKeyCode not a number -> default", key, QStringLiteral("V"), hotkey, defaultText);
    row("hotkey2KeyCode alone -> none", key2, 11, hotkey2, QString());
    row("hotkey2Modifiers alone -> none", mods2, 0x300, hotkey2, QString());
    row("hotkey2KeyCode negative -> none", key2, -5, hotkey2, QString());
    row("hotkey2KeyCode not a number -> none", key2, QStringLiteral("abc"), hotkey2, QString());
}

void TestSettings::loadRules()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QString, property);
    QFETCH(QJsonValue, expected);

    FakePlatform platform(stored);
    const QJsonObject loaded = settingsSnapshot(platform.settings());
    QCOMPARE(loaded.value(property), expected);

    // Nothing else moves off its first-launch value.
    QJsonObject others = loaded;
    QJsonObject defaults = firstLaunch();
    others.remove(property);
    defaults.remove(property);
    QCOMPARE(others, defaults);
}

// The gateway receives the e-mail and the token: an address that is neither https nor http to this computer is
// refused when it loads, with one log line naming its scheme and host, and the Atlassian gateway is used instead.
void TestSettings::gatewayIsHttpsOrLoopback_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("refused"); // what the log line names; empty when the address is used

    const QString fallback = QStringLiteral("https://api.atlassian.com");
    const auto used = [](const char* name, const QString& address) {
        QTest::newRow(name) << address << address << QString();
    };
    const auto refused = [&](const char* name, const QString& address, const QString& named) {
        QTest::newRow(name) << address << fallback << named;
    };
    used("https, any host", QStringLiteral("https://gateway.example.com"));
    used("https with a port and a path", QStringLiteral("https://10.1.2.3:8443/base/"));
    used("http to 127.0.0.1", QStringLiteral("http://127.0.0.1:18081"));
    used("http to elsewhere in 127/8", QStringLiteral("http://127.45.6.7:80"));
    used("http to ::1", QStringLiteral("http://[::1]:18081"));
    used("HTTPS in capitals", QStringLiteral("HTTPS://api.atlassian.com"));
    refused("http to another host", QStringLiteral("http://gateway.example.com"),
            QStringLiteral("http://gateway.example.com"));
    refused("http to a LAN address", QStringLiteral("http://192.168.1.10:18081"),
            QStringLiteral("http://192.168.1.10"));
    refused("http to 128.0.0.1", QStringLiteral("http://128.0.0.1"), QStringLiteral("http://128.0.0.1"));
    refused("http to localhost by name", QStringLiteral("http://localhost:18081"), QStringLiteral("http://localhost"));
    refused("http to a name starting with 127", QStringLiteral("http://127.0.0.1.evil.example"),
            QStringLiteral("http://127.0.0.1.evil.example"));
    refused("user and password not logged", QStringLiteral("http://me:secret@gateway.example.com/x?token=1"),
            QStringLiteral("http://gateway.example.com"));
    refused("file", QStringLiteral("file:///etc/passwd"), QStringLiteral("an unreadable address"));
    refused("no scheme", QStringLiteral("api.atlassian.com"), QStringLiteral("an unreadable address"));
    refused("line break", QStringLiteral("https://api.atlassian.com\n[12:00:00] forged"),
            QStringLiteral("an unreadable address"));
    refused("ftp", QStringLiteral("ftp://127.0.0.1"), QStringLiteral("ftp://127.0.0.1"));
}

void TestSettings::gatewayIsHttpsOrLoopback()
{
    QFETCH(QString, stored);
    QFETCH(QString, used);
    QFETCH(QString, refused);

    FakePlatform platform(QVariantMap{{QStringLiteral("apiGatewayURL"), stored}});
    QCOMPARE(platform.settings().apiGatewayURL(), used);
    const QStringList expected =
        refused.isEmpty() ? QStringList()
                          : QStringList{QStringLiteral("app: apiGatewayURL refused (") + refused +
                                        QStringLiteral("): the token goes only to https, or to http on this computer "
                                                       "(127.0.0.0/8, ::1); https://api.atlassian.com is used")};
    QCOMPARE(logMessages(), expected);
    // The file keeps what the user wrote.
    QCOMPARE(platform.defaults->value(QStringLiteral("apiGatewayURL")).toString(), stored);
}

void TestSettings::emojiTableLoad_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("expectDefaults");
    QTest::addColumn<QList<TypeEmojiMapping>>("expected");

    const QList<TypeEmojiMapping> none;
    const auto bytes = [](const char* json) { return QVariant(QByteArray(json)); };
    QTest::newRow("one row lacking emoji")
        << bytes(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":"Bug","emoji":"x"},)"
                 R"({"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","type":"Story"}])")
        << true << none;
    QTest::newRow("type is a number") << bytes(
                                             R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":5,"emoji":"x"}])")
                                      << true << none;
    QTest::newRow("emoji is null")
        << bytes(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":"Bug","emoji":null}])") << true << none;
    QTest::newRow("id is not a UUID") << bytes(R"([{"id":"row-1","type":"Bug","emoji":"x"}])") << true << none;
    QTest::newRow("id in braces")
        << bytes(R"([{"id":"{0F8FAD5B-D9CB-469F-A165-70867728950E}","type":"Bug","emoji":"x"}])") << true << none;
    QTest::newRow("id is a number") << bytes(R"([{"id":1,"type":"Bug","emoji":"x"}])") << true << none;
    QTest::newRow("row is not an object") << bytes(R"(["Bug"])") << true << none;
    QTest::newRow("not an array") << bytes(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E"})") << true << none;
    QTest::newRow("not JSON") << bytes("Bug=x") << true << none;
    QTest::newRow("text, not data")
        << QVariant(QStringLiteral(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":"Bug","emoji":"x"}])"))
        << true << none;
    QTest::newRow("a number, not data") << QVariant(7) << true << none;
    QTest::newRow("empty array") << bytes("[]") << false << none;
    QTest::newRow("two rows, lower-case id, extra key")
        << bytes(R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","type":"Bug","emoji":"\ud83d\udc1b","x":1},)"
                 R"({"emoji":"!","type":"Incident","id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7"}])")
        << false
        << QList<TypeEmojiMapping>{{kRowA, QStringLiteral("Bug"), QStringLiteral("\U0001F41B")},
                                   {kRowB, QStringLiteral("Incident"), QStringLiteral("!")}};
}

void TestSettings::emojiTableLoad()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, expectDefaults);
    QFETCH(QList<TypeEmojiMapping>, expected);

    FakePlatform platform({{QStringLiteral("typeEmojiMappings"), stored}});
    const QList<TypeEmojiMapping> loaded = platform.settings().typeEmojiMappings();
    QCOMPARE(loaded, expectDefaults ? Settings::defaultTypeEmojiMappings() : expected);
    // The undecodable data stays as it was until the table is assigned.
    QCOMPARE(platform.defaults->value(QStringLiteral("typeEmojiMappings")), stored);
    QCOMPARE(platform.defaults->writeCount(), 0);
    QCOMPARE(logMessages(), QStringList());
}

void TestSettings::tokenDate_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("expectedDays"); // -1: no date
    QTest::addColumn<bool>("aging");

    const double day = 86400.0;
    QTest::newRow("absent") << QVariant() << qint64(-1) << false;
    QTest::newRow("79 days 23 hours ago") << QVariant(secondsAgo(79 * day + 23 * 3600)) << qint64(79) << false;
    QTest::newRow("exactly 80 days ago") << QVariant(secondsAgo(80 * day)) << qint64(80) << true;
    QTest::newRow("400 days ago") << QVariant(secondsAgo(400 * day)) << qint64(400) << true;
    QTest::newRow("80 days ago as file text")
        << QVariant(QString::number(secondsAgo(80 * day), 'f', 3)) << qint64(80) << true;
    QTest::newRow("just saved") << QVariant(secondsAgo(1)) << qint64(0) << false;
    QTest::newRow("a day in the future") << QVariant(secondsAgo(-day)) << qint64(0) << false;
    QTest::newRow("far future, still representable") << QVariant(8.0e15) << qint64(0) << false;
    QTest::newRow("day count would overflow") << QVariant(1.0e300) << qint64(-1) << false;
    QTest::newRow("milliseconds would overflow") << QVariant(9.3e15) << qint64(-1) << false;
    QTest::newRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << qint64(-1) << false;
    QTest::newRow("not a number") << QVariant(std::nan("")) << qint64(-1) << false;
    QTest::newRow("zero") << QVariant(0.0) << qint64(-1) << false;
    QTest::newRow("before 1970") << QVariant(-86400.0) << qint64(-1) << false;
    QTest::newRow("file text not a number") << QVariant(QStringLiteral("yesterday")) << qint64(-1) << false;
}

void TestSettings::tokenDate()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, expectedDays);
    QFETCH(bool, aging);

    QVariantMap values;
    if (stored.isValid())
        values.insert(QStringLiteral("tokenSavedAt"), stored);
    FakePlatform platform(values);
    const Settings& s = platform.settings();
    if (expectedDays < 0) {
        QCOMPARE(s.tokenSavedAt(), std::nullopt);
        QCOMPARE(s.daysSinceTokenSaved(), std::nullopt);
    } else {
        QVERIFY(s.tokenSavedAt());
        QCOMPARE(s.daysSinceTokenSaved(), std::optional<qint64>(expectedDays));
    }
    QCOMPARE(s.tokenIsAging(), aging);
}

void TestSettings::loadingWritesNothing()
{
    // Values that read as their defaults are left as they are (the one write on loading is an old hotkey's
    // rewrite, tested with the hotkey texts).
    FakePlatform platform({{QStringLiteral("hotkey"), QStringLiteral("V")},
                           {QStringLiteral("displayTemplate"), QString()},
                           {QStringLiteral("pasteFormat"), QStringLiteral("urlOnly")},
                           {QStringLiteral("typeEmojiMappings"), QByteArray("[")}});
    platform.settings();
    QCOMPARE(platform.defaults->writeCount(), 0);
    QCOMPARE(platform.defaults->values().value(QStringLiteral("pasteFormat")), QVariant(QStringLiteral("urlOnly")));
}

void TestSettings::persistence_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("written");

    const auto row = [](const char* property, const QVariant& value, const char* key, const QVariant& written) {
        QTest::newRow(property) << QByteArray(property) << value << QString::fromLatin1(key) << written;
    };
    row("email", QStringLiteral("me@example.com"), "jiraEmail", QStringLiteral("me@example.com"));
    row("cloudId", QStringLiteral("abc-123"), "jiraCloudId", QStringLiteral("abc-123"));
    row("displayTemplate", QStringLiteral("<b>{key}</b> {summary}"), "displayTemplate",
        QStringLiteral("<b>{key}</b> {summary}"));
    row("confluenceTemplate", QStringLiteral("{title}"), "confluenceTemplate", QStringLiteral("{title}"));
    row("accountBaseURL", QStringLiteral("https://crm.example.com/r/"), "accountBaseURL",
        QStringLiteral("https://crm.example.com/r/"));
    row("pasteFormat", QVariant::fromValue(PasteFormat::markdown), "pasteFormat", QStringLiteral("markdown"));
    row("pasteFormat urlOnly is stored as set", QVariant::fromValue(PasteFormat::urlOnly), "pasteFormat",
        QStringLiteral("urlOnly"));
    row("accountPasteFormat", QVariant::fromValue(PasteFormat::plainText), "accountPasteFormat",
        QStringLiteral("plainText"));
    row("restoreClipboardAfterPaste", false, "restoreClipboardAfterPaste", false);
    row("commentEmoji", QString(), "commentEmoji", QString());
    row("typeEmojiMappings",
        QVariant::fromValue(QList<TypeEmojiMapping>{{kRowA, QStringLiteral("Bug \"big\""), QStringLiteral("\\")},
                                                    {kRowB, QStringLiteral("Story"), QStringLiteral("\U0001F4D6")}}),
        "typeEmojiMappings",
        QByteArray(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","type":"Bug \"big\"","emoji":"\\"},)"
                   R"({"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","type":"Story","emoji":")"
                   "\xF0\x9F\x93\x96"
                   R"("}])"));
    row("typeEmojiMappings empty", QVariant::fromValue(QList<TypeEmojiMapping>{}), "typeEmojiMappings",
        QByteArray("[]"));
}

void TestSettings::persistence()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QString, key);
    QFETCH(QVariant, written);

    const QByteArray name = property.split(' ').first();
    FakePlatform platform;
    Settings& s = platform.settings();
    QVERIFY(s.setProperty(name.constData(), value));
    QCOMPARE(platform.defaults->writtenKeys(), QStringList{key});
    QCOMPARE(platform.defaults->values().value(key), written);
    QCOMPARE(s.property(name.constData()), value);

    // What was written loads back as the same value.
    const QJsonObject before = settingsSnapshot(s);
    platform.reloadSettings();
    if (name != "pasteFormat" || value != QVariant::fromValue(PasteFormat::urlOnly))
        QCOMPARE(settingsSnapshot(platform.settings()), before);
}

void TestSettings::signalsOnlyOnChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("baseURL") << QByteArray("baseURL") << QVariant(QStringLiteral("https://a.atlassian.net"));
    QTest::newRow("email") << QByteArray("email") << QVariant(QStringLiteral("me@example.com"));
    QTest::newRow("cloudId") << QByteArray("cloudId") << QVariant(QStringLiteral("abc"));
    QTest::newRow("hotkey") << QByteArray("hotkey") << QVariant::fromValue(KeyCombo(Qt::MetaModifier, Qt::Key_Q));
    QTest::newRow("hotkey2") << QByteArray("hotkey2") << QVariant::fromValue(KeyCombo(Qt::MetaModifier, Qt::Key_Q));
    QTest::newRow("displayTemplate") << QByteArray("displayTemplate") << QVariant(QString());
    QTest::newRow("confluenceTemplate") << QByteArray("confluenceTemplate") << QVariant(QStringLiteral("{title}"));
    QTest::newRow("accountBaseURL") << QByteArray("accountBaseURL") << QVariant(QStringLiteral("https://x/"));
    QTest::newRow("pasteFormat") << QByteArray("pasteFormat") << QVariant::fromValue(PasteFormat::plainText);
    QTest::newRow("accountPasteFormat") << QByteArray("accountPasteFormat")
                                        << QVariant::fromValue(PasteFormat::richLink);
    QTest::newRow("restoreClipboardAfterPaste") << QByteArray("restoreClipboardAfterPaste") << QVariant(false);
    QTest::newRow("commentEmoji") << QByteArray("commentEmoji") << QVariant(QStringLiteral("#"));
    QTest::newRow("typeEmojiMappings") << QByteArray("typeEmojiMappings")
                                       << QVariant::fromValue(QList<TypeEmojiMapping>{});
}

void TestSettings::signalsOnlyOnChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    FakePlatform platform;
    Settings& s = platform.settings();
    const QMetaProperty meta = settingsProperty(property.constData());
    QVERIFY(meta.hasNotifySignal());
    QSignalSpy spy(&s, meta.notifySignal());
    // Observers read the new value when they hear of the change.
    PropertyObserver observer(&s, property);
    const QMetaMethod slot = observer.metaObject()->method(observer.metaObject()->indexOfSlot("changed()"));
    QVERIFY(connect(&s, meta.notifySignal(), &observer, slot));

    QVERIFY(meta.write(&s, value));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(observer.seen, value);
    const int writes = platform.defaults->writeCount();
    QVERIFY(writes >= 1);

    QVERIFY(meta.write(&s, value));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(platform.defaults->writeCount(), writes + 1);
}

void TestSettings::oneSiteFromEarlierSettings()
{
    FakePlatform platform({{QStringLiteral("jiraBaseURL"), QStringLiteral("https://a.atlassian.net")},
                           {QStringLiteral("jiraCloudId"), QStringLiteral("cloud-a")}});
    const Settings& s = platform.settings();
    QCOMPARE(s.siteURLs(), QStringList{QStringLiteral("https://a.atlassian.net")});
    QCOMPARE(s.otherSiteURLs(), QStringList());
    QCOMPARE(s.cloudIdOfSite(0), QStringLiteral("cloud-a"));
    QCOMPARE(s.cloudIdOfSite(1), QString());
    QCOMPARE(platform.defaults->writeCount(), 0);
}

// Settings from before Data Center sites load with every site Cloud; a kind set is kept with its site text,
// read back on the next start, and forgotten once the site is no longer listed.
void TestSettings::siteKindsKeptPerSite()
{
    FakePlatform platform({{QStringLiteral("jiraBaseURL"), QStringLiteral("https://a.atlassian.net")},
                           {QStringLiteral("otherSiteURLs"), QStringLiteral("https://jira.example.com")}});
    Settings& s = platform.settings();
    QCOMPARE(s.kindOfSite(0), SiteKind::cloud);
    QCOMPARE(s.kindOfSite(1), SiteKind::cloud);
    QCOMPARE(s.kindOfSite(7), SiteKind::cloud);
    QSignalSpy changed(&s, &Settings::siteKindsChanged);
    s.setKindOfSite(1, SiteKind::dataCenter);
    s.setKindOfSite(1, SiteKind::dataCenter);
    s.setKindOfSite(5, SiteKind::dataCenter);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.kindOfSite(1), SiteKind::dataCenter);

    platform.reloadSettings();
    Settings& again = platform.settings();
    QCOMPARE(again.kindOfSite(0), SiteKind::cloud);
    QCOMPARE(again.kindOfSite(1), SiteKind::dataCenter);
    // Another site at the same place is of its own kind.
    again.setOtherSiteURLs({QStringLiteral("https://b.atlassian.net"), QStringLiteral("https://jira.example.com")});
    QCOMPARE(again.kindOfSite(1), SiteKind::cloud);
    QCOMPARE(again.kindOfSite(2), SiteKind::dataCenter);
}

void TestSettings::severalSitesWithTheirCloudIds()
{
    FakePlatform platform({{QStringLiteral("jiraBaseURL"), QStringLiteral("https://a.atlassian.net")},
                           {QStringLiteral("jiraCloudId"), QStringLiteral("cloud-a")}});
    Settings& s = platform.settings();
    QSignalSpy changed(&s, &Settings::otherSiteURLsChanged);
    s.setOtherSiteURLs({QStringLiteral("https://b.atlassian.net"), QStringLiteral("  "),
                        QStringLiteral("https://c.atlassian.net\nhttps://d.atlassian.net")});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.siteURLs(),
             (QStringList{QStringLiteral("https://a.atlassian.net"), QStringLiteral("https://b.atlassian.net"),
                          QStringLiteral("https://c.atlassian.net https://d.atlassian.net")}));
    s.setCloudIdOfSite(1, QStringLiteral("cloud-b"));
    s.setCloudIdOfSite(2, QStringLiteral("cloud-c"));
    s.setCloudIdOfSite(3, QStringLiteral("nowhere"));
    QCOMPARE(s.cloudIdOfSite(0), QStringLiteral("cloud-a"));
    QCOMPARE(s.cloudIdOfSite(1), QStringLiteral("cloud-b"));
    const QStringList sites = s.siteURLs();

    // Read back from the store as the next start would.
    platform.reloadSettings();
    Settings& again = platform.settings();
    QCOMPARE(again.siteURLs(), sites);
    QCOMPARE(again.cloudIdOfSite(1), QStringLiteral("cloud-b"));
    QCOMPARE(again.cloudIdOfSite(2), QStringLiteral("cloud-c"));

    // A site taken off the list takes its cloud ID with it; one put back is discovered afresh.
    again.setOtherSiteURLs({QStringLiteral("https://c.atlassian.net https://d.atlassian.net")});
    QCOMPARE(again.cloudIdOfSite(1), QStringLiteral("cloud-c"));
    again.setOtherSiteURLs({QStringLiteral("https://b.atlassian.net")});
    QCOMPARE(again.cloudIdOfSite(1), QString());
    // The first site's cloud ID is today's, cleared with its URL.
    again.setBaseURL(QStringLiteral("https://z.atlassian.net"));
    QCOMPARE(again.cloudIdOfSite(0), QString());
}

void TestSettings::baseURLChangeClearsCloudId()
{
    FakePlatform platform({{QStringLiteral("jiraBaseURL"), QStringLiteral("https://a.atlassian.net")},
                           {QStringLiteral("jiraCloudId"), QStringLiteral("cloud-a")}});
    Settings& s = platform.settings();
    QSignalSpy baseSpy(&s, &Settings::baseURLChanged);
    QSignalSpy cloudSpy(&s, &Settings::cloudIdChanged);
    QString cloudIdSeenByObserver = QStringLiteral("unset");
    QVariant storedCloudIdSeenByObserver;
    connect(&s, &Settings::baseURLChanged, this, [&] {
        cloudIdSeenByObserver = s.cloudId();
        storedCloudIdSeenByObserver = platform.defaults->value(QStringLiteral("jiraCloudId"));
    });

    s.setBaseURL(QStringLiteral("https://b.atlassian.net"));
    QCOMPARE(s.baseURL(), QStringLiteral("https://b.atlassian.net"));
    QCOMPARE(s.cloudId(), QString());
    QCOMPARE(platform.defaults->writtenKeys(),
             (QStringList{QStringLiteral("jiraBaseURL"), QStringLiteral("jiraCloudId")}));
    QCOMPARE(platform.defaults->value(QStringLiteral("jiraBaseURL")),
             QVariant(QStringLiteral("https://b.atlassian.net")));
    QCOMPARE(platform.defaults->value(QStringLiteral("jiraCloudId")), QVariant(QString()));
    QCOMPARE(baseSpy.count(), 1);
    QCOMPARE(cloudSpy.count(), 1);
    QCOMPARE(cloudIdSeenByObserver, QString());
    QCOMPARE(storedCloudIdSeenByObserver, QVariant(QString()));

    // Already empty: still written as empty, but nothing changed for observers.
    platform.defaults->clearRecord();
    s.setBaseURL(QStringLiteral("https://c.atlassian.net"));
    QCOMPARE(platform.defaults->writtenKeys(),
             (QStringList{QStringLiteral("jiraBaseURL"), QStringLiteral("jiraCloudId")}));
    QCOMPARE(cloudSpy.count(), 1);
    QCOMPARE(baseSpy.count(), 2);
}

void TestSettings::sameBaseURLKeepsCloudId()
{
    FakePlatform platform({{QStringLiteral("jiraBaseURL"), QStringLiteral("https://a.atlassian.net")},
                           {QStringLiteral("jiraCloudId"), QStringLiteral("cloud-a")}});
    Settings& s = platform.settings();
    QSignalSpy baseSpy(&s, &Settings::baseURLChanged);
    QSignalSpy cloudSpy(&s, &Settings::cloudIdChanged);

    s.setBaseURL(QStringLiteral("https://a.atlassian.net"));
    QCOMPARE(s.cloudId(), QStringLiteral("cloud-a"));
    QCOMPARE(platform.defaults->writtenKeys(), QStringList{QStringLiteral("jiraBaseURL")});
    QCOMPARE(platform.defaults->value(QStringLiteral("jiraCloudId")), QVariant(QStringLiteral("cloud-a")));
    QCOMPARE(baseSpy.count(), 0);
    QCOMPARE(cloudSpy.count(), 0);
}

void TestSettings::tokenSavedAtWrittenAndRemoved()
{
    FakePlatform platform;
    Settings& s = platform.settings();
    QSignalSpy spy(&s, &Settings::tokenSavedAtChanged);
    const QDateTime saved = QDateTime::fromMSecsSinceEpoch(1712345678123, Qt::UTC);

    s.setTokenSavedAt(saved);
    QCOMPARE(platform.defaults->value(QStringLiteral("tokenSavedAt")), QVariant(1712345678.123));
    QCOMPARE(spy.count(), 1);
    platform.reloadSettings();
    QCOMPARE(platform.settings().tokenSavedAt(), std::optional<QDateTime>(saved));

    Settings& reloaded = platform.settings();
    QSignalSpy reloadedSpy(&reloaded, &Settings::tokenSavedAtChanged);
    platform.defaults->clearRecord();
    reloaded.setTokenSavedAt(std::nullopt);
    QVERIFY(!platform.defaults->contains(QStringLiteral("tokenSavedAt")));
    QCOMPARE(platform.defaults->removedKeys(), QStringList{QStringLiteral("tokenSavedAt")});
    QCOMPARE(reloadedSpy.count(), 1);
    reloaded.setTokenSavedAt(std::nullopt);
    QCOMPARE(platform.defaults->removedKeys(),
             (QStringList{QStringLiteral("tokenSavedAt"), QStringLiteral("tokenSavedAt")}));
    QCOMPARE(reloadedSpy.count(), 1);
    platform.reloadSettings();
    QCOMPARE(platform.settings().tokenSavedAt(), std::nullopt);
}

void TestSettings::hotkeyIsOneValue_data()
{
    QTest::addColumn<bool>("primary");
    QTest::addColumn<KeyCombo>("combo");
    QTest::addColumn<QVariantMap>("stored");

    QTest::newRow("primary") << true << KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_B)
                             << QVariantMap{{QStringLiteral("hotkey"), QStringLiteral("Shift+Meta+B")}};
    QTest::newRow("primary, only the key new")
        << true << KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_K)
        << QVariantMap{{QStringLiteral("hotkey"), QStringLiteral("Ctrl+Alt+Meta+K")}};
    QTest::newRow("alternate, a named key")
        << false << KeyCombo(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_F12)
        << QVariantMap{{QStringLiteral("hotkey2"), QStringLiteral("Ctrl+Meta+F12")}};
    QTest::newRow("alternate, no key is stored as none")
        << false << KeyCombo(Qt::ShiftModifier, Qt::Key(0)) << QVariantMap{{QStringLiteral("hotkey2"), QString()}};
}

// A combination changes as a whole: one signal, after which both halves are new, and one write holding both keys.
void TestSettings::hotkeyIsOneValue()
{
    QFETCH(bool, primary);
    QFETCH(KeyCombo, combo);
    QFETCH(QVariantMap, stored);

    FakePlatform platform;
    Settings& s = platform.settings();
    QSignalSpy changed(&s, primary ? &Settings::hotkeyChanged : &Settings::hotkey2Changed);
    QSignalSpy other(&s, primary ? &Settings::hotkey2Changed : &Settings::hotkeyChanged);
    QList<KeyCombo> seen;
    connect(&s, primary ? &Settings::hotkeyChanged : &Settings::hotkey2Changed, this,
            [&] { seen.append(primary ? s.hotkey() : s.hotkey2()); });

    primary ? s.setHotkey(combo) : s.setHotkey2(combo);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(other.count(), 0);
    QCOMPARE(seen, QList<KeyCombo>{combo});
    QCOMPARE(platform.defaults->writes(), QList<QStringList>{stored.keys()});
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        QCOMPARE(platform.defaults->value(it.key()), it.value());

    // The same combination again is written again and heard of by nobody.
    primary ? s.setHotkey(combo) : s.setHotkey2(combo);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(platform.defaults->writeCount(), 2);

    platform.reloadSettings();
    const KeyCombo reread = KeyCombos::isSet(combo) ? combo : KeyCombos::none;
    QCOMPARE(primary ? platform.settings().hotkey() : platform.settings().hotkey2(), reread);
}

void TestSettings::primaryHotkeyZeroReadsBackAsDefault()
{
    FakePlatform platform;
    platform.settings().setHotkey(KeyCombos::none);
    QCOMPARE(platform.settings().hotkey(), KeyCombos::none);
    QCOMPARE(platform.defaults->value(QStringLiteral("hotkey")), QVariant(QString()));
    platform.reloadSettings();
    QCOMPARE(platform.settings().hotkey(),
             KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V));
}

void TestSettings::emptiedTemplateStaysEmptyUntilNextLoad()
{
    FakePlatform platform;
    platform.settings().setDisplayTemplate(QString());
    platform.settings().setConfluenceTemplate(QString());
    QCOMPARE(platform.settings().displayTemplate(), QString());
    QCOMPARE(platform.settings().confluenceTemplate(), QString());
    platform.reloadSettings();
    QCOMPARE(platform.settings().displayTemplate(), kDefaultDisplay);
    QCOMPARE(platform.settings().confluenceTemplate(), kDefaultConfluence);
}

void TestSettings::setterDoesNotNormalise()
{
    FakePlatform platform;
    Settings& s = platform.settings();
    s.setBaseURL(QStringLiteral("  acme.atlassian.net/ "));
    s.setEmail(QStringLiteral(" me "));
    QCOMPARE(s.baseURL(), QStringLiteral("  acme.atlassian.net/ "));
    QCOMPARE(platform.defaults->value(QStringLiteral("jiraBaseURL")),
             QVariant(QStringLiteral("  acme.atlassian.net/ ")));
    QCOMPARE(s.email(), QStringLiteral(" me "));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
