// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>
#include <optional>

class QWidget;

// The frame an X11 window manager will put around a top-level window that is
// not mapped yet, asked for with _NET_REQUEST_FRAME_EXTENTS, in the widget's
// own (device-independent) pixels. No frame where no window manager runs;
// nothing where the platform is not X11, or the window manager does not
// answer within a second. While it waits it runs the event loop, without
// user input.
#ifdef TOMBELO_X11
std::optional<QMarginsF> RequestFrameExtents(QWidget* window);
#else
// A system without X11 (Windows) knows the frame of a window once it is made.
inline std::optional<QMarginsF> RequestFrameExtents(QWidget* /*window*/) {
    return std::nullopt;
}
#endif
