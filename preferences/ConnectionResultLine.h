// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

// The status line under a token's buttons: a green check or an orange warning symbol and a message that wraps
// instead of being cut off.
class ConnectionResultLine final : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionResultLine(QWidget* parent = nullptr);

    /// Shows the message with the symbol for its kind; an empty message hides the line.
    void setResult(const QString& message, bool isError);
    QString message() const;
    bool isError() const { return m_isError; }

Q_SIGNALS:
    /// Every result shown, in order (a test follows the whole sequence of a save or a connection test).
    void resultShown(const QString& message, bool isError);

private:
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    bool m_isError = false;
};
