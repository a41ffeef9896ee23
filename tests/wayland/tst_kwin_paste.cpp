// SPDX-License-Identifier: GPL-3.0-or-later
//
// Orvalin on KDE Plasma's compositor, as a Plasma user meets it: the built orvalin binary runs in a headless
// kwin_wayland with XWayland (scripts/with-kwin), which knows it by its desktop entry, with its own session
// bus and keyring, against the local Atlassian service. No desktop portal runs, so the only way into a native
// window is KWin's fake input, which KWin offers Orvalin because the entry asks for it. The user copies a Jira
// link with wl-copy, the desktop's key binding runs "orvalin --enrich-paste", and the focused native window
// must receive the titled link while wl-paste gives the user's own copy back afterwards.
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "platform/linux/KeychainSecretStore.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/DesktopClients.h"
#include "tests/support/KeyringCalls.h"
#include "tests/support/LineProcess.h"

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
} // namespace

class TestKwinPaste final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void bindingPastesIntoANativeWindow();

private:
    QProcessEnvironment orvalinEnvironment() const;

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
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    {
        KeychainSecretStore store;
        KeyringQueue keyring(store);
        QVERIFY(KeyringCalls::save(keyring, kToken, AppInfo::keychainAccount));
    }

    m_orvalin = std::make_unique<LineProcess>(QStringLiteral(ORVALIN_BINARY), QStringList{}, orvalinEnvironment());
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
}

void TestKwinPaste::bindingPastesIntoANativeWindow()
{
    const QStringList environment{QStringLiteral("QT_QPA_PLATFORM=wayland")};
    m_target = std::make_unique<DesktopClient>(DesktopClients::testClientPath(), QStringList{QStringLiteral("target")},
                                               QByteArray(), environment);
    QTRY_VERIFY_WITH_TIMEOUT(m_target->hasLine(QStringLiteral("ready")), 15000);
    m_service->clearRequests();
    copyWithWlCopy(kLink);
    QTRY_COMPARE(wlPaste(), kLink);

    // What the desktop's key binding runs.
    QProcess trigger;
    trigger.setProcessEnvironment(orvalinEnvironment());
    trigger.start(QStringLiteral(ORVALIN_BINARY), {QStringLiteral("--enrich-paste")});
    QVERIFY(trigger.waitForFinished(10000));
    QCOMPARE(trigger.exitCode(), 0);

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
}

QTEST_GUILESS_MAIN(TestKwinPaste)
#include "tst_kwin_paste.moc"
