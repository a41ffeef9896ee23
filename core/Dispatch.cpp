// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

bool Dispatch::isMainThread()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void Dispatch::toMain(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void Dispatch::toMain(QObject* context, std::function<void()> fn)
{
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

void Dispatch::toBackground(std::function<void()> fn)
{
    QThreadPool::globalInstance()->start(std::move(fn));
}
