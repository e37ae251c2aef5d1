// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "game.h"

#include "tickseed.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <random>

namespace {

constexpr qsizetype MaxTextLength = 255;
// No base reads more than 32 bits.
constexpr std::uint64_t Largest = 0xFFFFFFFFu;

// The value of C as a digit of BASE; BASE or more where it is none.
template <unsigned Base> unsigned DigitOf(char16_t c) {
    const unsigned decimal = unsigned{c} - unsigned{u'0'};
    if (Base <= 10 || decimal < 10)
        return decimal;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10u;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10u;
    return Base;
}

// The number the characters from FIRST to LAST spell in BASE; none where one
// is no digit of it, where there are none, or past 32 bits. The base is a
// constant, so that each digit costs a few instructions.
template <unsigned Base>
std::optional<std::uint64_t> ReadDigits(const char16_t* first, const char16_t* last) {
    if (first == last)
        return std::nullopt;
    std::uint64_t value = 0;
    for (; first != last; ++first) {
        const unsigned digit = DigitOf<Base>(*first);
        if (digit >= Base)
            return std::nullopt;
        value = value * Base + digit;
        if (value > Largest)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int32_t> ParseGuessText(QStringView text) {
    if (text.size() > MaxTextLength)
        return std::nullopt;
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p != end && (*p == u' ' || *p == u'\t'))
        ++p;

    const bool negative = p != end && *p == u'-';
    if (p != end && (*p == u'-' || *p == u'+'))
        ++p;

    unsigned base = 10;
    if (p != end) {
        if (*p == u'$' || *p == u'x' || *p == u'X') {
            base = 16;
            ++p;
        } else if (*p == u'0' && end - p > 1 && (p[1] == u'x' || p[1] == u'X')) {
            base = 16;
            p += 2;
        } else if (*p == u'%') {
            base = 2;
            ++p;
        } else if (*p == u'&') {
            base = 8;
            ++p;
        }
    }

    // Leading zeros read as digits of the value 0.
    const std::optional<std::uint64_t> value = base == 10   ? ReadDigits<10>(p, end)
                                               : base == 16 ? ReadDigits<16>(p, end)
                                               : base == 8  ? ReadDigits<8>(p, end)
                                                            : ReadDigits<2>(p, end);
    // In base 10 the sign belongs to the range; other bases give a 32-bit
    // pattern that the sign negates afterwards.
    const std::uint64_t limit = base != 10 ? Largest : negative ? 0x80000000u : 0x7FFFFFFFu;
    if (!value || *value > limit)
        return std::nullopt;

    // Unsigned arithmetic wraps, and a signed 32-bit value is its two's
    // complement pattern, so "-$80000000" and "-2147483648" need no signed
    // negation.
    auto bits = static_cast<std::uint32_t>(*value);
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
