// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HttpClient.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

class QObject;

// The HTTP client of the running program. The real one (QtHttpClient) is in Orvalin's network module, loaded
// when a request or a preconnect first needs it: QtNetwork and its libraries then cost start-up nothing. The
// module is loaded and the client made on the thread that made this one (the main thread), whoever asks first;
// another thread's first call waits for that hand-over. When the module cannot be loaded, every request fails
// with the reason, on that thread as a real answer would.
class ModuleHttpClient final : public HttpClient {
public:
    /// Receives the one line written when the module cannot be loaded.
    using Reporter = std::function<void(const QString&)>;

    /// Loads the module from modulePath when first needed (installedModulePath() in the program).
    ModuleHttpClient(QString modulePath, Reporter report);
    ~ModuleHttpClient() override;

    /// The module's place relative to the running program: the same in the build tree and under any prefix.
    static QString installedModulePath();

    std::shared_ptr<HttpRequestHandle> get(const HttpRequest& request, Completion completion) override;
    void preconnect(const QUrl& url) override;
    bool answersOnCurrentThread() const override;

private:
    /// On the home thread: the client, loading the module on the first call; null when it could not be loaded.
    HttpClient* loadedClient();
    /// On the home thread.
    std::shared_ptr<HttpRequestHandle> startHere(const HttpRequest& request, Completion completion);
    void failLater(Completion completion);

    const QString m_modulePath;
    const Reporter m_report;
    // Lives on the home thread; hand-overs are queued to it.
    std::unique_ptr<QObject> m_home;
    // Written once, on the home thread, under the mutex; other threads read m_client under it.
    QMutex m_mutex;
    bool m_settled = false;
    std::unique_ptr<HttpClient> m_client;
    QString m_failure;
    // Home thread only: requests failed for want of the module, completed on the next turn.
    QList<Completion> m_failing;
};
