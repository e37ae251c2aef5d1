// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>
#include <functional>
#include <optional>

class QWidget;

// What a window manager's frame around a window is, in the widget's own
// (device-independent) pixels: none where it is not known.
using FrameAnswered = std::function<void(std::optional<QMarginsF>)>;

// Asks for the frame an X11 window manager will put around a top-level
// window that is not mapped yet (_NET_REQUEST_FRAME_EXTENTS) and hands it to
// ANSWERED, once. Where it is known at once, before this returns: no frame
// where no window manager runs, nothing where the platform is not X11 or the
// window manager takes no such request. Otherwise from the event loop, once
// the window manager has set the window's _NET_FRAME_EXTENTS, or with
// nothing after a second; not at all if the window is destroyed first.
#ifdef TOMBELO_X11
void RequestFrameExtents(QWidget* window, FrameAnswered answered);
#else
// A system without X11 (Windows) knows the frame of a window once it is made.
inline void RequestFrameExtents(QWidget* /*window*/, FrameAnswered answered) {
    answered(std::nullopt);
}
#endif
