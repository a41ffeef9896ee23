// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/Icons.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace {
// Drawn by Qt's SVG image plugin, so that the SVG library is loaded when a window first shows an icon, not at
// every start of a program that mostly sits in the tray.
QIcon rendered(const QByteArray& svg, int size)
{
    QIcon icon;
    const qreal screenRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    for (const qreal ratio : {1.0, 2.0, screenRatio}) {
        QBuffer buffer;
        buffer.setData(svg);
        QImageReader reader(&buffer, QByteArrayLiteral("svg"));
        reader.setScaledSize(QSize(size, size) * ratio);
        QPixmap pixmap = QPixmap::fromImage(reader.read());
        if (pixmap.isNull())
            return QIcon();
        pixmap.setDevicePixelRatio(ratio);
        // The same drawing when selected or active: the style's tint would wash out a coloured tile.
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
            icon.addPixmap(pixmap, mode);
    }
    return icon;
}

QByteArray source(const QString& name)
{
    QFile file(QStringLiteral(":/preferences/icons/") + name + QStringLiteral(".svg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

namespace Icons {

QIcon symbol(const QString& name, const QColor& color, int size)
{
    QByteArray svg = source(name);
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    if (color.alphaF() < 1.0)
        svg.replace("<svg ", QByteArrayLiteral("<svg opacity=\"") + QByteArray::number(color.alphaF()) + "\" ");
    return rendered(svg, size);
}

QIcon artwork(const QString& name, int size)
{
    return rendered(source(name), size);
}

} // namespace Icons
