// SPDX-License-Identifier: GPL-3.0-or-later
// A comment's text as its document shows it. Inline nodes are read as they stand, one after the other (a mark
// splits a run of text, never the word it is in), and what a block holds is set apart from the next block by
// one space. The nodes whose text lives in their attributes give that text: a mention its "@Name", an emoji
// its character, a status lozenge its label, a date its day, a smart link its address.
#include "atlassian/JiraClient.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace {
constexpr int maxDepth = 99;

class Flattener {
public:
    void node(const QJsonValue& value, int depth)
    {
        if (depth > maxDepth)
            return;
        if (value.isArray()) {
            children(value.toArray(), depth);
            return;
        }
        if (!value.isObject())
            return;
        const QJsonObject object = value.toObject();
        const QString type = object.value(QStringLiteral("type")).toString();
        const QJsonObject attrs = object.value(QStringLiteral("attrs")).toObject();
        if (type == QStringLiteral("text")) {
            inlineText(object.value(QStringLiteral("text")).toString());
        } else if (type == QStringLiteral("hardBreak")) {
            inlineText(QStringLiteral(" "));
        } else if (type == QStringLiteral("mention")) {
            QString name = attrs.value(QStringLiteral("text")).toString();
            if (!name.isEmpty() && !name.startsWith(u'@'))
                name.prepend(u'@');
            inlineText(name);
        } else if (type == QStringLiteral("emoji")) {
            const QString text = attrs.value(QStringLiteral("text")).toString();
            inlineText(text.isEmpty() ? attrs.value(QStringLiteral("shortName")).toString() : text);
        } else if (type == QStringLiteral("status")) {
            inlineText(attrs.value(QStringLiteral("text")).toString());
        } else if (type == QStringLiteral("date")) {
            inlineText(day(attrs.value(QStringLiteral("timestamp"))));
        } else if (type == QStringLiteral("inlineCard")) {
            inlineText(attrs.value(QStringLiteral("url")).toString());
        } else if (type == QStringLiteral("blockCard")) {
            block([&] { inlineText(attrs.value(QStringLiteral("url")).toString()); });
        } else if (type == QStringLiteral("media") || type == QStringLiteral("mediaInline")) {
            // An image or a file shows no text.
        } else if (const QJsonValue content = object.value(QStringLiteral("content")); content.isArray()) {
            // Every node with content but the inline ones (paragraphs, headings, list items, cells, panels,
            // the document itself) is a block.
            block([&] { children(content.toArray(), depth); });
        }
    }

    QString text() const { return m_out; }

private:
    void children(const QJsonArray& nodes, int depth)
    {
        for (const QJsonValue& child : nodes)
            node(child, depth + 1);
    }

    void inlineText(const QString& text)
    {
        if (text.isEmpty())
            return;
        if (m_apart && !m_out.isEmpty() && !m_out.back().isSpace() && !text.front().isSpace())
            m_out += u' ';
        m_apart = false;
        m_out += text;
    }

    template <typename Inside> void block(Inside inside)
    {
        m_apart = true;
        inside();
        m_apart = true;
    }

    // The day a date node names: its timestamp is milliseconds since the epoch, as a string or a number.
    static QString day(const QJsonValue& timestamp)
    {
        bool ok = timestamp.isDouble();
        qint64 ms = timestamp.isDouble() ? static_cast<qint64>(timestamp.toDouble()) : 0;
        if (timestamp.isString())
            ms = timestamp.toString().toLongLong(&ok);
        if (!ok)
            return QString();
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        return when.isValid() ? when.date().toString(Qt::ISODate) : QString();
    }

    QString m_out;
    bool m_apart = false;
};
} // namespace

QString JiraClient::adfPlainText(const QJsonValue& value, int depth)
{
    Flattener flattener;
    flattener.node(value, depth);
    return flattener.text();
}
