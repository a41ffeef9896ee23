// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void secondLaunchHandsOverToTheFirst();
    void everyLaterLaunchReachesTheFirst();
    void leftoversOfADeadProcessAreTakenOver();
    void aLockHolderThatDoesNotAnswerIsUnreachable();
    void otherMessagesOnTheSocketAreIgnored();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& suffix) const { return m_dir->filePath(QStringLiteral("test.instance") + suffix); }
};

void TestSingleInstance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSingleInstance::secondLaunchHandsOverToTheFirst()
{
    SingleInstance first(m_dir->path(), QStringLiteral("test.instance"));
    QCOMPARE(first.claim(), SingleInstance::Role::Primary);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    SingleInstance second(m_dir->path(), QStringLiteral("test.instance"));
    QCOMPARE(second.claim(), SingleInstance::Role::HandedOver);
    QTRY_COMPARE(activations.count(), 1);
    // The socket is private to the user.
    QCOMPARE(QFile::permissions(path(QStringLiteral(".socket"))) &
                 (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
             QFile::Permissions());
}

void TestSingleInstance::everyLaterLaunchReachesTheFirst()
{
    SingleInstance first(m_dir->path(), QStringLiteral("test.instance"));
    QCOMPARE(first.claim(), SingleInstance::Role::Primary);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    for (int i = 0; i < 3; ++i) {
        SingleInstance later(m_dir->path(), QStringLiteral("test.instance"));
        QCOMPARE(later.claim(), SingleInstance::Role::HandedOver);
    }
    QTRY_COMPARE(activations.count(), 3);
}

void TestSingleInstance::leftoversOfADeadProcessAreTakenOver()
{
    // A process that has ended leaves its lock (naming its PID) and its socket file behind.
    QProcess finished;
    finished.start(QStringLiteral("true"), {});
    QVERIFY(finished.waitForFinished());
    const qint64 deadPid = finished.processId() > 0 ? finished.processId() : 999999;
    {
        QFile lock(path(QStringLiteral(".lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\norvalin\n" + QSysInfo::machineHostName().toUtf8() + '\n');
        QFile socket(path(QStringLiteral(".socket")));
        QVERIFY(socket.open(QIODevice::WriteOnly));
    }

    SingleInstance revived(m_dir->path(), QStringLiteral("test.instance"));
    QCOMPARE(revived.claim(), SingleInstance::Role::Primary);
    QSignalSpy activations(&revived, &SingleInstance::activationRequested);
    SingleInstance later(m_dir->path(), QStringLiteral("test.instance"));
    QCOMPARE(later.claim(), SingleInstance::Role::HandedOver);
    QTRY_COMPARE(activations.count(), 1);
}

void TestSingleInstance::aLockHolderThatDoesNotAnswerIsUnreachable()
{
    QLockFile holder(path(QStringLiteral(".lock")));
    holder.setStaleLockTime(0);
    QVERIFY(holder.tryLock(0));
    SingleInstance later(m_dir->path(), QStringLiteral("test.instance"));
    QCOMPARE(later.claim(), SingleInstance::Role::Unreachable);
}

void TestSingleInstance::otherMessagesOnTheSocketAreIgnored()
{
    SingleInstance first(m_dir->path(), QStringLiteral("test.instance"));
    QCOMPARE(first.claim(), SingleInstance::Role::Primary);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    QLocalSocket stranger;
    stranger.connectToServer(path(QStringLiteral(".socket")));
    QVERIFY(stranger.waitForConnected(1000));
    stranger.write("deactivate\n");
    QVERIFY(stranger.waitForBytesWritten(1000));
    QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(activations.count(), 0);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
