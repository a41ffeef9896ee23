// SPDX-License-Identifier: GPL-3.0-or-later
// Copies made by other programs on the test desktop, as the fetch on copy sees them: announced once, read off
// the main thread, cut at the cap, and never Orvalin's own writes.
#include "platform/linux/QtClipboardPasteboard.h"
#include "tests/support/DesktopClients.h"

#include <QGuiApplication>
#include <QTimer>
#include <QtTest>

class TestX11Copies final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void copyIsAnnouncedAndRead();
    void ownWritesAreNotAnnounced();
    void slowOwnerDoesNotHoldTheMainThread();
    void largeCopyIsReadUpToTheCap();

private:
    std::optional<PasteboardItem> readCopy(qsizetype maxBytes);

    std::unique_ptr<QtClipboardPasteboard> m_pasteboard;
    int m_announced = 0;
};

void TestX11Copies::init()
{
    m_pasteboard = std::make_unique<QtClipboardPasteboard>();
    m_announced = 0;
    QVERIFY(m_pasteboard->seesCopies());
    m_pasteboard->watchCopies([this] { ++m_announced; });
}

void TestX11Copies::cleanup()
{
    // The owner a test started has gone; its leaving is news that must not reach the next test.
    QTest::qWait(300);
    m_pasteboard.reset();
}

std::optional<PasteboardItem> TestX11Copies::readCopy(qsizetype maxBytes)
{
    std::optional<PasteboardItem> read;
    m_pasteboard->readCopy(maxBytes, [&read](const PasteboardItem& item) { read = item; });
    [&read] { QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 10000); }();
    return read;
}

void TestX11Copies::copyIsAnnouncedAndRead()
{
    const QByteArray html = QByteArrayLiteral("<a href=\"https://acme.example.invalid/browse/ABC-1\">ABC-1</a>");
    auto owner = DesktopClient::owner(
        {{QStringLiteral("text/html"), html}, {PasteboardType::string, QByteArrayLiteral("ABC-1 \xc3\xa9")}});
    QTRY_COMPARE_WITH_TIMEOUT(m_announced, 1, 10000);
    const std::optional<PasteboardItem> item = readCopy(1024);
    QCOMPARE(item->dataForType(PasteboardType::string), QByteArrayLiteral("ABC-1 \xc3\xa9"));
    QCOMPARE(item->dataForType(PasteboardType::html), html);
    QTest::qWait(100);
    QCOMPARE(m_announced, 1);
}

void TestX11Copies::ownWritesAreNotAnnounced()
{
    auto xclip = DesktopClient::xclip("theirs", QStringLiteral("UTF8_STRING"));
    QTRY_COMPARE_WITH_TIMEOUT(m_announced, 1, 10000);
    m_pasteboard->clearContents();
    m_pasteboard->setString(QStringLiteral("ours"), PasteboardType::string);
    QCOMPARE(m_pasteboard->confirmWrite(), std::nullopt);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), QByteArrayLiteral("ours"));
    QTest::qWait(200);
    QCOMPARE(m_announced, 1);
}

void TestX11Copies::slowOwnerDoesNotHoldTheMainThread()
{
    auto owner = DesktopClient::owner({{PasteboardType::string, QByteArrayLiteral("slow")}}, 400);
    QTRY_COMPARE_WITH_TIMEOUT(m_announced, 1, 10000);
    // The main thread's timer fires while the owner is still thinking about its answer.
    QStringList order;
    QTimer::singleShot(0, [&order] { order.append(QStringLiteral("main thread turned")); });
    m_pasteboard->readCopy(64, [&order](const PasteboardItem& item) {
        order.append(QString::fromUtf8(item.dataForType(PasteboardType::string).value_or("nothing")));
    });
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 10000);
    QCOMPARE(order, (QStringList{QStringLiteral("main thread turned"), QStringLiteral("slow")}));
}

void TestX11Copies::largeCopyIsReadUpToTheCap()
{
    // Ten megabytes go in pieces; only the first quarter megabyte is taken.
    const QByteArray large(10 * 1024 * 1024, 'x');
    auto xclip = DesktopClient::xclip(large, QStringLiteral("UTF8_STRING"));
    QTRY_COMPARE_WITH_TIMEOUT(m_announced, 1, 10000);
    constexpr qsizetype cap = 256 * 1024;
    const std::optional<PasteboardItem> item = readCopy(cap);
    QCOMPARE(item->dataForType(PasteboardType::string).value_or(QByteArray()).size(), cap);
}

QTEST_MAIN(TestX11Copies)
#include "tst_x11copies.moc"
