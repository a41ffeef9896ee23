// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/AtlassianService.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
const QString kDefaultCloudId = QStringLiteral("5f3c2a1e-9b7d-4c2e-8a61-0d4f7e9b1c23");

QRegularExpression patternExpression(const QString& pattern)
{
    QString expression = QRegularExpression::escape(pattern);
    expression.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
    return QRegularExpression(QRegularExpression::anchoredPattern(expression));
}

bool matches(const QString& pattern, const AtlassianService::Request& request)
{
    const QString subject = pattern.contains(QLatin1Char('?')) ? request.target : request.path;
    return patternExpression(pattern).match(subject).hasMatch();
}

QByteArray reason(int status)
{
    static const QMap<int, QByteArray> reasons{
        {200, "OK"},          {301, "Moved Permanently"},   {302, "Found"},
        {400, "Bad Request"}, {401, "Unauthorized"},        {403, "Forbidden"},
        {404, "Not Found"},   {429, "Too Many Requests"},   {500, "Internal Server Error"},
        {502, "Bad Gateway"}, {503, "Service Unavailable"},
    };
    return reasons.value(status, QByteArrayLiteral("Status"));
}

QByteArray head(const AtlassianService::Response& response, std::optional<qsizetype> length)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    out += "Content-Type: application/json; charset=utf-8\r\n";
    if (length)
        out += "Content-Length: " + QByteArray::number(*length) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    return out;
}

// Jira's documented answer for an issue that is not there (or not to be seen).
AtlassianService::Response notFound()
{
    return AtlassianService::Response::json(
        404, QJsonObject{{QStringLiteral("errorMessages"),
                          QJsonArray{QStringLiteral("Issue does not exist or you do not have permission to see it.")}},
                         {QStringLiteral("errors"), QJsonObject{}}});
}

// Confluence's documented answer for content that is not there.
AtlassianService::Response confluenceNotFound()
{
    return AtlassianService::Response::json(
        404, QJsonObject{{QStringLiteral("errors"),
                          QJsonArray{QJsonObject{{QStringLiteral("status"), 404},
                                                 {QStringLiteral("code"), QStringLiteral("NOT_FOUND")},
                                                 {QStringLiteral("title"), QStringLiteral("Not Found")},
                                                 {QStringLiteral("detail"), QJsonValue::Null}}}}});
}
} // namespace

struct AtlassianService::State {
    mutable QMutex mutex;
    QString cloudId = kDefaultCloudId;
    std::optional<QByteArray> expectedAuthorization;
    QMap<QString, QJsonObject> issues;   // key -> "fields"
    QMap<QString, QJsonObject> comments; // key + "/" + id -> comment object
    QMap<QString, QJsonObject> pages;    // id -> answer
    QMap<QString, QJsonObject> blogPosts;
    QMap<QString, QString> spaces;           // id -> key
    QList<QPair<QString, Response>> scripts; // newest last
    QList<Request> log;
    std::function<void(const Request&)> observer;

    Response answer(const Request& request) const;
};

AtlassianService::Response AtlassianService::Response::json(int status, const QJsonValue& value)
{
    Response response;
    response.status = status;
    if (value.isObject())
        response.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        response.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // A bare scalar: wrap it in an array and unwrap the text, which is valid JSON on its own.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        response.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return response;
}

QByteArray AtlassianService::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool AtlassianService::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

AtlassianService::Response AtlassianService::State::answer(const Request& request) const
{
    for (auto it = scripts.crbegin(); it != scripts.crend(); ++it)
        if (matches(it->first, request))
            return it->second;

    const QStringList parts = request.path.split(QLatin1Char('/'));
    if (request.path == QStringLiteral("/_edge/tenant_info"))
        return Response::json(200, QJsonObject{{QStringLiteral("cloudId"), cloudId}});
    // "", "ex", product, cloud, ...
    if (parts.size() < 4 || parts.at(1) != QStringLiteral("ex"))
        return notFound();
    if (!request.hasHeader("Authorization") ||
        (expectedAuthorization && request.header("Authorization") != *expectedAuthorization))
        return Response::json(401, QJsonObject{{QStringLiteral("message"), QStringLiteral("Unauthorized")}});
    if (parts.at(3) != cloudId)
        return notFound();
    const QStringList rest = parts.mid(4);
    const QString product = parts.at(2);
    const auto is = [&rest](std::initializer_list<const char*> prefix, qsizetype size) {
        if (rest.size() != size)
            return false;
        qsizetype i = 0;
        for (const char* piece : prefix)
            if (rest.at(i++) != QLatin1String(piece))
                return false;
        return true;
    };
    if (product == QStringLiteral("jira")) {
        if (is({"rest", "api", "3", "project", "search"}, 5))
            return Response::json(200, QJsonObject{{QStringLiteral("values"), QJsonArray{}}});
        if (is({"rest", "api", "3", "issue"}, 5)) {
            const auto it = issues.constFind(rest.at(4));
            if (it == issues.cend())
                return notFound();
            return Response::json(200, QJsonObject{{QStringLiteral("key"), rest.at(4)},
                                                   {QStringLiteral("fields"), it->value(QStringLiteral("fields"))}});
        }
        if (is({"rest", "api", "3", "issue"}, 7) && rest.at(5) == QStringLiteral("comment")) {
            const auto it = comments.constFind(rest.at(4) + QLatin1Char('/') + rest.at(6));
            return it == comments.cend() ? notFound() : Response::json(200, *it);
        }
    } else if (product == QStringLiteral("confluence")) {
        if (is({"wiki", "api", "v2", "pages"}, 4) || is({"wiki", "api", "v2", "blogposts"}, 4) ||
            is({"wiki", "api", "v2", "spaces"}, 4))
            return Response::json(200, QJsonObject{{QStringLiteral("results"), QJsonArray{}}});
        const bool page = is({"wiki", "api", "v2", "pages"}, 5);
        const bool blog = is({"wiki", "api", "v2", "blogposts"}, 5);
        if (page || blog) {
            const auto& table = page ? pages : blogPosts;
            const auto it = table.constFind(rest.at(4));
            return it == table.cend() ? confluenceNotFound() : Response::json(200, *it);
        }
        if (is({"wiki", "api", "v2", "spaces"}, 5)) {
            const auto it = spaces.constFind(rest.at(4));
            if (it == spaces.cend())
                return confluenceNotFound();
            return Response::json(200, QJsonObject{{QStringLiteral("id"), rest.at(4)},
                                                   {QStringLiteral("key"), *it},
                                                   {QStringLiteral("name"), *it + QStringLiteral(" space")}});
        }
    }
    return notFound();
}

namespace {
// Owns the listening socket and the open connections; lives on the service's thread.
class Server final : public QObject {
public:
    explicit Server(std::shared_ptr<AtlassianService::State> state) : m_state(std::move(state)) {}

    quint16 listen()
    {
        m_tcp = new QTcpServer(this);
        if (!m_tcp->listen(QHostAddress::LocalHost, 0))
            return 0;
        connect(m_tcp, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_tcp->nextPendingConnection())
                accept(socket);
        });
        return m_tcp->serverPort();
    }

private:
    void accept(QTcpSocket* socket)
    {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        auto logIndex = std::make_shared<qsizetype>(-1);
        auto finished = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, logIndex, finished] {
            buffer->append(socket->readAll());
            if (*logIndex >= 0)
                return; // one request per connection: every answer closes it
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            handle(socket, buffer->left(end), logIndex, finished);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, logIndex, finished] {
            if (*logIndex >= 0 && !*finished) {
                QMutexLocker lock(&m_state->mutex);
                if (*logIndex < m_state->log.size())
                    m_state->log[*logIndex].closedByClient = true;
            }
            *finished = true;
            socket->deleteLater();
        });
    }

    void handle(QTcpSocket* socket, const QByteArray& headText, const std::shared_ptr<qsizetype>& logIndex,
                const std::shared_ptr<bool>& finished)
    {
        const QList<QByteArray> lines = headText.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        AtlassianService::Request request;
        request.method = requestLine.value(0);
        request.target = QString::fromUtf8(requestLine.value(1));
        request.path = request.target.section(QLatin1Char('?'), 0, 0);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }

        AtlassianService::Response response;
        std::function<void(const AtlassianService::Request&)> observer;
        {
            QMutexLocker lock(&m_state->mutex);
            *logIndex = m_state->log.size();
            m_state->log.append(request);
            response = m_state->answer(request);
            observer = m_state->observer;
        }
        if (observer)
            observer(request);

        if (response.neverAnswer)
            return;
        if (response.dropConnection) {
            *finished = true;
            socket->disconnectFromHost();
            return;
        }
        const QPointer<QTcpSocket> guarded(socket);
        const auto send = [this, guarded, response, finished] {
            if (guarded && guarded->state() == QAbstractSocket::ConnectedState)
                respond(guarded, response, finished);
        };
        if (response.delayMs > 0)
            QTimer::singleShot(response.delayMs, socket, send);
        else
            send();
    }

    void respond(QTcpSocket* socket, const AtlassianService::Response& response, const std::shared_ptr<bool>& finished)
    {
        if (response.endlessBody) {
            socket->write(head(response, std::nullopt));
            const auto more = [socket] {
                static const QByteArray chunk(64 * 1024, 'x');
                while (socket->bytesToWrite() < 4 * chunk.size())
                    socket->write(chunk);
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        if (response.trickle) {
            socket->write(head(response, std::nullopt));
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
            timer->start(500);
            return;
        }
        socket->write(head(response, response.body.size()) + response.body);
        *finished = true;
        socket->disconnectFromHost();
    }

    std::shared_ptr<AtlassianService::State> m_state;
    QTcpServer* m_tcp = nullptr;
};
} // namespace

AtlassianService::AtlassianService() : m_state(std::make_shared<State>())
{
    m_thread.setObjectName(QStringLiteral("atlassian-service"));
    auto* server = new Server(m_state);
    server->moveToThread(&m_thread);
    m_server = server;
    m_thread.start();
    QMetaObject::invokeMethod(
        server, [this, server] { m_port = server->listen(); }, Qt::BlockingQueuedConnection);
    Q_ASSERT(m_port != 0);
}

AtlassianService::~AtlassianService()
{
    QObject* server = m_server;
    QMetaObject::invokeMethod(
        server,
        [server] {
            delete server;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
}

QString AtlassianService::baseURL() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

QString AtlassianService::gatewayURL() const
{
    return baseURL();
}

QString AtlassianService::cloudId() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->cloudId;
}

void AtlassianService::setTenantCloudId(const QString& cloudId)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->cloudId = cloudId;
}

void AtlassianService::setCredentials(const QString& email, const QString& token)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->expectedAuthorization = "Basic " + (email + QLatin1Char(':') + token).toUtf8().toBase64();
}

void AtlassianService::setIssue(const QString& key, const QString& summary, const std::optional<QString>& type,
                                const std::optional<QString>& status)
{
    QJsonObject fields{{QStringLiteral("summary"), summary}};
    if (type)
        fields.insert(QStringLiteral("issuetype"), QJsonObject{{QStringLiteral("name"), *type}});
    if (status)
        fields.insert(QStringLiteral("status"), QJsonObject{{QStringLiteral("name"), *status}});
    setIssueFields(key, fields);
}

void AtlassianService::setIssueFields(const QString& key, const QJsonValue& fields)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->issues.insert(key, QJsonObject{{QStringLiteral("fields"), fields}});
}

void AtlassianService::setComment(const QString& key, const QString& commentId, const QJsonValue& body,
                                  const std::optional<QString>& authorDisplayName)
{
    QJsonObject comment{{QStringLiteral("id"), commentId}, {QStringLiteral("body"), body}};
    if (authorDisplayName)
        comment.insert(QStringLiteral("author"), QJsonObject{{QStringLiteral("displayName"), *authorDisplayName}});
    QMutexLocker lock(&m_state->mutex);
    m_state->comments.insert(key + QLatin1Char('/') + commentId, comment);
}

namespace {
QJsonObject pageAnswer(const QString& id, const QString& title, const std::optional<QString>& spaceId)
{
    QJsonObject page{{QStringLiteral("id"), id},
                     {QStringLiteral("title"), title},
                     {QStringLiteral("status"), QStringLiteral("current")}};
    if (spaceId)
        page.insert(QStringLiteral("spaceId"), *spaceId);
    return page;
}
} // namespace

void AtlassianService::setPage(const QString& id, const QString& title, const std::optional<QString>& spaceId)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->pages.insert(id, pageAnswer(id, title, spaceId));
}

void AtlassianService::setBlogPost(const QString& id, const QString& title, const std::optional<QString>& spaceId)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->blogPosts.insert(id, pageAnswer(id, title, spaceId));
}

void AtlassianService::setSpace(const QString& spaceId, const QString& key)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->spaces.insert(spaceId, key);
}

void AtlassianService::script(const QString& pathPattern, const Response& response)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->scripts.append({pathPattern, response});
}

void AtlassianService::clearScripts()
{
    QMutexLocker lock(&m_state->mutex);
    m_state->scripts.clear();
}

QList<AtlassianService::Request> AtlassianService::requests() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->log;
}

QList<AtlassianService::Request> AtlassianService::requestsTo(const QString& pathPattern) const
{
    QList<Request> found;
    for (const Request& request : requests())
        if (matches(pathPattern, request))
            found.append(request);
    return found;
}

void AtlassianService::clearRequests()
{
    QMutexLocker lock(&m_state->mutex);
    m_state->log.clear();
}

void AtlassianService::setRequestObserver(std::function<void(const Request&)> observer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->observer = std::move(observer);
}

QString AtlassianService::load(const QJsonObject& description)
{
    const auto text = [](const QJsonObject& object, const char* name) {
        return object.value(QLatin1String(name)).toString();
    };
    const auto optionalText = [](const QJsonObject& object, const char* name) -> std::optional<QString> {
        const QJsonValue value = object.value(QLatin1String(name));
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    if (description.contains(QStringLiteral("cloudId")))
        setTenantCloudId(text(description, "cloudId"));
    if (description.value(QStringLiteral("credentials")).isObject()) {
        const QJsonObject credentials = description.value(QStringLiteral("credentials")).toObject();
        setCredentials(text(credentials, "email"), text(credentials, "token"));
    }
    for (const QJsonValue& value : description.value(QStringLiteral("issues")).toArray()) {
        const QJsonObject issue = value.toObject();
        if (issue.contains(QStringLiteral("fields")))
            setIssueFields(text(issue, "key"), issue.value(QStringLiteral("fields")));
        else
            setIssue(text(issue, "key"), text(issue, "summary"), optionalText(issue, "type"),
                     optionalText(issue, "status"));
    }
    for (const QJsonValue& value : description.value(QStringLiteral("comments")).toArray()) {
        const QJsonObject comment = value.toObject();
        setComment(text(comment, "key"), text(comment, "id"), comment.value(QStringLiteral("body")),
                   optionalText(comment, "author"));
    }
    for (const QJsonValue& value : description.value(QStringLiteral("pages")).toArray())
        setPage(text(value.toObject(), "id"), text(value.toObject(), "title"),
                optionalText(value.toObject(), "spaceId"));
    for (const QJsonValue& value : description.value(QStringLiteral("blogPosts")).toArray())
        setBlogPost(text(value.toObject(), "id"), text(value.toObject(), "title"),
                    optionalText(value.toObject(), "spaceId"));
    for (const QJsonValue& value : description.value(QStringLiteral("spaces")).toArray())
        setSpace(text(value.toObject(), "id"), text(value.toObject(), "key"));
    for (const QJsonValue& value : description.value(QStringLiteral("routes")).toArray()) {
        const QJsonObject route = value.toObject();
        if (!route.value(QStringLiteral("path")).isString())
            return QStringLiteral("a route without a \"path\"");
        Response response;
        response.status = route.value(QStringLiteral("status")).toInt(200);
        if (route.contains(QStringLiteral("json")))
            response = Response::json(response.status, route.value(QStringLiteral("json")));
        else
            response.body = text(route, "body").toUtf8();
        response.delayMs = route.value(QStringLiteral("delayMs")).toInt(0);
        response.neverAnswer = route.value(QStringLiteral("neverAnswer")).toBool(false);
        response.dropConnection = route.value(QStringLiteral("dropConnection")).toBool(false);
        response.endlessBody = route.value(QStringLiteral("endlessBody")).toBool(false);
        response.trickle = route.value(QStringLiteral("trickle")).toBool(false);
        script(text(route, "path"), response);
    }
    return QString();
}
