// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

// The push button of every Preferences tab. The desktop style sizes a button to its text with almost no
// side padding, so "Test Connection" came out cramped next to a roomy "Reset"; this one has one font, one
// height and the same padding everywhere. A prominent button is the action its row exists for ("Save
// Token"): filled with the accent colour and white text, which the style's own gradient washed out.
class PushButton final : public QPushButton {
    Q_OBJECT
public:
    /// Space between the text and either side of the button.
    static constexpr int horizontalPadding = 14;
    /// No button is narrower than this, so short titles ("Clear", "Fetch") still make a target.
    static constexpr int minimumButtonWidth = 80;

    PushButton(const QString& objectName, const QString& text, QWidget* parent = nullptr);

    bool isProminent() const { return m_prominent; }
    void setProminent(bool prominent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_prominent = false;
};
