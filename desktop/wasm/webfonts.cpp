// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "webfonts.h"

#include <QFont>
#include <QFontDatabase>

void LoadWebFonts() {
    // The window asks for Arial; the page has Arial's metric twin, as Linux
    // has it from fontconfig.
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf")) >=
        0)
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}
