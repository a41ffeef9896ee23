// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LoginItem.h"
#include "platform/fake/FakeNotifier.h"
#include "tests/support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// What a desktop does with an Exec value of one quoted argument: undo the string escapes, then the quoting.
QString parseExec(const QString& value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u'n'   ? u'\n'
                         : next == u't' ? u'\t'
                         : next == u'r' ? u'\r'
                         : next == u's' ? u' '
                                        : next;
        } else {
            unescaped += value[i];
        }
    }
    if (unescaped.size() < 2 || !unescaped.startsWith(u'"') || !unescaped.endsWith(u'"'))
        return u"<not quoted>"_s;
    const QString inner = unescaped.mid(1, unescaped.size() - 2);
    QString argument;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'\\' && i + 1 < inner.size()) {
            const QChar next = inner[++i];
            if (next != u'"' && next != u'`' && next != u'$' && next != u'\\')
                return u"<bad escape>"_s;
            argument += next;
        } else if (inner[i] == u'"' || inner[i] == u'`' || inner[i] == u'$') {
            return u"<unescaped reserved character>"_s;
        } else if (inner[i] == u'%') {
            if (i + 1 >= inner.size() || inner[i + 1] != u'%')
                return u"<field code>"_s;
            argument += u'%';
            ++i;
        } else {
            argument += inner[i];
        }
    }
    return argument;
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestLoginItem final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void entryLivesInTheAutostartFolder();
    void absentMeansOff();
    void enableWritesEntryForThisProgram();
    void disableRemovesEntry();
    void disableWhenAbsentSucceeds();
    void existingEntry_data();
    void existingEntry();
    void enableOverAHiddenEntry();
    void enableFailureIsLoggedAndNotified();
    void disableFailureIsLoggedAndNotified();
    void describe_data();
    void describe();
    void execValue_data();
    void execValue();
    void buildTreeWarning_data();
    void buildTreeWarning();

private:
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<FakePlatform> m_platform;
    FakeNotifier* m_notifier = nullptr;
    QString m_entry;
};

void TestLoginItem::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    m_platform = std::make_unique<FakePlatform>();
    m_notifier = m_platform->notifier;
    m_entry = m_config->path() + u"/autostart/org.orvalin.Orvalin.desktop"_s;
}

void TestLoginItem::cleanup()
{
    m_config.reset();
}

void TestLoginItem::entryLivesInTheAutostartFolder()
{
    QCOMPARE(LoginItem::entryPath(), m_entry);
}

void TestLoginItem::absentMeansOff()
{
    QVERIFY(!LoginItem::isEnabled());
    QTRY_COMPARE(logMessages(), QStringList{u"LoginItem.isEnabled: status = notRegistered"_s});
}

void TestLoginItem::enableWritesEntryForThisProgram()
{
    QVERIFY(LoginItem::setEnabled(*m_notifier, true));
    const QString contents = QString::fromUtf8(readFile(m_entry));
    const QStringList lines = contents.split(u'\n');
    QCOMPARE(lines.first(), u"[Desktop Entry]"_s);
    QVERIFY(lines.contains(u"Type=Application"_s));
    QVERIFY(lines.contains(u"Name=Orvalin"_s));
    QVERIFY(lines.contains(u"Icon=org.orvalin.Orvalin"_s));
    const auto exec =
        std::find_if(lines.cbegin(), lines.cend(), [](const QString& l) { return l.startsWith(u"Exec="_s); });
    QVERIFY(exec != lines.cend());
    QCOMPARE(parseExec(exec->mid(5)), QCoreApplication::applicationFilePath());
    QVERIFY(LoginItem::isEnabled());
    QTRY_COMPARE(logMessages(), (QStringList{u"LoginItem.setEnabled(true): registered, status now enabled"_s,
                                             u"LoginItem.isEnabled: status = enabled"_s}));
    QVERIFY(m_notifier->requests().isEmpty());
}

void TestLoginItem::disableRemovesEntry()
{
    QVERIFY(LoginItem::setEnabled(*m_notifier, true));
    QVERIFY(LoginItem::setEnabled(*m_notifier, false));
    QVERIFY(!QFile::exists(m_entry));
    QVERIFY(!LoginItem::isEnabled());
    QTRY_COMPARE(logMessages(), (QStringList{u"LoginItem.setEnabled(true): registered, status now enabled"_s,
                                             u"LoginItem.setEnabled(false): unregistered, status now notRegistered"_s,
                                             u"LoginItem.isEnabled: status = notRegistered"_s}));
}

void TestLoginItem::disableWhenAbsentSucceeds()
{
    QVERIFY(LoginItem::setEnabled(*m_notifier, false));
    QTRY_COMPARE(logMessages(), QStringList{u"LoginItem.setEnabled(false): unregistered, status now notRegistered"_s});
    QVERIFY(m_notifier->requests().isEmpty());
}

void TestLoginItem::existingEntry_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("status");

    const QByteArray head = "[Desktop Entry]\nType=Application\nName=Orvalin\nExec=orvalin\n";
    QTest::newRow("plain") << head << true << u"enabled"_s;
    QTest::newRow("hidden") << head + "Hidden=true\n" << false << u"notRegistered"_s;
    QTest::newRow("hidden with spaces") << head + "Hidden = true\n" << false << u"notRegistered"_s;
    QTest::newRow("hidden false") << head + "Hidden=false\n" << true << u"enabled"_s;
    QTest::newRow("switched off in GNOME") << head + "X-GNOME-Autostart-enabled=false\n" << false << u"notRegistered"_s;
    QTest::newRow("hidden in another group") << head + "\n[Desktop Action quit]\nName=Quit\nHidden=true\n"
                                             << true << u"enabled"_s;
    QTest::newRow("commented out") << head + "#Hidden=true\n" << true << u"enabled"_s;
    QTest::newRow("empty file") << QByteArray() << true << u"enabled"_s;
}

void TestLoginItem::existingEntry()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, enabled);
    QFETCH(QString, status);

    writeFile(m_entry, contents);
    QCOMPARE(LoginItem::isEnabled(), enabled);
    QTRY_COMPARE(logMessages(), QStringList{u"LoginItem.isEnabled: status = "_s + status});
}

void TestLoginItem::enableOverAHiddenEntry()
{
    writeFile(m_entry, "[Desktop Entry]\nType=Application\nName=Orvalin\nExec=/old/place/orvalin\nHidden=true\n");
    QVERIFY(LoginItem::setEnabled(*m_notifier, true));
    const QByteArray contents = readFile(m_entry);
    QVERIFY(!contents.contains("Hidden"));
    QVERIFY(!contents.contains("/old/place"));
    QVERIFY(LoginItem::isEnabled());
}

void TestLoginItem::enableFailureIsLoggedAndNotified()
{
    // A file where the autostart folder should be.
    writeFile(m_config->path() + u"/autostart"_s, "not a folder");
    const QString error = u"Could not create the folder "_s + m_config->path() + u"/autostart"_s;
    QVERIFY(!LoginItem::setEnabled(*m_notifier, true));
    QTRY_COMPARE(logMessages(), (QStringList{u"LoginItem.setEnabled(true): error "_s + error,
                                             u"notify: Launch at login change failed: "_s + error}));
    QCOMPARE(m_notifier->requests().size(), 1);
    QCOMPARE(m_notifier->requests().first().summary, u"Orvalin"_s);
    QCOMPARE(m_notifier->requests().first().body, u"Launch at login change failed: "_s + error);
}

void TestLoginItem::disableFailureIsLoggedAndNotified()
{
    // Something that cannot be removed as a file stands where the entry goes.
    QVERIFY(QDir().mkpath(m_entry + u"/inside"_s));
    QVERIFY(!LoginItem::setEnabled(*m_notifier, false));
    QTRY_COMPARE(logMessages().size(), 2);
    const QStringList messages = logMessages();
    QVERIFY2(messages[0].startsWith(u"LoginItem.setEnabled(false): error "_s), qPrintable(messages[0]));
    const QString error = messages[0].mid(QStringLiteral("LoginItem.setEnabled(false): error ").size());
    QVERIFY(!error.isEmpty());
    QCOMPARE(messages[1], u"notify: Launch at login change failed: "_s + error);
    QCOMPARE(m_notifier->messages(), QStringList{u"Launch at login change failed: "_s + error});
}

void TestLoginItem::describe_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << u"notRegistered"_s;
    QTest::newRow("1") << 1 << u"enabled"_s;
    QTest::newRow("2") << 2 << u"requiresApproval"_s;
    QTest::newRow("3") << 3 << u"notFound"_s;
    QTest::newRow("4") << 4 << u"unknown(4)"_s;
    QTest::newRow("-1") << -1 << u"unknown(-1)"_s;
}

void TestLoginItem::describe()
{
    QFETCH(int, raw);
    QFETCH(QString, text);
    QCOMPARE(LoginItem::describe(raw), text);
}

void TestLoginItem::execValue_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << u"/usr/bin/orvalin"_s << u"\"/usr/bin/orvalin\""_s;
    QTest::newRow("space") << u"/opt/My Apps/orvalin"_s << u"\"/opt/My Apps/orvalin\""_s;
    QTest::newRow("double quote") << u"/tmp/a\"b"_s << u"\"/tmp/a\\\\\"b\""_s;
    QTest::newRow("dollar") << u"/tmp/$HOME"_s << u"\"/tmp/\\\\$HOME\""_s;
    QTest::newRow("backtick") << u"/tmp/`id`"_s << u"\"/tmp/\\\\`id\\\\`\""_s;
    QTest::newRow("backslash") << u"/tmp/a\\b"_s << u"\"/tmp/a\\\\\\\\b\""_s;
    QTest::newRow("percent") << u"/tmp/100%u"_s << u"\"/tmp/100%%u\""_s;
    QTest::newRow("newline") << u"/tmp/a\nb"_s << u"\"/tmp/a\\nb\""_s;
    QTest::newRow("shell characters") << u"/tmp/a;b|c&d>e<f*g?h#i(j)k~l'm"_s << u"\"/tmp/a;b|c&d>e<f*g?h#i(j)k~l'm\""_s;
    QTest::newRow("non-ASCII") << u"/home/zo\u00eb/Orvalin"_s << u"\"/home/zo\u00eb/Orvalin\""_s;
}

void TestLoginItem::execValue()
{
    QFETCH(QString, program);
    QFETCH(QString, value);
    QCOMPARE(LoginItem::execValue(program), value);
    QCOMPARE(parseExec(value), program);
}

void TestLoginItem::buildTreeWarning_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("buildTree");
    QTest::addColumn<bool>("warns");
    QTest::newRow("built program") << u"/home/ann/orvalin/build/release/app/orvalin"_s
                                   << u"/home/ann/orvalin/build/release/app"_s << true;
    QTest::newRow("tree given with a trailing slash") << u"/src/build/app/orvalin"_s << u"/src/build/app/"_s << true;
    QTest::newRow("installed in the home folder")
        << u"/home/ann/.local/bin/orvalin"_s << u"/home/ann/orvalin/build/release/app"_s << false;
    QTest::newRow("installed by the package") << u"/usr/bin/orvalin"_s << u"/build/orvalin/app"_s << false;
    QTest::newRow("a sibling whose name begins alike")
        << u"/src/build/application/orvalin"_s << u"/src/build/app"_s << false;
}

void TestLoginItem::buildTreeWarning()
{
    QFETCH(QString, program);
    QFETCH(QString, buildTree);
    QFETCH(bool, warns);
    const QString warning = LoginItem::buildTreeWarning(program, buildTree);
    if (!warns) {
        QCOMPARE(warning, QString());
        return;
    }
    QCOMPARE(warning, u"LoginItem: the autostart entry starts "_s + program +
                          u" in the build tree; it stops working when the build moves or is removed. Install "
                          u"Orvalin (scripts/run or the package) for an entry that stays."_s);
}

QTEST_GUILESS_MAIN(TestLoginItem)
#include "tst_loginitem.moc"
