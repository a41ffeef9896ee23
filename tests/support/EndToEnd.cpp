// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/EndToEnd.h"

#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "platform/linux/KeychainSecretStore.h"
#include "tests/support/KeyringCalls.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace EndToEnd {
QSettings::Status writeSettings(const QString& home, const QString& email, const QString& cloudId,
                                const QString& gatewayURL, const QVariantMap& more)
{
    QSettings settings(home + QStringLiteral("/config/Orvalin/Orvalin.conf"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("jiraBaseURL"), kSiteURL);
    settings.setValue(QStringLiteral("jiraEmail"), email);
    settings.setValue(QStringLiteral("jiraCloudId"), cloudId);
    settings.setValue(QStringLiteral("apiGatewayURL"), gatewayURL);
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
    return settings.status();
}

bool makeRuntimeDirectory(const QString& home)
{
    const QString runtime = home + QStringLiteral("/runtime");
    if (!QDir().mkpath(runtime))
        return false;
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QProcessEnvironment environment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    return environment;
}

QProcessEnvironment x11Environment(const QString& home)
{
    QProcessEnvironment x11 = environment(home);
    x11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return x11;
}

bool storeToken(const QString& token)
{
    KeychainSecretStore store;
    KeyringQueue keyring(store);
    return KeyringCalls::save(keyring, token, AppInfo::keychainAccount);
}

void forgetToken()
{
    KeychainSecretStore store;
    KeyringQueue keyring(store);
    KeyringCalls::remove(keyring, AppInfo::keychainAccount);
}

QString run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return QStringLiteral("<could not start ") + program + QLatin1Char('>');
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString clipboardText()
{
    return run(QStringLiteral("xclip"),
               {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
}

bool trayIconShown()
{
    return !run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("orvalin")})
                .trimmed()
                .isEmpty();
}

void copyWithXclip(const QString& text)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    QVERIFY(xclip.waitForStarted(5000));
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished(5000));
}
} // namespace EndToEnd
