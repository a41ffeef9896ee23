// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShellWindow.h"

#include "preferences/WindowStyle.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QVBoxLayout>

namespace {
// A plain top-level QWidget reaches screen readers as an anonymous filler; Orvalin's windows are windows,
// named by their titles.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("ShellWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(qobject_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

void ShellWindow::useApplicationIcon()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.orvalin.Orvalin.png")));
}

ShellWindow::ShellWindow(QWidget* content, bool resizable) : m_content(content)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    useApplicationIcon();
    setWindowIcon(QApplication::windowIcon());
    WindowStyle::install(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    if (!resizable) {
        // Titled and closable only: the size comes from the content and cannot be changed.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }

    // Ctrl+W closes the window, as in every other desktop window.
    auto* closeAction = new QAction(tr("Close Window"), this);
    closeAction->setObjectName(QStringLiteral("closeWindowAction"));
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
    // Ctrl+Q quits Orvalin from either window, as the tray menu's Quit does.
    auto* quitAction = new QAction(tr("Quit"), this);
    quitAction->setObjectName(QStringLiteral("quitWindowAction"));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quitAction->setShortcutContext(Qt::WindowShortcut);
    connect(quitAction, &QAction::triggered, this, &ShellWindow::quitRequested);
    addAction(quitAction);
}

void ShellWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT closed();
}
