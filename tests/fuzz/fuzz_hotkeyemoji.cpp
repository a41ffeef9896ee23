// SPDX-License-Identifier: GPL-3.0-or-later
// Stored hotkeys of any value read as text, the key table maps both ways alike, and any emoji table that
// decodes encodes back to the same rows.
#include "core/HotkeyFormat.h"
#include "core/TypeEmojiMapping.h"
#include "platform/KeyCodeMap.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInput::startApplication(argc, argv);
    return 0;
}

// Input: a 32-bit key code and a 32-bit modifier mask (little-endian), then the emoji table's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quint32 keyCode = 0;
    quint32 modifiers = 0;
    if (size >= 8) {
        std::memcpy(&keyCode, data, 4);
        std::memcpy(&modifiers, data + 4, 4);
    }
    const QString described = HotkeyFormat::describe(keyCode, modifiers);
    FuzzInput::check(described.endsWith(HotkeyFormat::keyCodeToString(keyCode)), "a combination ends in its key",
                     described);
    if (const auto x = KeyCodeMap::toX(keyCode))
        FuzzInput::check(KeyCodeMap::fromX(*x) == keyCode, "the key table maps a key back to itself");
    if (const auto stored = KeyCodeMap::fromX(keyCode))
        FuzzInput::check(KeyCodeMap::toX(*stored) == keyCode, "the key table maps an X key back to itself");

    const QByteArray table =
        size >= 8 ? QByteArray(reinterpret_cast<const char*>(data) + 8, qsizetype(size - 8)) : QByteArray();
    if (const auto rows = TypeEmojiMapping::decodeList(table)) {
        const QByteArray encoded = TypeEmojiMapping::encodeList(*rows);
        FuzzInput::check(TypeEmojiMapping::decodeList(encoded) == rows, "an emoji table encodes back to its rows",
                         QString::fromUtf8(encoded));
    }
    return 0;
}
