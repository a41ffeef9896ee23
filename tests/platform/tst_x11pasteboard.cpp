// SPDX-License-Identifier: GPL-3.0-or-later
// The real CLIPBOARD on the test desktop, read and written the way other programs see it.
#include "platform/linux/QtClipboardPasteboard.h"
#include "tests/support/DesktopClients.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QtTest>

class TestX11Pasteboard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void readsTextOfAnotherClient();
    void counterMovesWhenAnotherClientWrites();
    void imageOnlyGivesNoPlainString();
    void itemsKeepTheOwnersFlavoursInOrder();
    void writtenFlavoursReachOtherClients();
    void aWriteIsConfirmedOnlyWhileOrvalinOwnsTheClipboard();
    void restoredFlavoursAreTheOriginalBytes();
    void frozenOwnerCostsOneTimeout();
    void ownerSlowOnceIsAskedAgainNextUse_data();
    void ownerSlowOnceIsAskedAgainNextUse();
    void slowAnswersShareOneBudgetPerUse();

private:
    /// Waits until Qt has seen the new owner, i.e. the counter moved past before.
    void waitForChange(qint64 before);

    std::unique_ptr<QtClipboardPasteboard> m_pasteboard;
};

void TestX11Pasteboard::init()
{
    m_pasteboard = std::make_unique<QtClipboardPasteboard>();
}

void TestX11Pasteboard::cleanup()
{
    m_pasteboard.reset();
}

void TestX11Pasteboard::waitForChange(qint64 before)
{
    QTRY_VERIFY_WITH_TIMEOUT(m_pasteboard->changeCount() != before, 10000);
}

void TestX11Pasteboard::readsTextOfAnotherClient()
{
    const qint64 before = m_pasteboard->changeCount();
    auto xclip =
        DesktopClient::xclip(QStringLiteral("from xclip \u00e9\u2014").toUtf8(), QStringLiteral("UTF8_STRING"));
    waitForChange(before);
    QCOMPARE(m_pasteboard->stringForType(PasteboardType::string), QStringLiteral("from xclip \u00e9\u2014"));
    QCOMPARE(m_pasteboard->stringForType(PasteboardType::html), std::nullopt);
}

void TestX11Pasteboard::counterMovesWhenAnotherClientWrites()
{
    auto first = DesktopClient::xclip("one", QStringLiteral("UTF8_STRING"));
    QTRY_COMPARE_WITH_TIMEOUT(m_pasteboard->stringForType(PasteboardType::string), QStringLiteral("one"), 10000);
    const qint64 afterFirst = m_pasteboard->changeCount();
    // The same owner program writing the same text again is still a change.
    auto second = DesktopClient::xclip("one", QStringLiteral("UTF8_STRING"));
    waitForChange(afterFirst);
    const qint64 afterSecond = m_pasteboard->changeCount();
    // And Orvalin's own write moves it too.
    m_pasteboard->clearContents();
    m_pasteboard->setString(QStringLiteral("ours"), PasteboardType::string);
    QVERIFY(m_pasteboard->changeCount() != afterSecond);
}

void TestX11Pasteboard::imageOnlyGivesNoPlainString()
{
    const qint64 before = m_pasteboard->changeCount();
    const QByteArray png = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8"
                                                  "z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    auto xclip = DesktopClient::xclip(png, QStringLiteral("image/png"));
    waitForChange(before);
    QCOMPARE(m_pasteboard->stringForType(PasteboardType::string), std::nullopt);
    // The image itself is kept, and nothing Qt or the selection protocol adds to the owner's list.
    const auto items = m_pasteboard->items();
    QVERIFY(items);
    QCOMPARE(items->size(), 1);
    QCOMPARE(items->constFirst().flavours, (QList<QPair<QString, QByteArray>>{{QStringLiteral("image/png"), png}}));
    QCOMPARE(m_pasteboard->offeredTypes(), QStringList{QStringLiteral("image/png")});
}

void TestX11Pasteboard::itemsKeepTheOwnersFlavoursInOrder()
{
    const qint64 before = m_pasteboard->changeCount();
    auto owner = DesktopClient::owner({{QStringLiteral("application/x-private"), "secret"},
                                       {PasteboardType::html, "<b>bold</b>"},
                                       {QStringLiteral("image/png"), "not really"},
                                       {PasteboardType::string, "bold"}});
    QTRY_VERIFY_WITH_TIMEOUT(owner->hasLine(QStringLiteral("ready")), 10000);
    waitForChange(before);
    const auto items = m_pasteboard->items();
    QVERIFY(items);
    QCOMPARE(items->size(), 1);
    QCOMPARE(items->constFirst().flavours,
             (QList<QPair<QString, QByteArray>>{{QStringLiteral("application/x-private"), "secret"},
                                                {PasteboardType::html, "<b>bold</b>"},
                                                {QStringLiteral("image/png"), "not really"},
                                                {PasteboardType::string, "bold"}}));
}

void TestX11Pasteboard::writtenFlavoursReachOtherClients()
{
    const qint64 before = m_pasteboard->changeCount();
    m_pasteboard->clearContents();
    m_pasteboard->setString(QStringLiteral("<a href=\"https://x.invalid/\">x</a>"), PasteboardType::html);
    m_pasteboard->setData("{\\rtf1 x}", PasteboardType::rtf);
    m_pasteboard->setString(QStringLiteral("x \u2192 y"), PasteboardType::string);
    const qint64 written = m_pasteboard->changeCount();
    QVERIFY(written != before);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("text/html")),
             QByteArray("<a href=\"https://x.invalid/\">x</a>"));
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("text/rtf")), QByteArray("{\\rtf1 x}"));
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), QStringLiteral("x \u2192 y").toUtf8());
    // Our own publication is not mistaken for another client's change.
    QTest::qWait(200);
    QCOMPARE(m_pasteboard->changeCount(), written);
    QCOMPARE(m_pasteboard->stringForType(PasteboardType::string), QStringLiteral("x \u2192 y"));
}

void TestX11Pasteboard::aWriteIsConfirmedOnlyWhileOrvalinOwnsTheClipboard()
{
    m_pasteboard->clearContents();
    m_pasteboard->setString(QStringLiteral("ABC-1 (https://x.invalid/browse/ABC-1)"), PasteboardType::string);
    QCOMPARE(m_pasteboard->confirmWrite(), std::nullopt);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")),
             QByteArray("ABC-1 (https://x.invalid/browse/ABC-1)"));

    // Another program takes the clipboard: what Orvalin wrote is no longer there, and is not confirmed.
    const qint64 before = m_pasteboard->changeCount();
    auto xclip = DesktopClient::xclip("someone else's", QStringLiteral("UTF8_STRING"));
    waitForChange(before);
    QCOMPARE(m_pasteboard->confirmWrite(),
             std::optional<QString>(QStringLiteral("the desktop did not give Orvalin the clipboard")));
}

void TestX11Pasteboard::restoredFlavoursAreTheOriginalBytes()
{
    const QByteArray html = QStringLiteral("<meta charset=\"utf-8\"><p>caf\u00e9 <i>au lait</i></p>").toUtf8();
    const QByteArray text = QStringLiteral("caf\u00e9 au lait \U0001F600").toUtf8();
    const qint64 before = m_pasteboard->changeCount();
    auto owner = DesktopClient::owner({{PasteboardType::html, html}, {PasteboardType::string, text}});
    QTRY_VERIFY_WITH_TIMEOUT(owner->hasLine(QStringLiteral("ready")), 10000);
    waitForChange(before);
    const auto items = m_pasteboard->items();
    QVERIFY(items);

    m_pasteboard->clearContents();
    m_pasteboard->setString(QStringLiteral("link"), PasteboardType::string);
    m_pasteboard->clearContents();
    m_pasteboard->writeItems(*items);
    owner.reset(); // the original owner is gone; Orvalin keeps owning the copy

    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("text/html")), html);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), text);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("text/plain")), text);
    const QList<QByteArray> targets = DesktopClients::readClipboard(QStringLiteral("TARGETS")).split('\n');
    QVERIFY2(targets.indexOf("text/html") >= 0 && targets.indexOf("text/html") < targets.indexOf("text/plain"),
             targets.join(' ').constData());
}

void TestX11Pasteboard::frozenOwnerCostsOneTimeout()
{
    const qint64 before = m_pasteboard->changeCount();
    auto xclip = DesktopClient::xclip("frozen", QStringLiteral("UTF8_STRING"));
    waitForChange(before);
    xclip->stop();

    QElapsedTimer timer;
    timer.start();
    const auto text = m_pasteboard->stringForType(PasteboardType::string);
    const auto html = m_pasteboard->stringForType(PasteboardType::html);
    const auto items = m_pasteboard->items();
    const qint64 firstTrigger = timer.restart();
    const auto again = m_pasteboard->stringForType(PasteboardType::string);
    const qint64 secondTrigger = timer.elapsed();
    qInfo("frozen owner: first read of text, HTML and snapshot %lld ms, a second read %lld ms", firstTrigger,
          secondTrigger);

    QCOMPARE(text, std::nullopt);
    QCOMPARE(html, std::nullopt);
    QCOMPARE(again, std::nullopt);
    QVERIFY(items);
    // One selection timeout (Qt's is 5 s) for everything, not one per flavour; nothing more until it changes.
    QVERIFY2(firstTrigger < 2 * 5000, QByteArray::number(firstTrigger).constData());
    QVERIFY2(secondTrigger < 1000, QByteArray::number(secondTrigger).constData());

    // A new copy is read again.
    xclip->resume();
    xclip.reset();
    auto fresh = DesktopClient::xclip("thawed", QStringLiteral("UTF8_STRING"));
    QTRY_COMPARE_WITH_TIMEOUT(m_pasteboard->stringForType(PasteboardType::string), QStringLiteral("thawed"), 10000);
}

void TestX11Pasteboard::ownerSlowOnceIsAskedAgainNextUse_data()
{
    // Stalled before it answered the type list, or after it (the text request then goes unanswered).
    QTest::addColumn<bool>("typesKnown");
    QTest::newRow("stalled before the type list") << false;
    QTest::newRow("stalled after the type list") << true;
}

void TestX11Pasteboard::ownerSlowOnceIsAskedAgainNextUse()
{
    QFETCH(bool, typesKnown);
    const qint64 before = m_pasteboard->changeCount();
    auto owner = DesktopClient::owner({{PasteboardType::html, "<b>https://acme.atlassian.net/browse/ABC-1</b>"},
                                       {PasteboardType::string, "https://acme.atlassian.net/browse/ABC-1"}});
    QTRY_VERIFY_WITH_TIMEOUT(owner->hasLine(QStringLiteral("ready")), 10000);
    waitForChange(before);
    m_pasteboard->forgetOwner();
    // In the second case the use has begun: the owner answered with its types and its HTML.
    if (typesKnown)
        QVERIFY(m_pasteboard->stringForType(PasteboardType::html));
    owner->stop();

    // While the owner is stalled: nothing readable, one selection timeout for all of it.
    QElapsedTimer timer;
    timer.start();
    const auto stalled = m_pasteboard->stringForType(PasteboardType::string);
    const auto stalledItems = m_pasteboard->items();
    const qint64 stalledUse = timer.elapsed();
    qInfo("owner stalled: text and snapshot read in %lld ms", stalledUse);
    QCOMPARE(stalled, std::nullopt);
    QVERIFY(stalledItems);
    QVERIFY2(stalledUse < 2 * 5000, QByteArray::number(stalledUse).constData());

    // It goes on; the next use reads it, although nobody copied anything meanwhile.
    owner->resume();
    QTest::qWait(200);
    const qint64 counter = m_pasteboard->changeCount();
    m_pasteboard->forgetOwner();
    timer.restart();
    QCOMPARE(m_pasteboard->stringForType(PasteboardType::string),
             QStringLiteral("https://acme.atlassian.net/browse/ABC-1"));
    qInfo("owner resumed: text read in %lld ms", timer.elapsed());
    const auto items = m_pasteboard->items();
    QVERIFY(items);
    QCOMPARE(items->constFirst().flavours.size(), 2);
    QCOMPARE(m_pasteboard->changeCount(), counter);
}

void TestX11Pasteboard::slowAnswersShareOneBudgetPerUse()
{
    // Each answer comes 0.9 s late: never late enough to count as unanswered on its own.
    const qint64 before = m_pasteboard->changeCount();
    auto owner = DesktopClient::owner({{PasteboardType::html, "<b>x</b>"},
                                       {PasteboardType::rtf, "{\\rtf1 x}"},
                                       {PasteboardType::tabularText, "x\ty"},
                                       {PasteboardType::string, "x"}},
                                      900);
    QTRY_VERIFY_WITH_TIMEOUT(owner->hasLine(QStringLiteral("ready")), 10000);
    waitForChange(before);
    m_pasteboard->forgetOwner();
    QCOMPARE(m_pasteboard->stringForType(PasteboardType::string), QStringLiteral("x"));
    const auto items = m_pasteboard->items();
    QVERIFY(items);
    QTest::qWait(100);
    // The type list, the text and one more flavour use the budget up; the other flavours are not asked for.
    const QStringList requests = owner->lines().filter(QStringLiteral("request "));
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.first(), QStringLiteral("request TARGETS"));
    QCOMPARE(items->constFirst().flavours.size(), 2);

    // The next use has a budget of its own (Qt keeps the type list this owner gave, so only the text is asked for).
    m_pasteboard->forgetOwner();
    QCOMPARE(m_pasteboard->stringForType(PasteboardType::string), QStringLiteral("x"));
    QTRY_COMPARE(owner->lines().filter(QStringLiteral("request ")).size(), 4);
    QCOMPARE(owner->lines().filter(QStringLiteral("request ")).last(), QStringLiteral("request UTF8_STRING"));
}

QTEST_MAIN(TestX11Pasteboard)
#include "tst_x11pasteboard.moc"
