// SPDX-FileCopyrightText: 2027 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "platform.h"

#include "mutterscale.h"

#include <cstdlib>
#include <sstream>

namespace {

// XDG_CURRENT_DESKTOP is a colon-separated list, "ubuntu:GNOME" say.
bool NamesDesktop(const std::string& desktops, const std::string& name) {
    std::istringstream list(desktops);
    std::string desktop;
    // Whole entries are compared, case included: "ubuntu:GNOME" gives "ubuntu", then "GNOME",
    // which matches; "GNOME-Classic" would not. An empty list gives no entry.
    while (std::getline(list, desktop, ':')) {
        if (desktop == name)
            return true;
    }
    return false;
}

} // namespace

std::string PlatformForDesktop(const EnvironmentReader& environment,
                               const std::function<bool()>& xwayland_blurs) {
    if (!environment("QT_QPA_PLATFORM").empty())
        return {};
    if (!NamesDesktop(environment("XDG_CURRENT_DESKTOP"), "GNOME"))
        return {};
    // A Wayland session that offers X11 beside it.
    if (environment("WAYLAND_DISPLAY").empty() || environment("DISPLAY").empty())
        return {};
    // Asked last, since XwaylandIsScaledUp loads GIO; the returns above spare other desktops that.
    if (xwayland_blurs())
        return {};
    return "xcb";
}

void ChoosePlatform() {
    const std::string platform = PlatformForDesktop(
        [](const char* name) {
            const char* value = std::getenv(name);
            // A std::string must not be built from the null that getenv gives for an unset
            // variable.
            return std::string(value ? value : "");
        },
        XwaylandIsScaledUp);
    // Overwriting matters for a variable set but empty: it counts as unset above, and without the
    // 1 setenv would leave it empty.
    if (!platform.empty())
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}
