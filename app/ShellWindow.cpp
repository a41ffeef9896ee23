// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShellWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMenuBar>
#include <QVBoxLayout>

void ShellWindow::useApplicationIcon()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.orvalin.Orvalin.png")));
}

ShellWindow::ShellWindow(QWidget* content, QMenuBar* menuBar, bool resizable) : m_content(content)
{
    useApplicationIcon();
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar->setParent(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(content);
    if (!resizable) {
        // Titled and closable only: the size comes from the content and cannot be changed.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
}

void ShellWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT closed();
}
