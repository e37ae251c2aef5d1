// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The bare window as a program of its own, set up and started as the game
// is: the baseline of the start as a player meets it.
#include "application.h"
#include "bare.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetUpApplication();
    const auto window = BareWindow();
    window->show();
    return QApplication::exec();
}
