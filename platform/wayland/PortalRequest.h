// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QVariantMap>

#include <atomic>
#include <functional>

// The desktop portal answers most calls later, with a Response signal on a request object whose path the
// caller can know in advance from its bus name and a token of its own choosing. Listening starts before the
// call goes out, so an answer that comes at once is not missed.
namespace PortalRequest {
inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");

/// The portal's answer: 0 granted, 1 cancelled by the user, 2 refused or failed.
using Response = std::function<void(uint code, const QVariantMap& results)>;

/// How long a request waits for its answer when nobody is asked (creating a session, binding shortcuts).
inline std::atomic<int> answerDeadlineMs = 20000;
/// How long a request waits for its answer when the desktop asks the user (the remote-desktop dialog).
inline std::atomic<int> dialogDeadlineMs = 180000;

/// A token no earlier call of this process used.
QString newToken(const QString& prefix);
/// Calls method on the portal with arguments followed by options (to which handle_token is added); response runs
/// once on context's thread, with code 2 and an "error" entry when the call itself failed or no answer came
/// within deadlineMs (answerDeadlineMs when 0).
void call(const QString& interface, const QString& method, const QVariantList& arguments, QVariantMap options,
          QObject* context, Response response, int deadlineMs = 0);
/// Asks for the version of interface without waiting: version runs once on context's thread, with 0 when the
/// portal does not offer it or gives no answer within answerDeadlineMs.
void interfaceVersion(const QString& interface, QObject* context, std::function<void(uint version)> version);
/// Whether a portal is there to ask: its name is owned, or the bus can start it. Asks the bus only, at once.
bool isOnTheBus();
} // namespace PortalRequest

// Receives one request's Response signal (QtDBus delivers bus signals to named slots only).
class PortalResponseReceiver final : public QObject {
    Q_OBJECT
public:
    PortalResponseReceiver(QObject* context, PortalRequest::Response response);

    /// Hands the answer on once; later answers are ignored.
    void finish(uint code, const QVariantMap& results);

public Q_SLOTS:
    void response(uint code, const QVariantMap& results);

private:
    PortalRequest::Response m_response;
    bool m_done = false;
};
