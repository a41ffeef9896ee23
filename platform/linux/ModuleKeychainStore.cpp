// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ModuleKeychainStore.h"

#include "platform/linux/KeychainModule.h"
#include "platform/linux/ModuleLoader.h"

#include <QMutexLocker>

#include <utility>

ModuleKeychainStore::ModuleKeychainStore(QString modulePath, Reporter report, std::chrono::milliseconds deadline)
    : m_modulePath(std::move(modulePath)), m_report(std::move(report)), m_deadline(deadline)
{
}

ModuleKeychainStore::~ModuleKeychainStore() = default;

QString ModuleKeychainStore::installedModulePath()
{
    return ModuleLoader::installedPath(KeychainModule::fileName);
}

bool ModuleKeychainStore::write(const QString& service, const QString& account, const QByteArray& secret)
{
    SecretStore* store = loadedStore();
    return store && store->write(service, account, secret);
}

SecretRead ModuleKeychainStore::read(const QString& service, const QString& account)
{
    if (SecretStore* store = loadedStore())
        return store->read(service, account);
    return {};
}

void ModuleKeychainStore::remove(const QString& service, const QString& account)
{
    if (SecretStore* store = loadedStore())
        store->remove(service, account);
}

SecretRead::Status ModuleKeychainStore::stored(const QString& service, const QString& account)
{
    if (SecretStore* store = loadedStore())
        return store->stored(service, account);
    return SecretRead::Status::unavailable;
}

SecretStore* ModuleKeychainStore::loadedStore()
{
    QMutexLocker lock(&m_mutex);
    // Settled once, whatever the outcome: a module that could not be loaded is not tried again.
    if (m_settled)
        return m_store.get();
    m_settled = true;
    const ModuleLoader::Entry entry = ModuleLoader::load(m_modulePath, KeychainModule::stampSymbol,
                                                         ORVALIN_KEYCHAIN_MODULE_STAMP, KeychainModule::createSymbol);
    if (entry.function) {
        const auto create = reinterpret_cast<KeychainModule::CreateFunction>(entry.function);
        m_store.reset(create(m_deadline.count()));
        return m_store.get();
    }
    lock.unlock();
    const QString failure = QStringLiteral("Orvalin's keyring module could not be loaded (%1)").arg(entry.error);
    qCritical("ModuleKeychainStore: %s", qUtf8Printable(failure));
    if (m_report)
        m_report(failure);
    return nullptr;
}
