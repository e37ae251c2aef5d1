// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "tickseed.h"

#include <chrono>
#include <ctime>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

std::uint32_t TickSeed() {
#if defined(_WIN32)
    // Windows' own tick counter, which counts the time it slept.
    return static_cast<std::uint32_t>(GetTickCount64());
#elif defined(__EMSCRIPTEN__)
    // A page has no time since boot, and its steady clock starts with the
    // page: every visit's first secret would come from the same few hundred
    // milliseconds of start-up. The wall clock differs on each visit.
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
#else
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
#endif
}
