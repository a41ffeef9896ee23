// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ProcessRunner.h"

#include <mutex>

// Records every program run (from any thread) and answers with the result the test set.
class FakeProcessRunner final : public ProcessRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        int timeoutMs = 0;
        bool operator==(const Call&) const = default;
    };

    ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs) override;

    void setResult(const ProcessResult& result);
    QList<Call> calls() const;

private:
    mutable std::mutex m_mutex;
    ProcessResult m_result{true, {}, true, 0, {}};
    QList<Call> m_calls;
};
