// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SecretServiceStore.h"

#include "platform/linux/SecretPrompt.h"
#include "platform/linux/SecretSessionCipher.h"
#include "platform/SecretMemory.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QMap>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {
const QString busName = QStringLiteral("org.freedesktop.secrets");
const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString collectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString itemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString sessionInterface = QStringLiteral("org.freedesktop.Secret.Session");
const QString noPrompt = QStringLiteral("/");
const QString noSessionError = QStringLiteral("org.freedesktop.Secret.Error.NoSession");
const QString notSupportedError = QStringLiteral("org.freedesktop.DBus.Error.NotSupported");

// QtKeychain's libsecret schema, which it does not ask libsecret to match by name: its items are found by
// these attributes alone, and "type" says whether the secret is the text itself or base64 of bytes.
const QString schemaAttribute = QStringLiteral("xdg:schema");
const QString schemaName = QStringLiteral("org.qt.keychain");
const QString textType = QStringLiteral("plaintext");
const QString dataType = QStringLiteral("base64");
const QString contentType = QStringLiteral("text/plain");

using Attributes = QMap<QString, QString>;

// The Secret Service's secret struct (oayays): session, parameters (the IV), value, content type.
struct Secret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};
} // namespace

Q_DECLARE_METATYPE(Secret)

namespace {
QDBusArgument& operator<<(QDBusArgument& argument, const Secret& secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Secret& secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<Attributes>();
        qDBusRegisterMetaType<Secret>();
        return true;
    }();
    Q_UNUSED(registered);
}

int timeoutFor(const QDeadlineTimer& deadline)
{
    const qint64 left = deadline.remainingTime();
    if (left < 0)
        return -1;
    return int(std::clamp<qint64>(left, 1, std::numeric_limits<int>::max()));
}

// The last failed call's error on this thread, so that a read that gives up can say why. Each call sets it.
thread_local QString t_lastError;

SecretRead::Problem problemOf(const QString& errorName)
{
    static const QStringList absent{QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
                                    QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
                                    QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
                                    QStringLiteral("org.freedesktop.DBus.Error.NoServer")};
    static const QStringList silent{QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
                                    QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
                                    QStringLiteral("org.freedesktop.DBus.Error.TimedOut")};
    if (absent.contains(errorName))
        return SecretRead::Problem::noKeyring;
    if (silent.contains(errorName))
        return SecretRead::Problem::noAnswer;
    return SecretRead::Problem::locked;
}

// A read that could not be done, with the reason the last call gave.
SecretRead unavailable()
{
    return {SecretRead::Status::unavailable, {}, problemOf(t_lastError)};
}

QDBusMessage call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
                  const QDeadlineTimer& deadline)
{
    if (deadline.hasExpired()) {
        t_lastError = QStringLiteral("org.freedesktop.DBus.Error.Timeout");
        return QDBusMessage::createError(QDBusError::Timeout, QStringLiteral("deadline passed"));
    }
    QDBusMessage message = QDBusMessage::createMethodCall(busName, path, interface, method);
    message.setArguments(arguments);
    QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, timeoutFor(deadline));
    t_lastError = reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
    return reply;
}

bool answered(const QDBusMessage& reply, qsizetype arguments)
{
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() >= arguments;
}

QDBusObjectPath pathIn(const QDBusMessage& reply, int index)
{
    return qvariant_cast<QDBusObjectPath>(reply.arguments().at(index));
}

QList<QDBusObjectPath> pathsIn(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<QList<QDBusObjectPath>>(value);
    return qvariant_cast<QList<QDBusObjectPath>>(value);
}

// A prompt path that the service handed back: none, or the prompt run and gone through with.
std::optional<QVariant> settle(const QDBusObjectPath& prompt, const QDeadlineTimer& deadline)
{
    if (prompt.path() == noPrompt || prompt.path().isEmpty())
        return QVariant();
    QDBusConnection bus = QDBusConnection::sessionBus();
    return SecretPrompt::run(bus, busName, prompt.path(), deadline);
}

struct Search {
    bool answered = false;
    QList<QDBusObjectPath> unlocked;
    QList<QDBusObjectPath> locked;
};

Search search(const Attributes& attributes, const QDeadlineTimer& deadline)
{
    const QDBusMessage reply =
        call(servicePath, serviceInterface, QStringLiteral("SearchItems"), {QVariant::fromValue(attributes)}, deadline);
    // Only the documented answer, two lists of object paths, says what is stored: anything else is a keyring that
    // cannot be asked (unavailable), never one that holds nothing.
    if (!answered(reply, 2) || reply.signature() != QStringLiteral("aoao"))
        return {};
    return {true, pathsIn(reply.arguments().at(0)), pathsIn(reply.arguments().at(1))};
}

// Unlocks the objects (items or collections), through the service's prompt when it asks for one.
bool unlock(const QList<QDBusObjectPath>& objects, const QDeadlineTimer& deadline)
{
    const QDBusMessage reply =
        call(servicePath, serviceInterface, QStringLiteral("Unlock"), {QVariant::fromValue(objects)}, deadline);
    if (!answered(reply, 2))
        return false;
    const QDBusObjectPath prompt = pathIn(reply, 1);
    if (prompt.path() == noPrompt)
        return pathsIn(reply.arguments().at(0)).size() == objects.size();
    const std::optional<QVariant> result = settle(prompt, deadline);
    return result && !pathsIn(*result).isEmpty();
}

Attributes itemAttributes(const QString& service, const QString& account)
{
    return {{QStringLiteral("user"), account}, {QStringLiteral("server"), service}};
}

// The default collection, unlocked; nothing when there is none or it stays locked.
std::optional<QDBusObjectPath> defaultCollection(const QDeadlineTimer& deadline)
{
    const QDBusMessage alias =
        call(servicePath, serviceInterface, QStringLiteral("ReadAlias"), {QStringLiteral("default")}, deadline);
    if (!answered(alias, 1))
        return std::nullopt;
    QDBusObjectPath collection = pathIn(alias, 0);
    if (collection.path() == noPrompt) {
        // A keyring without any collection yet: make the default one, as libsecret does for QtKeychain.
        const QVariantMap properties{
            {collectionInterface + QStringLiteral(".Label"), QStringLiteral("Default keyring")}};
        const QDBusMessage created = call(servicePath, serviceInterface, QStringLiteral("CreateCollection"),
                                          {properties, QStringLiteral("default")}, deadline);
        if (!answered(created, 2))
            return std::nullopt;
        collection = pathIn(created, 0);
        if (collection.path() == noPrompt) {
            const std::optional<QVariant> result = settle(pathIn(created, 1), deadline);
            if (!result)
                return std::nullopt;
            collection = qvariant_cast<QDBusObjectPath>(*result);
            if (collection.path().isEmpty() || collection.path() == noPrompt)
                return std::nullopt;
        }
    }
    const QDBusMessage locked = call(collection.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                     QStringLiteral("Get"), {collectionInterface, QStringLiteral("Locked")}, deadline);
    if (!answered(locked, 1))
        return std::nullopt;
    if (qvariant_cast<QDBusVariant>(locked.arguments().at(0)).variant().toBool() && !unlock({collection}, deadline))
        return std::nullopt;
    return collection;
}
} // namespace

SecretServiceStore::SecretServiceStore(std::chrono::milliseconds deadline) : m_deadline(deadline)
{
    registerTypes();
}

SecretServiceStore::~SecretServiceStore()
{
    // Closing is a courtesy (the service closes it when we leave the bus anyway): never wait for it.
    if (!m_session.isEmpty())
        QDBusConnection::sessionBus().send(
            QDBusMessage::createMethodCall(busName, m_session, sessionInterface, QStringLiteral("Close")));
}

bool SecretServiceStore::offered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(busName).value())
        return true;
    return bus.interface()->activatableServiceNames().value().contains(busName);
}

QString SecretServiceStore::sessionAlgorithm() const
{
    QMutexLocker lock(&m_mutex);
    return m_algorithm;
}

void SecretServiceStore::dropSession()
{
    m_session.clear();
    m_algorithm.clear();
    m_cipher.reset();
}

bool SecretServiceStore::openSession(const QDeadlineTimer& deadline)
{
    if (!m_session.isEmpty())
        return true;
    std::unique_ptr<SecretSessionCipher> cipher = SecretSessionCipher::create();
    if (!cipher)
        return false;
    const QDBusMessage reply = call(
        servicePath, serviceInterface, QStringLiteral("OpenSession"),
        {QString::fromLatin1(SecretSessionCipher::algorithm), QVariant::fromValue(QDBusVariant(cipher->publicKey()))},
        deadline);
    if (answered(reply, 2)) {
        const QDBusObjectPath session = pathIn(reply, 1);
        if (!cipher->agree(qvariant_cast<QDBusVariant>(reply.arguments().at(0)).variant().toByteArray())) {
            QDBusConnection::sessionBus().send(
                QDBusMessage::createMethodCall(busName, session.path(), sessionInterface, QStringLiteral("Close")));
            return false;
        }
        m_session = session.path();
        m_algorithm = QString::fromLatin1(SecretSessionCipher::algorithm);
        m_cipher = std::move(cipher);
        return true;
    }
    // Only a service that does not know the encrypted transfer gets the secret in plain form, as with libsecret.
    if (reply.type() != QDBusMessage::ErrorMessage || reply.errorName() != notSupportedError)
        return false;
    const QDBusMessage plain = call(servicePath, serviceInterface, QStringLiteral("OpenSession"),
                                    {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))}, deadline);
    if (!answered(plain, 2))
        return false;
    m_session = pathIn(plain, 1).path();
    m_algorithm = QStringLiteral("plain");
    return true;
}

SecretRead SecretServiceStore::read(const QString& service, const QString& account)
{
    QMutexLocker lock(&m_mutex);
    const QDeadlineTimer deadline(m_deadline);
    t_lastError.clear();
    return readLocked(service, account, deadline);
}

SecretRead SecretServiceStore::readWithoutPrompt(const QString& service, const QString& account)
{
    QMutexLocker lock(&m_mutex);
    const QDeadlineTimer deadline(m_deadline);
    return readLocked(service, account, deadline, false);
}

std::optional<QByteArray> SecretServiceStore::secretOf(const QString& item, const QDeadlineTimer& deadline)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!openSession(deadline))
            return std::nullopt;
        const QDBusMessage reply = call(item, itemInterface, QStringLiteral("GetSecret"),
                                        {QVariant::fromValue(QDBusObjectPath(m_session))}, deadline);
        if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == noSessionError) {
            // The service was restarted since the session was opened.
            dropSession();
            continue;
        }
        if (!answered(reply, 1))
            return std::nullopt;
        const Secret secret = qdbus_cast<Secret>(reply.arguments().at(0));
        if (m_cipher)
            return m_cipher->open(secret.parameters, secret.value);
        return secret.value;
    }
    return std::nullopt;
}

SecretRead SecretServiceStore::readLocked(const QString& service, const QString& account,
                                          const QDeadlineTimer& deadline, bool mayUnlock)
{
    // The plaintext from the session's decryption is the one buffer handed on; a base64 item's text is wiped once
    // decoded.
    const auto decoded = [](QByteArray value, bool base64) {
        if (!base64) {
            SecretMemory::excludeFromDumps(value);
            return SecretRead{SecretRead::Status::found, value};
        }
        QByteArray bytes = QByteArray::fromBase64(value);
        SecretMemory::wipe(value);
        SecretMemory::excludeFromDumps(bytes);
        return SecretRead{SecretRead::Status::found, bytes};
    };
    // The item found last time is asked first, one call instead of two; when it is gone, locked or
    // otherwise refused, the search below decides.
    const QString key = service + QLatin1Char('\n') + account;
    if (m_found.contains(key)) {
        const FoundItem known = m_found.value(key);
        if (const std::optional<QByteArray> value = secretOf(known.path, deadline))
            return decoded(*value, known.base64);
        m_found.remove(key);
    }
    // Text first, then bytes stored as base64: the order QtKeychain looks them up in.
    for (const QString& type : {textType, dataType}) {
        Attributes attributes = itemAttributes(service, account);
        attributes.insert(QStringLiteral("type"), type);
        const Search found = search(attributes, deadline);
        if (!found.answered)
            return unavailable();
        if (found.unlocked.isEmpty() && found.locked.isEmpty())
            continue;
        QDBusObjectPath item;
        if (!found.unlocked.isEmpty()) {
            item = found.unlocked.constFirst();
        } else {
            // Stored, but in a locked collection: the user is asked to unlock it, and a refusal is "unavailable".
            // A read that may not ask anyone stops here.
            if (!mayUnlock || !unlock({found.locked.constFirst()}, deadline)) {
                // Refused or unanswered, the dialog was the keyring's: the keyring is there and locked.
                return {};
            }
            item = found.locked.constFirst();
        }
        const std::optional<QByteArray> value = secretOf(item.path(), deadline);
        if (!value)
            return unavailable();
        m_found.insert(key, {item.path(), type == dataType});
        return decoded(*value, type == dataType);
    }
    return {SecretRead::Status::notStored, {}};
}

bool SecretServiceStore::write(const QString& service, const QString& account, const QByteArray& secret)
{
    QMutexLocker lock(&m_mutex);
    m_found.remove(service + QLatin1Char('\n') + account);
    const QDeadlineTimer deadline(m_deadline);
    Outcome outcome = writeLocked(service, account, secret, deadline);
    if (outcome == Outcome::noSession) {
        dropSession();
        outcome = writeLocked(service, account, secret, deadline);
    }
    return outcome == Outcome::done;
}

SecretServiceStore::Outcome SecretServiceStore::writeLocked(const QString& service, const QString& account,
                                                            const QByteArray& secret, const QDeadlineTimer& deadline)
{
    if (!openSession(deadline))
        return Outcome::failed;
    const std::optional<QDBusObjectPath> collection = defaultCollection(deadline);
    if (!collection)
        return Outcome::failed;
    // Stored as text, so that the desktop's keyring manager shows the token itself; bytes that are no UTF-8
    // go as base64, as QtKeychain stores binary data.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(secret);
    SecretMemory::wipe(decoded);
    const bool text = !decoder.hasError();
    Attributes attributes = itemAttributes(service, account);
    attributes.insert(QStringLiteral("type"), text ? textType : dataType);
    attributes.insert(schemaAttribute, schemaName);
    const QVariantMap properties{
        {itemInterface + QStringLiteral(".Label"), service},
        {itemInterface + QStringLiteral(".Attributes"), QVariant::fromValue(attributes)},
    };
    QByteArray value = text ? secret : secret.toBase64();
    const auto wipeValue = qScopeGuard([&value] { SecretMemory::wipe(value); });
    Secret sent{QDBusObjectPath(m_session), {}, value, contentType};
    if (m_cipher) {
        const std::optional<SecretSessionCipher::Sealed> sealed = m_cipher->seal(value);
        if (!sealed)
            return Outcome::failed;
        sent.parameters = sealed->iv;
        sent.value = sealed->ciphertext;
    }
    const QDBusMessage reply = call(collection->path(), collectionInterface, QStringLiteral("CreateItem"),
                                    {properties, QVariant::fromValue(sent), true}, deadline);
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == noSessionError)
        return Outcome::noSession;
    if (!answered(reply, 2))
        return Outcome::failed;
    if (pathIn(reply, 0).path() != noPrompt)
        return Outcome::done;
    const std::optional<QVariant> created = settle(pathIn(reply, 1), deadline);
    return created ? Outcome::done : Outcome::failed;
}

SecretRead::Status SecretServiceStore::stored(const QString& service, const QString& account)
{
    QMutexLocker lock(&m_mutex);
    // Every type at once, as for removal: any item of the account's is a stored token.
    const Search found = search(itemAttributes(service, account), QDeadlineTimer(m_deadline));
    if (!found.answered)
        return SecretRead::Status::unavailable;
    return found.unlocked.isEmpty() && found.locked.isEmpty() ? SecretRead::Status::notStored
                                                              : SecretRead::Status::found;
}

void SecretServiceStore::remove(const QString& service, const QString& account)
{
    QMutexLocker lock(&m_mutex);
    m_found.remove(service + QLatin1Char('\n') + account);
    const QDeadlineTimer deadline(m_deadline);
    // Every type: the account's token goes, however it was stored.
    const Search found = search(itemAttributes(service, account), deadline);
    QList<QDBusObjectPath> items = found.unlocked;
    if (!found.locked.isEmpty() && unlock(found.locked, deadline))
        items += found.locked;
    for (const QDBusObjectPath& item : std::as_const(items)) {
        const QDBusMessage reply = call(item.path(), itemInterface, QStringLiteral("Delete"), {}, deadline);
        if (answered(reply, 1))
            settle(pathIn(reply, 0), deadline);
    }
}
