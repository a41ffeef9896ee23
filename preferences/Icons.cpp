// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/Icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {
QIcon rendered(const QByteArray& svg, int size)
{
    QSvgRenderer renderer(svg);
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    const qreal screenRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    for (const qreal ratio : {1.0, 2.0, screenRatio}) {
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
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
