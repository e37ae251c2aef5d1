// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A deliberately plain second reading of the guess-text rules, with wide
// integers and string operations, to hold the real parser against.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

// Consumes the view from the front: blanks, at most one sign, at most one base prefix, then digits
// gathered in 64 bits. The sign is applied last, before the range check in base 10 but after the
// 32-bit reading in the other bases.
inline std::optional<std::int32_t> ReferenceParse(std::u16string_view s) {
    if (s.size() >= 256)
        return std::nullopt;
    const std::size_t start = s.find_first_not_of(u" \t");
    if (start == std::u16string_view::npos)
        return std::nullopt;
    s.remove_prefix(start);

    bool negative = false;
    if (s.front() == u'-' || s.front() == u'+') {
        negative = s.front() == u'-';
        s.remove_prefix(1);
    }

    int base = 10;
    if (s.starts_with(u"0x") || s.starts_with(u"0X")) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.starts_with(u"$") || s.starts_with(u"x") || s.starts_with(u"X")) {
        base = 16;
        s.remove_prefix(1);
    } else if (s.starts_with(u"%")) {
        base = 2;
        s.remove_prefix(1);
    } else if (s.starts_with(u"&")) {
        base = 8;
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    // The last character stays, so "000" ends as "0" and front() never meets an empty view.
    while (s.size() > 1 && s.front() == u'0')
        s.remove_prefix(1);

    constexpr std::u16string_view digits = u"0123456789abcdef";
    constexpr std::int64_t cap = std::int64_t{1} << 40; // far past every limit
    std::int64_t value = 0;
    for (char16_t c : s) {
        if (c >= u'A' && c <= u'F')
            c = static_cast<char16_t>(c - u'A' + u'a');
        // The index found is the digit's value: '8' gives 8, which base 8 refuses.
        const std::size_t digit = digits.find(c);
        if (digit == std::u16string_view::npos || std::cmp_greater_equal(digit, base))
            return std::nullopt;
        value = value * base + static_cast<std::int64_t>(digit);
        // Clamped each round, the product cannot overflow however many digits follow, and a value
        // at the cap stays there to fail the range checks below.
        value = std::min(value, cap);
    }

    if (base == 10) {
        // Negated before the check, so "-2147483648" passes and "2147483648" does not.
        const std::int64_t signedValue = negative ? -value : value;
        if (signedValue < INT32_MIN || signedValue > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(signedValue);
    }
    if (value > 0xFFFFFFFFll)
        return std::nullopt;
    // The upper half reads as negative: "$FFFFFFFF" gives 4294967295 - 4294967296 = -1, and
    // "-$FFFFFFFF" therefore 1.
    std::int64_t pattern = value >= 0x80000000ll ? value - 0x100000000ll : value;
    if (negative)
        pattern = -pattern;
    if (pattern == 0x80000000ll) // -(-2^31) wraps in 32 bits
        pattern = INT32_MIN;
    return static_cast<std::int32_t>(pattern);
}
