// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <QtGlobal>

/// The descendant of root of type T with that object name; a missing one ends the test run at once, since
/// every check after it would only report a null pointer.
template <class T> T* namedChild(const QObject* root, const QString& name)
{
    auto* child = root->findChild<T*>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}
