// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// What the game sets on the application before it makes its window: the
// desktop's name for the program, and Qt's own texts in German. The window
// tests set up theirs the same way.
void SetUpApplication();
