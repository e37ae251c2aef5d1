// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "application.h"

#include "translation.h"

#include <QGuiApplication>

#ifdef Q_OS_WASM
#include "webfonts.h"
#endif

void SetUpApplication() {
    // The desktop's name for the program: its entry's name, which Wayland
    // compositors match the running window with (the app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("de.tombelo.tombelo"));
    LoadGermanQtTexts();
#ifdef Q_OS_WASM
    LoadWebFonts();
#endif
}
