// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// What the labels show, as QLabel holds it (one \n between lines).
namespace ShownText {
// The statistics placeholder of the window's design.
inline const QString Placeholder = QStringLiteral(
    "Spiele:\n angefangen: n\n beendet: n\n gewonnen: n\n verlohren: \n abgebrochen: \n"
    "Versuche:\n min: n\n avg: n\n max: n");
// The statistics text once the game has written it.
inline const QString Statistics = QStringLiteral("not\nimplemented\nyet...");
} // namespace ShownText
