// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Pasting.h"

#include "platform/KeyInjector.h"
#include "platform/ProcessRunner.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QStringDecoder>
#include <QThread>

#include <csignal>

namespace {
// How xdotool ended when a signal ended it: a crash of its own, or a kill from outside.
QString signalDescription(int signal)
{
    const QString number = QString::number(signal);
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGABRT:
    case SIGTRAP:
    case SIGSYS:
        return QStringLiteral("xdotool crashed (signal ") + number + QLatin1Char(')');
    default:
        return QStringLiteral("xdotool was killed by signal ") + number;
    }
}
} // namespace

quint16 Pasting::resolveVKeyCode(KeyInjector& injector)
{
    return currentLayoutKeyCode(injector, QLatin1Char('v')).value_or(fallbackVKeyCode);
}

std::optional<quint16> Pasting::currentLayoutKeyCode(KeyInjector& injector, QChar character)
{
    const QList<LayoutKey> keys = injector.plainLevelKeys();
    std::optional<quint16> best;
    for (const LayoutKey& key : keys) {
        // Characters outside the Basic Multilingual Plane take two UTF-16 units and never match one QChar.
        if (key.character > 0xFFFF || QChar::isSurrogate(key.character))
            continue;
        if (QChar(char16_t(key.character)) == character && (!best || key.keyCode < *best))
            best = key.keyCode;
    }
    return best;
}

bool Pasting::isTerminalClass(const QStringList& wmClass)
{
    // Instance and class names of the terminal emulators people use most; they read Ctrl+V as a control
    // character (or ignore it) and paste with Ctrl+Shift+V.
    static const QSet<QString> terminals{QStringLiteral("xterm"),
                                         QStringLiteral("uxterm"),
                                         QStringLiteral("gnome-terminal"),
                                         QStringLiteral("gnome-terminal-server"),
                                         QStringLiteral("konsole"),
                                         QStringLiteral("kitty"),
                                         QStringLiteral("alacritty"),
                                         QStringLiteral("terminator"),
                                         QStringLiteral("tilix"),
                                         QStringLiteral("xfce4-terminal"),
                                         QStringLiteral("urxvt"),
                                         QStringLiteral("rxvt"),
                                         QStringLiteral("rxvt-unicode"),
                                         QStringLiteral("st"),
                                         QStringLiteral("st-256color"),
                                         QStringLiteral("wezterm"),
                                         QStringLiteral("org.wezfurlong.wezterm"),
                                         QStringLiteral("foot"),
                                         QStringLiteral("footclient"),
                                         QStringLiteral("lxterminal"),
                                         QStringLiteral("mate-terminal"),
                                         QStringLiteral("qterminal"),
                                         QStringLiteral("sakura"),
                                         QStringLiteral("terminology"),
                                         QStringLiteral("guake"),
                                         QStringLiteral("tilda"),
                                         QStringLiteral("yakuake")};
    for (const QString& name : wmClass) {
        if (terminals.contains(name.toLower()))
            return true;
    }
    return false;
}

Pasting::Result Pasting::sendPasteShortcut(KeyInjector& keys, ProcessRunner& processes)
{
    if (keys.canInjectKeys()) {
        // The focused window's class and the layout's V are looked up within the fixed wait, not before or
        // after it.
        const QDeadlineTimer wait(pasteDelayMs, Qt::PreciseTimer);
        keys.preparePaste();
        const quint16 vKey = resolveVKeyCode(keys);
        const bool terminal = isTerminalClass(keys.focusedWindowClass());
        if (const qint64 left = wait.remainingTimeNSecs(); left > 0)
            QThread::usleep(quint64((left + 999) / 1000));
        // Asked last, just before the keys go: a lock that came during the fetch counts too.
        if (keys.screenLocked())
            return {false, screenLockedError};
        if (keys.sendPasteShortcut(vKey, terminal))
            return {true, std::nullopt, keys.lastPasteConfirmed()};
        if (!keys.fallbackToolReachesFocusedWindow())
            return {false, unreachableWindowError};
        return sendPasteShortcutViaXdotool(processes, terminal);
    }
    // xdotool types into X windows only; it would report success for keys that reached nobody.
    if (!keys.fallbackToolReachesFocusedWindow())
        return {false, unreachableWindowError};
    if (keys.screenLocked())
        return {false, screenLockedError};
    return sendPasteShortcutViaXdotool(processes, isTerminalClass(keys.focusedWindowClass()));
}

Pasting::Result Pasting::sendPasteShortcutViaXdotool(ProcessRunner& processes, bool terminal)
{
    const QStringList arguments{QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                terminal ? QStringLiteral("ctrl+shift+v") : QStringLiteral("ctrl+v")};
    const ProcessResult result = processes.run(QStringLiteral("xdotool"), arguments, toolTimeoutMs);
    if (!result.started)
        return {false, QStringLiteral("Failed to launch xdotool: ") + result.launchError};
    if (result.finished && result.exitCode == 0)
        return {true, std::nullopt};
    // A signal says more than whatever the program had written before it died.
    if (result.signal != 0)
        return {false, signalDescription(result.signal)};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = QString(decoder.decode(result.standardError)).trimmed();
    if (!decoder.hasError() && !text.isEmpty())
        return {false, text};
    if (result.timedOut)
        return {false, QStringLiteral("xdotool did not finish")};
    if (!result.finished)
        return {false, QStringLiteral("xdotool ended without an exit status")};
    return {false, QStringLiteral("xdotool exited ") + QString::number(result.exitCode)};
}
