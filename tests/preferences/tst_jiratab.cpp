// SPDX-License-Identifier: GPL-3.0-or-later
// The Jira tab: the template preview against the sample and a fetched ticket, the styled preview, the
// editor's height rules and the issue-type emoji table.

#include "core/AppInfo.h"
#include "core/Settings.h"
#include "enrichment/StyleMarkers.h"
#include "platform/fake/MemorySecretStore.h"
#include "preferences/EmojiPicker.h"
#include "preferences/FieldStyles.h"
#include "preferences/JiraPreviewState.h"
#include "preferences/JiraTab.h"
#include "preferences/PreviewBox.h"
#include "preferences/ResizeGrip.h"
#include "preferences/SegmentedControl.h"
#include "preferences/TemplateField.h"
#include "tests/support/AtlassianTestFixture.h"
#include "tests/support/NamedChild.h"
#include "tests/support/PreferencesDoubles.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {
const QString kEmail = QStringLiteral("dev@example.com");
const QString kToken = QStringLiteral("jira-token");
} // namespace

class JiraTabTest final : public QObject, private AtlassianTestFixture {
    Q_OBJECT

private:
    template <class T> T* child(const QString& name) const { return namedChild<T>(m_tab.get(), name); }
    PreviewBox* preview() const { return child<PreviewBox>(QStringLiteral("previewTextLabel")); }
    QString sourceLabel() const { return child<QLabel>(QStringLiteral("previewSourceLabel"))->text(); }
    QLabel* errorLabel() const { return child<QLabel>(QStringLiteral("previewErrorLabel")); }
    QList<QLineEdit*> rowFields(const QString& name) const
    {
        QList<QLineEdit*> fields;
        for (auto* row : m_tab->findChildren<QWidget*>(QStringLiteral("emojiRow")))
            fields.append(row->findChild<QLineEdit*>(name));
        return fields;
    }
    void makeTab()
    {
        m_tab.reset();
        m_preview = std::make_unique<JiraPreviewState>(m_platform->settings());
        m_tab = std::make_unique<JiraTab>(preferencesContext(*m_platform, m_host), *m_preview);
        m_tab->resize(560, 900);
    }
    void drag(ResizeGrip* grip, int dy)
    {
        const QPointF local(5, 5);
        const QPointF global = grip->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &press);
        for (int step = 1; step <= 4; ++step) {
            const QPointF offset(0, dy * step / 4.0);
            QMouseEvent move(QEvent::MouseMove, local + offset, global + offset, Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(grip, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, local + QPointF(0, dy), global + QPointF(0, dy), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &release);
    }

private Q_SLOTS:
    void init()
    {
        startService();
        m_secrets = m_platform->secrets;
        m_secrets->seed(AppInfo::keychainService, AppInfo::keychainAccount, kToken.toUtf8());
        m_service->setCredentials(kEmail, kToken);
        m_platform->settings().setBaseURL(m_service->baseURL());
        m_platform->settings().setEmail(kEmail);
        makeTab();
    }

    void cleanup()
    {
        m_tab.reset();
        m_preview.reset();
        m_service.reset();
    }

    void styledMarkedHtml_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("html");
        const QString i = QString(Enrichment::italicOpen);
        const QString I = QString(Enrichment::italicClose);
        const QString b = QString(Enrichment::boldOpen);
        const QString B = QString(Enrichment::boldClose);
        QTest::newRow("plain") << QStringLiteral("AB-1 - x") << QStringLiteral("AB-1 - x");
        QTest::newRow("bold then italic")
            << b + QStringLiteral("AB-1") + B + QStringLiteral(" ") + i + QStringLiteral("Fix") + I
            << QStringLiteral("<b>AB-1</b> <i>Fix</i>");
        QTest::newRow("both") << b + QStringLiteral("a") + i + QStringLiteral("b") + B + QStringLiteral("c") + I
                              << QStringLiteral("<b>a</b><b><i>b</i></b><i>c</i>");
        QTest::newRow("stray close and unclosed open")
            << B + QStringLiteral("x") + i + QStringLiteral("y") << QStringLiteral("x<i>y</i>");
        QTest::newRow("escaped") << QStringLiteral("<b>&\"") << QStringLiteral("&lt;b&gt;&amp;&quot;");
    }

    void styledMarkedHtml()
    {
        QFETCH(QString, marked);
        QFETCH(QString, html);
        QCOMPARE(FieldStyles::markedHtml(marked),
                 QStringLiteral("<span style=\"white-space: pre-wrap;\">") + html + QStringLiteral("</span>"));
    }

    void samplePreview_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<bool>("comment");
        QTest::addColumn<QString>("shown");
        QTest::newRow("default, comment sample")
            << Settings::defaultDisplayTemplate << true << QStringLiteral("AB-12 - BUG - Fix login crash");
        QTest::newRow("default, issue sample")
            << Settings::defaultDisplayTemplate << false << QStringLiteral("AB-12 - BUG - Fix login crash");
        QTest::newRow("comment block, comment sample") << QStringLiteral("{key}<c> by {commenter-name}</c> [{status}]")
                                                       << true << QStringLiteral("AB-12 by Alice [In Progress]");
        QTest::newRow("comment block, issue sample") << QStringLiteral("{key}<c> by {commenter-name}</c> [{status}]")
                                                     << false << QStringLiteral("AB-12 [In Progress]");
        QTest::newRow("emoji from the table")
            << QStringLiteral("{type-emoji} {key}") << false << QStringLiteral("\U0001F41B AB-12");
    }

    void samplePreview()
    {
        QFETCH(QString, templ);
        QFETCH(bool, comment);
        QFETCH(QString, shown);
        m_platform->settings().setDisplayTemplate(templ);
        QCOMPARE(sourceLabel(), QStringLiteral("Sample ticket"));
        auto* kind = child<SegmentedControl>(QStringLiteral("sampleKindControl"));
        QCOMPARE(kind->accessibleName(), QStringLiteral("Sample type"));
        QCOMPARE(kind->segmentText(0), QStringLiteral("Comment link"));
        QCOMPARE(kind->segmentText(1), QStringLiteral("Issue link"));
        QCOMPARE(kind->currentIndex(), 0);
        // Away and back, so both directions of the switch are exercised.
        QTest::mouseClick(kind->segment(comment ? 1 : 0), Qt::LeftButton);
        QCOMPARE(m_preview->sampleShowsComment(), !comment);
        QTest::mouseClick(kind->segment(comment ? 0 : 1), Qt::LeftButton);
        QCOMPARE(m_preview->sampleShowsComment(), comment);
        QCOMPARE(kind->currentIndex(), comment ? 0 : 1);
        QCOMPARE(preview()->plainText(), shown);
        QVERIFY(!child<QWidget>(QStringLiteral("sampleKindControl"))->isHidden());
    }

    void previewFollowsEveryKeystroke()
    {
        auto* field = child<TemplateField>(QStringLiteral("displayTemplateField"));
        QCOMPARE(field->toPlainText(), Settings::defaultDisplayTemplate);
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, QStringLiteral(" (x)"));
        QCOMPARE(m_platform->settings().displayTemplate(), QStringLiteral("{key} - {TYPE} - {summary} (x)"));
        QCOMPARE(preview()->plainText(), QStringLiteral("AB-12 - BUG - Fix login crash (x)"));
        child<QPushButton>(QStringLiteral("resetDisplayTemplateButton"))->click();
        QCOMPARE(field->toPlainText(), Settings::defaultDisplayTemplate);
        QCOMPARE(m_platform->defaults->value(QStringLiteral("displayTemplate")).toString(),
                 Settings::defaultDisplayTemplate);
        QCOMPARE(preview()->plainText(), QStringLiteral("AB-12 - BUG - Fix login crash"));
    }

    void styledPreviewHidesTheMarkers()
    {
        m_platform->settings().setDisplayTemplate(QStringLiteral("<b>{key}</b> <i>{summary}</i>"));
        QCOMPARE(preview()->plainText(), QStringLiteral("AB-12 Fix login crash"));
        const QString html = preview()->text();
        QVERIFY2(html.contains(QStringLiteral("<b>AB-12</b> <i>Fix login crash</i>")), qPrintable(html));
        for (QChar marker :
             {Enrichment::italicOpen, Enrichment::italicClose, Enrichment::boldOpen, Enrichment::boldClose})
            QVERIFY(!html.contains(marker));
    }

    void fetchedTicketReplacesTheSample()
    {
        m_service->setIssue(QStringLiteral("AB-123"), QStringLiteral("Crash on resume"), QStringLiteral("Story"),
                            QStringLiteral("Done"));
        m_platform->settings().setDisplayTemplate(
            QStringLiteral("{key} - {TYPE} - {summary}<c> by {commenter-name}</c> "
                           "[{STATUS}]"));
        auto* key = child<QLineEdit>(QStringLiteral("previewKeyLineEdit"));
        auto* fetch = child<QPushButton>(QStringLiteral("fetchPreviewButton"));
        auto* clear = child<QPushButton>(QStringLiteral("clearPreviewButton"));
        QVERIFY(!fetch->isEnabled());
        QVERIFY(clear->isHidden());
        key->setText(QStringLiteral("  ab-123 "));
        QVERIFY(fetch->isEnabled());
        QTest::keyClick(key, Qt::Key_Return);
        QCOMPARE(fetch->text(), QStringLiteral("Fetching\u2026"));
        QVERIFY(!fetch->isEnabled());

        QTRY_COMPARE_WITH_TIMEOUT(sourceLabel(), QStringLiteral("AB-123"), 20000);
        QCOMPARE(preview()->plainText(), QStringLiteral("AB-123 - STORY - Crash on resume [DONE]"));
        QCOMPARE(fetch->text(), QStringLiteral("Fetch"));
        QVERIFY(fetch->isEnabled());
        QVERIFY(child<QWidget>(QStringLiteral("sampleKindControl"))->isHidden());
        QVERIFY(!clear->isHidden());
        QVERIFY(errorLabel()->isHidden());
        QCOMPARE(m_service->requestsTo(QStringLiteral("*/issue/AB-123")).size(), 1);

        // A failed fetch keeps the ticket and explains itself under the row.
        key->setText(QStringLiteral("AB-404"));
        fetch->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            errorLabel()->text(),
            QStringLiteral("Jira returned HTTP 404: Issue does not exist or you do not have permission to see it."),
            20000);
        QVERIFY(!errorLabel()->isHidden());
        QCOMPARE(sourceLabel(), QStringLiteral("AB-123"));
        QCOMPARE(preview()->plainText(), QStringLiteral("AB-123 - STORY - Crash on resume [DONE]"));

        // Clear goes back to the sample; the typed key stays.
        clear->click();
        QCOMPARE(sourceLabel(), QStringLiteral("Sample ticket"));
        QVERIFY(errorLabel()->isHidden());
        QVERIFY(clear->isHidden());
        QCOMPARE(key->text(), QStringLiteral("AB-404"));
        QCOMPARE(preview()->plainText(), QStringLiteral("AB-12 - BUG - Fix login crash by Alice [IN PROGRESS]"));
    }

    void fetchRefusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("storedToken");
        QTest::addColumn<QString>("typedKey");
        QTest::addColumn<QString>("error");
        QTest::newRow("no email") << QString() << kToken << QStringLiteral("AB-1")
                                  << QStringLiteral("Set your Atlassian email first.");
        QTest::newRow("no token") << kEmail << QString() << QStringLiteral("AB-1")
                                  << QStringLiteral("Set your API token first.");
        QTest::newRow("blank key does nothing") << kEmail << kToken << QStringLiteral("   ") << QString();
    }

    void fetchRefusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, storedToken);
        QFETCH(QString, typedKey);
        QFETCH(QString, error);
        m_platform->settings().setEmail(email);
        if (storedToken.isEmpty())
            m_secrets->remove(AppInfo::keychainService, AppInfo::keychainAccount);
        auto* key = child<QLineEdit>(QStringLiteral("previewKeyLineEdit"));
        key->setText(typedKey);
        QTest::keyClick(key, Qt::Key_Return);
        // The token comes from the keyring first, so a refusal after that check shows when it has answered.
        QTRY_COMPARE(errorLabel()->text(), error);
        QCOMPARE(errorLabel()->isHidden(), error.isEmpty());
        QTRY_COMPARE(child<QPushButton>(QStringLiteral("fetchPreviewButton"))->text(), QStringLiteral("Fetch"));
        QTest::qWait(50);
        QVERIFY(m_service->requests().isEmpty());
    }

    void editorGrowsAndTheGripClamps()
    {
        auto* field = child<TemplateField>(QStringLiteral("displayTemplateField"));
        auto* grip = child<ResizeGrip>(QStringLiteral("templateResizeGrip"));
        QCOMPARE(m_tab->displayFieldHeight(), JiraTab::minimumFieldHeight);
        QCOMPARE(grip->accessibleName(), QStringLiteral("Resize"));
        QCOMPARE(grip->cursor().shape(), Qt::SizeVerCursor);

        Q_EMIT field->contentHeightReported(60);
        QCOMPARE(m_tab->displayFieldHeight(), 60);
        QCOMPARE(field->height(), 60);
        Q_EMIT field->contentHeightReported(40);
        QCOMPARE(m_tab->displayFieldHeight(), 60);

        // The first drag starts from the last dragged height (22), not from the grown one.
        drag(grip, -1000);
        QCOMPARE(m_tab->displayFieldHeight(), JiraTab::minimumFieldHeight);
        drag(grip, 1000);
        QCOMPARE(m_tab->displayFieldHeight(), JiraTab::maximumFieldHeight);
        drag(grip, -100);
        QCOMPARE(m_tab->displayFieldHeight(), 300);
        QCOMPARE(field->height(), 300);
        // A movement below the threshold is a click, not a resize.
        drag(grip, 6);
        QCOMPARE(m_tab->displayFieldHeight(), 300);
    }

    void emojiRowsEditThroughToSettings()
    {
        QCOMPARE(rowFields(QStringLiteral("emojiTypeLineEdit")).size(), 5);
        QCOMPARE(rowFields(QStringLiteral("emojiTypeLineEdit")).first()->text(), QStringLiteral("Bug"));
        QCOMPARE(rowFields(QStringLiteral("emojiLineEdit")).first()->text(), QStringLiteral("\U0001F41B"));
        QCOMPARE(child<QLineEdit>(QStringLiteral("commentEmojiLineEdit"))->text(), QStringLiteral("\U0001F4AC"));

        QLineEdit* story = rowFields(QStringLiteral("emojiTypeLineEdit")).at(1);
        story->setFocus();
        story->end(false);
        QTest::keyClicks(story, QStringLiteral("line"));
        QCOMPARE(m_platform->settings().typeEmojiMappings().at(1).type, QStringLiteral("Storyline"));
        QCOMPARE(m_platform->settings().typeEmojiMappings().at(1).id, Settings::defaultTypeEmojiMappings().at(1).id);
        // Typing keeps the same row widgets (and so the caret).
        QCOMPARE(rowFields(QStringLiteral("emojiTypeLineEdit")).at(1), story);

        auto* comment = child<QLineEdit>(QStringLiteral("commentEmojiLineEdit"));
        comment->clear();
        QTest::keyClicks(comment, QStringLiteral("C"));
        QCOMPARE(m_platform->settings().commentEmoji(), QStringLiteral("C"));
    }

    void addRemoveAndReset()
    {
        child<QToolButton>(QStringLiteral("addEmojiTypeButton"))->click();
        QTRY_COMPARE(rowFields(QStringLiteral("emojiTypeLineEdit")).size(), 6);
        const auto added = m_platform->settings().typeEmojiMappings().last();
        QCOMPARE(added.type, QString());
        QCOMPARE(added.emoji, QString());
        QVERIFY(!added.id.isNull());
        for (const auto& row : Settings::defaultTypeEmojiMappings())
            QVERIFY(row.id != added.id);
        QCOMPARE(rowFields(QStringLiteral("emojiTypeLineEdit")).last()->placeholderText(),
                 QStringLiteral("Issue type (e.g., Bug)"));
        QCOMPARE(rowFields(QStringLiteral("emojiLineEdit")).last()->placeholderText(), QStringLiteral("\U0001F41B"));

        // Remove the second row ("Story"), from its own button.
        auto removeButtons = [this] {
            QList<QToolButton*> buttons;
            for (auto* row : m_tab->findChildren<QWidget*>(QStringLiteral("emojiRow")))
                buttons.append(row->findChild<QToolButton*>(QStringLiteral("removeEmojiTypeButton")));
            return buttons;
        };
        QCOMPARE(removeButtons().at(1)->toolTip(), QStringLiteral("Remove this mapping."));
        removeButtons().at(1)->click();
        QList<QString> types;
        for (const auto& row : m_platform->settings().typeEmojiMappings())
            types.append(row.type);
        QCOMPARE(types, (QList<QString>{QStringLiteral("Bug"), QStringLiteral("Task"), QStringLiteral("Epic"),
                                        QStringLiteral("Sub-task"), QString()}));
        QTRY_COMPARE(rowFields(QStringLiteral("emojiTypeLineEdit")).size(), 5);
        QCOMPARE(rowFields(QStringLiteral("emojiTypeLineEdit")).at(1)->text(), QStringLiteral("Task"));

        while (!removeButtons().isEmpty()) {
            removeButtons().first()->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(m_platform->settings().typeEmojiMappings().isEmpty());
        m_platform->settings().setCommentEmoji(QStringLiteral("C"));

        // An empty table stays empty across a restart.
        m_tab.reset();
        m_preview.reset();
        m_platform->reloadSettings();
        QVERIFY(m_platform->settings().typeEmojiMappings().isEmpty());
        makeTab();
        QCOMPARE(rowFields(QStringLiteral("emojiTypeLineEdit")).size(), 0);

        auto* reset = child<QToolButton>(QStringLiteral("resetEmojiMappingsButton"));
        QCOMPARE(reset->toolTip(), QStringLiteral("Restore the default Bug / Story / Task / Epic / Sub-task mapping."));
        reset->click();
        QCOMPARE(m_platform->settings().typeEmojiMappings(), Settings::defaultTypeEmojiMappings());
        QCOMPARE(rowFields(QStringLiteral("emojiTypeLineEdit")).size(), 5);
        QCOMPARE(m_platform->settings().commentEmoji(), QStringLiteral("C"));
    }

    // Tab goes through the emoji rows in reading order, then to the buttons under them, also after a row is added.
    void emojiTableTabOrderFollowsTheRows()
    {
        child<QToolButton>(QStringLiteral("addEmojiTypeButton"))->click();
        QStringList order;
        QWidget* widget = child<QLineEdit>(QStringLiteral("commentEmojiLineEdit"));
        while (widget && order.size() < 30) {
            if ((widget->focusPolicy() & Qt::TabFocus) && m_tab->isAncestorOf(widget) && !widget->isHidden())
                order.append(widget->objectName());
            if (widget->objectName() == QStringLiteral("resetEmojiMappingsButton"))
                break;
            widget = widget->nextInFocusChain();
        }
        QStringList expected{QStringLiteral("commentEmojiLineEdit"), QStringLiteral("commentEmojiPickerButton")};
        for (int row = 0; row < 6; ++row)
            expected << QStringLiteral("emojiTypeLineEdit") << QStringLiteral("emojiLineEdit")
                     << QStringLiteral("emojiPickerButton") << QStringLiteral("removeEmojiTypeButton");
        expected << QStringLiteral("addEmojiTypeButton") << QStringLiteral("resetEmojiMappingsButton");
        QCOMPARE(order, expected);
    }

    void pickerButtonOpensOrvalinsOwnPicker()
    {
        // The offscreen platform says so for every shown window with size constraints and every popup.
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        m_tab->show();
        QVERIFY(QTest::qWaitForWindowActive(m_tab.get()));
        QGuiApplication::clipboard()->setText(QStringLiteral("the user's own copy"));
        QList<QToolButton*> pickers;
        for (auto* row : m_tab->findChildren<QWidget*>(QStringLiteral("emojiRow")))
            pickers.append(row->findChild<QToolButton*>(QStringLiteral("emojiPickerButton")));
        QCOMPARE(pickers.size(), 5);
        QCOMPARE(pickers.first()->toolTip(),
                 QStringLiteral("Open the emoji picker. Ctrl+. also works when the field is focused."));
        QCOMPARE(pickers.first()->accessibleName(), QStringLiteral("Emoji picker"));

        // The Task row: its field takes the focus, then the picker opens with its search field focused.
        QLineEdit* task = rowFields(QStringLiteral("emojiLineEdit")).at(2);
        QSignalSpy focusChanges(qApp, &QApplication::focusChanged);
        pickers.at(2)->click();
        QVERIFY(!focusChanges.isEmpty());
        QCOMPARE(focusChanges.first().at(1).value<QWidget*>(), task);
        auto* picker = m_tab->findChild<EmojiPicker*>();
        QVERIFY(picker);
        QTRY_VERIFY(picker->isVisible());
        QCOMPARE(picker->searchField()->placeholderText(), QStringLiteral("Search by name"));
        QCOMPARE(picker->grid()->count(), EmojiPicker::entries().size());

        // Found by name; Return takes the first match and types it at the field's caret.
        QTest::keyClicks(picker->searchField(), QStringLiteral("heart"));
        QCOMPARE(picker->grid()->count(), 4);
        picker->searchField()->clear();
        QTest::keyClicks(picker->searchField(), QStringLiteral("BUG"));
        QCOMPARE(picker->grid()->count(), 1);
        QCOMPARE(picker->grid()->item(0)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("bug"));
        task->setCursorPosition(0);
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        QCOMPARE(task->text(), QStringLiteral("\U0001F41B\u2705"));
        QCOMPARE(m_platform->settings().typeEmojiMappings().at(2).emoji, QStringLiteral("\U0001F41B\u2705"));
        QTRY_VERIFY(!m_tab->findChild<EmojiPicker*>());

        // The comment emoji's picker, by keyboard only: Down into the grid, Right, Return.
        auto* comment = child<QLineEdit>(QStringLiteral("commentEmojiLineEdit"));
        comment->clear();
        child<QToolButton>(QStringLiteral("commentEmojiPickerButton"))->click();
        picker = m_tab->findChild<EmojiPicker*>();
        QVERIFY(picker);
        QTest::keyClick(picker->searchField(), Qt::Key_Down);
        QTest::keyClick(picker->grid(), Qt::Key_Right);
        QTest::keyClick(picker->grid(), Qt::Key_Return);
        QCOMPARE(comment->text(), EmojiPicker::entries().at(1).emoji);
        QCOMPARE(m_platform->settings().commentEmoji(), EmojiPicker::entries().at(1).emoji);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own copy"));
    }

private:
    MemorySecretStore* m_secrets = nullptr;
    RecordingPreferencesHost m_host;
    std::unique_ptr<JiraPreviewState> m_preview;
    std::unique_ptr<JiraTab> m_tab;
};

QTEST_MAIN(JiraTabTest)
#include "tst_jiratab.moc"
