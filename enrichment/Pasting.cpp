// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Pasting.h"

#include "platform/KeyCombo.h"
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
constexpr quint32 insertKeysym = 0xff63;
// Where Insert sits on the evdev keyboards Xorg, Xvfb and XWayland use, for a keymap that can't be asked.
constexpr quint16 fallbackInsertKeyCode = 118;
const QString insertKey = QStringLiteral("Insert");

// The evdev key codes of the letters on a US layout, for a letter no key of the current layout types.
std::optional<quint16> usLetterPosition(QChar letter)
{
    static const QString rows[] = {QStringLiteral("qwertyuiop"), QStringLiteral("asdfghjkl"),
                                   QStringLiteral("zxcvbnm")};
    static const quint16 firstCodes[] = {24, 38, 52};
    for (int row = 0; row < 3; ++row) {
        if (const qsizetype column = rows[row].indexOf(letter); column >= 0)
            return quint16(firstCodes[row] + column);
    }
    return std::nullopt;
}

quint16 keyCodeFor(KeyInjector& injector, const QString& key)
{
    if (key == insertKey)
        return injector.keyCodeForKeysym(insertKeysym).value_or(fallbackInsertKeyCode);
    const QChar character = key.at(0);
    if (const auto code = Pasting::currentLayoutKeyCode(injector, character))
        return *code;
    return usLetterPosition(character).value_or(Pasting::fallbackVKeyCode);
}

// The modifier names as the log and the user write them, in the order they go down.
struct ModifierName {
    quint32 mask;
    const char* text;
    const char* xdotool;
};
constexpr ModifierName modifierNames[] = {{ModifierMask::control, "Ctrl", "ctrl"},
                                          {ModifierMask::shift, "Shift", "shift"},
                                          {ModifierMask::option, "Alt", "alt"},
                                          {ModifierMask::command, "Super", "super"}};

QString xdotoolKeys(const Pasting::PasteKeys& keys)
{
    QStringList parts;
    for (const ModifierName& name : modifierNames) {
        if (keys.modifiers & name.mask)
            parts.append(QLatin1String(name.xdotool));
    }
    parts.append(keys.key);
    return parts.join(u'+');
}

// Programs whose own default paste keys are not Ctrl+V, found by trying each: a default xterm binds
// Shift+Insert to pasting PRIMARY and reads Ctrl+Shift+V as ^V; rxvt-unicode also reads Ctrl+Shift+V as ^V
// and pastes the clipboard with Ctrl+Alt+V; Emacs yanks the clipboard with C-y and scrolls on C-v.
struct KnownProgram {
    QString name;
    Pasting::PasteKeys keys;
    bool terminal = false;
};

const QList<KnownProgram>& knownPrograms()
{
    static const Pasting::PasteKeys shiftInsert{ModifierMask::shift, insertKey, true};
    static const QList<KnownProgram> programs{
        {QStringLiteral("xterm"), shiftInsert, true},
        {QStringLiteral("uxterm"), shiftInsert, true},
        {QStringLiteral("urxvt"), {ModifierMask::control | ModifierMask::option}, true},
        {QStringLiteral("rxvt-unicode"), {ModifierMask::control | ModifierMask::option}, true},
        {QStringLiteral("emacs"), {ModifierMask::control, QStringLiteral("y")}, false},
    };
    return programs;
}

// One of the user's entries, "program:keys[:primary][:terminal]", when it names this window.
std::optional<Pasting::PasteTarget> userTarget(const QString& entry, const QStringList& names, bool terminal)
{
    const QStringList fields = entry.split(u':');
    if (fields.size() < 2)
        return std::nullopt;
    const QString program = fields.front().trimmed();
    if (program.isEmpty() || !names.contains(program.toLower()))
        return std::nullopt;
    std::optional<Pasting::PasteKeys> keys = Pasting::parsePasteKeys(fields.at(1));
    if (!keys)
        return std::nullopt;
    for (qsizetype i = 2; i < fields.size(); ++i) {
        const QString option = fields.at(i).trimmed().toLower();
        if (option == QStringLiteral("primary"))
            keys->primary = true;
        else if (option == QStringLiteral("terminal"))
            terminal = true;
        else
            return std::nullopt;
    }
    return Pasting::PasteTarget{*keys, QStringLiteral("your setting for ") + program, terminal};
}
} // namespace

std::optional<Pasting::PasteKeys> Pasting::parsePasteKeys(QStringView text)
{
    const QList<QStringView> parts = text.split(u'+');
    PasteKeys keys{0, {}, false};
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString name = parts.at(i).trimmed().toString().toLower();
        if (name == QStringLiteral("ctrl") || name == QStringLiteral("control"))
            keys.modifiers |= ModifierMask::control;
        else if (name == QStringLiteral("shift"))
            keys.modifiers |= ModifierMask::shift;
        else if (name == QStringLiteral("alt"))
            keys.modifiers |= ModifierMask::option;
        else if (name == QStringLiteral("super") || name == QStringLiteral("meta"))
            keys.modifiers |= ModifierMask::command;
        else
            return std::nullopt;
    }
    const QStringView key = parts.constLast().trimmed();
    if (key.compare(insertKey, Qt::CaseInsensitive) == 0) {
        keys.key = insertKey;
        return keys;
    }
    // A letter with no modifier would only type that letter.
    if (key.size() != 1 || !key.front().isLetter() || key.front().unicode() > 0x7f || keys.modifiers == 0)
        return std::nullopt;
    keys.key = key.toString().toLower();
    return keys;
}

QString Pasting::pasteKeysText(const PasteKeys& keys)
{
    QStringList parts;
    for (const ModifierName& name : modifierNames) {
        if (keys.modifiers & name.mask)
            parts.append(QLatin1String(name.text));
    }
    parts.append(keys.key == insertKey ? keys.key : keys.key.toUpper());
    return parts.join(u'+');
}

Pasting::PasteTarget Pasting::pasteTarget(const QStringList& windowClass, const QStringList& userEntries)
{
    QStringList names;
    for (const QString& name : windowClass)
        names.append(name.toLower());
    const bool terminal = isTerminalClass(windowClass);
    // People rebind keys: the user's own entry wins over everything Orvalin knows.
    for (const QString& entry : userEntries) {
        if (auto target = userTarget(entry, names, terminal))
            return *target;
    }
    for (const KnownProgram& program : knownPrograms()) {
        if (names.contains(program.name))
            return {program.keys, program.name, program.terminal || terminal};
    }
    if (terminal)
        return {{ModifierMask::control | ModifierMask::shift}, names.front() + QStringLiteral(", a terminal"), true};
    return {};
}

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
    return sendPaste(keys, processes, pasteTarget(keys.focusedWindowClass()));
}

Pasting::Result Pasting::sendPaste(KeyInjector& keys, ProcessRunner& processes, const PasteTarget& target)
{
    if (keys.canInjectKeys()) {
        // The layout's key is looked up within the fixed wait, not before or after it.
        const QDeadlineTimer wait(pasteDelayMs, Qt::PreciseTimer);
        keys.preparePaste();
        const quint16 keyCode = keyCodeFor(keys, target.keys.key);
        if (const qint64 left = wait.remainingTimeNSecs(); left > 0)
            QThread::usleep(quint64((left + 999) / 1000));
        // Asked last, just before the keys go: a lock that came during the fetch counts too.
        if (keys.screenLocked())
            return {false, screenLockedError};
        if (keys.sendKeys(target.keys.modifiers, keyCode))
            return {true, std::nullopt, keys.lastPasteConfirmed()};
        if (!keys.fallbackToolReachesFocusedWindow())
            return {false, unreachableWindowError};
        return sendPasteViaXdotool(processes, target.keys);
    }
    // xdotool types into X windows only; it would report success for keys that reached nobody.
    if (!keys.fallbackToolReachesFocusedWindow())
        return {false, unreachableWindowError};
    if (keys.screenLocked())
        return {false, screenLockedError};
    return sendPasteViaXdotool(processes, target.keys);
}

Pasting::Result Pasting::sendPasteShortcutViaXdotool(ProcessRunner& processes, bool terminal)
{
    return sendPasteViaXdotool(processes,
                               terminal ? PasteKeys{ModifierMask::control | ModifierMask::shift} : PasteKeys{});
}

Pasting::Result Pasting::sendPasteViaXdotool(ProcessRunner& processes, const PasteKeys& keys)
{
    const QStringList arguments{QStringLiteral("key"), QStringLiteral("--clearmodifiers"), xdotoolKeys(keys)};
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
