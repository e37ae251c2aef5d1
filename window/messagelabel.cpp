// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "messagelabel.h"

#include "accessibility.h"

// Sets a notification role for the class and announces whatever text the label then holds.
TMessageLabel::TMessageLabel(QWidget* parent) : QLabel(parent) {
    SetAccessibleRole(staticMetaObject, QAccessible::Notification);
}

// Without the leading ::, the call inside would find this member, which takes no arguments.
void TMessageLabel::Announce() {
    ::Announce(this, text());
}
