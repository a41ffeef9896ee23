// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

struct HttpRequest {
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    /// The whole exchange ends by then, however the server answers (silent, trickling, endless): it then
    /// fails as timed out.
    int timeoutMs = 10000;
    /// Follow one redirect when it leads to https on the same host (a site typed with http://). Only for
    /// requests without an Authorization header; every other redirect is answered as it came.
    bool followsRedirectToHttps = false;
};

struct HttpResponse {
    /// Set when the exchange failed below HTTP (refused, reset, timed out, cut off): the platform's own wording.
    std::optional<QString> transportError;
    /// The HTTP status when a response arrived, else nothing.
    std::optional<int> statusCode;
    /// The body; empty when it was cut off.
    QByteArray body;
    /// True when the body grew past the size limit and was dropped: the response counts as unreadable.
    bool bodyCutOff = false;
    /// The response's headers as they arrived, when a response arrived.
    QList<QPair<QByteArray, QByteArray>> headers;
};

// A request in flight. cancel() ends it; its completion then runs with a transport error, or not at all
// if it had already run.
class HttpRequestHandle {
public:
    HttpRequestHandle() = default;
    virtual ~HttpRequestHandle() = default;
    HttpRequestHandle(const HttpRequestHandle&) = delete;
    HttpRequestHandle& operator=(const HttpRequestHandle&) = delete;

    /// Aborts the request if it is still running.
    virtual void cancel() = 0;
};

// The one HTTP client. Requests may be started from any thread; completions run on the client's own thread
// (its callback queue, the main thread for the real client), exactly once each.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    HttpClient() = default;
    virtual ~HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The largest body a response may have; a longer one is cut off and counts as unreadable.
    static constexpr qint64 maxBodyBytes = 4 * 1024 * 1024;

    /// Starts a GET; redirects are not followed (but see followsRedirectToHttps) and bodies over maxBodyBytes
    /// count as unreadable. Every request says "User-Agent: Orvalin/<version>" and names no language.
    virtual std::shared_ptr<HttpRequestHandle> get(const HttpRequest& request, Completion completion) = 0;
    /// Opens a connection to url's host (TLS and HTTP/2 negotiated for https) for the requests that follow;
    /// a connection that is already open is kept as it is. Sends no request and reports nothing.
    virtual void preconnect(const QUrl& url) = 0;
    /// True on the thread whose event loop runs the completions: a caller there that blocked until one ran
    /// would wait for ever.
    virtual bool answersOnCurrentThread() const = 0;
};
