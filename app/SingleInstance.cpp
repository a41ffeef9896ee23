// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include "core/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Whether path is a folder of this user's alone: a real folder (not a link), owned by the user, that nobody else
// may enter. A lock file anywhere else could be made, replaced or held by another local user.
bool isPrivateFolder(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || ::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// Makes the folder (its parents as usual, itself 0700) unless it exists; whether it is private is checked after.
void makePrivateFolder(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).path());
    ::mkdir(QFile::encodeName(path).constData(), 0700);
}
} // namespace

SingleInstance::SingleInstance(InstanceBus& bus, QString lockDirectory, QString lockName, QObject* parent)
    : QObject(parent), m_bus(bus), m_directory(std::move(lockDirectory)), m_name(std::move(lockName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultDirectory()
{
    // $XDG_RUNTIME_DIR: private to the user (mode 0700) and gone at log-out. Without it (or when it is not
    // private), a folder of Orvalin's in the user's cache folder, never a shared place like /tmp or the working
    // directory.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/Orvalin");
}

QString SingleInstance::defaultName()
{
    return AppInfo::bundleIdentifier;
}

std::optional<SingleInstance::Role> SingleInstance::handToRunning(InstanceBus& probe, RemoteRequest request,
                                                                  QString* error)
{
    if (probe.ownerExists() != true)
        return std::nullopt;
    if (const auto failure = probe.send(request)) {
        // It may have quit between the question and the request; then this process takes over.
        if (probe.ownerExists() == false)
            return std::nullopt;
        if (error)
            *error = *failure;
        return Role::Unreachable;
    }
    return Role::HandedOver;
}

SingleInstance::Role SingleInstance::claim(RemoteRequest request)
{
    // Two launches at once race for the name; the bus daemon gives it to one, and the other hands over. The
    // loser may also find the winner gone again by the time it asks: then it tries once more for the name.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (m_bus.claim([this](RemoteRequest incoming) { Q_EMIT requested(incoming); })) {
        case InstanceBus::Claim::Owned:
            m_reachable = true;
            m_error.clear();
            return Role::Primary;
        case InstanceBus::Claim::Unavailable:
            return claimWithoutBus();
        case InstanceBus::Claim::OwnedByAnother:
            break;
        }
        const auto failure = m_bus.send(request);
        if (!failure)
            return Role::HandedOver;
        m_error = *failure;
        if (m_bus.ownerExists() != false)
            return Role::Unreachable;
    }
    return Role::Unreachable;
}

SingleInstance::Role SingleInstance::claimWithoutBus()
{
    const QString busError = m_bus.lastError();
    makePrivateFolder(m_directory);
    if (!isPrivateFolder(m_directory)) {
        m_error = busError + QStringLiteral("; no lock file either, as ") + m_directory +
                  QStringLiteral(" is not a folder of this user's alone");
        return Role::Primary;
    }
    m_lock = std::make_unique<QLockFile>(QDir(m_directory).filePath(m_name + QStringLiteral(".lock")));
    // A lock left by a process that died is taken over (QLockFile checks that its owner still runs).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_error = busError;
        return Role::Primary;
    }
    m_error = QStringLiteral("there is no session bus to reach it (") + busError + QLatin1Char(')');
    return Role::Unreachable;
}
