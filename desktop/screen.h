// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

class QWidget;

// Moves a top-level widget, frame and title bar included, to the middle of
// the available area of the primary screen, then calls PLACED. Under X11 the
// window manager is asked for the frame before the window is mapped, so that
// it can appear in its place at once: PLACED may then come later, from the
// event loop (see RequestFrameExtents). Without a window manager the window
// has no frame. A window larger than that area goes to its top-left corner.
void CentreOnScreen(QWidget* window, const std::function<void()>& placed);
