// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PasteFormat.h"

QString PasteFormats::rawValue(PasteFormat format)
{
    switch (format) {
    case PasteFormat::richLink:
        return QStringLiteral("richLink");
    case PasteFormat::markdown:
        return QStringLiteral("markdown");
    case PasteFormat::plainText:
        return QStringLiteral("plainText");
    case PasteFormat::urlOnly:
        return QStringLiteral("urlOnly");
    }
    return {};
}

QString PasteFormats::displayName(PasteFormat format)
{
    switch (format) {
    case PasteFormat::richLink:
        return QStringLiteral("Rich Link");
    case PasteFormat::markdown:
        return QStringLiteral("Markdown");
    case PasteFormat::plainText:
        return QStringLiteral("Plain Text");
    case PasteFormat::urlOnly:
        return QStringLiteral("URL Only");
    }
    return {};
}

std::optional<PasteFormat> PasteFormats::fromRawValue(const QString& raw)
{
    for (PasteFormat format : allCases()) {
        if (rawValue(format) == raw)
            return format;
    }
    return std::nullopt;
}

const QList<PasteFormat>& PasteFormats::allCases()
{
    static const QList<PasteFormat> cases{PasteFormat::richLink, PasteFormat::markdown, PasteFormat::plainText,
                                          PasteFormat::urlOnly};
    return cases;
}

const QList<PasteFormat>& PasteFormats::linkFormats()
{
    static const QList<PasteFormat> cases{PasteFormat::richLink, PasteFormat::markdown, PasteFormat::plainText};
    return cases;
}

const QList<PasteFormat>& PasteFormats::accountFormats()
{
    static const QList<PasteFormat> cases{PasteFormat::urlOnly, PasteFormat::richLink, PasteFormat::markdown,
                                          PasteFormat::plainText};
    return cases;
}
