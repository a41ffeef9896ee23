// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QPair>
#include <QString>

// What Orvalin offers on an X selection: its flavours exactly as given, in their order. QMimeData itself turns a
// text/uri-list it is handed into URLs and back (comment lines come out percent-encoded), which would change
// a copy being put back; this one hands every flavour out byte for byte.
class FlavourMimeData final : public QMimeData {
    Q_OBJECT
public:
    explicit FlavourMimeData(const QList<QPair<QString, QByteArray>>& flavours);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QList<QPair<QString, QByteArray>> m_flavours;
};
