// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>

// The game's own icon, drawn at every size a title bar, task bar or window
// switcher asks for; built into the program, so that it shows wherever the
// program is started from.
QIcon GameIcon();
