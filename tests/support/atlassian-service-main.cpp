// SPDX-License-Identifier: GPL-3.0-or-later
//
// The local Atlassian service as its own process, for tests that start the real orvalin binary.
//   orvalin-test-atlassian [--log FILE] [DESCRIPTION.json]
// Prints the port it listens on (one line, on standard output) and serves until it is terminated.
// DESCRIPTION.json (every member optional):
//   {"cloudId": "...", "credentials": {"email": "...", "token": "..."},
//    "issues": [{"key": "ABC-1", "summary": "...", "type": "Bug", "status": "Open"}],
//    "comments": [{"key": "ABC-1", "id": "10001", "body": {<document>}, "author": "Ada Lovelace"}],
//    "pages": [{"id": "123", "title": "...", "spaceId": "9"}], "blogPosts": [{"id": "456", "title": "..."}],
//    "spaces": [{"id": "9", "key": "ENG"}],
//    "routes": [{"path": "/ex/jira/*", "status": 500, "body": "..." or "json": {...}, "delayMs": 0,
//                "neverAnswer": false, "dropConnection": false, "endlessBody": false, "trickle": false}]}
// With --log, every request is appended to FILE as one JSON object per line (method, target, headers).
#include "tests/support/AtlassianService.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString logPath;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--log")); at >= 0 && at + 1 < arguments.size()) {
        logPath = arguments.at(at + 1);
        arguments.remove(at, 2);
    }

    AtlassianService service;
    if (!arguments.isEmpty()) {
        QFile file(arguments.first());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "orvalin-test-atlassian: cannot read %s\n", qPrintable(arguments.first()));
            return 2;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            std::fprintf(stderr, "orvalin-test-atlassian: %s is not a JSON object\n", qPrintable(arguments.first()));
            return 2;
        }
        if (const QString problem = service.load(document.object()); !problem.isEmpty()) {
            std::fprintf(stderr, "orvalin-test-atlassian: %s\n", qPrintable(problem));
            return 2;
        }
    }

    auto logFile = std::make_shared<QFile>(logPath);
    auto logMutex = std::make_shared<QMutex>();
    if (!logPath.isEmpty()) {
        if (!logFile->open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(stderr, "orvalin-test-atlassian: cannot write %s\n", qPrintable(logPath));
            return 2;
        }
        service.setRequestObserver([logFile, logMutex](const AtlassianService::Request& request) {
            QJsonObject headers;
            for (const auto& [name, value] : request.headers)
                headers.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            const QJsonObject line{{QStringLiteral("method"), QString::fromLatin1(request.method)},
                                   {QStringLiteral("target"), request.target},
                                   {QStringLiteral("headers"), headers}};
            QMutexLocker lock(logMutex.get());
            logFile->write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
            logFile->flush();
        });
    }

    std::printf("%u\n", unsigned(service.port()));
    std::fflush(stdout);
    return app.exec();
}
