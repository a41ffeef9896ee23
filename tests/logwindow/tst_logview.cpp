// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogStore.h"
#include "logwindow/LogView.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/NamedChild.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>

#include <memory>

class TestLogView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyLogShowsEmptyStateAndDisabledButtons();
    void entriesAreListedOldestFirstWithTimes();
    void messagesAreShownAsTheyAreNotAsMarkup();
    void copyAllPutsTheFormattedLogOnTheClipboard();
    void copyAllAgainWhileCopiedCopiesAgain();
    void clearEmptiesTheListOnTheNextTurn();
    void newEntryScrollsToTheBottom_data();
    void newEntryScrollsToTheBottom();
    void openingOnAnExistingLogKeepsTheTop();
    void longMessagesWrapInsteadOfScrollingSideways();
    void emptyStateIsSecondaryAndInset();
    void timeColumnIsGrey();
    void neverSmallerThanItsFrame();

private:
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<LogView> m_view;

    LogView& makeView()
    {
        m_view = std::make_unique<LogView>(m_platform->log(), *m_platform->pasteboard);
        return *m_view;
    }
    template <class T> T* child(const char* name) { return namedChild<T>(m_view.get(), QString::fromLatin1(name)); }
};

void TestLogView::init()
{
    m_platform = std::make_unique<FakePlatform>();
}

void TestLogView::cleanup()
{
    m_view.reset();
    m_platform.reset();
}

void TestLogView::emptyLogShowsEmptyStateAndDisabledButtons()
{
    makeView().show();
    QCOMPARE(child<QLabel>("countLabel")->text(), QStringLiteral("0 entries (last 200 kept)"));
    QVERIFY(!child<QPushButton>("copyAllButton")->isEnabled());
    QVERIFY(!child<QPushButton>("clearButton")->isEnabled());
    QCOMPARE(child<QPushButton>("copyAllButton")->text(), QStringLiteral("Copy All"));
    auto* empty = child<QLabel>("emptyStateLabel");
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(),
             QStringLiteral("No activity yet. Trigger the hotkey or click Test Connection to see entries here."));
    QVERIFY(!child<QTextBrowser>("logTextBrowser")->isVisible());
    QCOMPARE(child<QLabel>("footerLabel")->text(),
             QStringLiteral("Tokens are never logged. Safe to share when reporting a bug."));
    QCOMPARE(child<QLabel>("titleLabel")->text(), QStringLiteral("Activity Log"));
}

void TestLogView::entriesAreListedOldestFirstWithTimes()
{
    makeView().show();
    log(QStringLiteral("enrich: triggered (pasteAfter=true)"));
    log(QStringLiteral("enrich: detected Jira key ABC-1"));

    QCOMPARE(child<QLabel>("countLabel")->text(), QStringLiteral("2 entries (last 200 kept)"));
    QVERIFY(child<QPushButton>("copyAllButton")->isEnabled());
    QVERIFY(child<QPushButton>("clearButton")->isEnabled());
    auto* list = child<QTextBrowser>("logTextBrowser");
    QVERIFY(list->isVisible());
    QVERIFY(!child<QLabel>("emptyStateLabel")->isVisible());

    const auto& entries = m_platform->log().entries();
    const QString text = list->toPlainText();
    const qsizetype first = text.indexOf(QStringLiteral("enrich: triggered (pasteAfter=true)"));
    const qsizetype second = text.indexOf(QStringLiteral("enrich: detected Jira key ABC-1"));
    QVERIFY(first >= 0);
    QVERIFY(second > first);
    QVERIFY(text.indexOf(LogStore::formatTime(entries.at(0).date)) < first);
    QVERIFY(!text.contains(QStringLiteral("Activity Log")));
}

void TestLogView::messagesAreShownAsTheyAreNotAsMarkup()
{
    makeView().show();
    log(QStringLiteral("fetchSummary: HTTP 404 <b>Not Found</b> & more"));
    QVERIFY(child<QTextBrowser>("logTextBrowser")
                ->toPlainText()
                .contains(QStringLiteral("fetchSummary: HTTP 404 <b>Not Found</b> & more")));
}

void TestLogView::copyAllPutsTheFormattedLogOnTheClipboard()
{
    log(QStringLiteral("app: launched (version 0.1.0)"));
    log(QStringLiteral("hotkey: installing 1 combo(s)"));
    makeView().show();
    auto* button = child<QPushButton>("copyAllButton");
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(m_platform->pasteboard->calls(),
             (QStringList{QStringLiteral("clear"), QStringLiteral("setString:text/plain")}));
    QCOMPARE(m_platform->pasteboard->stringForType(QStringLiteral("text/plain")), m_platform->log().formattedAll());
    QCOMPARE(button->text(), QStringLiteral("Copied \u2713"));
    QVERIFY(m_view->copied());
    QTRY_COMPARE_WITH_TIMEOUT(button->text(), QStringLiteral("Copy All"), 5000);
    QVERIFY(!m_view->copied());
}

void TestLogView::copyAllAgainWhileCopiedCopiesAgain()
{
    log(QStringLiteral("enrich: paste succeeded"));
    makeView().show();
    auto* button = child<QPushButton>("copyAllButton");
    QTest::mouseClick(button, Qt::LeftButton);
    log(QStringLiteral("enrich: triggered (pasteAfter=false)"));
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(m_platform->pasteboard->calls().count(QStringLiteral("clear")), 2);
    QCOMPARE(m_platform->pasteboard->stringForType(QStringLiteral("text/plain")), m_platform->log().formattedAll());
    QCOMPARE(button->text(), QStringLiteral("Copied \u2713"));
    QTRY_COMPARE_WITH_TIMEOUT(button->text(), QStringLiteral("Copy All"), 5000);
}

void TestLogView::clearEmptiesTheListOnTheNextTurn()
{
    log(QStringLiteral("enrich: clipboard empty or not text"));
    makeView().show();
    QTest::mouseClick(child<QPushButton>("clearButton"), Qt::LeftButton);
    QTRY_COMPARE(child<QLabel>("countLabel")->text(), QStringLiteral("0 entries (last 200 kept)"));
    QVERIFY(child<QLabel>("emptyStateLabel")->isVisible());
    QVERIFY(!child<QPushButton>("copyAllButton")->isEnabled());
    QVERIFY(!child<QPushButton>("clearButton")->isEnabled());
    QVERIFY(m_platform->log().entries().isEmpty());
}

void TestLogView::newEntryScrollsToTheBottom_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<QString>("count");
    QTest::newRow("below the cap") << 120 << QStringLiteral("121 entries (last 200 kept)");
    // Once full, each new line pushes the oldest out; the list still follows the newest line.
    QTest::newRow("at the cap") << 200 << QStringLiteral("200 entries (last 200 kept)");
}

void TestLogView::newEntryScrollsToTheBottom()
{
    QFETCH(int, existing);
    QFETCH(QString, count);
    makeView().resize(680, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    for (int i = 0; i < existing; ++i)
        log(QStringLiteral("enrich: line ") + QString::number(i));
    auto* bar = child<QTextBrowser>("logTextBrowser")->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(0);

    log(QStringLiteral("enrich: the newest line"));
    QCOMPARE(child<QLabel>("countLabel")->text(), count);
    QVERIFY(bar->value() > 0);
    QCOMPARE(bar->value(), bar->maximum());
}

void TestLogView::openingOnAnExistingLogKeepsTheTop()
{
    for (int i = 0; i < 120; ++i)
        log(QStringLiteral("enrich: line ") + QString::number(i));
    makeView().resize(680, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    auto* bar = child<QTextBrowser>("logTextBrowser")->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
}

void TestLogView::longMessagesWrapInsteadOfScrollingSideways()
{
    makeView().resize(680, 300);
    m_view->show();
    QString longMessage = QStringLiteral("enrich: fetch failed (");
    for (int i = 0; i < 40; ++i)
        longMessage += QStringLiteral("word%1 ").arg(i);
    log(longMessage + QLatin1Char(')'));
    auto* list = child<QTextBrowser>("logTextBrowser");
    list->document()->size();
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
}

void TestLogView::emptyStateIsSecondaryAndInset()
{
    makeView().show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    auto* empty = child<QLabel>("emptyStateLabel");
    QCOMPARE(empty->foregroundRole(), QPalette::PlaceholderText);
    // Inside the list's margins (16 at the sides, 12 above) and the default margin around the text.
    const QPoint corner = empty->mapTo(child<QWidget>("emptyState"), QPoint(0, 0));
    QVERIFY2(corner.x() > 16 && corner.y() > 12, qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
}

// The secondary colour is the text colour at partial opacity: the time column keeps that opacity.
void TestLogView::timeColumnIsGrey()
{
    makeView().show();
    log(QStringLiteral("enrich: triggered (pasteAfter=true)"));
    const QColor secondary = m_view->palette().color(QPalette::PlaceholderText);
    auto* list = child<QTextBrowser>("logTextBrowser");
    QTextCursor cursor(list->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    const QColor shown = cursor.charFormat().foreground().color();
    QCOMPARE(shown.rgba(), secondary.rgba());
}

void TestLogView::neverSmallerThanItsFrame()
{
    makeView().show();
    m_view->resize(300, 200);
    QCOMPARE(m_view->size(), QSize(680, 460));
    QCOMPARE(m_view->minimumSize(), QSize(680, 460));
}

QTEST_MAIN(TestLogView)
#include "tst_logview.moc"
