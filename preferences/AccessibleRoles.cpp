// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {
QAccessibleInterface* create(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("SegmentedControl"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (className == QLatin1String("ExampleLabel"))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    if (className == QLatin1String("ResizeGrip"))
        return new QAccessibleWidget(widget, QAccessible::Grip);
    return nullptr;
}
} // namespace

void AccessibleRoles::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(create);
        return true;
    }();
    Q_UNUSED(installed);
}
