// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/QtHttpClient.h"

#include "platform/SecretMemory.h"
#include <QElapsedTimer>

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>

namespace {
// The HTTP client's per-request detail, at debug level in the orvalin.http category.
Q_LOGGING_CATEGORY(lcHttpExchange, "orvalin.http", QtInfoMsg)

const QString kTimedOut = QStringLiteral("The request timed out.");
const QString kCancelled = QStringLiteral("cancelled");
const QString kUnsupportedURL = QStringLiteral("unsupported URL");
const QByteArray kUserAgent = QByteArrayLiteral("Orvalin/" ORVALIN_VERSION);
// Qt's HTTP stack adds the system locale as Accept-Language to every request that has none; "any language"
// is the nearest it lets a client come to naming none.
const QByteArray kAnyLanguage = QByteArrayLiteral("*");
// How much of a body Qt's network thread may read ahead of the client's thread. Without a limit it reads a
// connection for as long as the socket has bytes, without returning to its event loop: a fast sender then holds
// that thread, and with it every other exchange and the abort that would end this one.
constexpr qint64 kReadAhead = 256 * 1024;
// A deadline timer this late was held up by a pause of the whole process, not by the server.
constexpr std::chrono::milliseconds kPausedAfter{500};
// How long an answer that may have come during such a pause is given to be read.
constexpr std::chrono::milliseconds kGraceAfterPause{1000};

bool carriesAuthorization(const HttpRequest& request)
{
    return std::any_of(request.headers.cbegin(), request.headers.cend(), [](const auto& header) {
        return header.first.compare(QByteArrayLiteral("authorization"), Qt::CaseInsensitive) == 0;
    });
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

struct QtHttpClient::Exchange {
    HttpRequest request;
    Completion completion;
    std::atomic<bool> cancelled{false};
    // Touched only on the client's thread.
    QNetworkReply* reply = nullptr;
    QTimer* deadline = nullptr;
    QByteArray body; // what the reply has handed over so far
    bool done = false;
    bool cutOff = false;
    bool redirected = false;
    // When the exchange started and when its deadline passed by the clock, for telling a pause from a timeout.
    QElapsedTimer sinceStart;
    bool graceGiven = false;
};

namespace {
// Owns the access manager and the exchanges in flight; lives on the client's thread and is only used there.
class Worker final : public QObject {
public:
    void start(const std::shared_ptr<QtHttpClient::Gate>& gate,
               const std::shared_ptr<QtHttpClient::Exchange>& exchange);
    void preconnect(const QUrl& url);
    void cancel(const std::shared_ptr<QtHttpClient::Exchange>& exchange);
    void shutDown();

private:
    void send(const std::shared_ptr<QtHttpClient::Exchange>& exchange, const QUrl& url);
    /// The https address on the same host that a redirect answer leads to, when the request may follow it.
    std::optional<QUrl> upgradeTarget(const QtHttpClient::Exchange& exchange, int status) const;
    void finish(const std::shared_ptr<QtHttpClient::Exchange>& exchange);
    void complete(const std::shared_ptr<QtHttpClient::Exchange>& exchange, const HttpResponse& response);
    void cutOff(const std::shared_ptr<QtHttpClient::Exchange>& exchange);
    void deadlinePassed(const std::shared_ptr<QtHttpClient::Exchange>& exchange);
    void drop(const std::shared_ptr<QtHttpClient::Exchange>& exchange, const HttpResponse& response);

    QNetworkAccessManager* manager();

    QNetworkAccessManager* m_manager = nullptr;
    std::set<std::shared_ptr<QtHttpClient::Exchange>> m_live;
};
} // namespace

// What a handle needs to reach the client's thread, and the exchanges handed over but not started yet; emptied
// when the client shuts down.
struct QtHttpClient::Gate {
    QMutex mutex;
    Worker* worker = nullptr;
    std::set<std::shared_ptr<QtHttpClient::Exchange>> queued;
};

namespace {
class Handle final : public HttpRequestHandle {
public:
    Handle(std::shared_ptr<QtHttpClient::Exchange> exchange, std::shared_ptr<QtHttpClient::Gate> gate)
        : m_exchange(std::move(exchange)), m_gate(std::move(gate))
    {
    }

    void cancel() override
    {
        m_exchange->cancelled = true;
        QMutexLocker lock(&m_gate->mutex);
        if (Worker* worker = m_gate->worker)
            QMetaObject::invokeMethod(
                worker, [worker, exchange = m_exchange] { worker->cancel(exchange); }, Qt::QueuedConnection);
    }

private:
    std::shared_ptr<QtHttpClient::Exchange> m_exchange;
    std::shared_ptr<QtHttpClient::Gate> m_gate;
};

bool isNetworkLayerError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 1 && code <= 199) || (code >= 301 && code <= 399);
}

void Worker::start(const std::shared_ptr<QtHttpClient::Gate>& gate,
                   const std::shared_ptr<QtHttpClient::Exchange>& exchange)
{
    {
        QMutexLocker lock(&gate->mutex);
        // Not there when the client shut down first and completed it.
        if (gate->queued.erase(exchange) == 0)
            return;
    }
    if (exchange->cancelled) {
        complete(exchange, HttpResponse{kCancelled, std::nullopt, {}, false, {}});
        return;
    }
    const QUrl& url = exchange->request.url;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || scheme.isEmpty() || url.isRelative()) {
        complete(exchange, HttpResponse{kUnsupportedURL, std::nullopt, {}, false, {}});
        return;
    }
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
        // Another scheme (file:, data:, ...) never yields an HTTP response, and nothing local is read for it.
        complete(exchange, HttpResponse{});
        return;
    }
    manager();
    m_live.insert(exchange);
    // Qt's transfer timeout starts again with every byte, so a server that trickles would hold the exchange
    // for ever: this deadline holds for the exchange as a whole, redirect included.
    exchange->deadline = new QTimer(this);
    exchange->deadline->setSingleShot(true);
    exchange->deadline->setTimerType(Qt::PreciseTimer);
    connect(exchange->deadline, &QTimer::timeout, this, [this, exchange] { deadlinePassed(exchange); });
    exchange->sinceStart.start();
    exchange->deadline->start(exchange->request.timeoutMs);
    send(exchange, url);
}

void Worker::send(const std::shared_ptr<QtHttpClient::Exchange>& exchange, const QUrl& url)
{
    QNetworkRequest request(url);
    // An Authorization header must never travel to a host the caller did not name.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader(QByteArrayLiteral("User-Agent"), kUserAgent);
    request.setRawHeader(QByteArrayLiteral("Accept-Language"), kAnyLanguage);
    for (const auto& [name, value] : exchange->request.headers)
        request.setRawHeader(name, value);

    QNetworkReply* reply = m_manager->get(request);
    reply->setReadBufferSize(kReadAhead);
    exchange->reply = reply;
    exchange->body.clear();
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, exchange] {
        const QVariant length = exchange->reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > HttpClient::maxBodyBytes)
            cutOff(exchange);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, exchange] {
        if (exchange->cutOff)
            return;
        exchange->body += exchange->reply->readAll();
        if (exchange->body.size() > HttpClient::maxBodyBytes)
            cutOff(exchange);
    });
    connect(reply, &QNetworkReply::finished, this, [this, exchange] { finish(exchange); });
}

QNetworkAccessManager* Worker::manager()
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        // connectToHost() and connectToHostEncrypted() keep the reply of the request they make to themselves,
        // and it would live as long as the manager: it is deleted once that connection is set up.
        connect(m_manager, &QNetworkAccessManager::finished, this, [](QNetworkReply* reply) {
            if (reply->url().scheme().startsWith(QLatin1String("preconnect")))
                reply->deleteLater();
        });
    }
    return m_manager;
}

void Worker::preconnect(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return;
    if (scheme == QStringLiteral("https")) {
        // Offer HTTP/2 as the requests do, so that they find this connection and share it.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setAllowedNextProtocols(
            {QSslConfiguration::ALPNProtocolHTTP2, QSslConfiguration::NextProtocolHttp1_1});
        manager()->connectToHostEncrypted(url.host(), quint16(url.port(443)), configuration);
    } else if (scheme == QStringLiteral("http")) {
        manager()->connectToHost(url.host(), quint16(url.port(80)));
    }
}

void Worker::cutOff(const std::shared_ptr<QtHttpClient::Exchange>& exchange)
{
    if (exchange->done || exchange->cutOff || !exchange->reply)
        return;
    exchange->cutOff = true;
    HttpResponse response;
    const QVariant status = exchange->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        response.statusCode = status.toInt();
        response.headers = exchange->reply->rawHeaderPairs();
    } else {
        response.transportError = kCancelled;
    }
    response.bodyCutOff = true;
    drop(exchange, response);
}

void Worker::cancel(const std::shared_ptr<QtHttpClient::Exchange>& exchange)
{
    if (exchange->reply && !exchange->done)
        drop(exchange, HttpResponse{kCancelled, std::nullopt, {}, false, {}});
}

// A deadline that passes long after it was due means this process was not running in between (stopped with
// SIGSTOP, or the machine asleep): the answer may have arrived meanwhile and be waiting on the socket, on Qt's
// network thread or in this thread's queue. It is given a moment to be read before the exchange counts as timed
// out, so that an answer that came is never reported as a timeout. A server that is merely slow gets no more.
void Worker::deadlinePassed(const std::shared_ptr<QtHttpClient::Exchange>& exchange)
{
    if (!exchange->reply || exchange->done)
        return;
    const qint64 late = exchange->sinceStart.elapsed() - exchange->request.timeoutMs;
    if (!exchange->graceGiven && late > kPausedAfter.count()) {
        exchange->graceGiven = true;
        exchange->deadline->start(kGraceAfterPause);
        return;
    }
    drop(exchange, HttpResponse{kTimedOut, std::nullopt, {}, false, {}});
}

// Ends an exchange before its reply has: the reply is deleted rather than aborted, which closes its connection all
// the same. WORKAROUND: Qt 6.4's network thread reports an error answer (a 4xx or 5xx status, a reset) to the
// reply as an event of its own; an abort() that comes before that event is handled reports the reply's error a
// second time, which Qt refuses with "QNetworkReplyImplPrivate::error: Internal problem, this method must only be
// called once" on standard error. A deleted reply's events are dropped instead.
void Worker::drop(const std::shared_ptr<QtHttpClient::Exchange>& exchange, const HttpResponse& response)
{
    if (QNetworkReply* reply = exchange->reply) {
        reply->disconnect(this);
        reply->deleteLater();
        exchange->reply = nullptr;
    }
    complete(exchange, response);
}

void Worker::finish(const std::shared_ptr<QtHttpClient::Exchange>& exchange)
{
    QNetworkReply* reply = exchange->reply;
    if (!reply || exchange->done)
        return;
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);

    HttpResponse response;
    if (status.isValid())
        response.headers = reply->rawHeaderPairs();
    if (error == QNetworkReply::OperationCanceledError) {
        // Only Qt ends a reply this way now; the client's own ends drop the reply.
        response.transportError = exchange->cancelled ? kCancelled : kTimedOut;
    } else if (isNetworkLayerError(error)) {
        response.transportError = reply->errorString();
    } else if (const auto target = status.isValid() ? upgradeTarget(*exchange, status.toInt()) : std::nullopt) {
        reply->disconnect(this);
        reply->deleteLater();
        exchange->reply = nullptr;
        exchange->redirected = true;
        send(exchange, *target);
        return;
    } else if (status.isValid()) {
        response.statusCode = status.toInt();
        exchange->body += reply->readAll();
        if (exchange->body.size() > HttpClient::maxBodyBytes)
            response.bodyCutOff = true;
        else
            response.body = std::move(exchange->body);
    } else if (error != QNetworkReply::NoError) {
        response.transportError = reply->errorString();
    }
    // Where it went and how it ended, never what it carried: no header (Authorization) and no body.
    qCDebug(lcHttpExchange).noquote() << QStringLiteral("http: GET %1 -> %2")
                                             .arg(
                                                 reply->url().toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery),
                                                 response.statusCode ? QString::number(*response.statusCode)
                                                                     : response.transportError.value_or(QString()));
    reply->disconnect(this);
    reply->deleteLater();
    exchange->reply = nullptr;
    complete(exchange, response);
}

std::optional<QUrl> Worker::upgradeTarget(const QtHttpClient::Exchange& exchange, int status) const
{
    if (!exchange.request.followsRedirectToHttps || exchange.redirected || !isRedirect(status) ||
        carriesAuthorization(exchange.request) || !exchange.reply)
        return std::nullopt;
    const QUrl& from = exchange.reply->url();
    const QUrl location = QUrl::fromEncoded(exchange.reply->rawHeader(QByteArrayLiteral("Location")), QUrl::StrictMode);
    if (!location.isValid() || location.isEmpty())
        return std::nullopt;
    const QUrl to = from.resolved(location);
    if (to.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 || !to.userInfo().isEmpty() ||
        to.host().compare(from.host(), Qt::CaseInsensitive) != 0 || to.host().isEmpty())
        return std::nullopt;
    return to;
}

void Worker::complete(const std::shared_ptr<QtHttpClient::Exchange>& exchange, const HttpResponse& response)
{
    if (exchange->done)
        return;
    exchange->done = true;
    exchange->body = QByteArray(); // a handle may outlive the exchange; what was read goes now
    if (exchange->deadline) {
        exchange->deadline->stop();
        exchange->deadline->deleteLater();
        exchange->deadline = nullptr;
    }
    // The answer is in: the Authorization value, which the finished reply's copy of the request shares, is of no
    // more use to anyone.
    for (auto& [name, value] : exchange->request.headers) {
        if (name.compare(QByteArrayLiteral("authorization"), Qt::CaseInsensitive) == 0)
            SecretMemory::wipeShared(value);
    }
    m_live.erase(exchange);
    auto completion = std::move(exchange->completion);
    exchange->completion = nullptr;
    if (completion)
        completion(response);
}

void Worker::shutDown()
{
    // Every request still in flight ends now, each completing once as cancelled.
    const auto live = m_live;
    for (const auto& exchange : live) {
        exchange->cancelled = true;
        drop(exchange, HttpResponse{kCancelled, std::nullopt, {}, false, {}});
    }
    delete m_manager;
    m_manager = nullptr;
}
} // namespace

QtHttpClient::QtHttpClient() : m_gate(std::make_shared<Gate>())
{
    // The worker belongs to the thread making the client, whose event loop then serves every request.
    m_gate->worker = new Worker;
}

QtHttpClient::~QtHttpClient()
{
    Worker* worker = nullptr;
    std::set<std::shared_ptr<Exchange>> queued;
    {
        QMutexLocker lock(&m_gate->mutex);
        worker = m_gate->worker;
        m_gate->worker = nullptr;
        queued.swap(m_gate->queued);
    }
    if (!worker)
        return;
    worker->shutDown();
    delete worker;
    // Handed over but never started: they end as cancelled too, each once.
    for (const auto& exchange : queued) {
        exchange->cancelled = true;
        if (auto completion = std::move(exchange->completion))
            completion(HttpResponse{kCancelled, std::nullopt, {}, false, {}});
    }
}

bool QtHttpClient::answersOnCurrentThread() const
{
    QMutexLocker lock(&m_gate->mutex);
    return m_gate->worker && m_gate->worker->thread() == QThread::currentThread();
}

std::shared_ptr<HttpRequestHandle> QtHttpClient::get(const HttpRequest& request, Completion completion)
{
    auto exchange = std::make_shared<Exchange>();
    exchange->request = request;
    exchange->completion = std::move(completion);
    auto handle = std::make_shared<Handle>(exchange, m_gate);

    QMutexLocker lock(&m_gate->mutex);
    Worker* worker = m_gate->worker;
    if (!worker) {
        lock.unlock();
        auto late = std::move(exchange->completion);
        if (late)
            late(HttpResponse{kCancelled, std::nullopt, {}, false, {}});
        return handle;
    }
    m_gate->queued.insert(exchange);
    QMetaObject::invokeMethod(
        worker, [worker, gate = m_gate, exchange] { worker->start(gate, exchange); }, Qt::QueuedConnection);
    return handle;
}

void QtHttpClient::preconnect(const QUrl& url)
{
    QMutexLocker lock(&m_gate->mutex);
    if (Worker* worker = m_gate->worker)
        QMetaObject::invokeMethod(
            worker, [worker, url] { worker->preconnect(url); }, Qt::QueuedConnection);
}
