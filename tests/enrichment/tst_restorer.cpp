// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/ClipboardRestorer.h"
#include "enrichment/ClipboardSnapshot.h"
#include "tests/support/FakePlatform.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
PasteboardItem item(const QList<QPair<QString, QByteArray>>& flavours)
{
    return PasteboardItem{flavours};
}

const QList<PasteboardItem> userCopy{item(
    {{PasteboardType::html, QByteArrayLiteral("<b>mine</b>")}, {PasteboardType::string, QByteArrayLiteral("mine")}})};

// What the pipeline does to the clipboard between arming and committing.
void writeLink(MemoryPasteboard* pasteboard, const QByteArray& link)
{
    pasteboard->clearContents();
    pasteboard->setData(link, PasteboardType::string);
}

// One run that pastes: armed, the link written, the paste typed and the restore scheduled.
void pasteRun(ClipboardRestorer& restorer, MemoryPasteboard* pasteboard, const QByteArray& link)
{
    restorer.arm();
    writeLink(pasteboard, link);
    restorer.markDelivering();
    restorer.commit(pasteboard->changeCount());
}

// The restore window the tests run with: short, since the order of events is what they check.
constexpr std::chrono::milliseconds window = 40ms;
} // namespace

class TestRestorer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void captureKeepsTextFlavoursInOrder_data();
    void captureKeepsTextFlavoursInOrder();
    void captureWithoutItemList();
    void restoreOfNothingKeptLeavesClipboard();
    void restoreWritesEveryNonEmptyItem();

    void pasteThenRestore();
    void backToBackRunsRestoreTheFirstOriginal();
    void changeDuringWindowSkipsRestore();
    void failedPasteFreesNextTriggerAtOnce();
    void restoreOffOnlyHoldsTheFlagForTheWindow();
    void armCancelsAScheduledRestoreButKeepsSnapshot();
    void quittingRestoresAtOnce_data();
    void quittingRestoresAtOnce();

private:
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<ClipboardRestorer> m_restorer;
};

void TestRestorer::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_restorer = std::make_unique<ClipboardRestorer>(*m_platform->pasteboard, window);
}

void TestRestorer::cleanup()
{
    m_restorer.reset();
    m_platform.reset();
}

void TestRestorer::captureKeepsTextFlavoursInOrder_data()
{
    using Flavours = QList<QPair<QString, QByteArray>>;
    QTest::addColumn<QList<PasteboardItem>>("items");
    QTest::addColumn<QList<Flavours>>("expected");

    QTest::newRow("html before text, one item")
        << userCopy << QList<Flavours>{{{PasteboardType::html, "<b>mine</b>"}, {PasteboardType::string, "mine"}}};
    QTest::newRow("image only gives an empty list")
        << QList<PasteboardItem>{item({{QStringLiteral("image/png"), QByteArrayLiteral("\x89PNG")}})}
        << QList<Flavours>{{}};
    QTest::newRow("private and image types dropped, order kept")
        << QList<PasteboardItem>{item({{QStringLiteral("application/x-private"), "p"},
                                       {PasteboardType::rtf, "{\\rtf1}"},
                                       {QStringLiteral("image/png"), "i"},
                                       {PasteboardType::tabularText, "a\tb"},
                                       {PasteboardType::string, "a b"}})}
        << QList<Flavours>{{{PasteboardType::rtf, "{\\rtf1}"},
                            {PasteboardType::tabularText, "a\tb"},
                            {PasteboardType::string, "a b"}}};
    QTest::newRow("several files keep one list each")
        << QList<PasteboardItem>{item({{PasteboardType::url, "file:///a"}, {QStringLiteral("x-special"), "x"}}),
                                 item({{QStringLiteral("image/png"), "i"}}), item({{PasteboardType::url, "file:///b"}})}
        << QList<Flavours>{{{PasteboardType::url, "file:///a"}}, {}, {{PasteboardType::url, "file:///b"}}};
    QTest::newRow("empty clipboard") << QList<PasteboardItem>{} << QList<Flavours>{};
}

void TestRestorer::captureKeepsTextFlavoursInOrder()
{
    QFETCH(QList<PasteboardItem>, items);
    QFETCH(QList<QList<ClipboardSnapshot::Flavour>>, expected);
    m_platform->pasteboard->simulateExternalCopy(items);
    const auto snapshot = ClipboardSnapshot::capture(*m_platform->pasteboard);
    QVERIFY(snapshot);
    QCOMPARE(snapshot->items, expected);
}

// A pasteboard that cannot list its items at all.
class UnreadablePasteboard final : public Pasteboard {
public:
    std::optional<QString> stringForType(const QString&) override { return std::nullopt; }
    qint64 changeCount() override { return 0; }
    void clearContents() override {}
    void setString(const QString&, const QString&) override {}
    void setData(const QByteArray&, const QString&) override {}
    std::optional<QList<PasteboardItem>> items() override { return std::nullopt; }
    void writeItems(const QList<PasteboardItem>&) override {}
    std::optional<QString> confirmWrite() override { return QStringLiteral("unreadable"); }
};

void TestRestorer::captureWithoutItemList()
{
    UnreadablePasteboard pasteboard;
    QVERIFY(!ClipboardSnapshot::capture(pasteboard));
}

void TestRestorer::restoreOfNothingKeptLeavesClipboard()
{
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    pasteboard->simulateExternalCopy({item({{PasteboardType::string, "link"}})});
    ClipboardSnapshot{{{}, {}}}.restore(*pasteboard);
    ClipboardSnapshot{}.restore(*pasteboard);
    QVERIFY(pasteboard->calls().isEmpty());
    QCOMPARE(pasteboard->stringForType(PasteboardType::string), QStringLiteral("link"));
}

void TestRestorer::restoreWritesEveryNonEmptyItem()
{
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    const ClipboardSnapshot snapshot{{{{PasteboardType::url, "file:///a"}, {PasteboardType::string, "a"}},
                                      {},
                                      {{PasteboardType::url, "file:///b"}}}};
    snapshot.restore(*pasteboard);
    QCOMPARE(pasteboard->calls(), (QStringList{QStringLiteral("clear"), QStringLiteral("writeItems:2")}));
    QCOMPARE(pasteboard->contents(),
             (QList<PasteboardItem>{item({{PasteboardType::url, "file:///a"}, {PasteboardType::string, "a"}}),
                                    item({{PasteboardType::url, "file:///b"}})}));
}

void TestRestorer::pasteThenRestore()
{
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    pasteboard->simulateExternalCopy(userCopy);
    m_restorer->arm();
    writeLink(pasteboard, "link");
    const qint64 expected = pasteboard->changeCount();
    m_restorer->markDelivering();
    QVERIFY(m_restorer->isDelivering());
    QSignalSpy restored(m_restorer.get(), &ClipboardRestorer::restoreStepRan);
    m_restorer->commit(expected);

    // The link stays until the window has passed: the target may read it late. Order, not time, is checked:
    // the restore step never runs inside commit, and the link is there until it does.
    QVERIFY(restored.isEmpty());
    QCOMPARE(pasteboard->stringForType(PasteboardType::string), QStringLiteral("link"));
    QVERIFY(m_restorer->isDelivering());

    QVERIFY(restored.wait(5000));
    QVERIFY(!m_restorer->isDelivering());
    QCOMPARE(pasteboard->contents(), userCopy);
    QCOMPARE(logMessages(), QStringList{QStringLiteral("enrich: original clipboard restored")});
    QVERIFY(!m_restorer->hasPendingOriginal());
}

void TestRestorer::backToBackRunsRestoreTheFirstOriginal()
{
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    pasteboard->simulateExternalCopy(userCopy);

    // First run: armed, pasted, restore scheduled.
    pasteRun(*m_restorer, pasteboard, "first link");

    // A second run arms before the first restore ran (a copy-only run or a run after the window would have
    // dropped it): the scheduled restore is cancelled and the user's copy stays the one to bring back.
    pasteRun(*m_restorer, pasteboard, "second link");

    QTRY_VERIFY_WITH_TIMEOUT(!m_restorer->isDelivering(), 5000);
    QCOMPARE(pasteboard->contents(), userCopy);
    QCOMPARE(logMessages(), QStringList{QStringLiteral("enrich: original clipboard restored")});
}

void TestRestorer::changeDuringWindowSkipsRestore()
{
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    pasteboard->simulateExternalCopy(userCopy);
    pasteRun(*m_restorer, pasteboard, "link");

    const QList<PasteboardItem> newer{item({{PasteboardType::string, "copied meanwhile"}})};
    pasteboard->simulateExternalCopy(newer);

    QTRY_VERIFY_WITH_TIMEOUT(!m_restorer->isDelivering(), 5000);
    QCOMPARE(pasteboard->contents(), newer);
    QCOMPARE(logMessages(),
             QStringList{QStringLiteral("enrich: clipboard changed since paste \u2014 skipping restore")});
    QVERIFY(!m_restorer->hasPendingOriginal());
}

void TestRestorer::failedPasteFreesNextTriggerAtOnce()
{
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    pasteboard->simulateExternalCopy(userCopy);
    m_restorer->arm();
    writeLink(pasteboard, "link");
    m_restorer->markDelivering();
    m_restorer->abandon();

    QVERIFY(!m_restorer->isDelivering());
    QVERIFY(!m_restorer->hasPendingOriginal());
    // Nothing comes back later either: the enriched link stays for a manual paste.
    QTest::qWait(int(window.count()) * 5);
    QCOMPARE(pasteboard->stringForType(PasteboardType::string), QStringLiteral("link"));
    QVERIFY(logMessages().isEmpty());
}

void TestRestorer::restoreOffOnlyHoldsTheFlagForTheWindow()
{
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    writeLink(pasteboard, "link");
    m_restorer->markDelivering();
    m_restorer->commit(pasteboard->changeCount());
    QVERIFY(m_restorer->isDelivering());
    QTRY_VERIFY_WITH_TIMEOUT(!m_restorer->isDelivering(), 5000);
    QCOMPARE(pasteboard->stringForType(PasteboardType::string), QStringLiteral("link"));
    QVERIFY(logMessages().isEmpty());
}

void TestRestorer::armCancelsAScheduledRestoreButKeepsSnapshot()
{
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    pasteboard->simulateExternalCopy(userCopy);
    pasteRun(*m_restorer, pasteboard, "link");
    m_restorer->arm();
    QTest::qWait(int(window.count()) * 5);
    QVERIFY(logMessages().isEmpty());
    QVERIFY(m_restorer->hasPendingOriginal());
    QCOMPARE(pasteboard->stringForType(PasteboardType::string), QStringLiteral("link"));
}

void TestRestorer::quittingRestoresAtOnce_data()
{
    QTest::addColumn<bool>("committed");
    QTest::addColumn<bool>("copiedMeanwhile");
    QTest::addColumn<bool>("restored");
    QTest::newRow("inside the restore window") << true << false << true;
    QTest::newRow("while the paste is typed") << false << false << true;
    QTest::newRow("another copy meanwhile") << true << true << false;
}

void TestRestorer::quittingRestoresAtOnce()
{
    QFETCH(bool, committed);
    QFETCH(bool, copiedMeanwhile);
    QFETCH(bool, restored);
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    pasteboard->simulateExternalCopy(userCopy);
    m_restorer->arm();
    writeLink(pasteboard, "link");
    m_restorer->markDelivering();
    if (committed)
        m_restorer->commit(pasteboard->changeCount());
    const QList<PasteboardItem> newer{item({{PasteboardType::string, "copied meanwhile"}})};
    if (copiedMeanwhile)
        pasteboard->simulateExternalCopy(newer);

    m_restorer->finishBeforeExit();
    // At once, not half a second later.
    QCOMPARE(pasteboard->contents(), restored ? userCopy : newer);
    QVERIFY(!m_restorer->isDelivering());
    QVERIFY(!m_restorer->hasPendingOriginal());
    const QString outcome = restored ? QStringLiteral("enrich: original clipboard restored")
                                     : QStringLiteral("enrich: clipboard changed since paste \u2014 skipping restore");
    const QStringList expected{QStringLiteral("enrich: quitting \u2014 restoring the original clipboard now"), outcome};
    QCOMPARE(logMessages(), expected);
    // And the scheduled restore does not run again afterwards.
    QTest::qWait(int(window.count()) * 5);
    QCOMPARE(logMessages(), expected);
}

QTEST_GUILESS_MAIN(TestRestorer)
#include "tst_restorer.moc"
