// SPDX-License-Identifier: GPL-3.0-or-later
//
// Orvalin on KDE Plasma's compositor, as a Plasma user meets it: Orvalin installed into ~/.local as
// scripts/run installs it, desktop entry and all, runs in a headless kwin_wayland with XWayland
// (scripts/with-kwin), which knows it by that entry only, with its own session bus and keyring, against the
// local Atlassian service. No desktop portal runs, so the only way into a native window is KWin's fake input,
// which KWin offers Orvalin because the installed entry asks for it. The user copies a Jira link with wl-copy,
// the desktop's key binding runs "orvalin --enrich-paste", and the focused native window must receive the
// titled link while wl-paste gives the user's own copy back afterwards. Beside KWin's own screensaver, the
// session bus carries one the test locks and unlocks, and a notification server that records what Orvalin says.
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "platform/linux/KeychainSecretStore.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/DesktopClients.h"
#include "tests/support/KeyringCalls.h"
#include "tests/support/LineProcess.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
const QString kEmail = QStringLiteral("dev@example.org");
const QString kToken = QStringLiteral("kwin-jira-token");
const QString kCloudId = QStringLiteral("0f0e2e00-cafe-4a11-b0b0-e2e0e2e0e2e0");
const QString kLink = QStringLiteral("https://acme.atlassian.net/browse/ABC-123");
const QString kTitled = QStringLiteral("ABC-123 - BUG - Fix login crash");

QString run(const QString& program, const QStringList& arguments, int timeoutMs = 10000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return QStringLiteral("<could not start ") + program + QLatin1Char('>');
    process.waitForFinished(timeoutMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void copyWithWlCopy(const QString& text)
{
    QProcess copy;
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    // The type is named: left to guess, wl-copy asks xdg-mime, whose answer depends on what else the machine
    // has installed (and wl-clipboard 2.1 then offers a garbled type when xdg-mime prints nothing).
    copy.start(QStringLiteral("wl-copy"), {QStringLiteral("--type"), QStringLiteral("text/plain")});
    QVERIFY(copy.waitForStarted(5000));
    copy.write(text.toUtf8());
    copy.closeWriteChannel();
    QVERIFY(copy.waitForFinished(5000));
    // What the clipboard offers is checked before anything is triggered on it.
    QTRY_VERIFY2_WITH_TIMEOUT(
        run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")})
            .split(QLatin1Char('\n'))
            .contains(QStringLiteral("text/plain")),
        qPrintable(QStringLiteral("offered: ") + run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")})),
        5000);
}

QString wlPaste()
{
    return run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
}

QString installedOrvalin()
{
    return qEnvironmentVariable("ORVALIN_INSTALLED_BINARY");
}
} // namespace

// A screensaver the test locks, as GNOME's answers. KWin's own (org.freedesktop.ScreenSaver) is on the bus as
// well and says the screen is not locked.
class ScreenSaverStandIn final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.ScreenSaver")
public:
    bool locked = false;
    int asked = 0;

public Q_SLOTS:
    bool GetActive()
    {
        ++asked;
        return locked;
    }
};

// The session's notification server: keeps every body it is handed.
class NotificationRecorder final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList bodies;

public Q_SLOTS:
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    uint Notify(const QString&, uint, const QString&, const QString&, const QString& body, const QStringList&,
                const QVariantMap&, int)
    {
        bodies.append(body);
        return uint(bodies.size());
    }
};

class TestKwinPaste final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void bindingPastesIntoANativeWindow();
    void nothingIsTypedBehindALockedScreen();
    void kdeShortcutPastesIntoANativeWindow();

private:
    QProcessEnvironment orvalinEnvironment() const;
    void focusTargetWithCopiedLink();
    void trigger();

    ScreenSaverStandIn m_screenSaver;
    NotificationRecorder m_notifications;

    QTemporaryDir m_home;
    std::unique_ptr<AtlassianService> m_service;
    std::unique_ptr<LineProcess> m_orvalin;
    std::unique_ptr<DesktopClient> m_target;
};

QProcessEnvironment TestKwinPaste::orvalinEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

void TestKwinPaste::initTestCase()
{
    if (!qEnvironmentVariableIsEmpty("ORVALIN_KWIN_UNAVAILABLE"))
        QSKIP(qPrintable(QStringLiteral("no headless KWin here: ") + qEnvironmentVariable("ORVALIN_KWIN_UNAVAILABLE")));
    QVERIFY2(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"), "run me through scripts/with-kwin");
    QVERIFY(m_home.isValid());
    // Installed as a user has it: the entry names the installed program by its full path, which is what KWin
    // compares with the executable of a client before it offers fake input.
    QVERIFY2(QFile::exists(installedOrvalin()), qPrintable(installedOrvalin()));
    {
        QFile entry(qEnvironmentVariable("XDG_DATA_HOME") +
                    QStringLiteral("/applications/org.orvalin.Orvalin.desktop"));
        QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entry.fileName()));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("Exec=") + installedOrvalin()), qPrintable(lines.join(u'\n')));
        QVERIFY(lines.contains(QStringLiteral("X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input")));
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(
        bus.registerObject(QStringLiteral("/org/gnome/ScreenSaver"), &m_screenSaver, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.gnome.ScreenSaver")));
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_notifications,
                               QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

    m_service = std::make_unique<AtlassianService>();
    m_service->setTenantCloudId(kCloudId);
    m_service->setCredentials(kEmail, kToken);
    m_service->setIssue(QStringLiteral("ABC-123"), QStringLiteral("Fix login crash"), QStringLiteral("Bug"),
                        QStringLiteral("Open"));
    {
        QSettings settings(m_home.filePath(QStringLiteral("config")) + QStringLiteral("/Orvalin/Orvalin.conf"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("jiraBaseURL"), QStringLiteral("https://acme.atlassian.net"));
        settings.setValue(QStringLiteral("jiraEmail"), kEmail);
        settings.setValue(QStringLiteral("jiraCloudId"), kCloudId);
        settings.setValue(QStringLiteral("apiGatewayURL"), m_service->gatewayURL());
        // The press's own fetch is what is followed here, not the answer a copy fetched before it.
        settings.setValue(QStringLiteral("fetchOnCopy"), false);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    {
        KeychainSecretStore store;
        KeyringQueue keyring(store);
        QVERIFY(KeyringCalls::save(keyring, kToken, AppInfo::keychainAccount));
    }

    m_orvalin = std::make_unique<LineProcess>(installedOrvalin(), QStringList{}, orvalinEnvironment());
    QVERIFY(m_orvalin->process().waitForStarted(10000));
    // Ready once it answers on the session bus, which it joins after choosing its routes.
    QTRY_VERIFY_WITH_TIMEOUT(
        run(QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"),
             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
             QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.orvalin.Orvalin")})
            .contains(QStringLiteral("boolean true")),
        20000);
}

void TestKwinPaste::cleanupTestCase()
{
    if (!m_orvalin)
        return;
    m_orvalin->process().terminate();
    QVERIFY(m_orvalin->process().waitForFinished(10000));
    const QString errors = QString::fromUtf8(m_orvalin->process().readAllStandardError());
    QVERIFY2(
        m_orvalin->process().exitCode() == 0 && errors.trimmed().isEmpty(),
        qPrintable(QStringLiteral("orvalin exited %1; its stderr:\n").arg(m_orvalin->process().exitCode()) + errors));
    KeychainSecretStore store;
    KeyringQueue keyring(store);
    KeyringCalls::remove(keyring, AppInfo::keychainAccount);
}

void TestKwinPaste::cleanup()
{
    m_target.reset();
    m_screenSaver.locked = false;
    m_notifications.bodies.clear();
}

void TestKwinPaste::focusTargetWithCopiedLink()
{
    const QStringList environment{QStringLiteral("QT_QPA_PLATFORM=wayland")};
    m_target = std::make_unique<DesktopClient>(DesktopClients::testClientPath(), QStringList{QStringLiteral("target")},
                                               QByteArray(), environment);
    QTRY_VERIFY_WITH_TIMEOUT(m_target->hasLine(QStringLiteral("ready")), 15000);
    m_service->clearRequests();
    copyWithWlCopy(kLink);
    QTRY_COMPARE(wlPaste(), kLink);
}

// What the desktop's key binding runs.
void TestKwinPaste::trigger()
{
    QProcess trigger;
    trigger.setProcessEnvironment(orvalinEnvironment());
    trigger.start(installedOrvalin(), {QStringLiteral("--enrich-paste")});
    QVERIFY(trigger.waitForFinished(10000));
    QCOMPARE(trigger.exitCode(), 0);
}

void TestKwinPaste::bindingPastesIntoANativeWindow()
{
    focusTargetWithCopiedLink();
    const int asked = m_screenSaver.asked;
    trigger();

    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")).size(), 1,
                              15000);
    // Typed as the one paste shortcut, nothing more.
    QTRY_COMPARE_WITH_TIMEOUT(m_target->lines().filter(QStringLiteral("key ")),
                              QStringList{QStringLiteral("key Ctrl+V")}, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_target->payloads(QStringLiteral("plain")).isEmpty() &&
                                 m_target->payloads(QStringLiteral("plain")).constLast() == kTitled.toUtf8(),
                             15000);
    const QByteArray html = m_target->payloads(QStringLiteral("html")).constLast();
    QVERIFY2(html.contains("href=\"https://acme.atlassian.net/browse/ABC-123\""), html.constData());
    // Half a second after the paste the user's own copy is back.
    QTRY_COMPARE_WITH_TIMEOUT(wlPaste(), kLink, 10000);
    // The screensaver was asked before the keys went, and said the screen was not locked.
    QVERIFY(m_screenSaver.asked > asked);
}

void TestKwinPaste::nothingIsTypedBehindALockedScreen()
{
    focusTargetWithCopiedLink();
    m_screenSaver.locked = true;
    trigger();

    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")).size(), 1,
                              15000);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_notifications.bodies.contains(QStringLiteral("The screen is locked \u2014 the link is on your clipboard.")),
        15000);
    // The titled link stays for the user to paste after unlocking: no keys went, and nothing was put back, also
    // once the restore would have been due.
    const QString onClipboard = kTitled + QStringLiteral(" (") + kLink + QLatin1Char(')');
    QCOMPARE(wlPaste(), onClipboard);
    QTest::qWait(1500);
    QCOMPARE(wlPaste(), onClipboard);
    QCOMPARE(m_target->lines().filter(QStringLiteral("key ")), QStringList());
}

// Plasma's own global shortcut service (KWin runs it) carries Orvalin's hotkey: the component and its two
// actions are registered, the paste action with Orvalin's default keys, and the shortcut, as System Settings'
// or a key press would invoke it, pastes.
void TestKwinPaste::kdeShortcutPastesIntoANativeWindow()
{
    QDBusMessage keys =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
                                       QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("shortcut"));
    keys << QStringList{QStringLiteral("orvalin"), QStringLiteral("enrich-paste"), QStringLiteral("Orvalin"),
                        QStringLiteral("Enrich & Paste")};
    const QDBusReply<QList<int>> bound = QDBusConnection::sessionBus().call(keys);
    QVERIFY2(bound.isValid(), qPrintable(bound.error().message()));
    QCOMPARE(bound.value(),
             QList<int>{(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::Key_V).toCombined()});
    const QDBusReply<QStringList> names = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/component/orvalin"),
        QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("shortcutNames")));
    QVERIFY2(names.isValid(), qPrintable(names.error().message()));
    QCOMPARE(QSet<QString>(names.value().cbegin(), names.value().cend()),
             (QSet<QString>{QStringLiteral("enrich-paste"), QStringLiteral("enrich-clipboard")}));

    focusTargetWithCopiedLink();
    QDBusMessage invoke = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/component/orvalin"),
        QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("invokeShortcut"));
    invoke << QStringLiteral("enrich-paste");
    const QDBusMessage invoked = QDBusConnection::sessionBus().call(invoke);
    QVERIFY2(invoked.type() == QDBusMessage::ReplyMessage, qPrintable(invoked.errorMessage()));

    QTRY_COMPARE_WITH_TIMEOUT(m_target->lines().filter(QStringLiteral("key ")),
                              QStringList{QStringLiteral("key Ctrl+V")}, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_target->payloads(QStringLiteral("plain")).isEmpty() &&
                                 m_target->payloads(QStringLiteral("plain")).constLast() == kTitled.toUtf8(),
                             15000);
    QTRY_COMPARE_WITH_TIMEOUT(wlPaste(), kLink, 10000);
}

QTEST_GUILESS_MAIN(TestKwinPaste)
#include "tst_kwin_paste.moc"
