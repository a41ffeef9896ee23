// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

// A stand-in for an Atlassian site and the API gateway: real HTTP/1.1 on 127.0.0.1 at a free port, serving
// the tenant endpoint and the Jira and Confluence gateway paths the clients call. It runs on its own thread,
// so a test may block its main thread (or any other) while a client talks to it. Everything is scripted per
// test: data through the setters, any other answer (status, body, delay, silence, a dropped connection, an
// endless body) through script(). Every request is kept with its headers.
//
// Routing, first match wins: scripted answers (newest first), then the built-in table:
//   /_edge/tenant_info                                      {"cloudId": cloudId()}
//   /ex/jira/<cloud>/rest/api/3/issue/<key>                 the issue set with setIssue, else 404
//   /ex/jira/<cloud>/rest/api/3/issue/<key>/comment/<id>    the comment set with setComment, else 404
//   /ex/jira/<cloud>/rest/api/3/project/search              200
//   /ex/confluence/<cloud>/wiki/api/v2/pages/<id>           the page set with setPage, else 404
//   /ex/confluence/<cloud>/wiki/api/v2/blogposts/<id>       the blog post set with setBlogPost, else 404
//   /ex/confluence/<cloud>/wiki/api/v2/pages, blogposts, spaces   200
//   /ex/confluence/<cloud>/wiki/api/v2/spaces/<id>          the space set with setSpace, else 404
// Gateway paths under another cloud ID answer 404; gateway requests without an "Authorization" header (or,
// after setCredentials, without exactly those credentials) answer 401. Anything else is 404.
class AtlassianService final {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        /// Extra response headers.
        QList<QPair<QByteArray, QByteArray>> headers;
        /// Wait this long before answering.
        int delayMs = 0;
        /// Read the request and never answer (the connection stays open until the client closes it).
        bool neverAnswer = false;
        /// Close the connection right after reading the request, without a response.
        bool dropConnection = false;
        /// Answer with the status and then send body bytes as fast as the client takes them, forever.
        bool endlessBody = false;
        /// Answer with the status and then one body byte every half second, forever.
        bool trickle = false;

        /// A response whose body is the JSON value.
        static Response json(int status, const QJsonValue& value);
    };

    struct Request {
        QByteArray method;
        /// The request target as sent: path plus "?" and query when there is one.
        QString target;
        /// The target without its query.
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers;
        /// The client closed the connection before the answer was complete (never answered, delayed, endless).
        bool closedByClient = false;

        /// The value of a header, names compared without case; empty when absent.
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
    };

    AtlassianService();
    ~AtlassianService();
    AtlassianService(const AtlassianService&) = delete;
    AtlassianService& operator=(const AtlassianService&) = delete;

    quint16 port() const { return m_port; }
    /// The site, e.g. "http://127.0.0.1:40123".
    QString baseURL() const;
    /// The gateway base, the same server.
    QString gatewayURL() const;
    /// The cloud ID the tenant endpoint reports and the gateway routes by.
    QString cloudId() const;

    void setTenantCloudId(const QString& cloudId);
    /// Gateway requests must carry exactly Basic(email:token); others answer 401.
    void setCredentials(const QString& email, const QString& token);
    void setIssue(const QString& key, const QString& summary, const std::optional<QString>& type = std::nullopt,
                  const std::optional<QString>& status = std::nullopt);
    /// An issue answered with these exact "fields" (for malformed or partial answers).
    void setIssueFields(const QString& key, const QJsonValue& fields);
    /// A comment: its "body" document and the author's display name (no "author" member when absent).
    void setComment(const QString& key, const QString& commentId, const QJsonValue& body,
                    const std::optional<QString>& authorDisplayName = std::nullopt);
    /// A page or blog post; with a space id, its answer names the space it is in.
    void setPage(const QString& id, const QString& title, const std::optional<QString>& spaceId = std::nullopt);
    void setBlogPost(const QString& id, const QString& title, const std::optional<QString>& spaceId = std::nullopt);
    /// A space by its id, answered with its key.
    void setSpace(const QString& spaceId, const QString& key);

    /// Answers requests whose path matches the pattern ("*" matches any run of characters; a pattern with
    /// "?" is matched against path and query). Newer scripts win over older ones and over the table.
    void script(const QString& pathPattern, const Response& response);
    /// Forgets all scripts.
    void clearScripts();

    /// Fills the service from a JSON description (see atlassian-service-main.cpp); an error text or empty.
    QString load(const QJsonObject& description);

    QList<Request> requests() const;
    /// The requests whose path matches the pattern (as in script()).
    QList<Request> requestsTo(const QString& pathPattern) const;
    void clearRequests();
    /// Called on the service's thread for every request as it arrives.
    void setRequestObserver(std::function<void(const Request&)> observer);

    struct State;

private:
    QThread m_thread;
    std::shared_ptr<State> m_state;
    QObject* m_server = nullptr;
    quint16 m_port = 0;
};
