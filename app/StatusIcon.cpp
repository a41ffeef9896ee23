// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusIcon.h"

#include "core/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
const QString kDescription = QStringLiteral("Orvalin");
const QString kAgingDescription = QStringLiteral("Orvalin \u2014 token rotation suggested");

QImage transparentImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Every painted pixel in one colour, keeping its transparency.
QImage recoloured(const QImage& source, const QColor& colour)
{
    QImage image = source;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

// Desktop panels come light and dark and nobody tints a tray pixmap for us: a black silhouette gets a soft
// light rim so it reads on both.
QImage withLightRim(const QImage& silhouette)
{
    const QImage rim = recoloured(silhouette, QColor(255, 255, 255, 220));
    QImage image = transparentImage(silhouette.size());
    QPainter painter(&image);
    const int r = StatusIcon::scale;
    for (int dx = -r; dx <= r; dx += r) {
        for (int dy = -r; dy <= r; dy += r) {
            if (dx != 0 || dy != 0)
                painter.drawImage(QPoint(dx, dy), rim);
        }
    }
    painter.drawImage(QPoint(0, 0), silhouette);
    return image;
}

// The warning triangle in the lower right corner, cut free from the glyph beneath it.
void drawWarningBadge(QPainter& painter, const QRectF& box)
{
    QPainterPath triangle;
    triangle.moveTo(box.center().x(), box.top() + 0.5);
    triangle.lineTo(box.right() - 0.25, box.bottom() - 0.5);
    triangle.lineTo(box.left() + 0.25, box.bottom() - 0.5);
    triangle.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(triangle);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(QColor(0x5c, 0x3c, 0x00), 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xf5, 0xb0, 0x1d));
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x18, 0x00));
    const double cx = box.center().x();
    const double stroke = box.width() * 0.16;
    painter.drawRoundedRect(QRectF(cx - stroke / 2, box.top() + box.height() * 0.33, stroke, box.height() * 0.34),
                            stroke / 2, stroke / 2);
    painter.drawEllipse(QPointF(cx, box.top() + box.height() * 0.8), stroke * 0.6, stroke * 0.6);
    painter.restore();
}

// The icon when no artwork could be read: the theme's link symbol, or two drawn chain links without one.
QPixmap fallbackLinkSymbol()
{
    const int side = StatusIcon::iconHeight * StatusIcon::scale;
    const QIcon themed = QIcon::fromTheme(QStringLiteral("insert-link"));
    if (!themed.isNull()) {
        QPixmap pixmap = themed.pixmap(QSize(side, side));
        if (!pixmap.isNull()) {
            pixmap.setDevicePixelRatio(StatusIcon::scale);
            return pixmap;
        }
    }
    QImage image = transparentImage(QSize(side, side));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(side / 2.0, side / 2.0);
    painter.rotate(-45);
    painter.setPen(QPen(Qt::black, side * 0.09));
    painter.setBrush(Qt::NoBrush);
    const double w = side * 0.5, h = side * 0.32;
    painter.drawRoundedRect(QRectF(-w + side * 0.06, -h / 2, w, h), h / 2, h / 2);
    painter.drawRoundedRect(QRectF(-side * 0.06, -h / 2, w, h), h / 2, h / 2);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(withLightRim(image));
    pixmap.setDevicePixelRatio(StatusIcon::scale);
    return pixmap;
}

QPixmap dimmed(const QPixmap& source)
{
    QImage image = transparentImage(source.size());
    QPainter painter(&image);
    painter.setOpacity(StatusIcon::dimmedOpacity);
    painter.drawPixmap(QRect(QPoint(0, 0), source.size()), source);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(source.devicePixelRatio());
    return pixmap;
}
} // namespace

QList<StatusIcon::Artwork> StatusIcon::bundledArtwork()
{
    return {
        {QStringLiteral(":/tray/orvalin-template.png"), true},
        {QStringLiteral(":/tray/orvalin-menu.png"), false},
        {QStringLiteral(":/tray/orvalin.png"), false},
    };
}

StatusIcon::StatusIcon(QList<Artwork> candidates) : m_candidates(std::move(candidates)) {}

StatusIcon::Presentation StatusIcon::refresh(const Settings& settings, bool isFetching, const QString& undelivered)
{
    const bool aging = settings.tokenIsAging();
    if (!m_cachedStatusImage || !m_cachedRotationState || *m_cachedRotationState != aging) {
        m_cachedStatusImage = menuBarImage(aging, m_cachedDescription);
        m_cachedRotationState = aging;
        m_cachedDimmedImage.reset();
    }
    if (isFetching && !m_cachedDimmedImage)
        m_cachedDimmedImage = dimmed(*m_cachedStatusImage);
    const QIcon icon(isFetching ? *m_cachedDimmedImage : *m_cachedStatusImage);
    if (undelivered.trimmed().isEmpty())
        return {icon, m_cachedDescription};
    QString line = undelivered.simplified();
    if (line.size() > undeliveredMaxLength)
        line = line.left(undeliveredMaxLength - 1).trimmed() + QChar(0x2026);
    return {icon, QCoreApplication::translate("StatusIcon", "Orvalin: %1").arg(line)};
}

QImage StatusIcon::readArtwork(const QString& path)
{
    QImageReader reader(path, "png");
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QPixmap StatusIcon::menuBarImage(bool aging, QString& description) const
{
    const Artwork* chosen = nullptr;
    QImage artwork;
    for (const Artwork& candidate : m_candidates) {
        QImage image = readArtwork(candidate.resourcePath);
        if (!image.isNull() && image.height() > 0) {
            chosen = &candidate;
            artwork = std::move(image);
            break;
        }
    }
    if (!chosen) {
        description = kDescription;
        return fallbackLinkSymbol();
    }

    // The icon is iconHeight points high and as wide as the artwork's proportions ask.
    const double width = iconHeight * double(artwork.width()) / double(artwork.height());
    const QSize pixels(int(std::lround(width * scale)), iconHeight * scale);
    QImage silhouette = transparentImage(pixels);
    {
        QPainter painter(&silhouette);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), pixels), artwork);
    }
    if (!chosen->isTemplate)
        silhouette = recoloured(silhouette, Qt::black);

    QImage image = withLightRim(silhouette);
    if (aging) {
        QPainter painter(&image);
        painter.scale(scale, scale);
        drawWarningBadge(painter, QRectF(width - badgeSize, iconHeight - badgeSize, badgeSize, badgeSize));
    }
    description = aging ? kAgingDescription : kDescription;
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}
