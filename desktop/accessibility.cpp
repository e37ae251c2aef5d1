// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#ifdef Q_OS_WASM
#include "announcer.h"
#endif
#include <algorithm>
#include <vector>

namespace {

struct TClassRole {
    const QMetaObject* type;
    QAccessible::Role role;
};

// By class: Qt asks the factory for an interface by the widget's class.
std::vector<TClassRole>& ClassRoles() {
    static std::vector<TClassRole> roles;
    return roles;
}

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
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    const auto& roles = ClassRoles();
    const auto known = std::ranges::find(roles, widget->metaObject(), &TClassRole::type);
    if (known == roles.end()) {
        return nullptr;
    }
    return new TRoleAccessible(widget, known->role);
}

} // namespace

void SetAccessibleRole(const QMetaObject& type, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(RoleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Set again by every widget of the class; the first role holds.
    auto& roles = ClassRoles();
    if (std::ranges::find(roles, &type, &TClassRole::type) == roles.end()) {
        roles.push_back({&type, role});
    }
}

void Announce(QWidget* source, const QString& text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(source, text);
#else
    Q_UNUSED(text);
    QAccessibleEvent event(source, QAccessible::ObjectShow);
#endif
    QAccessible::updateAccessibility(&event);
#ifdef Q_OS_WASM
    // Qt for WebAssembly passes no announcement on to the page.
    AnnounceInPage(text);
#endif
}
