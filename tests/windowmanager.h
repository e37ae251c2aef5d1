// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// What the window tests do to an X11 session's window manager. Where the
// platform is not X11, each one says so and does nothing.

// Whether this is an X11 session that no window manager runs.
bool X11WithoutWindowManager();

// Leaves on the X root what a window manager that died leaves behind: the id
// of its check window, which is gone, and its list of features. Returns what
// takes them away again, or nothing (and in *why the reason) where this
// cannot be done.
std::function<void()> LeaveADeadWindowManager(QString* why);

// A window manager on a connection of its own that answers a request for a
// window's frame only after a while, as one on a busy machine does; and
// 600 ms later, if it is given one, once more with another frame. It maps
// and places windows as they ask, without frames of its own, and runs until
// it is destroyed.
class TSlowWindowManager {
public:
    // Left, right, top, bottom.
    using Frame = std::array<std::uint32_t, 4>;

    // Starts one, or leaves in *why what keeps it from starting.
    static std::unique_ptr<TSlowWindowManager> Start(std::chrono::milliseconds delay,
                                                     const Frame& frame, QString* why,
                                                     std::optional<Frame> second = {});
    virtual ~TSlowWindowManager() = default;

    // Whether a window asked to be mapped before its frame had been told.
    virtual bool MapAskedBeforeFrame() const = 0;
};
