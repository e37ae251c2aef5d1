// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include <QAccessibleWidget>

namespace {

constexpr const char* kRoleProperty = "tombeloAccessibleRole";

// A widget's own interface with another role; a label keeps its text as
// its name, as Qt's label interface has it.
class TRoleAccessible : public QAccessibleWidget {
public:
    TRoleAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text type) const override {
        const auto* label = qobject_cast<const QLabel*>(widget());
        if (type == QAccessible::Name && label && widget()->accessibleName().isEmpty()) {
            return label->text();
        }
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface* RoleFactory(const QString& /*className*/, QObject* object) {
    const QVariant role = object ? object->property(kRoleProperty) : QVariant();
    auto* widget = qobject_cast<QWidget*>(object);
    if (!role.isValid() || !widget) {
        return nullptr;
    }
    return new TRoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(RoleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

TMessageLabel::TMessageLabel(QWidget* parent) : QLabel(parent) {
    SetAccessibleRole(this, QAccessible::Notification);
}

void TMessageLabel::Announce() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt's own announcement: the text itself goes to the screen reader.
    QAccessibleAnnouncementEvent event(this, text());
#else
    // Qt 6.4 has no announcement; a notification reported as shown again is
    // read out by its name.
    QAccessibleEvent event(this, QAccessible::ObjectShow);
#endif
    QAccessible::updateAccessibility(&event);
}
