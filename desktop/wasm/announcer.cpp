// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "announcer.h"

#include <QString>
#include <emscripten/val.h>

void AnnounceInPage(const QString& text) {
    // The page's live region: a screen reader reads out each new text in it,
    // wherever the focus is. The same answer twice is a new text once it
    // differs by a trailing no-break space.
    static bool marked = false;
    emscripten::val region = emscripten::val::global("document")
                                 .call<emscripten::val>("getElementById", std::string("announcer"));
    if (region.isNull())
        return;
    marked = !marked;
    region.set("textContent", (marked ? text + QChar(0x00A0) : text).toStdString());
}
