// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/AutocompleteList.h"
#include "preferences/TemplateCatalog.h"

#include <QList>
#include <QPlainTextEdit>
#include <QPointer>

// The link-template editor: plain, fixed-pitch text that never takes a line break from Return, a grey
// hint while empty, and two helpers for the template vocabulary: typing "{" opens a list of every token
// under the brace, and insertAtCursor() (used by the list and by the chips under the field) puts a token
// at the caret, swallowing a brace the user has just typed. The owning tab sizes the field from the
// content heights it reports.
class TemplateField final : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int horizontalInset = 2;
    static constexpr int verticalInset = 3;
    static constexpr int minimumContentHeight = 18;
    /// Below this height the field shows no scroll bar.
    static constexpr int minimumScrollBarHeight = 56;

    explicit TemplateField(QWidget* parent = nullptr);
    ~TemplateField() override;

    /// What the "{" list offers (one of the TemplateCatalog lists).
    void setPlaceholders(const QList<TemplatePlaceholder>& placeholders);

    /// Shows text set from outside (a Reset button, the stored setting); the caret moves to the end.
    /// Does nothing when the field already shows exactly this text.
    void setTemplateText(const QString& text);

    /// Inserts token at the last caret position, replacing a "{" right before it.
    void insertAtCursor(const QString& token);
    /// The caret offset (UTF-16 units) the next insertion uses.
    int lastCursorPosition() const { return m_lastCursorPosition; }
    /// The open token list, or nullptr.
    AutocompleteList* popup() const { return m_popup; }
    /// The height the text needs: used lines plus the vertical insets, rounded up, at least 18.
    int contentHeight() const;

Q_SIGNALS:
    /// The user changed the text (typing, pasting, inserting a token); not sent for setTemplateText().
    void templateEdited(const QString& text);
    /// Sent after every change of the text with the height the content needs.
    void contentHeightReported(int height);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onTextChanged();
    void openPopup();
    void closePopup();
    void reportHeight();

    QList<TemplatePlaceholder> m_placeholders;
    QPointer<AutocompleteList> m_popup;
    int m_lastCursorPosition = 0;
    bool m_settingText = false;
};
