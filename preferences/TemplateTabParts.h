// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/TemplatePlaceholder.h"

#include <QList>
#include <QString>

class BorderedField;
class QPushButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class TemplateField;
class TemplateFieldController;

// The pieces the Jira and Confluence tabs are both built from, so that the two template tabs look and
// behave alike: the template editor with its Reset button and chips, the preview header, the "Try a real
// …" fetch row and the error line under it. Each tab keeps its own setting, growth rules and fetch.
namespace TemplateTabParts {

struct EditorOptions {
    QString fieldName;
    QString resetName;
    QList<TemplatePlaceholder> placeholders;
    QString text;
    int height = 0;
    QString caption;
};

struct Editor {
    QVBoxLayout* group = nullptr;
    TemplateField* field = nullptr;
    TemplateFieldController* controller = nullptr;
    BorderedField* frame = nullptr;
    QPushButton* resetButton = nullptr;
};

/// "Display format", the template field beside its Reset button, the chips and the caption, in a new group.
Editor editor(const EditorOptions& options, QWidget* parent);

/// Adds the "Preview" header to group; returns the label at its right that names what is previewed.
QLabel* addPreviewHeader(QVBoxLayout* group, const QString& sourceName, QWidget* parent);

struct FetchRowOptions {
    QString caption;
    QString inputName;
    QString inputPlaceholder;
    int inputStretch = 0;
    QString fetchName;
    QString clearName;
};

struct FetchRow {
    QHBoxLayout* row = nullptr;
    QLineEdit* input = nullptr;
    QPushButton* fetchButton = nullptr;
    QPushButton* clearButton = nullptr;
};

/// Adds the caption, the input and the Fetch and Clear buttons to group as one row; the caller sizes the
/// input and ends the row. Clear keeps its room while hidden, so the input does not jump when it appears.
FetchRow addFetchRow(QVBoxLayout* group, const FetchRowOptions& options, QWidget* parent);

/// The warning-coloured, wrapping error line under a fetch row; hidden until it has something to say.
QLabel* errorLine(const QString& objectName, QWidget* parent);

} // namespace TemplateTabParts
