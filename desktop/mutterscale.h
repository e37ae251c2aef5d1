// SPDX-FileCopyrightText: 2027 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Whether mutter draws X11 windows at one pixel to one and scales them up to
// the monitor's scale (its "scale-monitor-framebuffer" experimental feature,
// which fractional scales need), without drawing them at the monitor's own
// pixels ("xwayland-native-scaling", GNOME 47 on): then an X11 window is
// blurred at any scale but 100 %. False where mutter's settings are not
// installed, or have no experimental features (GNOME 49 on).
bool XwaylandIsScaledUp();
