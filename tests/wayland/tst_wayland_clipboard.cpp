// SPDX-License-Identifier: GPL-3.0-or-later
//
// The Wayland clipboard through the data-control protocol, in a headless sway (scripts/with-sway): what other
// programs copy (wl-copy, an X program through XWayland) is read without any window of Orvalin's having the
// focus, writes reach wl-paste and X programs with all flavours at once, and the change counter moves for
// others' copies and Orvalin's writes but not for the compositor's echo of Orvalin's own selection.
#include "platform/wayland/DataControlPasteboard.h"
#include "platform/wayland/WaylandConnection.h"
#include "tests/support/DesktopClients.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {
// The event loop keeps running meanwhile: when the test itself owns the selection, it has to answer.
QByteArray output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000))
        return "<" + program.toUtf8() + " did not finish>";
    return process.readAllStandardOutput();
}

QByteArray wlPaste(const QString& type = {})
{
    QStringList arguments{QStringLiteral("--no-newline")};
    if (!type.isEmpty())
        arguments << QStringLiteral("--type") << type;
    return output(QStringLiteral("wl-paste"), arguments);
}

// wl-copy in the foreground serves the selection until it is stopped. Text is offered as text/plain by name:
// left to guess, wl-copy asks xdg-mime, whose answer depends on what else the machine has installed.
std::unique_ptr<DesktopClient> wlCopy(const QByteArray& data, const QString& type = {})
{
    return std::make_unique<DesktopClient>(QStringLiteral("wl-copy"),
                                           QStringList{QStringLiteral("--foreground"), QStringLiteral("--type"),
                                                       type.isEmpty() ? QStringLiteral("text/plain") : type},
                                           data);
}
} // namespace

class TestWaylandClipboard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readsAnotherProgramsCopy_data();
    void readsAnotherProgramsCopy();
    void counterMovesForOthersAndWritesNotForTheEcho();
    void writeOffersEveryFlavourAtOnce();
    void snapshotOfAnXProgramsCopyComesBackWhole();
    void tenFlavoursComeBackByteForByte();
    void frozenOwnerCostsOneTimeout();

private:
    void waitForChange(qint64 before);

    std::shared_ptr<WaylandConnection> m_connection;
    std::unique_ptr<DataControlPasteboard> m_pasteboard;
};

void TestWaylandClipboard::initTestCase()
{
    if (!qEnvironmentVariableIsEmpty("ORVALIN_SWAY_UNAVAILABLE"))
        QSKIP(qPrintable(QStringLiteral("no headless sway here: ") + qEnvironmentVariable("ORVALIN_SWAY_UNAVAILABLE")));
    m_connection = WaylandConnection::open();
    QVERIFY2(m_connection, "no Wayland compositor; run me through scripts/with-sway");
    m_pasteboard = DataControlPasteboard::create(m_connection);
    QVERIFY2(m_pasteboard, "the compositor offers no data-control protocol");
}

void TestWaylandClipboard::waitForChange(qint64 before)
{
    QTRY_VERIFY_WITH_TIMEOUT(m_pasteboard->changeCount() != before, 10000);
}

void TestWaylandClipboard::readsAnotherProgramsCopy_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<std::optional<QString>>("plain");
    QTest::addColumn<std::optional<QString>>("html");
    const QByteArray text = QStringLiteral("caf\u00e9 \u2713 https://acme.atlassian.net/browse/ABC-1").toUtf8();
    QTest::newRow("plain text") << QString() << text << std::optional<QString>(QString::fromUtf8(text))
                                << std::optional<QString>();
    QTest::newRow("HTML only") << QStringLiteral("text/html") << QByteArray("<a href=\"x\">caf\xc3\xa9</a>")
                               << std::optional<QString>()
                               << std::optional<QString>(QStringLiteral("<a href=\"x\">caf\u00e9</a>"));
}

void TestWaylandClipboard::readsAnotherProgramsCopy()
{
    QFETCH(QString, offered);
    QFETCH(QByteArray, data);
    QFETCH(std::optional<QString>, plain);
    QFETCH(std::optional<QString>, html);
    auto copy = wlCopy(data, offered);
    // The previous owner's exit is a change too: wait for this copy's contents.
    QTRY_COMPARE_WITH_TIMEOUT(m_pasteboard->stringForType(offered.isEmpty() ? PasteboardType::string : offered),
                              offered.isEmpty() ? plain : html, 10000);
    if (offered.isEmpty())
        QCOMPARE(m_pasteboard->stringForType(PasteboardType::html), html);
    const auto items = m_pasteboard->items();
    QVERIFY(items);
    QCOMPARE(items->size(), 1);
    QCOMPARE(items->constFirst().dataForType(offered.isEmpty() ? PasteboardType::string : offered), data);
}

void TestWaylandClipboard::counterMovesForOthersAndWritesNotForTheEcho()
{
    const qint64 start = m_pasteboard->changeCount();
    m_pasteboard->clearContents();
    m_pasteboard->setString(QStringLiteral("ours"), PasteboardType::string);
    QCOMPARE(m_pasteboard->confirmWrite(), std::nullopt);
    const qint64 afterOurs = m_pasteboard->changeCount();
    QCOMPARE(afterOurs, start + 1);
    QCOMPARE(wlPaste(), QByteArray("ours"));
    // The compositor announces Orvalin's own selection back to it; that is no change by someone else.
    QTest::qWait(300);
    QCOMPARE(m_pasteboard->changeCount(), afterOurs);
    QCOMPARE(m_pasteboard->confirmWrite(), std::nullopt);

    auto theirs = wlCopy("theirs");
    waitForChange(afterOurs);
    QVERIFY(m_pasteboard->confirmWrite());
    QTRY_COMPARE_WITH_TIMEOUT(m_pasteboard->stringForType(PasteboardType::string), QStringLiteral("theirs"), 10000);
}

void TestWaylandClipboard::writeOffersEveryFlavourAtOnce()
{
    const QByteArray html = "<a href=\"https://acme.atlassian.net/browse/ABC-1\">ABC-1 \xe2\x80\x94 Fix</a>";
    const QByteArray rtf = "{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"https://acme.atlassian.net\"}}}";
    m_pasteboard->clearContents();
    m_pasteboard->setString(QStringLiteral("ABC-1 \u2014 Fix"), PasteboardType::string);
    m_pasteboard->setData(html, PasteboardType::html);
    m_pasteboard->setData(rtf, PasteboardType::rtf);
    QCOMPARE(m_pasteboard->confirmWrite(), std::nullopt);

    const QList<QByteArray> types = output(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")}).split('\n');
    for (const QByteArray type : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "text/html", "text/rtf"})
        QVERIFY2(types.contains(type), (type + " missing from: " + types.join(' ')).constData());
    QCOMPARE(wlPaste(QStringLiteral("text/html")), html);
    QCOMPARE(wlPaste(QStringLiteral("text/rtf")), rtf);
    QCOMPARE(wlPaste(), QStringLiteral("ABC-1 \u2014 Fix").toUtf8());
}

void TestWaylandClipboard::snapshotOfAnXProgramsCopyComesBackWhole()
{
    const QByteArray html = "<b>the issue</b>";
    const QByteArray plain = "the issue";
    // The compositor takes the X clipboard over to Wayland only from the X program that has the focus.
    const qint64 before = m_pasteboard->changeCount();
    auto owner = std::make_unique<DesktopClient>(
        DesktopClients::testClientPath(),
        QStringList{QStringLiteral("own"), QStringLiteral("text/html=") + QString::fromLatin1(html.toBase64()),
                    QStringLiteral("text/plain=") + QString::fromLatin1(plain.toBase64())},
        QByteArray(), QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("OWNER_WINDOW=1")});
    waitForChange(before);
    const auto items = m_pasteboard->items();
    QVERIFY(items);
    QCOMPARE(items->size(), 1);
    QCOMPARE(items->constFirst().dataForType(PasteboardType::html), html);
    QCOMPARE(items->constFirst().dataForType(PasteboardType::string), plain);

    // Orvalin's link goes over it, then the snapshot is written back and the owner may quit.
    m_pasteboard->clearContents();
    m_pasteboard->setString(QStringLiteral("link"), PasteboardType::string);
    QCOMPARE(m_pasteboard->confirmWrite(), std::nullopt);
    owner.reset();
    m_pasteboard->clearContents();
    m_pasteboard->writeItems(*items);
    QCOMPARE(m_pasteboard->confirmWrite(), std::nullopt);
    QCOMPARE(wlPaste(QStringLiteral("text/html")), html);
    QCOMPARE(wlPaste(), plain);
}

void TestWaylandClipboard::tenFlavoursComeBackByteForByte()
{
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (int i = 0; i < 70000; ++i)
        png.append(char(i * 7));
    // A browser's and an office suite's kind of copy, their private types among them.
    const QList<QPair<QString, QByteArray>> flavours{
        {QStringLiteral("text/html"), "<meta charset=\"utf-8\"><a href=\"https://acme.atlassian.net\">caf\xc3\xa9</a>"},
        {QStringLiteral("text/_moz_htmlcontext"), "<html><body></body></html>"},
        {QStringLiteral("text/_moz_htmlinfo"), "0,0"},
        {QStringLiteral("text/x-moz-url-priv"), "https://acme.atlassian.net"},
        {QStringLiteral("chromium/x-web-custom-data"), QByteArray("\x08\0\0\0\x01\0\0\0", 8)},
        {QStringLiteral("application/x-openoffice-link;windows_formatname=\"Link\""), QByteArray("soffice\0x\0", 10)},
        {QStringLiteral("text/rtf"), "{\\rtf1 caf\\'e9}"},
        {QStringLiteral("image/png"), png},
        {QStringLiteral("application/x-private-bytes"), QByteArray("\0\xff\0\xfe", 4)},
        {QStringLiteral("text/uri-list"), "https://acme.atlassian.net\r\n"},
    };
    QStringList arguments{QStringLiteral("own")};
    for (const auto& [type, bytes] : flavours)
        arguments.append(type + u'=' + QString::fromLatin1(bytes.toBase64()));
    const qint64 before = m_pasteboard->changeCount();
    auto owner = std::make_unique<DesktopClient>(
        DesktopClients::testClientPath(), arguments, QByteArray(),
        QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("OWNER_WINDOW=1")});
    waitForChange(before);
    const QByteArray ownerTypes = output(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")});
    const auto items = m_pasteboard->items();
    QVERIFY(items);
    QCOMPARE(items->size(), 1);

    m_pasteboard->clearContents();
    m_pasteboard->setString(QStringLiteral("link"), PasteboardType::string);
    QCOMPARE(m_pasteboard->confirmWrite(), std::nullopt);
    owner.reset();
    m_pasteboard->clearContents();
    m_pasteboard->writeItems(*items);
    QCOMPARE(m_pasteboard->confirmWrite(), std::nullopt);

    // The owner's types in its order, then Orvalin's marker; each one's bytes as the owner gave them.
    QCOMPARE(output(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")}),
             ownerTypes + DataControlPasteboard::ownerMarker.toUtf8() + '\n');
    for (const auto& [type, bytes] : flavours)
        QCOMPARE(wlPaste(type), bytes);
}

void TestWaylandClipboard::frozenOwnerCostsOneTimeout()
{
    const qint64 before = m_pasteboard->changeCount();
    auto copy = wlCopy("frozen");
    waitForChange(before);
    copy->stop();

    QElapsedTimer timer;
    timer.start();
    const auto text = m_pasteboard->stringForType(PasteboardType::string);
    const auto items = m_pasteboard->items();
    const qint64 first = timer.restart();
    const auto again = m_pasteboard->stringForType(PasteboardType::string);
    const qint64 second = timer.elapsed();
    qInfo("frozen owner: first read of text and snapshot %lld ms, a second read %lld ms", first, second);
    QCOMPARE(text, std::nullopt);
    QCOMPARE(again, std::nullopt);
    QVERIFY(items);
    // One transfer timeout for everything, nothing more until the clipboard changes.
    QVERIFY2(first < 2 * DataControlPasteboard::unresponsiveAfterMs, QByteArray::number(first).constData());
    QVERIFY2(second < 1000, QByteArray::number(second).constData());

    copy->resume();
    copy.reset();
    auto fresh = wlCopy("thawed");
    QTRY_COMPARE_WITH_TIMEOUT(m_pasteboard->stringForType(PasteboardType::string), QStringLiteral("thawed"), 10000);
}

QTEST_MAIN(TestWaylandClipboard)
#include "tst_wayland_clipboard.moc"
