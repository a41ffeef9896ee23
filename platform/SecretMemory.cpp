// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SecretMemory.h"

#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {
void zero(void* data, size_t size)
{
    // explicit_bzero: a store the compiler may not drop because the memory is released right after.
    if (size > 0)
        ::explicit_bzero(data, size);
}

void markDontDump(const void* data, size_t size)
{
    if (!data || size == 0)
        return;
    static const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto start = std::uintptr_t(data) & ~(page - 1);
    const auto end = (std::uintptr_t(data) + size + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTDUMP);
}
} // namespace

void SecretMemory::wipe(QByteArray& bytes)
{
    if (bytes.isDetached() && bytes.data_ptr().isMutable())
        zero(bytes.data(), size_t(bytes.capacity() - bytes.data_ptr().freeSpaceAtBegin()));
    bytes.clear();
}

void SecretMemory::wipe(QString& text)
{
    if (text.isDetached() && text.data_ptr().isMutable())
        zero(text.data(), size_t(text.capacity() - text.data_ptr().freeSpaceAtBegin()) * sizeof(QChar));
    text.clear();
}

void SecretMemory::wipeShared(QString& text)
{
    if (text.data_ptr().isMutable())
        zero(const_cast<QChar*>(text.constData()), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

void SecretMemory::wipeShared(QByteArray& bytes)
{
    if (bytes.data_ptr().isMutable())
        zero(const_cast<char*>(bytes.constData()), size_t(bytes.size()));
    bytes.clear();
}

void SecretMemory::excludeFromDumps(const QByteArray& bytes)
{
    markDontDump(bytes.constData(), size_t(bytes.size()));
}

void SecretMemory::excludeFromDumps(const QString& text)
{
    markDontDump(text.constData(), size_t(text.size()) * sizeof(QChar));
}
