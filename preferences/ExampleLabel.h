// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enrichment/StyleMarkers.h"

#include <QList>
#include <QWidget>

// A live example line ("Example:", "Link:", "Pastes as:"): styled runs wrapped over at most a few lines
// and, when they still do not fit, shortened with an ellipsis at the end or in the middle. The full text
// stays available as fullText() (and as the tooltip) while the label shows what fits. It paints its own
// text so that measuring and drawing wrap the same way (long URLs break anywhere).
class QTextDocument;

class ExampleLabel final : public QWidget {
    Q_OBJECT
public:
    enum class Look { link, code, body, secondary };

    /// Lines shown before the text is shortened.
    static constexpr int maximumLines = 2;

    explicit ExampleLabel(QWidget* parent = nullptr);

    void setElideMode(Qt::TextElideMode mode);
    /// Shows runs in look; link = accent colour, underlined.
    void setContent(const QList<Enrichment::StyledRun>& runs, Look look);
    void setContent(const QString& text, Look look);

    QString fullText() const;
    Look look() const { return m_look; }
    const QList<Enrichment::StyledRun>& runs() const { return m_runs; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString html(const QList<Enrichment::StyledRun>& runs) const;
    void prepare(QTextDocument& document, const QString& html, int width) const;
    int lineCount(const QString& html, int width) const;
    QList<Enrichment::StyledRun> fitted(int width) const;
    void refresh();

    QList<Enrichment::StyledRun> m_runs;
    Look m_look = Look::body;
    Qt::TextElideMode m_elide = Qt::ElideRight;
    QList<Enrichment::StyledRun> m_shown;
};
