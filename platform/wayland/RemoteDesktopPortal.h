// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wayland/PasteKeyRoute.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Types into native Wayland windows through the desktop portal's remote-desktop session (GNOME, KDE). The
// desktop asks the user whether Orvalin may control the keyboard; the session is asked for at the first paste
// that needs it (not at start, before the user has pasted anything), kept for the rest of the run, and where
// the portal hands out a restore token (version 2 and later) the answer is kept for the next runs too. Nothing
// here blocks the main thread: the portal's version is asked along with the session.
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

    /// Null when there is no portal on the session bus. hold (may be null) says when the user still holds the
    /// shortcut that triggered the run.
    static std::unique_ptr<RemoteDesktopPortal> create(TokenStore tokens, Reporter report,
                                                       std::shared_ptr<ShortcutHold> hold = nullptr);

    /// How long a paste waits for the user to let go of the shortcut.
    static constexpr int releaseWaitMs = 2000;
    ~RemoteDesktopPortal() override;

    /// True until the session has failed (no interface, refused, declined, no answer in time).
    bool isReady() override { return m_state != State::failed; }
    /// Starts the session first when there is none yet, and waits for it (the user may be answering the dialog).
    bool sendPasteShortcut(quint16 keyCode, bool withShift) override;

    /// Whether the session has started and can type.
    bool hasSession() const { return m_state == State::started; }
    /// Runs on the main thread when the desktop is about to ask the user (no consent kept from an earlier run).
    void setAskingHandler(std::function<void()> handler) { m_asking = std::move(handler); }
    /// Asks for the session: the version, CreateSession, SelectDevices (keyboard, kept until revoked), Start.
    /// Main thread; once only.
    void start();

private:
    enum class State { idle, starting, started, failed };

    RemoteDesktopPortal(TokenStore tokens, Reporter report, std::shared_ptr<ShortcutHold> hold);
    void createSession();
    void selectDevices();
    void startSession();
    void fail(const QString& sentence);
    void settle(State state);
    bool notifyKey(quint32 evdevCode, bool pressed);

    uint m_version = 0;
    std::function<void()> m_asking;
    std::condition_variable m_settled;
    TokenStore m_tokens;
    Reporter m_report;
    std::shared_ptr<ShortcutHold> m_hold;
    std::mutex m_sessionMutex;
    QString m_session;
    std::atomic<State> m_state = State::idle;
};
