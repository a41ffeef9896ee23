// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HotkeyFormat.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeySequence>

namespace {
// The keys older settings files name, by the virtual key code of their US position. Only read, to rewrite such
// a file once in today's form.
const QHash<quint32, Qt::Key>& legacyKeys()
{
    static const QHash<quint32, Qt::Key> keys{
        {0, Qt::Key_A},  {11, Qt::Key_B},     {8, Qt::Key_C},       {2, Qt::Key_D},    {14, Qt::Key_E},
        {3, Qt::Key_F},  {5, Qt::Key_G},      {4, Qt::Key_H},       {34, Qt::Key_I},   {38, Qt::Key_J},
        {40, Qt::Key_K}, {37, Qt::Key_L},     {46, Qt::Key_M},      {45, Qt::Key_N},   {31, Qt::Key_O},
        {35, Qt::Key_P}, {12, Qt::Key_Q},     {15, Qt::Key_R},      {1, Qt::Key_S},    {17, Qt::Key_T},
        {32, Qt::Key_U}, {9, Qt::Key_V},      {13, Qt::Key_W},      {7, Qt::Key_X},    {16, Qt::Key_Y},
        {6, Qt::Key_Z},  {29, Qt::Key_0},     {18, Qt::Key_1},      {19, Qt::Key_2},   {20, Qt::Key_3},
        {21, Qt::Key_4}, {23, Qt::Key_5},     {22, Qt::Key_6},      {26, Qt::Key_7},   {28, Qt::Key_8},
        {25, Qt::Key_9}, {49, Qt::Key_Space}, {36, Qt::Key_Return}, {48, Qt::Key_Tab}, {53, Qt::Key_Escape},
    };
    return keys;
}
} // namespace

namespace {
// Ctrl, Alt, Shift and then Super, the order desktops' shortcut settings show (Qt 6.4 puts Meta first), then
// the key in Qt's words.
QString comboText(KeyCombo combo, QKeySequence::SequenceFormat format, const QString& superName)
{
    const bool native = format == QKeySequence::NativeText;
    // Qt's own words for the modifiers, which its translations (qtbase) carry; Super for its Meta.
    auto name = [native](const char* word) {
        return native ? QCoreApplication::translate("QShortcut", word) : QString::fromLatin1(word);
    };
    const Qt::KeyboardModifiers modifiers = combo.keyboardModifiers();
    QString text;
    if (modifiers & Qt::ControlModifier)
        text += name("Ctrl") + QLatin1Char('+');
    if (modifiers & Qt::AltModifier)
        text += name("Alt") + QLatin1Char('+');
    if (modifiers & Qt::ShiftModifier)
        text += name("Shift") + QLatin1Char('+');
    if (modifiers & Qt::MetaModifier)
        text += superName + QLatin1Char('+');
    return text + QKeySequence(combo.key()).toString(format);
}
} // namespace

QString HotkeyFormat::describe(KeyCombo combo)
{
    return comboText(combo, QKeySequence::NativeText, QCoreApplication::translate("HotkeyFormat", "Super"));
}

QString HotkeyFormat::logText(KeyCombo combo)
{
    return comboText(combo, QKeySequence::PortableText, QStringLiteral("Super"));
}

QString HotkeyFormat::portableText(KeyCombo combo)
{
    return comboText(combo, QKeySequence::PortableText, QStringLiteral("Meta"));
}

std::optional<KeyCombo> HotkeyFormat::fromPortableText(const QString& text)
{
    const QKeySequence sequence = QKeySequence::fromString(text.trimmed(), QKeySequence::PortableText);
    if (sequence.count() != 1)
        return std::nullopt;
    const KeyCombo combo = sequence[0];
    if (!KeyCombos::isSet(combo) || (combo.keyboardModifiers() & ~KeyCombos::hotkeyModifiers) != Qt::NoModifier)
        return std::nullopt;
    return combo;
}

std::optional<KeyCombo> HotkeyFormat::fromLegacyCodes(quint32 keyCode, quint32 modifiers)
{
    const auto key = legacyKeys().constFind(keyCode);
    if (key == legacyKeys().cend())
        return std::nullopt;
    Qt::KeyboardModifiers flags;
    if (modifiers & 0x1000)
        flags |= Qt::ControlModifier;
    if (modifiers & 0x800)
        flags |= Qt::AltModifier;
    if (modifiers & 0x200)
        flags |= Qt::ShiftModifier;
    if (modifiers & 0x100)
        flags |= Qt::MetaModifier;
    if (flags == Qt::NoModifier)
        return std::nullopt;
    return KeyCombo(flags, *key);
}
