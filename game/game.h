// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// Reads a guess the way the input box's text is meant to be read: optional
// leading blanks, sign and base prefix ($, x, X, 0x, 0X, %, &), then digits
// of that base and nothing else. Invalid text gives no value.
std::optional<std::int32_t> ParseGuessText(QStringView text);

// Scales a 32-bit random number evenly onto 1..1000.
std::int32_t ScaleToSecret(std::uint32_t x);

// The secret drawn from a seed: the first MT19937 output, scaled.
std::int32_t DrawSecret(std::uint32_t seed);

// The texts the game shows.
namespace GameText {
inline const QString Intro = QStringLiteral("Eine Zahl zwischen 1 und 1000 wurde generiert.");
inline const QString TooSmall = QStringLiteral("Zu klein!");
inline const QString TooBig = QStringLiteral("Zu gro\u00df");
inline const QString Right = QStringLiteral("Richtig!");
inline const QString Nonsense = QStringLiteral("Quatsch!");
inline const QString Statistics = QStringLiteral("not\r\nimplemented\r\nyet...");
} // namespace GameText

// Shows a text on a label; a CR LF pair starts a new line (a QLabel would draw
// the CR as a blank, so it becomes a plain line feed).
void SetCaption(QLabel* label, const QString& text);

// The whole game. It works on five borrowed controls of the window and owns
// none of them.
class TGame {
public:
    TGame(QLabel* MessageLabel, QLineEdit* InputEdit, QPushButton* OkButton, QLabel* AttemptsLabel,
          QLabel* StatisticsLabel);

    void CheckGuess();
    void NewGame();
    void UpdateDisplay();

    std::int32_t Guess = 0;
    std::int32_t Secret = 0;
    std::int32_t Attempts = 0;
    QLabel* MessageLabel;
    QLabel* AttemptsLabel;
    QLabel* StatisticsLabel;
    QLineEdit* InputEdit;
    QPushButton* OkButton;

private:
    void Evaluate();
};
