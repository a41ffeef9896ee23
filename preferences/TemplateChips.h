// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/TemplatePlaceholder.h"

#include <QList>

class TemplateFieldController;
class QWidget;

// The wrapping row of token chips under a template editor; each chip inserts its token at the caret.
namespace TemplateChips {
/// One chip per placeholder, in order, tooltip "Insert " + its label; clicks go through controller.
QWidget* create(const QList<TemplatePlaceholder>& placeholders, TemplateFieldController* controller, QWidget* parent);
} // namespace TemplateChips
