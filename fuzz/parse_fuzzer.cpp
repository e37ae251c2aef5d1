// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// ParseGuessText against the plain reference reading.
#include "game.h"
#include "reference_parse.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks how the rest becomes text: one character per byte
    // (finds the ASCII forms quickly) or UTF-16 (anything a paste can bring).
    std::u16string text;
    if (data[0] & 1) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    } else {
        for (std::size_t i = 1; i < size; ++i)
            text.push_back(static_cast<char16_t>(data[i]));
    }
    // Not QString::fromUtf16: it drops a leading U+FEFF as a byte-order mark,
    // and the game must see every character the input box can hold.
    const QString qtext = QStringView(text).toString();
    const std::optional<std::int32_t> got = ParseGuessText(qtext);
    const std::optional<std::int32_t> want = ReferenceParse(text);
    if (got != want) {
        std::fprintf(stderr, "parse mismatch for \"%s\": got %s%d, want %s%d\n",
                     qtext.toUtf8().constData(), got ? "" : "invalid ", got.value_or(0),
                     want ? "" : "invalid ", want.value_or(0));
        std::abort();
    }
    return 0;
}
