// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SecretMemory.h"

#include <QFile>
#include <QTest>

#include <cctype>
#include <cstdint>

namespace {
// The VmFlags line of the mapping that holds address, from /proc/self/smaps.
QByteArray flagsOfMappingAt(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto at = std::uintptr_t(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        // A mapping's line starts with its hex address range; the lines about it start with a capitalised key.
        if (dash > 0 && space > dash && !line.startsWith("VmFlags:") && std::isxdigit(uchar(line.at(0))) &&
            !std::isupper(uchar(line.at(0)))) {
            const auto start = std::uintptr_t(line.left(dash).toULongLong(nullptr, 16));
            const auto end = std::uintptr_t(line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16));
            inside = at >= start && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line;
        }
    }
    return {};
}
} // namespace

class TestSecretMemory final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A copy still in use keeps its bytes: wiping one holder only lets go of it.
    void aSharedCopyIsNotWipedUnderItsHolder()
    {
        const QString token = QString::fromLatin1("ATATT-shared-copy-token");
        QString copy = token;
        SecretMemory::wipe(copy);
        QVERIFY(copy.isEmpty());
        QCOMPARE(token, QStringLiteral("ATATT-shared-copy-token"));

        const QByteArray bytes = QByteArray("ATATT-shared-bytes").append('!');
        QByteArray bytesCopy = bytes;
        SecretMemory::wipe(bytesCopy);
        QVERIFY(bytesCopy.isEmpty());
        QCOMPARE(bytes, QByteArray("ATATT-shared-bytes!"));
    }

    // At the end of a press every copy shares the read's buffer, and all of them read zeros once it is wiped.
    void wipingSharedZeroesEveryCopy()
    {
        QString token = QString::fromLatin1("ATATT-press-token");
        const QString heldElsewhere = token;
        SecretMemory::wipeShared(token);
        QVERIFY(token.isEmpty());
        QCOMPARE(heldElsewhere, QString(17, QChar(0)));

        QByteArray header = QByteArray("Basic ").append("ZW1haWw6dG9rZW4=");
        const QByteArray requestCopy = header;
        SecretMemory::wipeShared(header);
        QCOMPARE(requestCopy, QByteArray(22, '\0'));
    }

    // Static text lives in read-only memory: it is left as it is.
    void staticTextIsLeftAlone()
    {
        QString literal = QStringLiteral("not a heap buffer");
        const QString copy = literal;
        SecretMemory::wipeShared(literal);
        QCOMPARE(copy, QStringLiteral("not a heap buffer"));
    }

    // The pages of a token's buffer are marked "do not dump" (VmFlags dd).
    void tokenPagesAreKeptOutOfCoreDumps()
    {
        QByteArray token(64 * 1024, 'x');
        QVERIFY(!flagsOfMappingAt(token.constData()).contains(" dd"));
        SecretMemory::excludeFromDumps(token);
        const QByteArray flags = flagsOfMappingAt(token.constData());
        QVERIFY2(flags.contains(" dd"), flags.constData());

        QString text(16 * 1024, QChar(u'y'));
        SecretMemory::excludeFromDumps(text);
        QVERIFY(flagsOfMappingAt(text.constData()).contains(" dd"));
    }
};

QTEST_GUILESS_MAIN(TestSecretMemory)
#include "tst_secretmemory.moc"
