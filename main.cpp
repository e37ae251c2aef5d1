// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "application.h"
#include "form1.h"

#include <QApplication>
#include <array>

#ifdef TOMBELO_X11
#include "platform.h"
#endif

// Qt's entry point on Windows calls main with the arguments, which the game
// does not read.
int main(int /*argc*/, char** /*argv*/) {
    // The game takes no command-line arguments, so none reaches Qt either
    // (-platform, -reverse, -qwindowgeometry, ...). Qt's environment
    // variables still configure it, as they do every Qt program.
    static std::array<char, 8> name{"tombelo"};
    static std::array<char*, 2> arguments{name.data(), nullptr};
    int count = 1;
#ifdef TOMBELO_X11
    ChoosePlatform();
#endif
    QApplication application(count, arguments.data());
    SetUpApplication();
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
