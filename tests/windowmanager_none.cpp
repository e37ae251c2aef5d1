// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// A system without X11 (Windows): there is no window manager to play.
#include "windowmanager.h"

bool X11WithoutWindowManager() {
    return false;
}

std::function<void()> LeaveADeadWindowManager(QString* why) {
    *why = QStringLiteral("only an X11 session has a window manager's properties");
    return {};
}

std::unique_ptr<TSlowWindowManager> TSlowWindowManager::Start(std::chrono::milliseconds /*delay*/,
                                                              const Frame& /*frame*/, QString* why,
                                                              std::optional<Frame> /*second*/) {
    *why = QStringLiteral("only an X11 session has a window manager");
    return {};
}
