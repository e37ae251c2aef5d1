// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Qt's own texts (the input box's context menu, shortcut names) in German,
// like the rest of the window, whatever the user's locale. Where Qt's
// translation is not installed the program still starts, with those texts in
// English, and says nothing about it.
void LoadGermanQtTexts();
