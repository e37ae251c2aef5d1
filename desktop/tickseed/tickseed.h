// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The system's millisecond tick counter, the seed of every secret: the time
// since boot, suspended time included, wrapped to 32 bits; in a browser,
// which has none, the wall clock's milliseconds, wrapped the same way.
std::uint32_t TickSeed();
