// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The framed box that shows a rendered template: selectable text on the text background, wrapped over
// at most four lines and always as tall as the lines it shows.
class PreviewBox final : public QLabel {
    Q_OBJECT
public:
    static constexpr int maximumLines = 4;
    static constexpr int padding = 12;
    static constexpr int minimumBoxHeight = 26;

    explicit PreviewBox(QWidget* parent = nullptr);

    /// Shows marked text (a rendered template with style markers) as styled runs.
    void setMarkedText(const QString& marked);
    /// What the box shows, without styling.
    QString plainText() const { return m_plain; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int textHeight(int width) const;

    QString m_plain;
};
