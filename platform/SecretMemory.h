// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A token is held in as few buffers, and for as short a time, as the way it travels allows. Qt's strings share
// one buffer among their copies, so a token read from the keyring stays in that one buffer until something
// converts it; the conversions (to UTF-8, to the Authorization value) make buffers that are wiped as soon as the
// next form is built, and the token's own buffer is wiped when the press that needed it ends. The allocator
// does not clear what is freed, so a buffer that is merely released keeps its bytes until it is reused.
namespace SecretMemory {
/// Zeroes the bytes and empties bytes when it is their only holder; a copy held elsewhere keeps them.
void wipe(QByteArray& bytes);
/// The same for text.
void wipe(QString& text);
/// Zeroes the text's buffer for every copy that shares it, then empties this one. Only for a token no copy
/// needs any longer (the press is over); static text is left alone.
void wipeShared(QString& text);
/// The same for bytes.
void wipeShared(QByteArray& bytes);
/// Keeps the memory pages that hold the buffer out of core dumps (MADV_DONTDUMP). Pages stay marked.
void excludeFromDumps(const QByteArray& bytes);
void excludeFromDumps(const QString& text);
} // namespace SecretMemory
