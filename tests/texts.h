// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// What the labels show, as QLabel holds it (one \n between lines), written
// out here rather than taken from the game, so that a changed text fails.
namespace ShownText {
inline const QString Intro = QStringLiteral("Eine Zahl zwischen 1 und 1000 wurde generiert.");
inline const QString TooSmall = QStringLiteral("Zu klein!");
inline const QString TooBig = QStringLiteral("Zu gro\u00df");
inline const QString Right = QStringLiteral("Richtig!");
inline const QString Nonsense = QStringLiteral("Quatsch!");
// The statistics placeholder of the window's design.
inline const QString Placeholder = QStringLiteral(
    "Spiele:\n angefangen: n\n beendet: n\n gewonnen: n\n verlohren: \n abgebrochen: \n"
    "Versuche:\n min: n\n avg: n\n max: n");
// The statistics text once the game has written it.
inline const QString Statistics = QStringLiteral("not\nimplemented\nyet...");
} // namespace ShownText
