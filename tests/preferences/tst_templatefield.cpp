// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/AutocompleteList.h"
#include "preferences/ChipButton.h"
#include "preferences/FlowLayout.h"
#include "preferences/TemplateCatalog.h"
#include "preferences/TemplateField.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

class TemplateFieldTest final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;
    TemplateField* m_field = nullptr;

    void placeCaret(int position)
    {
        QTextCursor cursor = m_field->textCursor();
        cursor.setPosition(position);
        m_field->setTextCursor(cursor);
    }

private Q_SLOTS:
    void init()
    {
        // The offscreen platform cannot raise windows or grab the keyboard for a popup; it says so on every
        // popup. Anything else on stderr is a fault.
        QTest::failOnWarning(
            QRegularExpression(u"^(?!This plugin does not support (raise\\(\\)|grabbing the keyboard)$)"_s));
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 100);
        m_field = new TemplateField(m_window.get());
        m_field->setGeometry(10, 10, 380, 60);
        m_field->setPlaceholders(TemplateCatalog::placeholders());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void catalogues()
    {
        QCOMPARE(TemplateCatalog::placeholders().size(), 16);
        QCOMPARE(TemplateCatalog::placeholders().first(), (TemplatePlaceholder{u"{key}"_s, u"Issue key"_s}));
        QCOMPARE(TemplateCatalog::placeholders().at(7).label, u"Commenter's first name"_s);
        QCOMPARE(TemplateCatalog::placeholders().last(), (TemplatePlaceholder{u"</b>"_s, u"Bold: end"_s}));
        QCOMPARE(TemplateCatalog::confluencePlaceholders().size(), 8);
        QCOMPARE(TemplateCatalog::confluencePlaceholders().at(1),
                 (TemplatePlaceholder{u"{space}"_s, u"Space key (e.g. ENG)"_s}));
    }

    void hintIsTheDefaultTemplate()
    {
        QCOMPARE(m_field->placeholderText(), u"{key} - {TYPE} - {summary}"_s);
        QCOMPARE(m_field->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    }

    void insertsAtTheCaret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret");
        QTest::newRow("middle") << u"AB - CD"_s << 3 << u"{key}"_s << u"AB {key}- CD"_s << 8;
        QTest::newRow("start") << u"x"_s << 0 << u"<b>"_s << u"<b>x"_s << 3;
        QTest::newRow("end") << u"x"_s << 1 << u"</b>"_s << u"x</b>"_s << 5;
        QTest::newRow("brace swallowed") << u"a {"_s << 3 << u"{summary}"_s << u"a {summary}"_s << 11;
        QTest::newRow("brace mid-text") << u"a { b"_s << 3 << u"{type}"_s << u"a {type} b"_s << 8;
        QTest::newRow("brace after caret kept") << u"a {"_s << 2 << u"{key}"_s << u"a {key}{"_s << 7;
        QTest::newRow("empty") << QString() << 0 << u"{title}"_s << u"{title}"_s << 7;
        QTest::newRow("surrogate pair") << u"🐛 "_s << 3 << u"{key}"_s << u"🐛 {key}"_s << 8;
    }

    void insertsAtTheCaret()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, token);
        QFETCH(QString, expected);
        QFETCH(int, expectedCaret);
        m_field->setTemplateText(text);
        placeCaret(caret);
        QCOMPARE(m_field->lastCursorPosition(), caret);
        QSignalSpy edits(m_field, &TemplateField::templateEdited);
        m_field->insertAtCursor(token);
        QCOMPARE(m_field->toPlainText(), expected);
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.first().first().toString(), expected);
        QCOMPARE(m_field->lastCursorPosition(), expectedCaret);
        // The caret is put back (and the field focused) on the next turn of the event loop.
        QTRY_COMPARE(m_field->textCursor().position(), expectedCaret);
        QVERIFY(!m_field->textCursor().hasSelection());
        QTRY_VERIFY(m_field->hasFocus());
    }

    void typedBraceOpensTheListAndChoosingSwallowsIt()
    {
        m_field->setFocus();
        QTest::keyClicks(m_field, u"Bug "_s);
        QVERIFY(!m_field->popup());
        QTest::keyClick(m_field, '{');
        QVERIFY(m_field->popup());
        AutocompleteList* list = m_field->popup();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->height(), 16 * 28 + 16);
        QVERIFY(list->width() >= 260);
        // Every token and its label fit side by side: the label never runs over the token.
        QTreeWidget* rows = list->list();
        QCOMPARE(rows->topLevelItemCount(), 16);
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = rows->topLevelItem(i);
            const QRect token = rows->visualRect(rows->indexFromItem(item, 0));
            const QRect label = rows->visualRect(rows->indexFromItem(item, 1));
            QVERIFY(QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)) <= token.width());
            QVERIFY2(QFontMetrics(item->font(1)).horizontalAdvance(item->text(1)) <= label.width(),
                     qPrintable(item->text(1)));
            QVERIFY(token.right() < label.left());
        }
        QCOMPARE(list->placeholders(), TemplateCatalog::placeholders());

        // Anchored under the brace.
        QTextCursor brace(m_field->document());
        brace.setPosition(4);
        const QRect braceRect = m_field->cursorRect(brace);
        const QPoint braceBottom = m_field->viewport()->mapToGlobal(braceRect.bottomLeft());
        QVERIFY2(list->geometry().top() >= braceBottom.y(), "list opens below the brace");
        QVERIFY(qAbs(list->geometry().left() - braceBottom.x()) <= 20);

        const QRect summary = rows->visualItemRect(rows->topLevelItem(3));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, summary.center());
        QCOMPARE(m_field->toPlainText(), u"Bug {summary}"_s);
        QCOMPARE(m_field->lastCursorPosition(), 13);
        QVERIFY(!m_field->popup());
        QTRY_VERIFY(!list->isVisible() || list == nullptr);
        QTRY_COMPARE(m_field->textCursor().position(), 13);
    }

    void confluenceListHeight()
    {
        m_field->setPlaceholders(TemplateCatalog::confluencePlaceholders());
        QTest::keyClick(m_field, '{');
        QVERIFY(m_field->popup());
        QCOMPARE(m_field->popup()->height(), 8 * 28 + 16);
    }

    void escapeClosesTheList()
    {
        QTest::keyClick(m_field, '{');
        QVERIFY(m_field->popup());
        QTest::keyClick(m_field, Qt::Key_Escape);
        QVERIFY(!m_field->popup());
        QCOMPARE(m_field->toPlainText(), u"{"_s);
        // Without a list Escape is an ordinary key: nothing breaks, nothing is inserted.
        QTest::keyClick(m_field, Qt::Key_Escape);
        QCOMPARE(m_field->toPlainText(), u"{"_s);
    }

    void arrowsAndReturnChooseFromTheList()
    {
        m_field->setFocus();
        QTest::keyClick(m_field, '{');
        AutocompleteList* list = m_field->popup();
        QVERIFY(list);
        QCOMPARE(list->currentRow(), 0);
        // The keys work the list whether they reach the list or the field.
        QTest::keyClick(list->list(), Qt::Key_Down);
        QTest::keyClick(m_field, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 2);
        QTest::keyClick(list->list(), Qt::Key_Up);
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(list->list(), Qt::Key_Return);
        QCOMPARE(m_field->toPlainText(), u"{type}"_s);
        QVERIFY(!m_field->popup());
        // Escape from inside the list closes it and leaves the brace.
        QTest::keyClick(m_field, '{');
        QVERIFY(m_field->popup());
        QTest::keyClick(m_field->popup()->list(), Qt::Key_Escape);
        QTRY_VERIFY(!m_field->popup());
        QCOMPARE(m_field->toPlainText(), u"{type}{"_s);
    }

    void keysSentToThePopupItselfWorkTheList()
    {
        QTest::keyClick(m_field, '{');
        AutocompleteList* list = m_field->popup();
        QVERIFY(list);
        // The same keys as in the list: the arrows move, Return chooses, Escape closes and leaves the brace.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_field->toPlainText(), u"{type}"_s);
        QVERIFY(!m_field->popup());
        QTest::keyClick(m_field, '{');
        QVERIFY(m_field->popup());
        QTest::keyClick(m_field->popup(), Qt::Key_Escape);
        QTRY_VERIFY(!m_field->popup());
        QCOMPARE(m_field->toPlainText(), u"{type}{"_s);
    }

    void arrowsStopAtTheEndsOfTheList()
    {
        QTest::keyClick(m_field, '{');
        AutocompleteList* list = m_field->popup();
        QVERIFY(list);
        // At either end the list does not move and gives the key back: that must end there, not bounce
        // between the list and its popup.
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentRow(), 0);
        const int last = list->list()->topLevelItemCount() - 1;
        QVERIFY(last > 0);
        for (int i = 0; i < last; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), last);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_PageDown);
        QCOMPARE(list->currentRow(), last);
        QVERIFY(m_field->popup());
    }

    void keysTypedIntoTheListReachTheField()
    {
        QTest::keyClick(m_field, '{');
        AutocompleteList* list = m_field->popup();
        QVERIFY(list);
        // The popup holds the keyboard; what is typed there lands in the field and closes the list.
        QTest::keyClicks(list, u"ke"_s);
        QCOMPARE(m_field->toPlainText(), u"{ke"_s);
        QVERIFY(!m_field->popup());
    }

    void anotherEditClosesTheList()
    {
        QTest::keyClick(m_field, '{');
        QVERIFY(m_field->popup());
        QTest::keyClick(m_field, Qt::Key_Backspace);
        QVERIFY(!m_field->popup());
        QTest::keyClick(m_field, '{');
        QTest::keyClick(m_field, 'k');
        QVERIFY(!m_field->popup());
    }

    void returnNeverBreaksTheLine()
    {
        m_field->setTemplateText(u"{key}"_s);
        QSignalSpy edits(m_field, &TemplateField::templateEdited);
        QTest::keyClick(m_field, Qt::Key_Return);
        QTest::keyClick(m_field, Qt::Key_Enter);
        QCOMPARE(m_field->toPlainText(), u"{key}"_s);
        QCOMPARE(edits.size(), 0);
    }

    // A field a line high leaves its corner to the resize grip: no scroll bar, however long the template.
    void noScrollBarInAOneLineField()
    {
        m_field->setTemplateText(QString(400, u'x'));
        m_field->setFixedHeight(22);
        QTRY_COMPARE(m_field->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!m_field->verticalScrollBar()->isVisible());
        m_field->setFixedHeight(120);
        QTRY_VERIFY(m_field->verticalScrollBar()->isVisible());
    }

    void outsideTextMovesTheCaretToTheEnd()
    {
        m_field->setTemplateText(u"abc"_s);
        placeCaret(1);
        QSignalSpy edits(m_field, &TemplateField::templateEdited);
        m_field->setTemplateText(u"{title} — {space}"_s);
        QCOMPARE(m_field->lastCursorPosition(), 17);
        QCOMPARE(m_field->textCursor().position(), 17);
        QCOMPARE(edits.size(), 0);
        QVERIFY(!m_field->popup());
        // The same text again is not an outside change: the caret stays where the user put it.
        placeCaret(2);
        m_field->setTemplateText(u"{title} — {space}"_s);
        QCOMPARE(m_field->lastCursorPosition(), 2);
    }

    void typingReportsTheContentHeight()
    {
        QSignalSpy heights(m_field, &TemplateField::contentHeightReported);
        QTest::keyClick(m_field, 'a');
        QCOMPARE(heights.size(), 1);
        const int oneLine = heights.last().first().toInt();
        QVERIFY(oneLine >= 18);
        QCOMPARE(oneLine, m_field->contentHeight());

        // Long text wraps in the 380-wide field and needs more height.
        m_field->insertAtCursor(QString(200, u'x'));
        const int wrapped = heights.last().first().toInt();
        QVERIFY2(wrapped > oneLine + 10, qPrintable(u"%1 vs %2"_s.arg(wrapped).arg(oneLine)));
    }

    void emptyFieldReportsAtLeastTheMinimum()
    {
        QSignalSpy heights(m_field, &TemplateField::contentHeightReported);
        m_field->setTemplateText(u"x"_s);
        QTRY_VERIFY(!heights.isEmpty());
        QVERIFY(heights.last().first().toInt() >= 18);
    }

    void chipsInsertUntilTheFieldIsGone()
    {
        // The chips live apart from the field here, so they outlast it.
        QWidget chipsHost;
        QWidget* chips = ChipButton::row(TemplateCatalog::placeholders(), m_field, &chipsHost);
        const QList<ChipButton*> buttons = chips->findChildren<ChipButton*>();
        QCOMPARE(buttons.size(), TemplateCatalog::placeholders().size());
        QCOMPARE(buttons.at(1)->text(), u"{type}"_s);
        QCOMPARE(buttons.at(1)->toolTip(), u"Insert Issue type"_s);
        m_field->setTemplateText(u"ab"_s);
        placeCaret(1);
        buttons.first()->click();
        QCOMPARE(m_field->toPlainText(), u"a{key}b"_s);
        m_window.reset();
        buttons.first()->click(); // nothing to insert into; must not crash
    }

    void flowLayoutWraps_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<QList<QPoint>>("positions");
        // Items are 20 high; spacing 6 both ways.
        QTest::newRow("one line") << QList<int>{30, 30, 30} << 200 << QList<QPoint>{{0, 0}, {36, 0}, {72, 0}};
        QTest::newRow("exact fit stays") << QList<int>{47, 47} << 100 << QList<QPoint>{{0, 0}, {53, 0}};
        QTest::newRow("one pixel over wraps") << QList<int>{47, 48} << 100 << QList<QPoint>{{0, 0}, {0, 26}};
        QTest::newRow("wide first item stays") << QList<int>{150, 20} << 100 << QList<QPoint>{{0, 0}, {0, 26}};
        QTest::newRow("three lines") << QList<int>{60, 60, 60} << 100 << QList<QPoint>{{0, 0}, {0, 26}, {0, 52}};
    }

    void flowLayoutWraps()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, lineWidth);
        QFETCH(QList<QPoint>, positions);
        QWidget host;
        auto* flow = new FlowLayout(&host);
        QCOMPARE(flow->hSpacing(), 6);
        QCOMPARE(flow->vSpacing(), 6);
        QList<QWidget*> items;
        for (int w : widths) {
            auto* item = new QWidget(&host);
            item->setFixedSize(w, 20);
            flow->addWidget(item);
            items.append(item);
        }
        flow->setGeometry(QRect(0, 0, lineWidth, 500));
        for (qsizetype i = 0; i < items.size(); ++i)
            QCOMPARE(items.at(i)->pos(), positions.at(i));
        QCOMPARE(flow->heightForWidth(lineWidth), positions.last().y() + 20);
    }

    void chipsInTheFieldFont()
    {
        ChipButton chip(u"{key}"_s);
        const QFontMetrics metrics(chip.font());
        QCOMPARE(chip.sizeHint(), QSize(metrics.horizontalAdvance(u"{key}"_s) + 16, metrics.height() + 8));
        QCOMPARE(chip.focusPolicy(), Qt::NoFocus);
    }
};

QTEST_MAIN(TemplateFieldTest)
#include "tst_templatefield.moc"
