// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

// A message line: a label known to assistive technology as a notification,
// whose text a screen reader reads out when it is announced, wherever the
// focus is. (A class of its own, so that its role comes before the one Qt
// gives every QLabel.)
class TMessageLabel : public QLabel {
    Q_OBJECT

public:
    explicit TMessageLabel(QWidget* parent = nullptr);

    void Announce();
};
