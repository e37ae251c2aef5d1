// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The bare window as a program of its own, started as the game is: the
// baseline of the launch-to-first-frame benchmark.
#include "bare.h"
#include "translation.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    LoadGermanQtTexts();
    const auto window = BareWindow();
    window->show();
    return QApplication::exec();
}
