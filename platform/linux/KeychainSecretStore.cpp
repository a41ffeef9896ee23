// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/KeychainSecretStore.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QSemaphore>
#include <QStringDecoder>

#include <qt6keychain/keychain.h>

// Shared by the waiting caller and the job's finish handler; whichever lets go last frees it, so a job that
// finishes after the deadline writes into a cell nobody reads any more.
struct KeychainSecretStore::Outcome {
    QSemaphore done;
    QMutex mutex;
    bool succeeded = false;
    bool notFound = false;
    QByteArray data;

    void report(bool ok, const QByteArray& bytes = {}, bool missing = false)
    {
        {
            QMutexLocker lock(&mutex);
            succeeded = ok;
            notFound = missing;
            data = bytes;
        }
        done.release();
    }
};

namespace {
// WORKAROUND: QtKeychain's Secret Service backend reports an item in a locked collection as not found once
// the unlock prompt is dismissed or missing. Asking the Secret Service itself tells the two apart: its search
// lists the items that match in a locked collection separately.
bool lockedItemExists(const QString& service, const QString& account, std::chrono::milliseconds deadline)
{
    using Attributes = QMap<QString, QString>;
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    const Attributes attributes{{QStringLiteral("user"), account}, {QStringLiteral("server"), service}};
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = bus.call(search, QDBus::Block, int(deadline.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return false;
    const QVariant locked = reply.arguments().at(1);
    return !qdbus_cast<QList<QDBusObjectPath>>(locked).isEmpty();
}

template <class Job> Job* makeJob(const QString& service, const QString& account)
{
    auto* job = new Job(service);
    job->setAutoDelete(true);
    // Without a keyring the answer is "not stored", never a plain-text file in the home directory.
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}
} // namespace

KeychainSecretStore::KeychainSecretStore(std::chrono::milliseconds deadline) : m_deadline(deadline)
{
    m_thread.setObjectName(QStringLiteral("orvalin-keyring"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

KeychainSecretStore::~KeychainSecretStore()
{
    // Jobs still waiting on a keyring that never answered are left to the process's end: deleting one
    // would leave the keyring library a dangling pointer for its late reply.
    QObject* context = m_context;
    QMetaObject::invokeMethod(
        context,
        [context] {
            delete context;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // After the application object is gone (a store destroyed at exit) the queued call may never run.
    if (!m_thread.wait(QDeadlineTimer(2000))) {
        m_thread.quit();
        m_thread.wait();
    }
}

std::shared_ptr<KeychainSecretStore::Outcome>
KeychainSecretStore::run(std::function<void(const std::shared_ptr<Outcome>&)> start)
{
    auto outcome = std::make_shared<Outcome>();
    if (QThread::currentThread() == &m_thread)
        return outcome; // Waiting here would wait for ourselves.
    QMetaObject::invokeMethod(
        m_context, [start = std::move(start), outcome] { start(outcome); }, Qt::QueuedConnection);
    if (!outcome->done.tryAcquire(1, int(m_deadline.count())))
        return std::make_shared<Outcome>();
    return outcome;
}

bool KeychainSecretStore::write(const QString& service, const QString& account, const QByteArray& secret)
{
    const auto outcome = run([service, account, secret](const std::shared_ptr<Outcome>& out) {
        auto* job = makeJob<QKeychain::WritePasswordJob>(service, account);
        // Stored as text, so that the desktop's keyring manager shows the token itself. Reading takes either
        // form: items written as base64 data before stay readable.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(secret);
        if (decoder.hasError())
            job->setBinaryData(secret);
        else
            job->setTextData(text);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [out](QKeychain::Job* finished) { out->report(finished->error() == QKeychain::NoError); });
        job->start();
    });
    QMutexLocker lock(&outcome->mutex);
    return outcome->succeeded;
}

SecretRead KeychainSecretStore::read(const QString& service, const QString& account)
{
    const auto outcome = run([service, account](const std::shared_ptr<Outcome>& out) {
        auto* job = makeJob<QKeychain::ReadPasswordJob>(service, account);
        QObject::connect(job, &QKeychain::Job::finished, job, [out, job](QKeychain::Job* finished) {
            const bool ok = finished->error() == QKeychain::NoError;
            out->report(ok, ok ? job->binaryData() : QByteArray(), finished->error() == QKeychain::EntryNotFound);
        });
        job->start();
    });
    QMutexLocker lock(&outcome->mutex);
    if (outcome->succeeded)
        return {SecretRead::Status::found, outcome->data};
    if (outcome->notFound && !lockedItemExists(service, account, m_deadline))
        return {SecretRead::Status::notStored, {}};
    return {};
}

void KeychainSecretStore::remove(const QString& service, const QString& account)
{
    run([service, account](const std::shared_ptr<Outcome>& out) {
        auto* job = makeJob<QKeychain::DeletePasswordJob>(service, account);
        QObject::connect(job, &QKeychain::Job::finished, job, [out](QKeychain::Job*) { out->report(true); });
        job->start();
    });
}
