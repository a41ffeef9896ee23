// SPDX-License-Identifier: GPL-3.0-or-later
//
// Copies made by other programs in a headless sway (scripts/with-sway), as fetching on copy sees them through
// the data-control protocol: announced once, read on a pool thread up to the cap, and never Orvalin's own writes.
#include "platform/wayland/DataControlPasteboard.h"
#include "platform/wayland/WaylandConnection.h"
#include "tests/support/DesktopClients.h"

#include <QTest>

#include <memory>

namespace {
std::unique_ptr<DesktopClient> wlCopy(const QByteArray& data, const QString& type)
{
    return std::make_unique<DesktopClient>(
        QStringLiteral("wl-copy"), QStringList{QStringLiteral("--foreground"), QStringLiteral("--type"), type}, data);
}
} // namespace

class TestWaylandCopies final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void copyIsAnnouncedAndRead();
    void ownWritesAreNotAnnounced();
    void largeCopyIsReadUpToTheCap();

private:
    std::optional<PasteboardItem> readCopy(qsizetype maxBytes);

    std::shared_ptr<WaylandConnection> m_connection;
    std::unique_ptr<DataControlPasteboard> m_pasteboard;
    int m_announced = 0;
};

void TestWaylandCopies::initTestCase()
{
    if (!qEnvironmentVariableIsEmpty("ORVALIN_SWAY_UNAVAILABLE"))
        QSKIP(qPrintable(QStringLiteral("no headless sway here: ") + qEnvironmentVariable("ORVALIN_SWAY_UNAVAILABLE")));
    m_connection = WaylandConnection::open();
    QVERIFY2(m_connection, "no Wayland compositor; run me through scripts/with-sway");
    m_pasteboard = DataControlPasteboard::create(m_connection);
    QVERIFY2(m_pasteboard, "the compositor offers no data-control protocol");
    QVERIFY(m_pasteboard->seesCopies());
    m_pasteboard->watchCopies([this] { ++m_announced; });
}

void TestWaylandCopies::init()
{
    // What the last test's owner did on leaving is not this test's news.
    QTest::qWait(300);
    m_announced = 0;
}

std::optional<PasteboardItem> TestWaylandCopies::readCopy(qsizetype maxBytes)
{
    std::optional<PasteboardItem> read;
    m_pasteboard->readCopy(maxBytes, [&read](const PasteboardItem& item) { read = item; });
    [&read] { QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 10000); }();
    return read;
}

void TestWaylandCopies::copyIsAnnouncedAndRead()
{
    const QByteArray link = QByteArrayLiteral("https://acme.atlassian.net/browse/ABC-1 caf\xc3\xa9");
    auto copy = wlCopy(link, QStringLiteral("text/plain"));
    QTRY_COMPARE_WITH_TIMEOUT(m_announced, 1, 10000);
    const std::optional<PasteboardItem> item = readCopy(1024);
    QCOMPARE(item->dataForType(PasteboardType::string), std::optional<QByteArray>(link));
    QCOMPARE(item->dataForType(PasteboardType::html), std::nullopt);
    QTest::qWait(200);
    QCOMPARE(m_announced, 1);
}

void TestWaylandCopies::ownWritesAreNotAnnounced()
{
    m_pasteboard->clearContents();
    m_pasteboard->setString(QStringLiteral("ours"), PasteboardType::string);
    QCOMPARE(m_pasteboard->confirmWrite(), std::nullopt);
    QTest::qWait(300);
    QCOMPARE(m_announced, 0);
}

void TestWaylandCopies::largeCopyIsReadUpToTheCap()
{
    const QByteArray large(4 * 1024 * 1024, 'x');
    auto copy = wlCopy(large, QStringLiteral("text/plain"));
    QTRY_COMPARE_WITH_TIMEOUT(m_announced, 1, 10000);
    constexpr qsizetype cap = 256 * 1024;
    const std::optional<PasteboardItem> item = readCopy(cap);
    QCOMPARE(item->dataForType(PasteboardType::string).value_or(QByteArray()).size(), cap);
}

QTEST_MAIN(TestWaylandCopies)
#include "tst_wayland_copies.moc"
