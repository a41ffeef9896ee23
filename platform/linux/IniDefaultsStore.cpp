// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/IniDefaultsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file names the user's sites and e-mail: it is the user's alone (0600), as is every copy of it.
void keepPrivate(const QString& fileName)
{
    if (QFileInfo::exists(fileName) && QFile::permissions(fileName) != kOwnerOnly)
        QFile::setPermissions(fileName, kOwnerOnly);
}

// A missing file is made empty with mode 0600 before QSettings first writes it: its atomic save then keeps that
// mode, where it would otherwise make the file readable by everyone (0644 under the usual umask).
void createPrivate(const QString& fileName)
{
    if (QFileInfo::exists(fileName))
        return;
    QDir().mkpath(QFileInfo(fileName).path());
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

IniDefaultsStore::FileStamp stampOf(const QString& fileName)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return {};
    return {true, quint64(info.st_ino), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<QByteArray> readAll(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
} // namespace

IniDefaultsStore::IniDefaultsStore() : IniDefaultsStore(defaultFileName()) {}

QString IniDefaultsStore::defaultFileName()
{
    // Spelled out because QSettings' own organisation/application form names an INI file "Orvalin.ini".
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Orvalin/Orvalin.conf");
}

IniDefaultsStore::IniDefaultsStore(const QString& fileName) : m_settings(fileName, QSettings::IniFormat)
{
    // Files from before were made 0644.
    keepPrivate(fileName);
    const QStringList unloadable = keysThatDoNotLoad();
    if (m_settings.status() != QSettings::FormatError && unloadable.isEmpty())
        return;
    // The copy keeps those values as they were; the file goes on without them rather than with "@Invalid()",
    // which would make it unreadable again at every start.
    if (protectUnreadableFile()) {
        for (const QString& key : unloadable)
            m_settings.remove(key);
    }
}

QStringList IniDefaultsStore::keysThatDoNotLoad() const
{
    QStringList keys;
    const QStringList all = m_settings.allKeys();
    for (const QString& key : all) {
        if (!m_settings.value(key).isValid())
            keys.append(key);
    }
    return keys;
}

void IniDefaultsStore::protectIfNoneOf(const QStringList& keys)
{
    if (m_backup || m_memoryOnly)
        return;
    for (const QString& key : keys) {
        if (m_settings.contains(key))
            return;
    }
    // No file, an empty one or one of blanks holds nothing to lose.
    const std::optional<QByteArray> content = readAll(m_settings.fileName());
    if (!content || content->trimmed().isEmpty())
        return;
    // Nothing in the file is Orvalin's: it starts over empty, its bytes kept in the copy.
    if (protectUnreadableFile())
        m_settings.clear();
}

QString IniDefaultsStore::backupName(const QString& fileName, int attempt)
{
    QString name = fileName + QStringLiteral(".unreadable");
    if (attempt > 0)
        name += QLatin1Char('-') + QString::number(attempt);
    return name;
}

bool IniDefaultsStore::protectUnreadableFile()
{
    const QString original = m_settings.fileName();
    const std::optional<QByteArray> content = readAll(original);
    if (content) {
        for (int attempt = 0; attempt < maxBackupNames; ++attempt) {
            const QString target = backupName(original, attempt);
            // QFile::copy never replaces an existing file, so an earlier copy is never lost either.
            if (QFile::exists(target) || !QFile::copy(original, target))
                continue;
            keepPrivate(target);
            if (readAll(target) == content) {
                m_backup = target;
                return true;
            }
            // A copy that does not hold the same bytes protects nothing.
            QFile::remove(target);
            break;
        }
    }
    m_memoryOnly = true;
    return false;
}

std::optional<QString> IniDefaultsStore::unreadableStoreLeftUnchanged() const
{
    if (!m_memoryOnly)
        return std::nullopt;
    return m_settings.fileName();
}

bool IniDefaultsStore::contains(const QString& key) const
{
    if (m_overlay.contains(key))
        return true;
    return !m_removed.contains(key) && m_settings.contains(key);
}

QVariant IniDefaultsStore::value(const QString& key) const
{
    if (const auto it = m_overlay.constFind(key); it != m_overlay.constEnd())
        return *it;
    if (m_removed.contains(key))
        return {};
    return m_settings.value(key);
}

void IniDefaultsStore::setValue(const QString& key, const QVariant& value)
{
    if (m_memoryOnly) {
        m_removed.remove(key);
        m_overlay.insert(key, value);
        return;
    }
    m_settings.setValue(key, value);
    sync();
}

void IniDefaultsStore::setValues(const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (m_memoryOnly) {
            m_removed.remove(it.key());
            m_overlay.insert(it.key(), it.value());
        } else {
            m_settings.setValue(it.key(), it.value());
        }
    }
    if (!m_memoryOnly)
        sync();
}

void IniDefaultsStore::remove(const QString& key)
{
    if (m_memoryOnly) {
        m_overlay.remove(key);
        m_removed.insert(key);
        return;
    }
    m_settings.remove(key);
    sync();
}

void IniDefaultsStore::sync()
{
    createPrivate(m_settings.fileName());
    m_settings.sync();
    keepPrivate(m_settings.fileName());
    // QSettings reports an access error from its first failed save on, also once a later save worked, its own
    // included (it saves by itself from the event loop too): the file, changed since the failure, tells them apart.
    const FileStamp now = stampOf(m_settings.fileName());
    if (m_settings.status() != QSettings::AccessError || (m_writeFailure && now != m_failedStamp)) {
        m_writeFailure.reset();
        return;
    }
    m_writeFailure = whyNotWritable();
    m_failedStamp = now;
}

QString IniDefaultsStore::whyNotWritable() const
{
    const QFileInfo file(m_settings.fileName());
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir())
        return QCoreApplication::translate("IniDefaultsStore", "its folder %1 cannot be made").arg(folder);
    if (file.exists()) {
        QFile existing(file.absoluteFilePath());
        if (!existing.open(QIODevice::ReadWrite))
            return QCoreApplication::translate("IniDefaultsStore", "the file cannot be written: %1")
                .arg(existing.errorString());
    }
    struct statvfs space = {};
    if (::statvfs(QFile::encodeName(folder).constData(), &space) == 0 && space.f_bavail == 0)
        return QCoreApplication::translate("IniDefaultsStore", "the disk is full");
    QTemporaryFile probe(folder + QStringLiteral("/.Orvalin.conf-XXXXXX"));
    if (!probe.open())
        return QCoreApplication::translate("IniDefaultsStore", "its folder %1 cannot be written: %2")
            .arg(folder, probe.errorString());
    // A save of a few hundred bytes that still fails: the disk (or the user's quota) is full.
    if (probe.write(QByteArray(64 * 1024, '\n')) != 64 * 1024 || !probe.flush())
        return QCoreApplication::translate("IniDefaultsStore", "the disk is full: %1").arg(probe.errorString());
    return QCoreApplication::translate("IniDefaultsStore", "the file could not be saved");
}

std::optional<QString> IniDefaultsStore::writeFailure() const
{
    return m_writeFailure;
}

bool IniDefaultsStore::retryWrite()
{
    if (!m_writeFailure)
        return true;
    sync();
    return !m_writeFailure;
}
