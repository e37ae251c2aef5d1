// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Makes the fonts the program carries known to Qt, in the browser, where Qt
// finds none of the machine's.
void LoadWebFonts();
