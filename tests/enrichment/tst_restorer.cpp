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

    void captureKeepsEveryFlavourInOrder_data();
    void captureKeepsEveryFlavourInOrder();
    void pastTheCapOnlyTextIsKept_data();
    void pastTheCapOnlyTextIsKept();
    void emptyClipboardIsNotReportedRestored();
    void primarySelectionComesBackToo_data();
    void primarySelectionComesBackToo();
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

void TestRestorer::captureKeepsEveryFlavourInOrder_data()
{
    using Flavours = QList<QPair<QString, QByteArray>>;
    QTest::addColumn<QList<PasteboardItem>>("items");
    QTest::addColumn<QList<Flavours>>("expected");

    QTest::newRow("html before text, one item")
        << userCopy << QList<Flavours>{{{PasteboardType::html, "<b>mine</b>"}, {PasteboardType::string, "mine"}}};
    QTest::newRow("image only") << QList<PasteboardItem>{item(
                                       {{QStringLiteral("image/png"), QByteArrayLiteral("\x89PNG\0\r\n")}})}
                                << QList<Flavours>{{{QStringLiteral("image/png"), QByteArrayLiteral("\x89PNG\0\r\n")}}};
    QTest::newRow("private, image and text types, byte for byte, in order")
        << QList<PasteboardItem>{item({{QStringLiteral("application/x-private"), QByteArrayLiteral("p\0q")},
                                       {PasteboardType::rtf, "{\\rtf1}"},
                                       {QStringLiteral("image/png"), "i"},
                                       {QStringLiteral("text/plain;charset=utf-8"), "a\r\nb"},
                                       {PasteboardType::tabularText, "a\tb"},
                                       {PasteboardType::string, "a\r\nb"}})}
        << QList<Flavours>{{{QStringLiteral("application/x-private"), QByteArrayLiteral("p\0q")},
                            {PasteboardType::rtf, "{\\rtf1}"},
                            {QStringLiteral("image/png"), "i"},
                            {QStringLiteral("text/plain;charset=utf-8"), "a\r\nb"},
                            {PasteboardType::tabularText, "a\tb"},
                            {PasteboardType::string, "a\r\nb"}}};
    QTest::newRow("several files keep one list each")
        << QList<PasteboardItem>{item({{PasteboardType::url, "file:///a"}, {QStringLiteral("x-special"), "x"}}),
                                 item({{QStringLiteral("image/png"), "i"}}), item({{PasteboardType::url, "file:///b"}})}
        << QList<Flavours>{{{PasteboardType::url, "file:///a"}, {QStringLiteral("x-special"), "x"}},
                           {{QStringLiteral("image/png"), "i"}},
                           {{PasteboardType::url, "file:///b"}}};
    QTest::newRow("empty clipboard") << QList<PasteboardItem>{} << QList<Flavours>{};
}

void TestRestorer::captureKeepsEveryFlavourInOrder()
{
    QFETCH(QList<PasteboardItem>, items);
    QFETCH(QList<QList<ClipboardSnapshot::Flavour>>, expected);
    m_platform->pasteboard->simulateExternalCopy(items);
    const auto snapshot = ClipboardSnapshot::capture(*m_platform->pasteboard);
    QVERIFY(snapshot);
    QCOMPARE(snapshot->items, expected);
    QVERIFY(!snapshot->keptTextOnly);
}

void TestRestorer::pastTheCapOnlyTextIsKept_data()
{
    QTest::addColumn<qsizetype>("imageBytes");
    QTest::addColumn<bool>("textOnly");
    const qsizetype text = qsizetype(sizeof "<b>mine</b>" - 1 + sizeof "mine" - 1);
    QTest::newRow("everything, at the cap") << ClipboardSnapshot::keepEverythingUpTo - text << false;
    QTest::newRow("text only, one byte past it") << ClipboardSnapshot::keepEverythingUpTo - text + 1 << true;
}

void TestRestorer::pastTheCapOnlyTextIsKept()
{
    QFETCH(qsizetype, imageBytes);
    QFETCH(bool, textOnly);
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    const QByteArray image(imageBytes, 'i');
    PasteboardItem copy = userCopy.front();
    copy.flavours.insert(1, {QStringLiteral("image/png"), image});
    pasteboard->simulateExternalCopy({copy});
    pasteRun(*m_restorer, pasteboard, "link");
    QTRY_VERIFY_WITH_TIMEOUT(!m_restorer->isDelivering(), 5000);
    QCOMPARE(pasteboard->contents(), textOnly ? userCopy : QList<PasteboardItem>{copy});
    QStringList lines{QStringLiteral("enrich: original clipboard restored")};
    if (textOnly)
        lines.prepend(QStringLiteral("enrich: the clipboard holds 32.0 MiB, more than 32 MiB \u2014 only its text will "
                                     "be restored"));
    QCOMPARE(logMessages(), lines);
}

void TestRestorer::emptyClipboardIsNotReportedRestored()
{
    // The owner quit while the link was fetched: nothing was on the clipboard when the link was written.
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    pasteboard->simulateExternalCopy(userCopy);
    pasteboard->simulateExternalCopy({});
    pasteRun(*m_restorer, pasteboard, "link");
    QTRY_VERIFY_WITH_TIMEOUT(!m_restorer->isDelivering(), 5000);
    QCOMPARE(pasteboard->stringForType(PasteboardType::string), QStringLiteral("link"));
    QCOMPARE(logMessages(), QStringList{QStringLiteral("enrich: the clipboard was empty before the paste \u2014 "
                                                       "nothing to restore")});
}

void TestRestorer::primarySelectionComesBackToo_data()
{
    QTest::addColumn<QList<PasteboardItem>>("selected");
    QTest::addColumn<bool>("selectedMeanwhile");
    QTest::addColumn<QList<PasteboardItem>>("after");
    QTest::addColumn<QString>("line");
    const QList<PasteboardItem> words{item({{PasteboardType::string, "selected words"}})};
    const QList<PasteboardItem> newer{item({{PasteboardType::string, "selected meanwhile"}})};
    QTest::newRow("restored") << words << false << words
                              << QStringLiteral("enrich: original primary selection restored");
    QTest::newRow("a newer selection stays")
        << words << true << newer
        << QStringLiteral("enrich: primary selection changed since paste \u2014 skipping its restore");
    QTest::newRow("nothing was selected: the link goes")
        << QList<PasteboardItem>{} << false << QList<PasteboardItem>{} << QString();
}

void TestRestorer::primarySelectionComesBackToo()
{
    QFETCH(QList<PasteboardItem>, selected);
    QFETCH(bool, selectedMeanwhile);
    QFETCH(QList<PasteboardItem>, after);
    QFETCH(QString, line);
    MemoryPasteboard* pasteboard = m_platform->pasteboard;
    MemoryPasteboard& primary = pasteboard->enablePrimarySelection();
    pasteboard->simulateExternalCopy(userCopy);
    primary.simulateExternalCopy(selected);

    m_restorer->arm(&primary);
    writeLink(pasteboard, "link");
    writeLink(&primary, "link");
    m_restorer->primaryWritten();
    m_restorer->markDelivering();
    m_restorer->commit(pasteboard->changeCount());
    if (selectedMeanwhile)
        primary.simulateExternalCopy(after);
    QTRY_VERIFY_WITH_TIMEOUT(!m_restorer->isDelivering(), 5000);

    QCOMPARE(pasteboard->contents(), userCopy);
    QCOMPARE(primary.contents(), after);
    QStringList lines{QStringLiteral("enrich: original clipboard restored")};
    if (!line.isEmpty())
        lines.append(line);
    QCOMPARE(logMessages(), lines);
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
