// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyCodeMap.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
// Pairs of (stored key code, X key code). Modifier keys are left out: they are never the key of a hotkey.
// The Help key sits where PC keyboards have Insert, keypad Clear where they have Num Lock (left out: it is
// the lock itself).
constexpr auto positions = std::to_array<std::pair<quint32, quint32>>({
    // Letters.
    {0, 38},  // A
    {1, 39},  // S
    {2, 40},  // D
    {3, 41},  // F
    {4, 43},  // H
    {5, 42},  // G
    {6, 52},  // Z
    {7, 53},  // X
    {8, 54},  // C
    {9, 55},  // V
    {11, 56}, // B
    {12, 24}, // Q
    {13, 25}, // W
    {14, 26}, // E
    {15, 27}, // R
    {16, 29}, // Y
    {17, 28}, // T
    {31, 32}, // O
    {32, 30}, // U
    {34, 31}, // I
    {35, 33}, // P
    {37, 46}, // L
    {38, 44}, // J
    {40, 45}, // K
    {45, 57}, // N
    {46, 58}, // M
    // Digits of the top row.
    {18, 10}, // 1
    {19, 11}, // 2
    {20, 12}, // 3
    {21, 13}, // 4
    {22, 15}, // 6
    {23, 14}, // 5
    {25, 18}, // 9
    {26, 16}, // 7
    {28, 17}, // 8
    {29, 19}, // 0
    // Punctuation.
    {24, 21}, // =
    {27, 20}, // -
    {30, 35}, // ]
    {33, 34}, // [
    {39, 48}, // '
    {41, 47}, // ;
    {42, 51}, // backslash
    {43, 59}, // ,
    {44, 61}, // /
    {47, 60}, // .
    {50, 49}, // `
    // Editing and whitespace keys.
    {36, 36},   // Return
    {48, 23},   // Tab
    {49, 65},   // Space
    {51, 22},   // Delete (backspace)
    {53, 9},    // Escape
    {114, 118}, // Help / Insert
    {115, 110}, // Home
    {116, 112}, // Page Up
    {117, 119}, // Forward Delete
    {119, 115}, // End
    {121, 117}, // Page Down
    // Arrows.
    {123, 113}, // Left
    {124, 114}, // Right
    {125, 116}, // Down
    {126, 111}, // Up
    // Function keys.
    {122, 67},  // F1
    {120, 68},  // F2
    {99, 69},   // F3
    {118, 70},  // F4
    {96, 71},   // F5
    {97, 72},   // F6
    {98, 73},   // F7
    {100, 74},  // F8
    {101, 75},  // F9
    {109, 76},  // F10
    {103, 95},  // F11
    {111, 96},  // F12
    {105, 191}, // F13
    {107, 192}, // F14
    {113, 193}, // F15
    {106, 194}, // F16
    {64, 195},  // F17
    {79, 196},  // F18
    {80, 197},  // F19
    {90, 198},  // F20
    // Keypad.
    {65, 91},  // .
    {67, 63},  // *
    {69, 86},  // +
    {75, 106}, // /
    {76, 104}, // Enter
    {78, 82},  // -
    {81, 125}, // =
    {82, 90},  // 0
    {83, 87},  // 1
    {84, 88},  // 2
    {85, 89},  // 3
    {86, 83},  // 4
    {87, 84},  // 5
    {88, 85},  // 6
    {89, 79},  // 7
    {91, 80},  // 8
    {92, 81},  // 9
    // Media keys.
    {72, 123}, // Volume Up
    {73, 122}, // Volume Down
    {74, 121}, // Mute
    // Keys of Japanese keyboards.
    {93, 132}, // Yen
    {94, 97},  // Underscore (Ro)
    {95, 129}, // Keypad comma
});
} // namespace

std::optional<quint32> KeyCodeMap::toX(quint32 keyCode)
{
    const auto it = std::find_if(positions.begin(), positions.end(),
                                 [keyCode](const auto& entry) { return entry.first == keyCode; });
    if (it == positions.end())
        return std::nullopt;
    return it->second;
}

std::optional<quint32> KeyCodeMap::fromX(quint32 xKeyCode)
{
    const auto it = std::find_if(positions.begin(), positions.end(),
                                 [xKeyCode](const auto& entry) { return entry.second == xKeyCode; });
    if (it == positions.end())
        return std::nullopt;
    return it->first;
}

QList<quint32> KeyCodeMap::mappedKeyCodes()
{
    QList<quint32> codes;
    codes.reserve(qsizetype(positions.size()));
    for (const auto& entry : positions)
        codes.append(entry.first);
    std::sort(codes.begin(), codes.end());
    return codes;
}
