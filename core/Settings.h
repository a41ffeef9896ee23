// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PasteFormat.h"
#include "core/SiteKind.h"
#include "core/TypeEmojiMapping.h"
#include "platform/KeyCombo.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <chrono>
#include <optional>

class DefaultsStore;

// The user's configuration. One object, made by main() and handed to whoever reads or changes it, read from
// the defaults store once when it is made; every
// assignment is written through at once, also one that repeats the current value. A change signal fires only
// when the value really changed, once it is in memory and in the store. Setters never validate or normalise:
// users of a value check it.
class Settings final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString baseURL READ baseURL WRITE setBaseURL NOTIFY baseURLChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString cloudId READ cloudId WRITE setCloudId NOTIFY cloudIdChanged)
    Q_PROPERTY(KeyCombo hotkey READ hotkey WRITE setHotkey NOTIFY hotkeyChanged)
    Q_PROPERTY(KeyCombo hotkey2 READ hotkey2 WRITE setHotkey2 NOTIFY hotkey2Changed)
    Q_PROPERTY(QString displayTemplate READ displayTemplate WRITE setDisplayTemplate NOTIFY displayTemplateChanged)
    Q_PROPERTY(
        QString confluenceTemplate READ confluenceTemplate WRITE setConfluenceTemplate NOTIFY confluenceTemplateChanged)
    Q_PROPERTY(QString accountBaseURL READ accountBaseURL WRITE setAccountBaseURL NOTIFY accountBaseURLChanged)
    Q_PROPERTY(PasteFormat pasteFormat READ pasteFormat WRITE setPasteFormat NOTIFY pasteFormatChanged)
    Q_PROPERTY(PasteFormat accountPasteFormat READ accountPasteFormat WRITE setAccountPasteFormat NOTIFY
                   accountPasteFormatChanged)
    Q_PROPERTY(bool restoreClipboardAfterPaste READ restoreClipboardAfterPaste WRITE setRestoreClipboardAfterPaste
                   NOTIFY restoreClipboardAfterPasteChanged)
    Q_PROPERTY(bool fetchOnCopy READ fetchOnCopy WRITE setFetchOnCopy NOTIFY fetchOnCopyChanged)
    Q_PROPERTY(QString commentEmoji READ commentEmoji WRITE setCommentEmoji NOTIFY commentEmojiChanged)
    Q_PROPERTY(QList<TypeEmojiMapping> typeEmojiMappings READ typeEmojiMappings WRITE setTypeEmojiMappings NOTIFY
                   typeEmojiMappingsChanged)

public:
    /// Loads the configuration from defaults, which must outlive it. Main thread.
    explicit Settings(DefaultsStore& defaults, QObject* parent = nullptr);

    static const QString defaultDisplayTemplate;
    static const QString defaultConfluenceTemplate;
    static const QString defaultAccountBaseURL;
    static const QString defaultAPIGatewayURL;
    static const QString defaultCommentEmoji;
    static constexpr int tokenRotateNudgeAfterDays = 80;
    /// Ctrl+Alt+Super+V.
    static constexpr KeyCombo defaultHotkey{Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V};
    /// The five default rows; the same UUIDs for the whole process.
    static const QList<TypeEmojiMapping>& defaultTypeEmojiMappings();

    QString baseURL() const { return m_baseURL; }
    /// Further Atlassian sites, after baseURL, as the user typed them.
    QStringList otherSiteURLs() const { return m_otherSiteURLs; }
    /// Every site whose links are recognised: baseURL first (also when it is empty, so that index 0 is always
    /// baseURL), then the other sites that are not blank.
    QStringList siteURLs() const;
    /// The cached cloud ID of the site at that index of siteURLs() (index 0 is cloudId()); empty when unknown.
    QString cloudIdOfSite(qsizetype site) const;
    /// The kind of the site at that index of siteURLs(): the one the user set, else Cloud, as every site of
    /// settings from before Data Center sites was.
    SiteKind kindOfSite(qsizetype site) const;
    QString email() const { return m_email; }
    QString cloudId() const { return m_cloudId; }
    /// The primary combination.
    KeyCombo hotkey() const { return m_hotkey; }
    /// The alternate combination; a zero key code or zero modifiers means it is not set.
    KeyCombo hotkey2() const { return m_hotkey2; }
    QString displayTemplate() const { return m_displayTemplate; }
    QString confluenceTemplate() const { return m_confluenceTemplate; }
    QString accountBaseURL() const { return m_accountBaseURL; }
    PasteFormat pasteFormat() const { return m_pasteFormat; }
    PasteFormat accountPasteFormat() const { return m_accountPasteFormat; }
    bool restoreClipboardAfterPaste() const { return m_restoreClipboardAfterPaste; }
    /// Whether a link copied by another program is fetched at once, before the press asks for it.
    bool fetchOnCopy() const { return m_fetchOnCopy; }
    QString commentEmoji() const { return m_commentEmoji; }
    QList<TypeEmojiMapping> typeEmojiMappings() const { return m_typeEmojiMappings; }
    std::optional<QDateTime> tokenSavedAt() const { return m_tokenSavedAt; }
    /// The Atlassian gateway base for REST requests (no UI; tests point it at a local service). A stored address
    /// is used only when it is https, or http to a loopback address; otherwise the default, and a log line says so.
    QString apiGatewayURL() const { return m_apiGatewayURL; }
    /// The release feed that "Check for Updates…" asks (no UI; empty means no feed is configured).
    QString updateFeedURL() const;
    /// The user's own paste keys per program, as written in the settings file ("program:keys[:option…]"
    /// entries, no UI); read afresh on every call, so an edit takes effect at the next press.
    QStringList pasteKeyEntries() const;

    void setBaseURL(const QString& value);
    /// Keeps the cloud IDs only of sites still listed.
    void setOtherSiteURLs(const QStringList& value);
    /// Caches the cloud ID of the site at that index of siteURLs(); ignored for an index out of range.
    void setCloudIdOfSite(qsizetype site, const QString& cloudId);
    /// Sets the kind of the site at that index of siteURLs(); ignored for an index out of range. A kind
    /// belongs to its site text: it is forgotten when the site is no longer listed.
    void setKindOfSite(qsizetype site, SiteKind kind);
    void setEmail(const QString& value);
    void setCloudId(const QString& value);
    /// Key code and modifiers are stored together in one write; the combination's change signal fires once.
    void setHotkey(KeyCombo value);
    void setHotkey2(KeyCombo value);
    void setDisplayTemplate(const QString& value);
    void setConfluenceTemplate(const QString& value);
    void setAccountBaseURL(const QString& value);
    void setPasteFormat(PasteFormat value);
    void setAccountPasteFormat(PasteFormat value);
    void setRestoreClipboardAfterPaste(bool value);
    void setFetchOnCopy(bool value);
    void setCommentEmoji(const QString& value);
    void setTypeEmojiMappings(const QList<TypeEmojiMapping>& value);
    void setTokenSavedAt(const std::optional<QDateTime>& value);

    /// Whole days since the Jira token was saved (never negative), or nothing without a date.
    std::optional<qint64> daysSinceTokenSaved() const;
    /// True from tokenRotateNudgeAfterDays days on.
    bool tokenIsAging() const;

    /// How often values that could not be written are tried again while the failure lasts.
    static constexpr std::chrono::milliseconds defaultWriteRetryInterval{10000};
    /// For tests: another retry interval.
    void setWriteRetryInterval(std::chrono::milliseconds interval);
    /// Whether values set this session are still waiting to be written (the file or disk refused them).
    bool writeFailing() const { return m_writeFailing; }

    /// The primary combination in the desktop's words, e.g. Ctrl+Alt+Super+V. Follows hotkeyChanged.
    QString hotkeyDisplay() const;
    /// True when the secondary combination has both a key and modifiers.
    bool hotkey2IsSet() const;
    /// The secondary combination in the desktop's words, or "Not set". Follows hotkey2Changed.
    QString hotkey2Display() const;

Q_SIGNALS:
    void baseURLChanged();
    void otherSiteURLsChanged();
    void siteKindsChanged();
    void emailChanged();
    void cloudIdChanged();
    void hotkeyChanged();
    void hotkey2Changed();
    void displayTemplateChanged();
    void confluenceTemplateChanged();
    void accountBaseURLChanged();
    void pasteFormatChanged();
    void accountPasteFormatChanged();
    void restoreClipboardAfterPasteChanged();
    void fetchOnCopyChanged();
    void commentEmojiChanged();
    void typeEmojiMappingsChanged();
    void tokenSavedAtChanged();
    /// Values could not be written to file (why in words); emitted once a run, the first time. The values apply
    /// for the session and are written once possible.
    void writeFailed(const QString& file, const QString& reason);

private:
    void load();
    void loadSiteKinds();
    void store(const QString& key, const QVariant& value);
    void storeAll(const QVariantMap& values);
    void unstore(const QString& key);
    /// Tells of a write that failed or of one that succeeded after failures.
    void noteWriteOutcome();
    template <class T>
    void assign(T& member, const T& value, void (Settings::*changed)(), const QString& key, const QVariant& stored);
    void assignHotkey(KeyCombo& member, KeyCombo value, void (Settings::*changed)(), const QString& key);
    std::optional<KeyCombo> loadHotkey(const QString& key, const QString& keyCodeKey, const QString& modifiersKey);

    DefaultsStore& m_defaults;
    QString m_baseURL;
    QStringList m_otherSiteURLs;
    /// Site text as typed -> its cloud ID, for the other sites.
    QMap<QString, QString> m_otherCloudIds;
    /// Site text as typed -> its kind, for the sites whose kind was set; any other site is Cloud.
    QMap<QString, SiteKind> m_siteKinds;
    QString m_email;
    QString m_cloudId;
    KeyCombo m_hotkey = defaultHotkey;
    KeyCombo m_hotkey2 = KeyCombos::none;
    QString m_displayTemplate;
    QString m_confluenceTemplate;
    QString m_accountBaseURL;
    PasteFormat m_pasteFormat = PasteFormat::richLink;
    PasteFormat m_accountPasteFormat = PasteFormat::urlOnly;
    bool m_restoreClipboardAfterPaste = true;
    bool m_fetchOnCopy = true;
    QString m_commentEmoji;
    QList<TypeEmojiMapping> m_typeEmojiMappings;
    std::optional<QDateTime> m_tokenSavedAt;
    QString m_apiGatewayURL;
    // Read from the store on first use; nothing in Orvalin writes it.
    mutable std::optional<QString> m_updateFeedURL;
    QTimer m_writeRetry;
    bool m_writeFailing = false;
    bool m_toldWriteFailure = false;
};
