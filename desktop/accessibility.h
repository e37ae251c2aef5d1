// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// Reports the widgets of exactly TYPE (not of classes derived from it) to
// assistive technology with ROLE, one Qt cannot tell from their base class.
// A plain QWidget window would be a filler, not a main window; a label given
// QAccessible::Notification is a message a screen reader reads out when it
// is announced. Takes effect for interfaces not yet created.
void SetAccessibleRole(const QMetaObject& type, QAccessible::Role role);

// Tells assistive technology to read out TEXT, shown by SOURCE, wherever the
// focus is. Name-change events carry no text a screen reader speaks: from
// Qt 6.8 on this is Qt's own announcement, before that SOURCE reported as
// shown again (a notification is then read out by its name).
void Announce(QWidget* source, const QString& text);
