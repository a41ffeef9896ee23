// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "core/HotkeyFormat.h"
#include "core/LogStore.h"
#include "platform/DefaultsStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

namespace {
const QString kBaseURL = QStringLiteral("jiraBaseURL");
const QString kEmail = QStringLiteral("jiraEmail");
const QString kCloudId = QStringLiteral("jiraCloudId");
const QString kOtherSiteURLs = QStringLiteral("otherSiteURLs");
const QString kOtherSiteCloudIds = QStringLiteral("otherSiteCloudIds");
const QString kHotkey = QStringLiteral("hotkey");
const QString kHotkey2 = QStringLiteral("hotkey2");
// The form settings files had before the portable text: read once, then rewritten.
const QString kHotkeyKeyCode = QStringLiteral("hotkeyKeyCode");
const QString kHotkeyModifiers = QStringLiteral("hotkeyModifiers");
constexpr quint32 legacyDefaultKeyCode = 9;
constexpr quint32 legacyDefaultModifiers = 0x1900;
const QString kHotkey2KeyCode = QStringLiteral("hotkey2KeyCode");
const QString kHotkey2Modifiers = QStringLiteral("hotkey2Modifiers");
const QString kDisplayTemplate = QStringLiteral("displayTemplate");
const QString kConfluenceTemplate = QStringLiteral("confluenceTemplate");
const QString kAccountBaseURL = QStringLiteral("accountBaseURL");
const QString kPasteFormat = QStringLiteral("pasteFormat");
const QString kAccountPasteFormat = QStringLiteral("accountPasteFormat");
const QString kRestoreClipboard = QStringLiteral("restoreClipboardAfterPaste");
const QString kFetchOnCopy = QStringLiteral("fetchOnCopy");
const QString kCommentEmoji = QStringLiteral("commentEmoji");
const QString kTypeEmojiMappings = QStringLiteral("typeEmojiMappings");
const QString kTokenSavedAt = QStringLiteral("tokenSavedAt");
const QString kAPIGatewayURL = QStringLiteral("apiGatewayURL");
const QString kUpdateFeedURL = QStringLiteral("updateFeedURL");

// Every key Orvalin reads: a store that holds none of them holds nothing of Orvalin's.
QStringList allKeys()
{
    return {kBaseURL,
            kEmail,
            kCloudId,
            kHotkey,
            kHotkey2,
            kHotkeyKeyCode,
            kHotkeyModifiers,
            kHotkey2KeyCode,
            kHotkey2Modifiers,
            kDisplayTemplate,
            kConfluenceTemplate,
            kAccountBaseURL,
            kPasteFormat,
            kAccountPasteFormat,
            kRestoreClipboard,
            kCommentEmoji,
            kTypeEmojiMappings,
            kTokenSavedAt,
            kAPIGatewayURL,
            kUpdateFeedURL};
}

bool isTextual(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// The text under a key. A value of another kind (data, a list) reads as absent: the INI store hands a
// hand-written line with bare commas back as a list, which is not the text the user meant either.
std::optional<QString> storedString(const DefaultsStore& defaults, const QString& key)
{
    const QVariant value = defaults.value(key);
    if (!isTextual(value))
        return std::nullopt;
    return value.toString();
}

// An integer that fits 32 unsigned bits; anything else (absent, negative, too large, not a number) is 0.
// The memory store keeps numbers as numbers, the INI file gives them back as text.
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
    if (!ok || number < 0 || number > qlonglong(std::numeric_limits<quint32>::max()))
        return 0;
    return static_cast<quint32>(number);
}

// A Boolean under the key, or nothing when the key is absent. Text (what the INI file holds) is true when,
// after blanks, a sign and leading zeros, it starts with y, t or a digit 1-9, the way a defaults store reads
// "true", "YES" or "1"; QSettings itself writes "true" and "false".
std::optional<bool> storedBool(const DefaultsStore& defaults, const QString& key)
{
    if (!defaults.contains(key))
        return std::nullopt;
    const QVariant value = defaults.value(key);
    if (!isTextual(value))
        return value.toBool();
    const QString text = value.toString().trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    if (i == text.size())
        return false;
    const QChar first = text.at(i).toLower();
    return first == QLatin1Char('y') || first == QLatin1Char('t') ||
           (first >= QLatin1Char('1') && first <= QLatin1Char('9'));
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

// An IPv4 address in 127.0.0.0/8 or ::1, as QUrl writes a host (dotted quad, IPv6 compressed).
bool isLoopbackAddress(const QString& host)
{
    if (host == QStringLiteral("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.first() != QStringLiteral("127"))
        return false;
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString& part) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        return ok && value >= 0 && value <= 255 && !part.startsWith(QLatin1Char('+'));
    });
}

// The gateway receives the e-mail and the token of every request. Only an https address is trusted with them, or
// plain http to a service on this computer (a local stand-in); nothing else, however it got into the file.
bool isTrustedGateway(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https") || (scheme == QStringLiteral("http") && isLoopbackAddress(url.host()));
}

// Orvalin never writes a token date this far from now. Above it the milliseconds since 1970, and the distance
// from now in milliseconds, would no longer fit 64 bits, so such a date loads as absent.
constexpr double maxTokenSavedAtSeconds = 9.0e15;
} // namespace

const QString Settings::defaultDisplayTemplate = QStringLiteral("{key} - {TYPE} - {summary}");
const QString Settings::defaultConfluenceTemplate = QStringLiteral("{title} \u2014 {space}");
const QString Settings::defaultAccountBaseURL;
const QString Settings::defaultAPIGatewayURL = QStringLiteral("https://api.atlassian.com");
const QString Settings::defaultCommentEmoji = QStringLiteral("\U0001F4AC");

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

Settings::Settings(DefaultsStore& defaults, QObject* parent) : QObject(parent), m_defaults(defaults)
{
    m_writeRetry.setInterval(defaultWriteRetryInterval);
    connect(&m_writeRetry, &QTimer::timeout, this, [this] {
        m_defaults.retryWrite();
        noteWriteOutcome();
    });
    m_defaults.protectIfNoneOf(allKeys());
    load();
    if (const auto backup = m_defaults.backupOfUnreadableStore())
        log(QStringLiteral("app: settings file could not be read; a copy was kept at ") + *backup);
    else if (const auto file = m_defaults.unreadableStoreLeftUnchanged())
        log(QStringLiteral("app: settings file could not be read or copied aside; it is left unchanged and "
                           "changes are not saved: ") +
            *file);
}

// A combination a settings file of today names as text; one from before, stored as a key code and modifier bits,
// is rewritten once in today's form (the old keys go). Nothing where neither names a usable combination.
std::optional<KeyCombo> Settings::loadHotkey(const QString& key, const QString& keyCodeKey, const QString& modifiersKey)
{
    if (m_defaults.contains(key))
        return HotkeyFormat::fromPortableText(storedString(m_defaults, key).value_or(QString()));
    if (!m_defaults.contains(keyCodeKey) && !m_defaults.contains(modifiersKey))
        return std::nullopt;
    quint32 keyCode = storedHotkeyInteger(m_defaults, keyCodeKey);
    quint32 modifiers = storedHotkeyInteger(m_defaults, modifiersKey);
    // Those versions read a 0 in either half of the primary hotkey as that half of the default (V with
    // Ctrl+Alt+Super); the alternate needed both.
    if (key == kHotkey) {
        keyCode = keyCode == 0 ? legacyDefaultKeyCode : keyCode;
        modifiers = modifiers == 0 ? legacyDefaultModifiers : modifiers;
    }
    const std::optional<KeyCombo> legacy =
        keyCode == 0 ? std::nullopt : HotkeyFormat::fromLegacyCodes(keyCode, modifiers);
    m_defaults.setValue(key, legacy ? HotkeyFormat::portableText(*legacy) : QString());
    m_defaults.remove(keyCodeKey);
    m_defaults.remove(modifiersKey);
    return legacy;
}

void Settings::load()
{
    // An unset or unusable primary hotkey always reads back as the default combination.
    m_hotkey = loadHotkey(kHotkey, kHotkeyKeyCode, kHotkeyModifiers).value_or(defaultHotkey);
    m_hotkey2 = loadHotkey(kHotkey2, kHotkey2KeyCode, kHotkey2Modifiers).value_or(KeyCombos::none);

    m_baseURL = storedString(m_defaults, kBaseURL).value_or(QString());
    m_email = storedString(m_defaults, kEmail).value_or(QString());
    m_cloudId = storedString(m_defaults, kCloudId).value_or(QString());
    // One site per line; the cloud IDs as a JSON object from site to ID. Neither is there in settings from
    // before several sites: those load as one site.
    m_otherSiteURLs.clear();
    for (const QString& line : storedString(m_defaults, kOtherSiteURLs).value_or(QString()).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            m_otherSiteURLs.append(line);
    }
    m_otherCloudIds.clear();
    const QJsonDocument ids =
        QJsonDocument::fromJson(storedString(m_defaults, kOtherSiteCloudIds).value_or(QString()).toUtf8());
    const QJsonObject idObject = ids.object();
    for (auto it = idObject.begin(); it != idObject.end(); ++it) {
        if (it.value().isString() && m_otherSiteURLs.contains(it.key()))
            m_otherCloudIds.insert(it.key(), it.value().toString());
    }
    loadSiteKinds();

    const QString display = storedString(m_defaults, kDisplayTemplate).value_or(QString());
    m_displayTemplate = display.isEmpty() ? defaultDisplayTemplate : display;
    const QString confluence = storedString(m_defaults, kConfluenceTemplate).value_or(QString());
    m_confluenceTemplate = confluence.isEmpty() ? defaultConfluenceTemplate : confluence;
    m_accountBaseURL = storedString(m_defaults, kAccountBaseURL).value_or(defaultAccountBaseURL);

    // The bare URL is only offered for ID links; Jira and Confluence links never load with it.
    const auto format = PasteFormats::fromRawValue(storedString(m_defaults, kPasteFormat).value_or(QString()));
    m_pasteFormat = (!format || *format == PasteFormat::urlOnly) ? PasteFormat::richLink : *format;
    m_accountPasteFormat = PasteFormats::fromRawValue(storedString(m_defaults, kAccountPasteFormat).value_or(QString()))
                               .value_or(PasteFormat::urlOnly);

    m_restoreClipboardAfterPaste = storedBool(m_defaults, kRestoreClipboard).value_or(true);
    m_fetchOnCopy = storedBool(m_defaults, kFetchOnCopy).value_or(true);
    m_commentEmoji = storedString(m_defaults, kCommentEmoji).value_or(defaultCommentEmoji);

    m_tokenSavedAt.reset();
    if (const auto seconds = storedDouble(m_defaults, kTokenSavedAt);
        seconds && *seconds > 0 && *seconds < maxTokenSavedAtSeconds)
        m_tokenSavedAt = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*seconds * 1000.0)), Qt::UTC);

    const QVariant mappings = m_defaults.value(kTypeEmojiMappings);
    std::optional<QList<TypeEmojiMapping>> decoded;
    if (mappings.typeId() == QMetaType::QByteArray)
        decoded = TypeEmojiMapping::decodeList(mappings.toByteArray());
    m_typeEmojiMappings = decoded.value_or(defaultTypeEmojiMappings());

    const QString gateway = storedString(m_defaults, kAPIGatewayURL).value_or(QString());
    m_apiGatewayURL = defaultAPIGatewayURL;
    if (const QUrl url(gateway.trimmed(), QUrl::StrictMode); isTrustedGateway(url)) {
        m_apiGatewayURL = gateway.trimmed();
    } else if (!gateway.isEmpty()) {
        // Only the scheme and the host are named: the rest of the address is nobody's business in a log.
        const QString named = url.isValid() && !url.host().isEmpty()
                                  ? url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded)
                                  : QStringLiteral("an unreadable address");
        log(QStringLiteral("app: apiGatewayURL refused (%1): the token goes only to https, or to http on this "
                           "computer (127.0.0.0/8, ::1); %2 is used")
                .arg(named, defaultAPIGatewayURL));
    }
}

void Settings::setWriteRetryInterval(std::chrono::milliseconds interval)
{
    m_writeRetry.setInterval(interval);
}

void Settings::store(const QString& key, const QVariant& value)
{
    m_defaults.setValue(key, value);
    noteWriteOutcome();
}

void Settings::storeAll(const QVariantMap& values)
{
    m_defaults.setValues(values);
    noteWriteOutcome();
}

void Settings::unstore(const QString& key)
{
    m_defaults.remove(key);
    noteWriteOutcome();
}

// A value that cannot be written is used for the session all the same; the user hears of it once, and it is
// written as soon as that is possible again: at the next change, or by the retry while the failure lasts.
void Settings::noteWriteOutcome()
{
    const std::optional<QString> failure = m_defaults.writeFailure();
    if (failure && !m_writeFailing) {
        m_writeFailing = true;
        m_writeRetry.start();
        log(QStringLiteral("app: settings could not be written to %1 (%2); they apply for this session and are "
                           "written once that is possible")
                .arg(m_defaults.location(), *failure));
        if (!m_toldWriteFailure) {
            m_toldWriteFailure = true;
            Q_EMIT writeFailed(m_defaults.location(), *failure);
        }
    } else if (!failure && m_writeFailing) {
        m_writeFailing = false;
        m_writeRetry.stop();
        log(QStringLiteral("app: settings written to %1").arg(m_defaults.location()));
    }
}

// Every assignment is written, also one that repeats the current value; observers hear only of real changes,
// and only once the new value is in memory and in the store.
template <class T>
void Settings::assign(T& member, const T& value, void (Settings::*changed)(), const QString& key,
                      const QVariant& stored)
{
    const bool differs = !(member == value);
    member = value;
    store(key, stored);
    if (differs)
        Q_EMIT(this->*changed)();
}

void Settings::setBaseURL(const QString& value)
{
    const bool differs = m_baseURL != value;
    const bool hadCloudId = !m_cloudId.isEmpty();
    m_baseURL = value;
    store(kBaseURL, value);
    // The cached cloud ID belongs to the previous site.
    if (differs) {
        m_cloudId.clear();
        store(kCloudId, QString());
    }
    if (differs)
        Q_EMIT baseURLChanged();
    if (differs && hadCloudId)
        Q_EMIT cloudIdChanged();
}

QStringList Settings::siteURLs() const
{
    return QStringList{m_baseURL} + m_otherSiteURLs;
}

QString Settings::cloudIdOfSite(qsizetype site) const
{
    if (site == 0)
        return m_cloudId;
    if (site < 0 || site > m_otherSiteURLs.size())
        return QString();
    return m_otherCloudIds.value(m_otherSiteURLs.at(site - 1));
}

namespace {
QString cloudIdsText(const QMap<QString, QString>& ids)
{
    QJsonObject object;
    for (auto it = ids.begin(); it != ids.end(); ++it)
        object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
} // namespace

void Settings::setOtherSiteURLs(const QStringList& value)
{
    QStringList sites;
    for (const QString& site : value) {
        // A line break would split one site into two when the list is read back.
        QString oneLine = site;
        oneLine.replace(u'\n', u' ').replace(u'\r', u' ');
        if (!oneLine.trimmed().isEmpty())
            sites.append(oneLine);
    }
    const bool differs = m_otherSiteURLs != sites;
    m_otherSiteURLs = sites;
    store(kOtherSiteURLs, sites.join(u'\n'));
    // A cloud ID belongs to its site: one no longer listed is forgotten.
    for (auto it = m_otherCloudIds.begin(); it != m_otherCloudIds.end();) {
        if (sites.contains(it.key()))
            ++it;
        else
            it = m_otherCloudIds.erase(it);
    }
    store(kOtherSiteCloudIds, cloudIdsText(m_otherCloudIds));
    if (differs)
        Q_EMIT otherSiteURLsChanged();
}

void Settings::setCloudIdOfSite(qsizetype site, const QString& cloudId)
{
    if (site == 0) {
        setCloudId(cloudId);
        return;
    }
    if (site < 0 || site > m_otherSiteURLs.size())
        return;
    m_otherCloudIds.insert(m_otherSiteURLs.at(site - 1), cloudId);
    store(kOtherSiteCloudIds, cloudIdsText(m_otherCloudIds));
}

void Settings::setEmail(const QString& value)
{
    assign(m_email, value, &Settings::emailChanged, kEmail, value);
}

void Settings::setCloudId(const QString& value)
{
    assign(m_cloudId, value, &Settings::cloudIdChanged, kCloudId, value);
}

// A combination is one text in the store, key and modifiers together; no combination is stored as empty text.
void Settings::assignHotkey(KeyCombo& member, KeyCombo value, void (Settings::*changed)(), const QString& key)
{
    const bool differs = member != value;
    member = value;
    store(key, KeyCombos::isSet(value) ? HotkeyFormat::portableText(value) : QString());
    if (differs)
        Q_EMIT(this->*changed)();
}

void Settings::setHotkey(KeyCombo value)
{
    assignHotkey(m_hotkey, value, &Settings::hotkeyChanged, kHotkey);
}

void Settings::setHotkey2(KeyCombo value)
{
    assignHotkey(m_hotkey2, value, &Settings::hotkey2Changed, kHotkey2);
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

void Settings::setFetchOnCopy(bool value)
{
    assign(m_fetchOnCopy, value, &Settings::fetchOnCopyChanged, kFetchOnCopy, value);
}

void Settings::setRestoreClipboardAfterPaste(bool value)
{
    assign(m_restoreClipboardAfterPaste, value, &Settings::restoreClipboardAfterPasteChanged, kRestoreClipboard, value);
}

void Settings::setCommentEmoji(const QString& value)
{
    assign(m_commentEmoji, value, &Settings::commentEmojiChanged, kCommentEmoji, value);
}

void Settings::setTypeEmojiMappings(const QList<TypeEmojiMapping>& value)
{
    // encodeList cannot fail (every row is three strings), so there is no "not written" case to handle.
    assign(m_typeEmojiMappings, value, &Settings::typeEmojiMappingsChanged, kTypeEmojiMappings,
           TypeEmojiMapping::encodeList(value));
}

void Settings::setTokenSavedAt(const std::optional<QDateTime>& value)
{
    const bool differs = m_tokenSavedAt != value;
    m_tokenSavedAt = value;
    if (value)
        store(kTokenSavedAt, double(value->toMSecsSinceEpoch()) / 1000.0);
    else
        unstore(kTokenSavedAt);
    if (differs)
        Q_EMIT tokenSavedAtChanged();
}

std::optional<qint64> Settings::daysSinceTokenSaved() const
{
    if (!m_tokenSavedAt)
        return std::nullopt;
    constexpr qint64 msecsPerDay = 86400LL * 1000LL;
    // Integer division truncates toward zero; a date in the future counts as today.
    const qint64 days = m_tokenSavedAt->msecsTo(QDateTime::currentDateTimeUtc()) / msecsPerDay;
    return days < 0 ? 0 : days;
}

bool Settings::tokenIsAging() const
{
    const auto days = daysSinceTokenSaved();
    return days && *days >= tokenRotateNudgeAfterDays;
}
