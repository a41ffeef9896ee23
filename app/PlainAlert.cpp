// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PlainAlert.h"

#include <QLabel>
#include <QMessageBox>

void PlainAlert::keepTextPlain(QMessageBox& alert)
{
    alert.setTextFormat(Qt::PlainText);
    // The informative text has a label of its own, which follows no format set on the box.
    for (QLabel* label : alert.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
}
