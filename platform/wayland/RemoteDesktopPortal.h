// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wayland/PasteKeyRoute.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Types into native Wayland windows through the desktop portal's remote-desktop session (GNOME, KDE). The
// desktop asks the user once whether Orvalin may control the keyboard; where the portal hands out a restore
// token, the answer is kept for the next runs. The session is set up at start, so the question comes when
// Orvalin starts, not in the middle of a paste.
class ShortcutHold;

class RemoteDesktopPortal final : public QObject, public PasteKeyRoute {
    Q_OBJECT
public:
    /// Where the restore token is kept between runs (the keyring); both may be called on any thread.
    struct TokenStore {
        std::function<QString()> load;
        std::function<void(const QString&)> save;
    };
    /// What happened, in a sentence for the activity log.
    using Reporter = std::function<void(const QString&)>;

    /// Null when the portal has no remote-desktop interface that can drive a keyboard. hold (may be null) says
    /// when the user still holds the shortcut that triggered the run.
    static std::unique_ptr<RemoteDesktopPortal> create(TokenStore tokens, Reporter report,
                                                       std::shared_ptr<ShortcutHold> hold = nullptr);

    /// How long a paste waits for the user to let go of the shortcut.
    static constexpr int releaseWaitMs = 2000;
    ~RemoteDesktopPortal() override;

    bool isReady() override { return m_ready; }
    bool sendPasteShortcut(quint16 keyCode, bool withShift) override;

    /// Asks for the session: CreateSession, SelectDevices (keyboard, kept until revoked), Start.
    void start();

private:
    RemoteDesktopPortal(uint version, TokenStore tokens, Reporter report, std::shared_ptr<ShortcutHold> hold);
    void selectDevices();
    void startSession();
    bool notifyKey(quint32 evdevCode, bool pressed);

    uint m_version = 0;
    TokenStore m_tokens;
    Reporter m_report;
    std::shared_ptr<ShortcutHold> m_hold;
    std::mutex m_sessionMutex;
    QString m_session;
    std::atomic<bool> m_ready = false;
};
