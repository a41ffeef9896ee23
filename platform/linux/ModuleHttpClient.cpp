// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ModuleHttpClient.h"

#include "platform/linux/HttpModule.h"
#include "platform/linux/ModuleLoader.h"

#include <QMutexLocker>
#include <QObject>
#include <QThread>

#include <utility>

namespace {
const QString kCancelled = QStringLiteral("cancelled");

// A request that never reached the real client: it completes with the module's failure whatever is done here.
class SettledHandle final : public HttpRequestHandle {
public:
    void cancel() override {}
};

struct Loaded {
    std::unique_ptr<HttpClient> client;
    /// Why there is none.
    QString error;
};

Loaded load(const QString& path)
{
    const ModuleLoader::Entry entry =
        ModuleLoader::load(path, HttpModule::stampSymbol, ORVALIN_HTTP_MODULE_STAMP, HttpModule::createSymbol);
    if (!entry.function)
        return {nullptr, entry.error};
    return {std::unique_ptr<HttpClient>(reinterpret_cast<HttpModule::CreateFunction>(entry.function)()), {}};
}
} // namespace

ModuleHttpClient::ModuleHttpClient(QString modulePath, Reporter report)
    : m_modulePath(std::move(modulePath)), m_report(std::move(report)), m_home(std::make_unique<QObject>())
{
}

ModuleHttpClient::~ModuleHttpClient()
{
    // Drops the hand-overs still queued, whose callers then end their requests as cancelled themselves, and the
    // turn that would have failed the ones below.
    m_home.reset();
    for (const Completion& completion : std::exchange(m_failing, {}))
        if (completion)
            completion(HttpResponse{kCancelled, std::nullopt, {}, false, {}});
    std::unique_ptr<HttpClient> client;
    {
        QMutexLocker lock(&m_mutex);
        client = std::move(m_client);
    }
    // Completes what is in flight, each request once as cancelled.
    client.reset();
}

QString ModuleHttpClient::installedModulePath()
{
    return ModuleLoader::installedPath(HttpModule::fileName);
}

bool ModuleHttpClient::answersOnCurrentThread() const
{
    return m_home->thread() == QThread::currentThread();
}

std::shared_ptr<HttpRequestHandle> ModuleHttpClient::get(const HttpRequest& request, Completion completion)
{
    if (answersOnCurrentThread())
        return startHere(request, std::move(completion));
    {
        QMutexLocker lock(&m_mutex);
        if (m_client)
            return m_client->get(request, std::move(completion));
    }
    // The module is not loaded yet, or could not be: the home thread settles it and takes the request. This
    // thread waits, as its caller will for the answer anyway.
    std::shared_ptr<HttpRequestHandle> handle;
    QMetaObject::invokeMethod(
        m_home.get(), [this, &request, &completion, &handle] { handle = startHere(request, std::move(completion)); },
        Qt::BlockingQueuedConnection);
    if (handle)
        return handle;
    // The client went away before the home thread took the request.
    if (completion)
        completion(HttpResponse{kCancelled, std::nullopt, {}, false, {}});
    return std::make_shared<SettledHandle>();
}

void ModuleHttpClient::preconnect(const QUrl& url)
{
    if (answersOnCurrentThread()) {
        if (HttpClient* client = loadedClient())
            client->preconnect(url);
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        if (m_settled) {
            if (m_client)
                m_client->preconnect(url);
            return;
        }
    }
    QMetaObject::invokeMethod(
        m_home.get(),
        [this, url] {
            if (HttpClient* client = loadedClient())
                client->preconnect(url);
        },
        Qt::QueuedConnection);
}

std::shared_ptr<HttpRequestHandle> ModuleHttpClient::startHere(const HttpRequest& request, Completion completion)
{
    if (HttpClient* client = loadedClient())
        return client->get(request, std::move(completion));
    failLater(std::move(completion));
    return std::make_shared<SettledHandle>();
}

void ModuleHttpClient::failLater(Completion completion)
{
    // Not from inside get(): a caller may still be setting up what its completion uses.
    m_failing.append(std::move(completion));
    if (m_failing.size() > 1)
        return;
    QMetaObject::invokeMethod(
        m_home.get(),
        [this] {
            const HttpResponse failed{m_failure, std::nullopt, {}, false, {}};
            for (const Completion& completion : std::exchange(m_failing, {}))
                if (completion)
                    completion(failed);
        },
        Qt::QueuedConnection);
}

HttpClient* ModuleHttpClient::loadedClient()
{
    // Settled once, whatever the outcome: a module that could not be loaded is not tried again.
    if (m_settled)
        return m_client.get();
    Loaded loaded = load(m_modulePath);
    QMutexLocker lock(&m_mutex);
    m_settled = true;
    if (loaded.client) {
        m_client = std::move(loaded.client);
        return m_client.get();
    }
    m_failure = QStringLiteral("Orvalin's network module could not be loaded (%1)").arg(loaded.error);
    lock.unlock();
    qCritical("ModuleHttpClient: %s", qUtf8Printable(m_failure));
    if (m_report)
        m_report(m_failure);
    return nullptr;
}
