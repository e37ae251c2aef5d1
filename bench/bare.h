// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>
#include <memory>

// The game's window as plain Qt makes it: the same controls as TForm1, with
// the same names, looks, icon and focus, built by hand: no .ui, no game, no
// keyboard rules, no self-sizing labels.
std::unique_ptr<QWidget> BareWindow();
