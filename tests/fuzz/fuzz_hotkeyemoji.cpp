// SPDX-License-Identifier: GPL-3.0-or-later
// Old stored hotkeys of any value migrate to a combination whose text reads back as itself, and any emoji table
// that decodes encodes back to the same rows.
#include "core/HotkeyFormat.h"
#include "core/TypeEmojiMapping.h"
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
    if (const auto combo = HotkeyFormat::fromLegacyCodes(keyCode, modifiers)) {
        const QString text = HotkeyFormat::portableText(*combo);
        FuzzInput::check(HotkeyFormat::fromPortableText(text) == combo, "a migrated combination reads back", text);
        FuzzInput::check(!HotkeyFormat::describe(*combo).isEmpty(), "a migrated combination has a name", text);
    }

    const QByteArray table =
        size >= 8 ? QByteArray(reinterpret_cast<const char*>(data) + 8, qsizetype(size - 8)) : QByteArray();
    if (const auto rows = TypeEmojiMapping::decodeList(table)) {
        const QByteArray encoded = TypeEmojiMapping::encodeList(*rows);
        FuzzInput::check(TypeEmojiMapping::decodeList(encoded) == rows, "an emoji table encodes back to its rows",
                         QString::fromUtf8(encoded));
    }
    return 0;
}
