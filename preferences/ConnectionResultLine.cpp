// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/ConnectionResultLine.h"

#include "preferences/FieldStyles.h"
#include "preferences/Icons.h"

#include <QHBoxLayout>
#include <QLabel>

ConnectionResultLine::ConnectionResultLine(QWidget* parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Callout text is a step below the body size.
    m_text->setFont(FieldStyles::uiFont(FieldStyles::codeScale));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setObjectName(QStringLiteral("resultMessageLabel"));
    m_icon->setObjectName(QStringLiteral("resultSymbolLabel"));
    m_icon->setFixedSize(16, 18);
    m_icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1, Qt::AlignTop);
    setVisible(false);
}

void ConnectionResultLine::setResult(const QString& message, bool isError)
{
    m_isError = isError;
    m_text->setText(message);
    const QString symbol = isError ? QStringLiteral("warning") : QStringLiteral("check-circle");
    const QColor color = isError ? FieldStyles::warningColor(palette()) : FieldStyles::successColor(palette());
    m_icon->setPixmap(Icons::symbol(symbol, color, 14).pixmap(14, 14));
    m_icon->setAccessibleName(isError ? QStringLiteral("Warning") : QStringLiteral("Success"));
    setVisible(!message.isEmpty());
    Q_EMIT resultShown(message, isError);
}

QString ConnectionResultLine::message() const
{
    return m_text->text();
}
