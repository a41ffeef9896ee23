// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LoginItem.h"

#include "core/AppInfo.h"
#include "core/LogStore.h"
#include "enrichment/Notify.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {
// The value of key in the [Desktop Entry] group, or nothing. Localised variants (key[xx]) are not the key.
std::optional<QString> entryValue(const QString& contents, const QString& key)
{
    bool inMainGroup = false;
    for (const QString& rawLine : contents.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || line.left(equals).trimmed() != key)
            continue;
        return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

// Hidden=true is how the autostart rules mark an entry as removed; GNOME's startup-applications switch
// writes X-GNOME-Autostart-enabled=false instead. Either keeps Orvalin from starting.
bool entryIsSwitchedOff(const QString& contents)
{
    return entryValue(contents, QStringLiteral("Hidden")) == QStringLiteral("true") ||
           entryValue(contents, QStringLiteral("X-GNOME-Autostart-enabled")) == QStringLiteral("false");
}

QString entryContents()
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Orvalin\n"
                          "Comment=Turns copied Jira and Confluence links into titled links\n") +
           QStringLiteral("Exec=") + LoginItem::execValue(QCoreApplication::applicationFilePath()) +
           QStringLiteral("\n"
                          "Icon=") +
           AppInfo::bundleIdentifier +
           QStringLiteral("\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n");
}

// An error text in the form the platform gives it, or nothing on success.
std::optional<QString> writeEntry()
{
    const QString path = LoginItem::entryPath();
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory))
        return QStringLiteral("Could not create the folder ") + directory;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(entryContents().toUtf8());
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> removeEntry()
{
    QFile file(LoginItem::entryPath());
    // Nothing registered is already the wanted state.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}

bool fail(Notifier& notifier, bool wanted, const QString& error)
{
    const QString word = wanted ? QStringLiteral("true") : QStringLiteral("false");
    log(QStringLiteral("LoginItem.setEnabled(") + word + QStringLiteral("): error ") + error);
    Notify::show(notifier, QStringLiteral("Orvalin"), QStringLiteral("Launch at login change failed: ") + error);
    return false;
}
} // namespace

QString LoginItem::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") +
           AppInfo::bundleIdentifier + QStringLiteral(".desktop");
}

LoginItem::Status LoginItem::status()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return Status::notRegistered;
    return entryIsSwitchedOff(QString::fromUtf8(file.readAll())) ? Status::notRegistered : Status::enabled;
}

QString LoginItem::describe(int rawStatus)
{
    switch (rawStatus) {
    case int(Status::notRegistered):
        return QStringLiteral("notRegistered");
    case int(Status::enabled):
        return QStringLiteral("enabled");
    case int(Status::requiresApproval):
        return QStringLiteral("requiresApproval");
    case int(Status::notFound):
        return QStringLiteral("notFound");
    default:
        return QStringLiteral("unknown(") + QString::number(rawStatus) + QLatin1Char(')');
    }
}

bool LoginItem::isEnabled()
{
    const Status current = status();
    log(QStringLiteral("LoginItem.isEnabled: status = ") + describe(int(current)));
    return current == Status::enabled || current == Status::requiresApproval;
}

bool LoginItem::setEnabled(Notifier& notifier, bool enabled)
{
    if (const auto error = enabled ? writeEntry() : removeEntry())
        return fail(notifier, enabled, *error);
    const QString now = describe(int(status()));
    log(enabled ? QStringLiteral("LoginItem.setEnabled(true): registered, status now ") + now
                : QStringLiteral("LoginItem.setEnabled(false): unregistered, status now ") + now);
    if (enabled) {
        const QString warning =
            buildTreeWarning(QCoreApplication::applicationFilePath(), QStringLiteral(ORVALIN_BUILD_TREE));
        if (!warning.isEmpty())
            log(warning);
    }
    return true;
}

QString LoginItem::buildTreeWarning(const QString& program, const QString& buildTree)
{
    const QString tree = QDir::cleanPath(buildTree);
    if (tree.isEmpty() || !QDir::cleanPath(program).startsWith(tree + QLatin1Char('/')))
        return {};
    return QStringLiteral("LoginItem: the autostart entry starts %1 in the build tree; it stops working when the "
                          "build moves or is removed. Install Orvalin (scripts/run or the package) for an entry "
                          "that stays.")
        .arg(program);
}

QString LoginItem::execValue(const QString& program)
{
    // Two layers of escaping. Inside a quoted Exec argument ", `, $ and \ take a backslash, and % is doubled
    // because it starts a field code. The whole value is then a desktop-file string, where a backslash is
    // written twice and line breaks and tabs are written as escapes.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    QString value;
    for (const QChar c : QLatin1Char('"') + quoted + QLatin1Char('"')) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}
