// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyCombo.h"

#include <QObject>

// Captures the next key combination pressed in any of Orvalin's windows while it is active: the first
// key press that carries Ctrl, Alt, Shift or Super is swallowed (it reaches no control), and on the next
// turn of the event loop recording switches off and captured() reports the Qt key and its modifiers. Keys
// without a modifier, and keys no desktop can grab, pass through untouched.
// It draws nothing: the buttons that start and show a recording belong to the host.
//
// The watcher is an application-wide event filter, installed only while the recorder is active and its
// host is shown, so a recording left on while another tab is open resumes when the host comes back.
class HotkeyRecorder final : public QObject {
    Q_OBJECT
public:
    explicit HotkeyRecorder(QObject* parent = nullptr);

    bool isActive() const { return m_active; }
    /// Starts or stops recording.
    void setActive(bool active);
    /// Whether the host is on screen; the watcher runs only while both this and active hold.
    void setAttached(bool attached);
    /// True while the event filter is installed.
    bool isMonitoring() const { return m_monitoring; }

Q_SIGNALS:
    void activeChanged(bool active);
    /// A combination was pressed; sent after recording switched off.
    void captured(KeyCombo combo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    bool m_active = false;
    bool m_attached = true;
    bool m_monitoring = false;
};
