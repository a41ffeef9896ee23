// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>

// The desktop portal answers most calls later, with a Response signal on a request object whose path the
// caller can know in advance from its bus name and a token of its own choosing. Listening starts before the
// call goes out, so an answer that comes at once is not missed.
namespace PortalRequest {
inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");

/// The portal's answer: 0 granted, 1 cancelled by the user, 2 refused or failed.
using Response = std::function<void(uint code, const QVariantMap& results)>;

/// A token no earlier call of this process used.
QString newToken(const QString& prefix);
/// Calls method on the portal with arguments followed by options (to which handle_token is added); response runs
/// once on context's thread, with code 2 and an "error" entry when the call itself failed.
void call(const QString& interface, const QString& method, const QVariantList& arguments, QVariantMap options,
          QObject* context, Response response);
/// Whether the portal offers interface, with its version; 0 when not. Blocks for up to a few seconds.
uint interfaceVersion(const QString& interface);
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
