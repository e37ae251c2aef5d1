// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "game.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <ctime>
#include <limits>
#include <random>
#include <utility>

namespace {

constexpr qsizetype MaxTextLength = 255;

int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

std::optional<std::int32_t> ParseGuessText(QStringView text) {
    const qsizetype n = text.size();
    if (n > MaxTextLength)
        return std::nullopt;
    qsizetype i = 0;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }

    unsigned base = 10;
    if (i < n) {
        const char16_t c = text[i].unicode();
        if (c == u'$' || c == u'x' || c == u'X') {
            base = 16;
            ++i;
        } else if (c == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
            base = 16;
            i += 2;
        } else if (c == u'%') {
            base = 2;
            ++i;
        } else if (c == u'&') {
            base = 8;
            ++i;
        }
    }

    while (i + 1 < n && text[i] == u'0')
        ++i;
    if (i == n)
        return std::nullopt;

    // Past this many digits (leading zeros are gone) no base fits in 32 bits,
    // and below it the value cannot overflow 64 bits.
    const qsizetype digits = n - i;
    const qsizetype maxDigits = base == 10 ? 10 : base == 16 ? 8 : base == 8 ? 11 : 32;
    if (digits > maxDigits)
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const int digit = DigitValue(text[i].unicode());
        if (digit < 0 || std::cmp_greater_equal(digit, base))
            return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
    }
    // In base 10 the sign belongs to the range; other bases give a 32-bit
    // pattern that the sign negates afterwards.
    const std::uint64_t limit = base != 10 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    if (value > limit)
        return std::nullopt;

    // Unsigned arithmetic wraps, and a signed 32-bit value is its two's
    // complement pattern, so "-$80000000" and "-2147483648" need no signed
    // negation.
    auto bits = static_cast<std::uint32_t>(value);
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

std::int32_t ScaleToSecret(std::uint32_t x) {
    const std::uint64_t product = std::uint64_t{x} * 1000u;
    return static_cast<std::int32_t>((product >> 32) + 1u);
}

std::int32_t DrawSecret(std::uint32_t seed) {
    std::mt19937 generator(seed);
    return ScaleToSecret(static_cast<std::uint32_t>(generator()));
}

std::uint32_t TickSeed() {
#ifdef CLOCK_BOOTTIME
    // A tick counter goes on while the machine sleeps; CLOCK_MONOTONIC (and
    // steady_clock) would stop.
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                        static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
        return static_cast<std::uint32_t>(ms);
    }
#endif
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

void SetCaption(QLabel* label, const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    label->setText(shown);
}

TGame::TGame(QLabel* MessageLabel, QLineEdit* InputEdit, QPushButton* OkButton,
             QLabel* AttemptsLabel, QLabel* StatisticsLabel)
    : MessageLabel(MessageLabel), AttemptsLabel(AttemptsLabel), StatisticsLabel(StatisticsLabel),
      InputEdit(InputEdit), OkButton(OkButton) {
    Secret = DrawSecret(TickSeed());
    Attempts = 0;
}

void TGame::CheckGuess() {
    // Whatever goes wrong while a guess is evaluated is answered like an
    // invalid text; nothing may escape to the event loop.
    try {
        Evaluate();
    } catch (...) {
        try {
            SetCaption(MessageLabel, GameText::Nonsense);
        } catch (...) {
        }
    }
    try {
        UpdateDisplay();
    } catch (...) {
    }
}

void TGame::Evaluate() {
    const std::optional<std::int32_t> value = ParseGuessText(InputEdit->text());
    if (!value) {
        SetCaption(MessageLabel, GameText::Nonsense);
        return;
    }
    Guess = *value;
    // Selecting what is already selected would only repaint the box.
    if (InputEdit->selectionStart() != 0 ||
        InputEdit->selectionLength() != InputEdit->text().size())
        InputEdit->selectAll();
    if (Guess == Secret) {
        SetCaption(MessageLabel, GameText::Right);
        InputEdit->setReadOnly(true);
        OkButton->setEnabled(false);
    }
    if (Guess < Secret)
        SetCaption(MessageLabel, GameText::TooSmall);
    if (Guess > Secret)
        SetCaption(MessageLabel, GameText::TooBig);
    // Attempts never exceeds the number of clicks, so it cannot overflow in practice;
    // stay defined anyway.
    if (Attempts < std::numeric_limits<std::int32_t>::max())
        ++Attempts;
}

void TGame::NewGame() {
    Secret = DrawSecret(TickSeed());
    SetCaption(MessageLabel, GameText::Intro);
    InputEdit->setText(QString());
    InputEdit->setReadOnly(false);
    OkButton->setEnabled(true);
    Attempts = 0;
    UpdateDisplay();
}

void TGame::UpdateDisplay() {
    SetCaption(AttemptsLabel, QString::number(Attempts));
    SetCaption(StatisticsLabel, GameText::Statistics);
}
