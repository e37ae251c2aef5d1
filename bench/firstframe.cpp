// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The start as a player meets it, measured from outside: each program is
// launched on the X server, and its start ends when its window has been
// drawn whole for the first time (X DAMAGE). At that moment the process's
// CPU time and its peak memory are read; then it is ended. The game and the
// bare window take turns, so that a slow spell of the machine meets both.
//
//   tombelo_firstframe [--runs=N] [--tolerance=F] GAME BARE
//
// Each ratio (game / bare, medians of N runs) fails beyond 1.10 times F.
#include "median.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
    double milliseconds;
    double cpuMilliseconds;
    double peakKiB;
};

// A top-level window of the launched program, and which of its pixels have
// been drawn.
struct Drawn {
    xcb_damage_damage_t damage;
    int width;
    int height;
    std::vector<bool> pixels;
    long left;
    bool checked = false; // whether it is a program's window, not a frame
};

struct Connection {
    xcb_connection_t* x = nullptr;
    xcb_window_t root = 0;
    std::uint8_t damageEvent = 0;
    ~Connection() {
        if (x)
            xcb_disconnect(x);
    }
};

// Whether WINDOW is a program's own window (a window manager's frame has no
// WM_CLASS).
bool HasClass(xcb_connection_t* x, xcb_window_t window) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(x, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(x, cookie, nullptr), &std::free);
    return reply && xcb_get_property_value_length(reply.get()) > 0;
}

// Marks AREA drawn; true once the whole window is.
bool MarkDrawn(Drawn& drawn, const xcb_rectangle_t& area) {
    const int x0 = std::max(0, int{area.x});
    const int y0 = std::max(0, int{area.y});
    const int x1 = std::min(drawn.width, int{area.x} + int{area.width});
    const int y1 = std::min(drawn.height, int{area.y} + int{area.height});
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t index =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn.width) +
                static_cast<std::size_t>(x);
            if (!drawn.pixels[index]) {
                drawn.pixels[index] = true;
                --drawn.left;
            }
        }
    }
    return drawn.left == 0;
}

double PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::strtod(line.c_str() + 6, nullptr);
    }
    return 0;
}

// All the process's threads' CPU time so far, those that ended included.
double CpuMilliseconds(pid_t pid) {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return 0;
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Launches PROGRAM and waits, up to 20 s, for its first whole frame.
std::optional<Start> LaunchOnce(Connection& connection, const char* program) {
    xcb_connection_t* x = connection.x;
    std::map<xcb_window_t, Drawn> windows;
    const auto launched = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        std::perror(program);
        _exit(127);
    }
    const auto deadline = launched + std::chrono::seconds(20);
    pollfd watched{xcb_get_file_descriptor(x), POLLIN, 0};
    while (Clock::now() < deadline) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(x),
                                                                         &std::free);
        if (!event) {
            if (xcb_connection_has_error(x))
                break;
            poll(&watched, 1, 100);
            continue;
        }
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            if (created->override_redirect || created->parent != connection.root)
                continue;
            // Watched from before anything is drawn: a window's first
            // drawing follows its mapping, which follows this event.
            Drawn drawn{xcb_generate_id(x), created->width, created->height,
                        std::vector<bool>(std::size_t{created->width} * created->height),
                        long{created->width} * created->height};
            xcb_damage_create(x, drawn.damage, created->window,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(x);
            windows.insert_or_assign(created->window, std::move(drawn));
        } else if (type == connection.damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            const auto found = windows.find(damaged->drawable);
            if (found == windows.end())
                continue;
            Drawn& drawn = found->second;
            if (!drawn.checked) {
                drawn.checked = true;
                if (!HasClass(x, damaged->drawable)) {
                    windows.erase(found);
                    continue;
                }
            }
            if (MarkDrawn(drawn, damaged->area)) {
                const auto drawnAt = Clock::now();
                const Start start{
                    std::chrono::duration<double, std::milli>(drawnAt - launched).count(),
                    CpuMilliseconds(pid), PeakKiB(pid)};
                End(pid);
                return start;
            }
        }
    }
    End(pid);
    return std::nullopt;
}

struct Side {
    const char* program;
    std::vector<Start> starts;

    double Median(double Start::*figure) const {
        std::vector<double> values;
        for (const Start& start : starts)
            values.push_back(start.*figure);
        return ::Median(values);
    }
};

} // namespace

int main(int argc, char** argv) {
    int runs = 15;
    double tolerance = 1.0;
    std::vector<const char*> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--runs="))
            runs = std::atoi(argv[i] + 7);
        else if (argument.starts_with("--tolerance="))
            tolerance = std::strtod(argv[i] + 12, nullptr);
        else
            programs.push_back(argv[i]);
    }
    if (programs.size() != 2 || runs < 1) {
        std::fprintf(stderr, "usage: tombelo_firstframe [--runs=N] [--tolerance=F] GAME BARE\n");
        return 2;
    }

    Connection connection;
    connection.x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection.x)) {
        std::fprintf(stderr, "tombelo_firstframe: no X server\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damage =
        xcb_get_extension_data(connection.x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "tombelo_firstframe: the X server has no DAMAGE extension\n");
        return 2;
    }
    connection.damageEvent = damage->first_event;
    std::free(xcb_damage_query_version_reply(
        connection.x, xcb_damage_query_version(connection.x, 1, 1), nullptr));
    connection.root = xcb_setup_roots_iterator(xcb_get_setup(connection.x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection.x, connection.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection.x);

    Side game{programs[0], {}};
    Side bare{programs[1], {}};
    // One start of each first, not counted: the files come into the page
    // cache, the X server and the window manager fill theirs.
    for (Side* side : {&game, &bare}) {
        if (!LaunchOnce(connection, side->program)) {
            std::fprintf(stderr, "tombelo_firstframe: %s showed no whole frame within 20 s\n",
                         side->program);
            return 1;
        }
    }
    bool gameFirst = true;
    for (int run = 0; run < runs; ++run) {
        for (Side* side : gameFirst ? std::array{&game, &bare} : std::array{&bare, &game}) {
            const std::optional<Start> start = LaunchOnce(connection, side->program);
            if (!start) {
                std::fprintf(stderr, "tombelo_firstframe: %s showed no whole frame within 20 s\n",
                             side->program);
                return 1;
            }
            side->starts.push_back(*start);
        }
        gameFirst = !gameFirst;
    }

    struct Figure {
        const char* what;
        double Start::*figure;
        const char* unit;
    };
    constexpr double Target = 1.10;
    std::printf("\nlaunch to first whole frame, medians of %d runs each\n", runs);
    std::printf("%-12s %14s %14s %7s %7s\n", "", "game", "bare", "ratio", "target");
    bool allMet = true;
    for (const Figure& figure : {Figure{"time", &Start::milliseconds, "ms"},
                                 Figure{"CPU time", &Start::cpuMilliseconds, "ms"},
                                 Figure{"peak memory", &Start::peakKiB, "KiB"}}) {
        const double ours = game.Median(figure.figure);
        const double theirs = bare.Median(figure.figure);
        const double ratio = theirs > 0 ? ours / theirs : 0;
        const bool met = theirs > 0 && ratio <= Target;
        const bool tolerated = theirs > 0 && ratio <= Target * tolerance;
        allMet = allMet && tolerated;
        std::printf("%-12s %10.1f %-3s %10.1f %-3s %7.2f %7.2f  %s\n", figure.what, ours,
                    figure.unit, theirs, figure.unit, ratio, Target,
                    met         ? "met"
                    : tolerated ? "within the tolerance"
                                : "NOT met");
    }
    return allMet ? 0 : 1;
}
