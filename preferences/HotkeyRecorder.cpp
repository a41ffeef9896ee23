// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/HotkeyRecorder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>

namespace {
// Pressing a modifier on its own is not a combination yet; the key that follows is.
bool isModifierKey(int key)
{
    static const QList<int> modifiers{Qt::Key_Shift,   Qt::Key_Control,  Qt::Key_Meta,    Qt::Key_Alt,
                                      Qt::Key_AltGr,   Qt::Key_Super_L,  Qt::Key_Super_R, Qt::Key_Hyper_L,
                                      Qt::Key_Hyper_R, Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_ScrollLock};
    return modifiers.contains(key);
}
} // namespace

HotkeyRecorder::HotkeyRecorder(QObject* parent) : QObject(parent) {}

void HotkeyRecorder::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
    Q_EMIT activeChanged(active);
}

void HotkeyRecorder::setAttached(bool attached)
{
    if (m_attached == attached)
        return;
    m_attached = attached;
    update();
}

void HotkeyRecorder::update()
{
    // Remove before adding, so there is never more than one watcher. A destroyed recorder drops out of
    // the application's filters by itself.
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    app->removeEventFilter(this);
    m_monitoring = m_active && m_attached;
    if (m_monitoring)
        app->installEventFilter(this);
}

bool HotkeyRecorder::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & KeyCombos::hotkeyModifiers;
    if (modifiers == Qt::NoModifier || isModifierKey(key->key()))
        return false;
    const auto qtKey = Qt::Key(key->key());
    if (KeyCombos::keysym(qtKey) == 0)
        return false; // a key no desktop can grab cannot be a hotkey; let it do what it normally does

    if (type == QEvent::ShortcutOverride) {
        // Claim the combination so no menu or window shortcut fires; the key press that follows is the
        // capture.
        event->accept();
        return true;
    }

    const KeyCombo combo(modifiers, qtKey);
    QMetaObject::invokeMethod(
        this,
        [this, combo] {
            setActive(false);
            Q_EMIT captured(combo);
        },
        Qt::QueuedConnection);
    return true;
}
