// SPDX-License-Identifier: GPL-3.0-or-later
//
// How long the token stays in Orvalin's memory. The built orvalin binary runs in the test desktop against the
// local Atlassian service, with the token in the session's keyring; after a press, and after the Preferences
// window (which shows both tokens) has been closed, the test reads the whole of the process's memory through
// /proc/PID/mem and counts where the token still is: as text (UTF-8 and UTF-16, what Orvalin itself holds)
// and as the Authorization value (base64 of e-mail:token, which Qt's network stack serialises into buffers of
// its own). Each count is printed, so that a run shows what is left where.
#include "tests/support/AtlassianService.h"
#include "tests/support/EndToEnd.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

#include <fcntl.h>
#include <unistd.h>

namespace {
const QString kEmail = QStringLiteral("memory@example.org");
// Long and unlike anything else in the process, so that every match is the token.
const QString kToken = QStringLiteral("ATATT3xFfGF0q7TokenInMemoryZ9w4K1pLmN8rS2vX6yB3");
const QString kCloudId = QStringLiteral("0f0e2e00-cafe-4a11-b0b0-7e57708e4e55");
const QString kLink = QStringLiteral("https://acme.atlassian.net/browse/ABC-123");

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return {};
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where in a process the token's forms are, by mapping ("[heap]", "[anon]", a file's name).
struct Found {
    QMap<QString, int> utf8;
    QMap<QString, int> utf16;
    QMap<QString, int> authorization; // base64 of e-mail:token, as bytes and as text
    int textCount() const
    {
        return std::accumulate(utf8.cbegin(), utf8.cend(), 0) + std::accumulate(utf16.cbegin(), utf16.cend(), 0);
    }
    int authorizationCount() const { return std::accumulate(authorization.cbegin(), authorization.cend(), 0); }
    QString describe() const
    {
        const auto list = [](const QMap<QString, int>& places) {
            QStringList parts;
            for (auto it = places.cbegin(); it != places.cend(); ++it)
                parts.append(it.key() + QLatin1Char(' ') + QString::number(it.value()));
            return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
        };
        return QStringLiteral("token as UTF-8: %1, as UTF-16: %2; Authorization value: %3 (%4)")
            .arg(list(utf8), list(utf16))
            .arg(authorizationCount())
            .arg(list(authorization));
    }
};

constexpr quint64 kLargestMapping = quint64(4) << 30;
constexpr quint64 kPiece = 1 << 20;

// Matches that end past skip: those within the first skip bytes were counted with the piece before.
int occurrences(const QByteArray& haystack, const QByteArray& needle, qsizetype skip)
{
    int count = 0;
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.size())) {
        if (at + needle.size() > skip)
            ++count;
    }
    return count;
}

// Reads every readable mapping of the process (root, or its parent under the usual ptrace rules, may).
Found search(qint64 pid)
{
    Found found;
    const QByteArray utf8 = kToken.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char*>(kToken.utf16()), kToken.size() * 2);
    const QByteArray authorization = (kEmail + u':' + kToken).toUtf8().toBase64();
    const QString authorizationText = QString::fromLatin1(authorization);
    const QByteArray authorization16(reinterpret_cast<const char*>(authorizationText.utf16()),
                                     authorizationText.size() * 2);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return found;
    const int memory = ::open(QStringLiteral("/proc/%1/mem").arg(pid).toLocal8Bit().constData(), O_RDONLY);
    if (memory < 0)
        return found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || !fields.at(1).startsWith('r'))
            continue;
        const QString name = fields.size() > 5 ? QString::fromUtf8(fields.at(5)) : QStringLiteral("[anon]");
        if (name == QStringLiteral("[vvar]") || name == QStringLiteral("[vsyscall]"))
            continue;
        const QList<QByteArray> range = fields.at(0).split('-');
        const quint64 start = range.at(0).toULongLong(nullptr, 16);
        const quint64 end = range.at(1).toULongLong(nullptr, 16);
        // The sanitizers' shadow memory spans terabytes that hold no data of the program's.
        if (end - start > kLargestMapping)
            continue;
        const QString place = name.startsWith(u'/') ? QFileInfo(name).fileName() : name;
        // Read in pieces that overlap by a needle's length, so that no match is cut in two.
        const qsizetype overlap = std::max(utf16.size(), authorization16.size());
        QByteArray bytes;
        for (quint64 at = start; at < end;) {
            const qsizetype piece = qsizetype(std::min<quint64>(kPiece, end - at));
            QByteArray chunk(piece, '\0');
            const ssize_t read = ::pread(memory, chunk.data(), size_t(piece), off_t(at));
            if (read <= 0)
                break;
            chunk.truncate(read);
            bytes = bytes.right(overlap - 1);
            const qsizetype carried = bytes.size();
            bytes += chunk;
            const auto add = [&](QMap<QString, int>& places, const QString& key, const QByteArray& needle) {
                if (const int n = occurrences(bytes, needle, carried))
                    places[key] += n;
            };
            add(found.utf8, place, utf8);
            add(found.utf16, place, utf16);
            add(found.authorization, place, authorization);
            add(found.authorization, place + QStringLiteral(" (UTF-16)"), authorization16);
            at += quint64(read);
        }
    }
    ::close(memory);
    return found;
}
} // namespace

class TestEndToEndTokens final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aPressLeavesNoTokenBehind();
    void closedPreferencesHoldNoToken();

private:
    QTemporaryDir m_home;
    std::unique_ptr<AtlassianService> m_service;
    QProcessEnvironment m_environment;
    QProcess m_orvalin;
};

void TestEndToEndTokens::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(ORVALIN_BINARY)), ORVALIN_BINARY);
    m_service = std::make_unique<AtlassianService>();
    m_service->setTenantCloudId(kCloudId);
    m_service->setCredentials(kEmail, kToken);
    m_service->setIssue(QStringLiteral("ABC-123"), QStringLiteral("Fix login crash"), QStringLiteral("Bug"),
                        QStringLiteral("Open"));

    QCOMPARE(EndToEnd::writeSettings(m_home.path(), kEmail, kCloudId, m_service->gatewayURL(),
                                     {{QStringLiteral("pasteFormat"), QStringLiteral("plainText")}}),
             QSettings::NoError);
    QVERIFY(EndToEnd::storeToken(kToken));
    QVERIFY(EndToEnd::makeRuntimeDirectory(m_home.path()));
    m_environment = EndToEnd::x11Environment(m_home.path());
    m_orvalin.setProcessEnvironment(m_environment);
    m_orvalin.start(QStringLiteral(ORVALIN_BINARY), {});
    QVERIFY(m_orvalin.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(EndToEnd::trayIconShown(), 20000);
}

void TestEndToEndTokens::cleanupTestCase()
{
    if (m_orvalin.state() != QProcess::NotRunning) {
        m_orvalin.terminate();
        QVERIFY(m_orvalin.waitForFinished(10000));
    }
    const QString errors = QString::fromUtf8(m_orvalin.readAllStandardError());
    QVERIFY2(errors.trimmed().isEmpty(), qPrintable(QStringLiteral("orvalin wrote to stderr:\n") + errors));
    EndToEnd::forgetToken();
}

void TestEndToEndTokens::aPressLeavesNoTokenBehind()
{
    const Found idle = search(m_orvalin.processId());
    qInfo("before the press: %s", qPrintable(idle.describe()));
    QCOMPARE(idle.textCount() + idle.authorizationCount(), 0);

    EndToEnd::copyWithXclip(kLink);
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+v")});
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")).size(), 1,
                              15000);
    // The press ends with the user's copy back on the clipboard, half a second after the paste.
    QTRY_COMPARE_WITH_TIMEOUT(
        run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}),
        kLink, 10000);
    QTest::qWait(1500);

    const Found after = search(m_orvalin.processId());
    qInfo("after the press: %s", qPrintable(after.describe()));
    // Orvalin's own copies are wiped: no token as text anywhere.
    QVERIFY2(after.textCount() == 0, qPrintable(after.describe()));
}

void TestEndToEndTokens::closedPreferencesHoldNoToken()
{
    // A second launch brings up the running Orvalin's Preferences, whose token fields are filled from the keyring.
    QProcess second;
    second.setProcessEnvironment(m_environment);
    second.start(QStringLiteral(ORVALIN_BINARY), {});
    QVERIFY(second.waitForFinished(20000));
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                   QStringLiteral("--name"), QStringLiteral("^Settings$")})
                       .trimmed())
             .isEmpty(),
        15000);
    // The field holds the token once the keyring has answered: the search sees it there.
    QTRY_VERIFY_WITH_TIMEOUT(search(m_orvalin.processId()).textCount() > 0, 15000);
    qInfo("with Preferences open: %s", qPrintable(search(m_orvalin.processId()).describe()));

    window = window.section(QLatin1Char('\n'), 0, 0);
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                    QStringLiteral("key"), QStringLiteral("ctrl+w")});
    QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--name"), QStringLiteral("^Settings$")})
                                 .trimmed()
                                 .isEmpty(),
                             10000);
    QTest::qWait(1000);
    const Found closed = search(m_orvalin.processId());
    qInfo("after Preferences closed: %s", qPrintable(closed.describe()));
    QVERIFY2(closed.textCount() == 0, qPrintable(closed.describe()));
}

QTEST_MAIN(TestEndToEndTokens)
#include "tst_e2e_tokens.moc"
