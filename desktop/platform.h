// SPDX-FileCopyrightText: 2027 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <string>

// Which of Qt's platforms the game asks for where the desktop is GNOME on
// Wayland: there only the compositor places a Wayland window, and mutter
// places it at the top left (from GNOME 48 in the middle, but only while it
// is alone), in Qt's own title bar. Through Xwayland the window places
// itself in the middle, in mutter's own frame, unless mutter would scale it
// up and blur it. The user's QT_QPA_PLATFORM, and every other desktop, keep Qt's
// choice.

// Reads an environment variable; empty where it is unset.
using EnvironmentReader = std::function<std::string(const char* name)>;

// "xcb" where the game should ask for X11, otherwise "" (Qt's own choice).
// xwayland_blurs tells whether mutter scales X11 windows up, and is asked
// only on GNOME on Wayland.
std::string PlatformForDesktop(const EnvironmentReader& environment,
                               const std::function<bool()>& xwayland_blurs);

// Sets QT_QPA_PLATFORM as PlatformForDesktop chooses, from the real
// environment and mutter's settings. Call before the application is made.
void ChoosePlatform();
