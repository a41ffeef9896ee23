// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "core/LogStore.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"

#include <QMetaType>

#include <cmath>
#include <limits>
#include <memory>

namespace {
const QString kBaseURL = QStringLiteral("jiraBaseURL");
const QString kEmail = QStringLiteral("jiraEmail");
const QString kCloudId = QStringLiteral("jiraCloudId");
const QString kHotkeyKeyCode = QStringLiteral("hotkeyKeyCode");
const QString kHotkeyModifiers = QStringLiteral("hotkeyModifiers");
const QString kHotkey2KeyCode = QStringLiteral("hotkey2KeyCode");
const QString kHotkey2Modifiers = QStringLiteral("hotkey2Modifiers");
const QString kDisplayTemplate = QStringLiteral("displayTemplate");
const QString kConfluenceTemplate = QStringLiteral("confluenceTemplate");
const QString kAccountBaseURL = QStringLiteral("accountBaseURL");
const QString kPasteFormat = QStringLiteral("pasteFormat");
const QString kAccountPasteFormat = QStringLiteral("accountPasteFormat");
const QString kRestoreClipboard = QStringLiteral("restoreClipboardAfterPaste");
const QString kCommentEmoji = QStringLiteral("commentEmoji");
const QString kTypeEmojiMappings = QStringLiteral("typeEmojiMappings");
const QString kTokenSavedAt = QStringLiteral("tokenSavedAt");
const QString kAPIGatewayURL = QStringLiteral("apiGatewayURL");

std::unique_ptr<Settings>& instance()
{
    static std::unique_ptr<Settings> settings;
    return settings;
}

bool isTextual(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// The text under a key; a value of another kind (a list, data) reads as absent.
std::optional<QString> storedString(const DefaultsStore& defaults, const QString& key)
{
    const QVariant value = defaults.value(key);
    if (!isTextual(value))
        return std::nullopt;
    return value.toString();
}

// An integer that fits 32 unsigned bits; anything else (absent, negative, too large, not a number) is 0.
quint32 storedHotkeyInteger(const DefaultsStore& defaults, const QString& key)
{
    const QVariant value = defaults.value(key);
    if (!value.isValid())
        return 0;
    bool ok = false;
    qlonglong number = 0;
    if (isTextual(value))
        number = value.toString().trimmed().toLongLong(&ok);
    else if (value.canConvert<qlonglong>())
        number = value.toLongLong(&ok);
    if (!ok || number < 0 || number > std::numeric_limits<quint32>::max())
        return 0;
    return static_cast<quint32>(number);
}

std::optional<bool> storedBool(const DefaultsStore& defaults, const QString& key)
{
    if (!defaults.contains(key))
        return std::nullopt;
    const QVariant value = defaults.value(key);
    if (isTextual(value)) {
        const QString text = value.toString().trimmed().toLower();
        return !(text.isEmpty() || text == QStringLiteral("false") || text == QStringLiteral("0") ||
                 text == QStringLiteral("no"));
    }
    return value.toBool();
}

std::optional<double> storedDouble(const DefaultsStore& defaults, const QString& key)
{
    const QVariant value = defaults.value(key);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = isTextual(value) ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}
} // namespace

const QString Settings::defaultDisplayTemplate = QStringLiteral("{key} - {TYPE} - {summary}");
const QString Settings::defaultConfluenceTemplate = QStringLiteral("{title} \u2014 {space}");
const QString Settings::defaultAccountBaseURL;
const QString Settings::defaultAPIGatewayURL = QStringLiteral("https://api.atlassian.com");

const QList<TypeEmojiMapping>& Settings::defaultTypeEmojiMappings()
{
    static const QList<TypeEmojiMapping> rows{
        {QUuid::createUuid(), QStringLiteral("Bug"), QStringLiteral("\U0001F41B")},
        {QUuid::createUuid(), QStringLiteral("Story"), QStringLiteral("\U0001F4D6")},
        {QUuid::createUuid(), QStringLiteral("Task"), QStringLiteral("\u2705")},
        {QUuid::createUuid(), QStringLiteral("Epic"), QStringLiteral("\U0001F3AF")},
        {QUuid::createUuid(), QStringLiteral("Sub-task"), QStringLiteral("\U0001F517")},
    };
    return rows;
}

Settings& Settings::shared()
{
    auto& settings = instance();
    if (!settings)
        settings.reset(new Settings(Platform::get<DefaultsStore>()));
    return *settings;
}

void Settings::resetForTesting()
{
    instance().reset();
}

Settings::Settings(DefaultsStore& defaults) : m_defaults(defaults)
{
    load();
    if (const auto backup = m_defaults.backupOfUnreadableStore())
        log(QStringLiteral("app: settings file could not be read; a copy was kept at ") + *backup);
}

void Settings::load()
{
    const quint32 keyCode = storedHotkeyInteger(m_defaults, kHotkeyKeyCode);
    const quint32 modifiers = storedHotkeyInteger(m_defaults, kHotkeyModifiers);
    m_hotkey2KeyCode = storedHotkeyInteger(m_defaults, kHotkey2KeyCode);
    m_hotkey2Modifiers = storedHotkeyInteger(m_defaults, kHotkey2Modifiers);
    m_hotkeyKeyCode = keyCode == 0 ? defaultHotkeyKeyCode : keyCode;
    m_hotkeyModifiers = modifiers == 0 ? defaultHotkeyModifiers : modifiers;

    m_baseURL = storedString(m_defaults, kBaseURL).value_or(QString());
    m_email = storedString(m_defaults, kEmail).value_or(QString());
    m_cloudId = storedString(m_defaults, kCloudId).value_or(QString());

    const QString display = storedString(m_defaults, kDisplayTemplate).value_or(QString());
    m_displayTemplate = display.isEmpty() ? defaultDisplayTemplate : display;
    const QString confluence = storedString(m_defaults, kConfluenceTemplate).value_or(QString());
    m_confluenceTemplate = confluence.isEmpty() ? defaultConfluenceTemplate : confluence;
    m_accountBaseURL = storedString(m_defaults, kAccountBaseURL).value_or(defaultAccountBaseURL);

    const auto format = PasteFormats::fromRawValue(storedString(m_defaults, kPasteFormat).value_or(QString()));
    m_pasteFormat = (!format || *format == PasteFormat::urlOnly) ? PasteFormat::richLink : *format;
    m_accountPasteFormat = PasteFormats::fromRawValue(storedString(m_defaults, kAccountPasteFormat).value_or(QString()))
                               .value_or(PasteFormat::urlOnly);

    m_restoreClipboardAfterPaste = storedBool(m_defaults, kRestoreClipboard).value_or(true);
    m_commentEmoji = m_defaults.contains(kCommentEmoji)
                         ? storedString(m_defaults, kCommentEmoji).value_or(QStringLiteral("\U0001F4AC"))
                         : QStringLiteral("\U0001F4AC");

    m_tokenSavedAt.reset();
    if (const auto seconds = storedDouble(m_defaults, kTokenSavedAt); seconds && *seconds > 0) {
        // Dates whose day count from now would not fit 64 bits are never written by Orvalin: treat as absent.
        constexpr double limit = 9.0e15;
        if (*seconds < limit)
            m_tokenSavedAt = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*seconds * 1000.0)), Qt::UTC);
    }

    const QVariant mappings = m_defaults.value(kTypeEmojiMappings);
    std::optional<QList<TypeEmojiMapping>> decoded;
    if (mappings.typeId() == QMetaType::QByteArray)
        decoded = TypeEmojiMapping::decodeList(mappings.toByteArray());
    m_typeEmojiMappings = decoded.value_or(defaultTypeEmojiMappings());

    const QString gateway = storedString(m_defaults, kAPIGatewayURL).value_or(QString());
    m_apiGatewayURL = gateway.isEmpty() ? defaultAPIGatewayURL : gateway;
}

void Settings::setBaseURL(const QString& value)
{
    const QString previous = m_baseURL;
    m_baseURL = value;
    if (previous != value)
        Q_EMIT baseURLChanged();
    m_defaults.setValue(kBaseURL, value);
    if (previous != value) {
        const bool hadCloudId = !m_cloudId.isEmpty();
        m_cloudId.clear();
        if (hadCloudId)
            Q_EMIT cloudIdChanged();
        m_defaults.setValue(kCloudId, QString());
    }
}

template <class T>
void Settings::assign(T& member, const T& value, void (Settings::*changed)(), const QString& key,
                      const QVariant& stored)
{
    const bool differs = !(member == value);
    member = value;
    if (differs)
        Q_EMIT(this->*changed)();
    m_defaults.setValue(key, stored);
}

void Settings::setEmail(const QString& value)
{
    assign(m_email, value, &Settings::emailChanged, kEmail, value);
}

void Settings::setCloudId(const QString& value)
{
    assign(m_cloudId, value, &Settings::cloudIdChanged, kCloudId, value);
}

void Settings::setHotkeyKeyCode(quint32 value)
{
    assign(m_hotkeyKeyCode, value, &Settings::hotkeyKeyCodeChanged, kHotkeyKeyCode, QVariant::fromValue(qint64(value)));
}

void Settings::setHotkeyModifiers(quint32 value)
{
    assign(m_hotkeyModifiers, value, &Settings::hotkeyModifiersChanged, kHotkeyModifiers,
           QVariant::fromValue(qint64(value)));
}

void Settings::setHotkey2KeyCode(quint32 value)
{
    assign(m_hotkey2KeyCode, value, &Settings::hotkey2KeyCodeChanged, kHotkey2KeyCode,
           QVariant::fromValue(qint64(value)));
}

void Settings::setHotkey2Modifiers(quint32 value)
{
    assign(m_hotkey2Modifiers, value, &Settings::hotkey2ModifiersChanged, kHotkey2Modifiers,
           QVariant::fromValue(qint64(value)));
}

void Settings::setDisplayTemplate(const QString& value)
{
    assign(m_displayTemplate, value, &Settings::displayTemplateChanged, kDisplayTemplate, value);
}

void Settings::setConfluenceTemplate(const QString& value)
{
    assign(m_confluenceTemplate, value, &Settings::confluenceTemplateChanged, kConfluenceTemplate, value);
}

void Settings::setAccountBaseURL(const QString& value)
{
    assign(m_accountBaseURL, value, &Settings::accountBaseURLChanged, kAccountBaseURL, value);
}

void Settings::setPasteFormat(PasteFormat value)
{
    assign(m_pasteFormat, value, &Settings::pasteFormatChanged, kPasteFormat, PasteFormats::rawValue(value));
}

void Settings::setAccountPasteFormat(PasteFormat value)
{
    assign(m_accountPasteFormat, value, &Settings::accountPasteFormatChanged, kAccountPasteFormat,
           PasteFormats::rawValue(value));
}

void Settings::setRestoreClipboardAfterPaste(bool value)
{
    assign(m_restoreClipboardAfterPaste, value, &Settings::restoreClipboardAfterPasteChanged, kRestoreClipboard,
           value);
}

void Settings::setCommentEmoji(const QString& value)
{
    assign(m_commentEmoji, value, &Settings::commentEmojiChanged, kCommentEmoji, value);
}

void Settings::setTypeEmojiMappings(const QList<TypeEmojiMapping>& value)
{
    const bool differs = m_typeEmojiMappings != value;
    m_typeEmojiMappings = value;
    if (differs)
        Q_EMIT typeEmojiMappingsChanged();
    m_defaults.setValue(kTypeEmojiMappings, TypeEmojiMapping::encodeList(value));
}

void Settings::setTokenSavedAt(const std::optional<QDateTime>& value)
{
    const bool differs = m_tokenSavedAt != value;
    m_tokenSavedAt = value;
    if (differs)
        Q_EMIT tokenSavedAtChanged();
    if (value)
        m_defaults.setValue(kTokenSavedAt, double(value->toMSecsSinceEpoch()) / 1000.0);
    else
        m_defaults.remove(kTokenSavedAt);
}

std::optional<qint64> Settings::daysSinceTokenSaved() const
{
    if (!m_tokenSavedAt)
        return std::nullopt;
    const qint64 elapsedMs = m_tokenSavedAt->msecsTo(QDateTime::currentDateTimeUtc());
    const qint64 days = elapsedMs / (86400LL * 1000LL);
    return days < 0 ? 0 : days;
}

bool Settings::tokenIsAging() const
{
    const auto days = daysSinceTokenSaved();
    return days && *days >= tokenRotateNudgeAfterDays;
}
