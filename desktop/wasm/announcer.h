// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

class QString;

// Says TEXT to the screen reader of the page the program runs in, through
// the page's live region (#announcer): Qt for WebAssembly passes on no
// announcement of its own.
void AnnounceInPage(const QString& text);
