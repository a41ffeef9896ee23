// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeProcessRunner.h"

ProcessResult FakeProcessRunner::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    std::lock_guard lock(m_mutex);
    m_calls.append({program, arguments, timeoutMs});
    return m_result;
}

void FakeProcessRunner::setResult(const ProcessResult& result)
{
    std::lock_guard lock(m_mutex);
    m_result = result;
}

QList<FakeProcessRunner::Call> FakeProcessRunner::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}
