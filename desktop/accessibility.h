// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QLabel>

// Reports the widgets of exactly TYPE (not of classes derived from it) to
// assistive technology with ROLE, one Qt cannot tell from their base class.
// A plain QWidget window would be a filler, not a main window; a label given
// QAccessible::Notification is a message a screen reader reads out when it
// is announced. Takes effect for interfaces not yet created.
void SetAccessibleRole(const QMetaObject& type, QAccessible::Role role);

// A message line: a label known to assistive technology as a notification,
// whose text a screen reader reads out when it is announced, wherever the
// focus is. Name-change events carry no text a screen reader speaks, so the
// text is announced: from Qt 6.8 on by Qt's own announcement, before that as
// a notification reported as shown again. (A class of its own, so that its
// role comes before the one Qt gives every QLabel.)
class TMessageLabel : public QLabel {
    Q_OBJECT

public:
    explicit TMessageLabel(QWidget* parent = nullptr);

    void Announce();
};
