// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class ExampleLabel;
class Settings;

// ID links: the base URL a bare 24-hex record id is appended to, and the format such links are pasted
// in (separate from the Jira/Confluence format). Two live lines show the link a sample id would give
// and what would be pasted; both follow every keystroke.
class AccountTab final : public QWidget {
    Q_OBJECT
public:
    explicit AccountTab(Settings& settings, QWidget* parent = nullptr);

private:
    void refreshExamples();

    Settings& m_settings;
    ExampleLabel* m_link = nullptr;
    ExampleLabel* m_pasteExample = nullptr;
};
