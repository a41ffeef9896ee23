// SPDX-License-Identifier: GPL-3.0-or-later
// After the switch, this process can leave no core dump behind.
#include "platform/linux/CoreDumps.h"

#include <QtTest>

#include <sys/prctl.h>
#include <sys/resource.h>

class TestCoreDumps final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leavesNoCoreDump()
    {
        QVERIFY(CoreDumps::disable());
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_CORE, &limit), 0);
        QCOMPARE(limit.rlim_cur, rlim_t(0));
        // The hard limit too, so nothing in the process can raise it again.
        QCOMPARE(limit.rlim_max, rlim_t(0));
        // Still dumpable: the desktop's services identify their callers through /proc, which an undumpable
        // process hides.
        QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
    }
};

QTEST_GUILESS_MAIN(TestCoreDumps)
#include "tst_coredumps.moc"
