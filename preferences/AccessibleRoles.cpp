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
    // A frame is only the template editor's border (the editor inside is what is read) or a hairline.
    if (className == QLatin1String("BorderedField"))
        return new QAccessibleWidget(widget, QAccessible::Client);
    if (className == QLatin1String("QFrame") && widget->objectName() == QLatin1String("divider"))
        return new QAccessibleWidget(widget, QAccessible::Separator);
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
