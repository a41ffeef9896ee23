// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/QtClipboardPasteboard.h"

#include "platform/Platform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QtClipboardPasteboard::QtClipboardPasteboard()
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (!m_writing)
            ++m_changeCount;
    });
}

QtClipboardPasteboard::~QtClipboardPasteboard() = default;

std::optional<QString> QtClipboardPasteboard::stringForType(const QString& type)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return std::nullopt;
    // Ask for the offered types once, and only request one that is offered: an owner that does not
    // answer then costs one selection timeout, not one per flavour.
    const QStringList offered = data->formats();
    if (type == PasteboardType::string) {
        if (!data->hasText())
            return std::nullopt;
        return data->text();
    }
    if (!offered.contains(type))
        return std::nullopt;
    return QString::fromUtf8(data->data(type));
}

void QtClipboardPasteboard::clearContents()
{
    m_pending = PasteboardItem{};
    publish();
}

void QtClipboardPasteboard::setString(const QString& string, const QString& type)
{
    m_pending.setData(string.toUtf8(), type);
    publish();
}

void QtClipboardPasteboard::setData(const QByteArray& data, const QString& type)
{
    m_pending.setData(data, type);
    publish();
}

std::optional<QList<PasteboardItem>> QtClipboardPasteboard::items()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return std::nullopt;
    PasteboardItem item;
    const QStringList offered = data->formats();
    for (const QString& format : offered)
        item.flavours.append({format, data->data(format)});
    if (item.flavours.isEmpty())
        return QList<PasteboardItem>{};
    return QList<PasteboardItem>{item};
}

void QtClipboardPasteboard::writeItems(const QList<PasteboardItem>& items)
{
    for (const PasteboardItem& item : items) {
        for (const auto& flavour : item.flavours) {
            if (!m_pending.dataForType(flavour.first))
                m_pending.flavours.append(flavour);
        }
    }
    publish();
}

void QtClipboardPasteboard::publish()
{
    auto* mime = new QMimeData;
    for (const auto& [type, bytes] : m_pending.flavours) {
        if (type == PasteboardType::string)
            mime->setText(QString::fromUtf8(bytes));
        else
            mime->setData(type, bytes);
    }
    m_writing = true;
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    m_writing = false;
    ++m_changeCount;
}

template <>
std::unique_ptr<Pasteboard> Platform::createNative<Pasteboard>()
{
    return std::make_unique<QtClipboardPasteboard>();
}
