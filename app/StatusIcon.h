// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

#include <optional>

class Settings;

// Composes the tray icon: the artwork as a silhouette, the warning badge while the Jira token is old enough to
// rotate, and the dimming while a fetch runs. The tray host receives only plain pixmaps (no template tinting, no
// opacity), so everything is painted into the pixmap. The composed image is cached together with the token age it
// was drawn for: the two refreshes of every fetch only swap between the cached normal and dimmed pixmaps.
class StatusIcon final {
public:
    struct Artwork {
        QString resourcePath;
        /// Already a black silhouette on transparency; other artwork is turned into one.
        bool isTemplate = false;
    };
    struct Presentation {
        QIcon icon;
        /// The accessibility description, shown as the tray tooltip.
        QString toolTip;
    };

    static constexpr int iconHeight = 20;
    static constexpr int badgeSize = 12;
    static constexpr double dimmedOpacity = 0.4;
    /// Pixels per point the icon is drawn with, so it stays sharp on scaled panels.
    static constexpr int scale = 2;

    /// Orvalin's own artwork, best candidate first.
    static QList<Artwork> bundledArtwork();
    /// A PNG file as an image (premultiplied ARGB32), or a null image when it can't be read as one.
    static QImage readArtwork(const QString& path);

    explicit StatusIcon(QList<Artwork> candidates = bundledArtwork());

    /// Longest message the tooltip shows of a banner the desktop could not show.
    static constexpr int undeliveredMaxLength = 120;

    /// What the tray shows now: recomposed only when the token's aging state (from settings) changed since the
    /// last call. A message the desktop could not show as a banner (empty for none) is the tooltip then, on one
    /// line, so that a failed press still says something where the user looks.
    Presentation refresh(const Settings& settings, bool isFetching, const QString& undelivered = QString());

    /// The last composed image (undimmed), or nothing before the first refresh.
    const std::optional<QPixmap>& cachedStatusImage() const { return m_cachedStatusImage; }
    /// The aging state the cached image was drawn for, or nothing before the first refresh.
    std::optional<bool> cachedRotationState() const { return m_cachedRotationState; }
    /// The accessibility description of the cached image.
    const QString& cachedDescription() const { return m_cachedDescription; }

private:
    QPixmap menuBarImage(bool aging, QString& description) const;

    QList<Artwork> m_candidates;
    std::optional<QPixmap> m_cachedStatusImage;
    std::optional<bool> m_cachedRotationState;
    QString m_cachedDescription;
    std::optional<QPixmap> m_cachedDimmedImage;
};
