// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/ClipboardFlavours.h"

#include "platform/Pasteboard.h"

#include <QStringDecoder>

namespace {
// Read-only: nothing is ever written to it.
class CopiedText final : public Pasteboard {
public:
    explicit CopiedText(const QString& text) : m_text(text) {}
    std::optional<QString> stringForType(const QString& type) override
    {
        return type == PasteboardType::string ? std::optional<QString>(m_text) : std::nullopt;
    }
    qint64 changeCount() override { return 0; }
    void clearContents() override {}
    void setString(const QString&, const QString&) override {}
    void setData(const QByteArray&, const QString&) override {}
    std::optional<QList<PasteboardItem>> items() override
    {
        return QList<PasteboardItem>{PasteboardItem{{{PasteboardType::string, m_text.toUtf8()}}}};
    }
    void writeItems(const QList<PasteboardItem>&) override {}
    std::optional<QString> confirmWrite() override { return QStringLiteral("read-only"); }

private:
    QString m_text;
};
} // namespace

std::unique_ptr<Pasteboard> ClipboardFlavours::asCopiedText(const QString& text)
{
    return std::make_unique<CopiedText>(text);
}

QStringList ClipboardFlavours::uriListLinks(const QByteArray& bytes)
{
    // URIs are ASCII; a program that writes IRIs writes them in UTF-8.
    const QString text = QString::fromUtf8(bytes);
    QStringList links;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView uri = line.trimmed();
        if (uri.isEmpty() || uri.startsWith(u'#'))
            continue;
        links.append(uri.toString());
    }
    return links;
}

std::optional<QString> ClipboardFlavours::mozUrlLink(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith("\xfe\xff")) {
        text = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    } else if (bytes.startsWith("\xff\xfe")) {
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    } else if (bytes.contains('\0')) {
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    } else {
        text = QString::fromUtf8(bytes);
    }
    // Programs end the text with a NUL now and then.
    while (text.endsWith(QChar(u'\0')))
        text.chop(1);
    const QStringView url = QStringView(text).split(u'\n').front().trimmed();
    if (url.isEmpty() || url.contains(QChar(u'\0')))
        return std::nullopt;
    return url.toString();
}

std::optional<QString> ClipboardFlavours::linkText(Pasteboard& pasteboard)
{
    const QStringList offered = pasteboard.offeredTypes();
    QStringList links;
    const auto add = [&links](const QString& link) {
        if (!links.contains(link))
            links.append(link);
    };
    if (offered.contains(uriList)) {
        if (const auto bytes = pasteboard.dataForType(uriList)) {
            for (const QString& link : uriListLinks(*bytes))
                add(link);
        }
    }
    if (offered.contains(mozUrl)) {
        if (const auto bytes = pasteboard.dataForType(mozUrl)) {
            if (const auto link = mozUrlLink(*bytes))
                add(*link);
        }
    }
    if (links.isEmpty())
        return std::nullopt;
    return links.join(u'\n');
}
