// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HotkeyFormat.h"

#include <QHash>

namespace {
const QHash<quint32, QString>& keyTexts()
{
    static const QHash<quint32, QString> texts{
        {0, QStringLiteral("A")},       {11, QStringLiteral("B")},      {8, QStringLiteral("C")},
        {2, QStringLiteral("D")},       {14, QStringLiteral("E")},      {3, QStringLiteral("F")},
        {5, QStringLiteral("G")},       {4, QStringLiteral("H")},       {34, QStringLiteral("I")},
        {38, QStringLiteral("J")},      {40, QStringLiteral("K")},      {37, QStringLiteral("L")},
        {46, QStringLiteral("M")},      {45, QStringLiteral("N")},      {31, QStringLiteral("O")},
        {35, QStringLiteral("P")},      {12, QStringLiteral("Q")},      {15, QStringLiteral("R")},
        {1, QStringLiteral("S")},       {17, QStringLiteral("T")},      {32, QStringLiteral("U")},
        {9, QStringLiteral("V")},       {13, QStringLiteral("W")},      {7, QStringLiteral("X")},
        {16, QStringLiteral("Y")},      {6, QStringLiteral("Z")},       {29, QStringLiteral("0")},
        {18, QStringLiteral("1")},      {19, QStringLiteral("2")},      {20, QStringLiteral("3")},
        {21, QStringLiteral("4")},      {23, QStringLiteral("5")},      {22, QStringLiteral("6")},
        {26, QStringLiteral("7")},      {28, QStringLiteral("8")},      {25, QStringLiteral("9")},
        {49, QStringLiteral("Space")},  {36, QStringLiteral("\u21A9")}, {48, QStringLiteral("\u21E5")},
        {53, QStringLiteral("\u238B")},
    };
    return texts;
}
} // namespace

QString HotkeyFormat::describe(quint32 keyCode, quint32 modifiers)
{
    QString text;
    if (modifiers & ModifierMask::control)
        text += QStringLiteral("\u2303");
    if (modifiers & ModifierMask::option)
        text += QStringLiteral("\u2325");
    if (modifiers & ModifierMask::shift)
        text += QStringLiteral("\u21E7");
    if (modifiers & ModifierMask::command)
        text += QStringLiteral("\u2318");
    return text + keyCodeToString(keyCode);
}

QString HotkeyFormat::keyCodeToString(quint32 keyCode)
{
    const auto it = keyTexts().constFind(keyCode);
    if (it != keyTexts().cend())
        return *it;
    return QStringLiteral("key ") + QString::number(keyCode);
}

quint32 HotkeyFormat::carbonModifiers(Qt::KeyboardModifiers flags)
{
    quint32 mask = 0;
    if (flags & Qt::ControlModifier)
        mask |= ModifierMask::control;
    if (flags & Qt::AltModifier)
        mask |= ModifierMask::option;
    if (flags & Qt::ShiftModifier)
        mask |= ModifierMask::shift;
    if (flags & Qt::MetaModifier)
        mask |= ModifierMask::command;
    return mask;
}
