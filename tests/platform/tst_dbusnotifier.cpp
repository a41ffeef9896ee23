// SPDX-License-Identifier: GPL-3.0-or-later
//
// Banners through a stand-in notification server on a session bus of the test's own: what Orvalin sends,
// and that a new banner replaces the previous one.
#include "platform/linux/DBusNotifier.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

namespace {
struct Received {
    QString appName;
    uint replacesId;
    QString summary;
    QString body;
    QVariantMap hints;
};

// Answers as a notification server does: a new id for a new banner, the same id for a replaced one.
class NotificationServer final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<Received> received;
    QStringList capabilities{QStringLiteral("body")};
    bool failNext = false;

    /// Stopped: calls are read but answered only once it resumes, as by a server stopped with SIGSTOP.
    bool stopped = false;

    /// Answers what came while it was stopped, late, and answers at once again.
    void resume()
    {
        stopped = false;
        for (const QDBusMessage& reply : std::as_const(m_late))
            QDBusConnection(QStringLiteral("server")).send(reply);
        m_late.clear();
    }

public Q_SLOTS:
    QStringList GetCapabilities()
    {
        if (stopped) {
            setDelayedReply(true);
            m_late.append(message().createReply(QVariant(capabilities)));
            return {};
        }
        return capabilities;
    }
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        Q_UNUSED(timeout);
        received.append({appName, replacesId, summary, body, hints});
        if (stopped) {
            setDelayedReply(true);
            m_late.append(message().createReply(QVariant(replacesId != 0 ? replacesId : ++m_lastId)));
            return 0;
        }
        if (failNext) {
            failNext = false;
            sendErrorReply(QDBusError::Failed, QStringLiteral("server is full"));
            return 0;
        }
        return replacesId != 0 ? replacesId : ++m_lastId;
    }

private:
    uint m_lastId = 40;
    QList<QDBusMessage> m_late;
};
} // namespace

class TestDBusNotifier final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void eachBannerReplacesThePreviousOne();
    void bannersPostedTogetherStillReplaceEachOther();
    void aFailedBannerIsReportedAndTheNextStillReplaces();
    void markupIsEscapedForServersThatReadIt();
    void aStoppedServerGetsTheLatestBannerOnceItAnswers();
    void aServerThatStartsLaterGetsTheWaitingBanner();

private:
    std::optional<QString> post(DBusNotifier& notifier, const QString& body);

    NotificationServer m_server;
};

void TestDBusNotifier::initTestCase()
{
    // The server on a connection of its own, as another process would be.
    QDBusConnection server = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server"));
    QVERIFY(server.isConnected());
    QVERIFY(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_server,
                                  QDBusConnection::ExportAllSlots));
    QVERIFY(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
}

void TestDBusNotifier::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
}

void TestDBusNotifier::init()
{
    m_server.received.clear();
    m_server.capabilities = {QStringLiteral("body")};
    m_server.resume();
}

std::optional<QString> TestDBusNotifier::post(DBusNotifier& notifier, const QString& body)
{
    std::optional<std::optional<QString>> outcome;
    notifier.notify({QStringLiteral("Orvalin"), QStringLiteral("org.orvalin.Orvalin"), QStringLiteral("Orvalin"), body},
                    [&outcome](const std::optional<QString>& error) { outcome = error; });
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 10000))
        return QStringLiteral("<no completion>");
    return *outcome;
}

void TestDBusNotifier::eachBannerReplacesThePreviousOne()
{
    DBusNotifier notifier;
    QCOMPARE(post(notifier, QStringLiteral("Clipboard: ABC-1 - BUG - Fix login crash")), std::nullopt);
    QCOMPARE(post(notifier, QStringLiteral("Clipboard is empty or not text.")), std::nullopt);
    QCOMPARE(post(notifier, QStringLiteral("Email not set. Open Preferences.")), std::nullopt);
    QCOMPARE(m_server.received.size(), 3);
    QCOMPARE(m_server.received.at(0).replacesId, 0u);
    QCOMPARE(m_server.received.at(1).replacesId, 41u);
    QCOMPARE(m_server.received.at(2).replacesId, 41u);
    const Received& first = m_server.received.at(0);
    QCOMPARE(first.appName, QStringLiteral("Orvalin"));
    QCOMPARE(first.summary, QStringLiteral("Orvalin"));
    QCOMPARE(first.body, QStringLiteral("Clipboard: ABC-1 - BUG - Fix login crash"));
    QCOMPARE(first.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("org.orvalin.Orvalin"));
}

void TestDBusNotifier::bannersPostedTogetherStillReplaceEachOther()
{
    DBusNotifier notifier;
    int completed = 0;
    for (int i = 0; i < 3; ++i) {
        notifier.notify({QStringLiteral("Orvalin"), {}, QStringLiteral("Orvalin"), QString::number(i)},
                        [&completed](const std::optional<QString>& error) {
                            QVERIFY(!error);
                            ++completed;
                        });
    }
    QTRY_COMPARE(completed, 3);
    QCOMPARE(m_server.received.size(), 3);
    // The second waits for the first's id, so the three make one banner.
    QCOMPARE(m_server.received.at(0).replacesId, 0u);
    QVERIFY(m_server.received.at(1).replacesId != 0u);
    QCOMPARE(m_server.received.at(2).replacesId, m_server.received.at(1).replacesId);
    QCOMPARE(m_server.received.at(2).body, QStringLiteral("2"));
}

void TestDBusNotifier::aFailedBannerIsReportedAndTheNextStillReplaces()
{
    DBusNotifier notifier;
    QCOMPARE(post(notifier, QStringLiteral("one")), std::nullopt);
    m_server.failNext = true;
    QCOMPARE(post(notifier, QStringLiteral("two")), std::optional<QString>(QStringLiteral("server is full")));
    QCOMPARE(post(notifier, QStringLiteral("three")), std::nullopt);
    QCOMPARE(m_server.received.size(), 3);
    // The banner that failed changed nothing on screen: the next one still replaces the first.
    QVERIFY(m_server.received.at(1).replacesId != 0u);
    QCOMPARE(m_server.received.at(2).replacesId, m_server.received.at(1).replacesId);
}

void TestDBusNotifier::markupIsEscapedForServersThatReadIt()
{
    m_server.capabilities = {QStringLiteral("body"), QStringLiteral("body-markup")};
    DBusNotifier notifier;
    QCOMPARE(post(notifier, QStringLiteral("Clipboard: <b>A & B</b>")), std::nullopt);
    QCOMPARE(m_server.received.at(0).body, QStringLiteral("Clipboard: &lt;b&gt;A &amp; B&lt;/b&gt;"));
}

void TestDBusNotifier::aStoppedServerGetsTheLatestBannerOnceItAnswers()
{
    using namespace std::chrono_literals;
    DBusNotifier notifier(300ms, 100ms);
    QCOMPARE(post(notifier, QStringLiteral("one")), std::nullopt);
    m_server.stopped = true;
    // Not answered within the deadline: the caller hears of it (and can show it another way) ...
    QVERIFY(post(notifier, QStringLiteral("two")).has_value());
    // ... and while the server stays silent, later banners are not sent to it but wait, the newest kept.
    QVERIFY(post(notifier, QStringLiteral("three")).has_value());
    QVERIFY(post(notifier, QStringLiteral("four")).has_value());
    QTest::qWait(400);
    QCOMPARE(m_server.received.size(), 2);
    m_server.resume();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.received.size(), 3, 10000);
    const Received& shown = m_server.received.last();
    QCOMPARE(shown.body, QStringLiteral("four"));
    // It replaces the banner that was on screen, "one", as "two" meant to.
    QVERIFY(m_server.received.at(1).replacesId != 0u);
    QCOMPARE(shown.replacesId, m_server.received.at(1).replacesId);
    QTest::qWait(300);
    QCOMPARE(m_server.received.size(), 3);
    // And the server answers at once again.
    QCOMPARE(post(notifier, QStringLiteral("five")), std::nullopt);
}

void TestDBusNotifier::aServerThatStartsLaterGetsTheWaitingBanner()
{
    using namespace std::chrono_literals;
    QDBusConnection server(QStringLiteral("server"));
    QVERIFY(server.unregisterService(QStringLiteral("org.freedesktop.Notifications")));
    // Long enough that only the server's arrival can deliver the banner within the test.
    DBusNotifier notifier(300ms, 1h);
    QVERIFY(post(notifier, QStringLiteral("nobody listens")).has_value());
    QCOMPARE(m_server.received.size(), 0);
    QVERIFY(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.received.size(), 1, 10000);
    QCOMPARE(m_server.received.first().body, QStringLiteral("nobody listens"));
}

QTEST_GUILESS_MAIN(TestDBusNotifier)
#include "tst_dbusnotifier.moc"
