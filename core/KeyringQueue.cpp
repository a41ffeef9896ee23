// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KeyringQueue.h"

#include "core/AppInfo.h"
#include "platform/SecretMemory.h"
#include "platform/SecretStore.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QThreadPool>
#include <QTimer>

struct KeyringQueue::Link {
    QMutex mutex;
    KeyringQueue* queue = nullptr;
};

KeyringQueue::KeyringQueue(SecretStore& store, std::chrono::milliseconds deadline, QObject* parent,
                           std::chrono::milliseconds idleEnd)
    : QObject(parent), m_store(store), m_deadline(deadline), m_link(std::make_shared<Link>()),
      m_pool(std::make_unique<QThreadPool>())
{
    m_link->queue = this;
    m_pool->setObjectName(QStringLiteral("orvalin-keyring-queue"));
    m_pool->setMaxThreadCount(1);
    m_pool->setExpiryTimeout(int(idleEnd.count()));
}

KeyringQueue::~KeyringQueue()
{
    {
        QMutexLocker lock(&m_link->mutex);
        m_link->queue = nullptr;
    }
    // Requests already asked for still run, as far as the keyring lets them within the wait.
    if (m_pool->waitForDone(2000))
        return;
    // WORKAROUND: a keyring that never answers holds the queue's thread inside its call until the store's
    // own deadline, and a thread pool's destructor waits for its threads. The process is ending; the thread
    // is left to it rather than waited for.
    (void)m_pool.release();
}

template <class T>
void KeyringQueue::enqueue(QObject* context, std::function<T()> work, T fallback, std::function<void(const T&)> deliver)
{
    const quint64 request = m_nextRequest++;
    // Lives with the requester: when the requester goes first, the answer and the deadline go with it.
    auto* reply = new QObject(context);
    auto settled = std::make_shared<bool>(false);
    auto finish = [reply, settled, deliver = std::move(deliver)](const T& value) {
        if (*settled)
            return;
        *settled = true;
        reply->deleteLater();
        deliver(value);
    };
    connect(this, &KeyringQueue::answered, reply,
            [request, finish](quint64 answeredRequest, std::shared_ptr<void> value) {
                if (answeredRequest == request)
                    finish(*std::static_pointer_cast<T>(value));
            });
    QTimer::singleShot(m_deadline, reply, [finish, fallback] { finish(fallback); });
    m_pool->start([work = std::move(work), link = m_link, request] {
        std::shared_ptr<void> value = std::make_shared<T>(work());
        QMutexLocker lock(&link->mutex);
        if (link->queue)
            Q_EMIT link->queue->answered(request, value);
    });
}

KeyringQueue::TokenRead KeyringQueue::decode(const QByteArray& secret)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(secret);
    if (decoder.hasError()) {
        SecretMemory::wipe(text);
        return {TokenRead::Status::notStored, {}};
    }
    // One buffer goes on, shared by every copy made of the read; the untrimmed one is wiped.
    QString token = text.trimmed();
    SecretMemory::wipe(text);
    SecretMemory::excludeFromDumps(token);
    return {TokenRead::Status::found, token};
}

void KeyringQueue::loadToken(const QString& account, QObject* context, std::function<void(const TokenRead&)> done,
                             const QString& service)
{
    load(account, service, true, context, std::move(done));
}

void KeyringQueue::loadTokenWithoutPrompt(const QString& account, QObject* context,
                                          std::function<void(const TokenRead&)> done, const QString& service)
{
    load(account, service, false, context, std::move(done));
}

void KeyringQueue::load(const QString& account, const QString& service, bool mayPrompt, QObject* context,
                        std::function<void(const TokenRead&)> done)
{
    SecretStore* store = &m_store;
    enqueue<TokenRead>(
        context,
        [store, account, service, mayPrompt]() -> TokenRead {
            SecretRead read = mayPrompt ? store->read(service, account) : store->readWithoutPrompt(service, account);
            switch (read.status) {
            case SecretRead::Status::found: {
                TokenRead token = decode(read.secret);
                SecretMemory::wipe(read.secret);
                return token;
            }
            case SecretRead::Status::notStored:
                return {TokenRead::Status::notStored, {}};
            case SecretRead::Status::unavailable:
                break;
            }
            switch (read.problem) {
            case SecretRead::Problem::noKeyring:
                return {TokenRead::Status::unavailable, {}, TokenRead::Problem::noKeyring};
            case SecretRead::Problem::noAnswer:
                return {TokenRead::Status::unavailable, {}, TokenRead::Problem::noAnswer};
            case SecretRead::Problem::locked:
                break;
            }
            return {};
        },
        TokenRead{}, std::move(done));
}

void KeyringQueue::checkToken(const QString& account, QObject* context, std::function<void(TokenRead::Status)> done,
                              const QString& service)
{
    SecretStore* store = &m_store;
    enqueue<TokenRead::Status>(
        context,
        [store, account, service] {
            switch (store->stored(service, account)) {
            case SecretRead::Status::found:
                return TokenRead::Status::found;
            case SecretRead::Status::notStored:
                return TokenRead::Status::notStored;
            case SecretRead::Status::unavailable:
                break;
            }
            return TokenRead::Status::unavailable;
        },
        TokenRead::Status::unavailable, std::move(done));
}

void KeyringQueue::saveToken(const QString& token, const QString& account, QObject* context,
                             std::function<void(bool)> done, const QString& service)
{
    SecretStore* store = &m_store;
    enqueue<bool>(
        context,
        [store, token, account, service] {
            // Delete before adding: a failed add then leaves no stale token behind for this account.
            store->remove(service, account);
            QByteArray secret = token.toUtf8();
            const bool written = store->write(service, account, secret);
            SecretMemory::wipe(secret);
            return written;
        },
        false, std::move(done));
}

void KeyringQueue::deleteToken(const QString& account, QObject* context, std::function<void()> done,
                               const QString& service)
{
    SecretStore* store = &m_store;
    enqueue<bool>(
        context,
        [store, account, service] {
            store->remove(service, account);
            return true;
        },
        false, [done = std::move(done)](bool) { done(); });
}
