// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The window manager's parts that the window tests play in an X11
// session.
#include "windowmanager.h"

#include <QGuiApplication>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Plays the window manager in two ways. The free functions borrow Qt's own X connection to read or
// change the root's properties, while Start opens a second connection and hands it to the object
// it returns. Start must win the root's redirect first; then the constructor publishes the feature
// list, and a thread serves events and timed answers until the destructor joins it. The thread and
// the test meet only through the object's atomic flags.
template <typename T> using XReply = std::unique_ptr<T, decltype(&std::free)>;

// Waits for the server's answer. The 0 asks for the atom to be created if it is new, so
// XCB_ATOM_NONE comes back only when there is no reply.
xcb_atom_t XAtom(xcb_connection_t* c, const char* name) {
    const XReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The X server's connection in an X11 session; none elsewhere.
xcb_connection_t* X11Connection() {
    // Needs a living QGuiApplication. The connection stays Qt's: callers must not disconnect it.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return QGuiApplication::platformName() == QLatin1String("xcb") && x11 ? x11->connection()
                                                                          : nullptr;
}

} // namespace

std::function<void()> LeaveADeadWindowManager(QString* why) {
    xcb_connection_t* c = X11Connection();
    if (!c) {
        *why = QStringLiteral("only an X11 session has a window manager's properties");
        return {};
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t check = XAtom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t supported = XAtom(c, "_NET_SUPPORTED");
    const xcb_atom_t request = XAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    // A missing property still gets a reply, with value_len 0. Going on only then keeps a running
    // window manager's entries from being overwritten; no reply at all counts as a refusal too.
    const XReply<xcb_get_property_reply_t> present(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!present || present->value_len != 0) {
        *why = QStringLiteral("a window manager runs in this session");
        return {};
    }
    // The id has to be well formed yet name no window, so a window is made and destroyed at once.
    // One connection's requests are served in order, so it is gone before the root points to it.
    const xcb_window_t gone = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, gone, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_destroy_window(c, gone);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, check, XCB_ATOM_WINDOW, 32, 1, &gone);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, supported, XCB_ATOM_ATOM, 32, 1, &request);
    xcb_flush(c);
    // Holds the bare connection pointer, so it must be called while Qt's connection is still open.
    return [c, root, check, supported] {
        xcb_delete_property(c, root, check);
        xcb_delete_property(c, root, supported);
        xcb_flush(c);
    };
}

// Only a window manager redirects the root's children (and the X server ends
// that with it).
bool X11WithoutWindowManager() {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // all_event_masks joins what every client selected on the root, not just this one. The
    // properties play no part, so what LeaveADeadWindowManager leaves does not change the answer.
    // Without a reply the result is false.
    const XReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr),
        &std::free);
    return attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) == 0;
}

namespace {

class TX11SlowWindowManager : public TSlowWindowManager {
public:
    TX11SlowWindowManager(xcb_connection_t* c, xcb_window_t root, std::chrono::milliseconds delay,
                          const Frame& frame, std::optional<Frame> second)
        : c_(c), root_(root), supported_(XAtom(c, "_NET_SUPPORTED")) {
        const xcb_atom_t request = XAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
        const xcb_atom_t extents = XAtom(c, "_NET_FRAME_EXTENTS");
        // Waited for: the X server serves each connection in its own turn,
        // and the window's question must find the list already there.
        std::free(xcb_request_check(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, root,
                                                                   supported_, XCB_ATOM_ATOM, 32, 1,
                                                                   &request)));
        // Delay and frames are captured by copy, since the constructor's arguments are gone while
        // the thread runs. Capturing this holds because the destructor joins before any member
        // dies.
        answerer_ = std::thread([this, request, extents, delay, frame, second] {
            using Clock = std::chrono::steady_clock;
            // The answers due, and when: the window's requests keep being
            // served meanwhile, as a busy window manager's are queued.
            struct Due {
                Clock::time_point at;
                xcb_window_t window;
                Frame frame;
                bool first;
            };
            // Not sorted by time, so each round looks through the whole list. With a delay of 200
            // ms and a second frame, requests at 0 and 100 ms queue answers for 200, 800, 300 and
            // 900 ms. Only the thread touches it, so it needs no lock.
            std::vector<Due> due;
            while (!stop_) {
                const auto now = Clock::now();
                for (auto answer = due.begin(); answer != due.end();) {
                    if (answer->at > now) {
                        ++answer;
                        continue;
                    }
                    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, answer->window, extents,
                                        XCB_ATOM_CARDINAL, 32, 4, answer->frame.data());
                    xcb_flush(c_);
                    // One flag for all windows: after the first answer to any of them, no later
                    // map request counts as early.
                    if (answer->first)
                        told_ = true;
                    answer = due.erase(answer);
                }
                const XReply<xcb_generic_event_t> event(xcb_poll_for_event(c_), &std::free);
                // Polling with a short sleep, rather than blocking for an event, lets due answers
                // and stop_ be noticed while the windows are silent.
                if (!event) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                // The top bit marks events sent by another client, as the frame request is: 161 &
                // 0x7f gives 33, XCB_CLIENT_MESSAGE. Errors arrive here as type 0 and match no
                // branch.
                const std::uint8_t type = event->response_type & 0x7f;
                if (type == XCB_MAP_REQUEST) {
                    const auto* map = reinterpret_cast<const xcb_map_request_event_t*>(event.get());
                    // Under the redirect the window stays unmapped until this connection maps it.
                    // An early request is noted but still granted at once.
                    if (!told_)
                        mapAskedBeforeFrame_ = true;
                    xcb_map_window(c_, map->window);
                    xcb_flush(c_);
                } else if (type == XCB_CONFIGURE_REQUEST) {
                    Configure(reinterpret_cast<const xcb_configure_request_event_t*>(event.get()));
                } else if (type == XCB_CLIENT_MESSAGE) {
                    const auto* message =
                        reinterpret_cast<const xcb_client_message_event_t*>(event.get());
                    if (message->type != request)
                        continue;
                    due.push_back({now + delay, message->window, frame, true});
                    if (second)
                        due.push_back({now + delay + std::chrono::milliseconds(600),
                                       message->window, *second, false});
                }
            }
        });
    }

    ~TX11SlowWindowManager() override {
        // The thread must have ended before the connection is closed, as it uses c_ in every
        // round. Answers still due are dropped.
        stop_ = true;
        answerer_.join();
        xcb_delete_property(c_, root_, supported_);
        // Its redirect of the root ends with its connection.
        xcb_disconnect(c_);
    }

    TX11SlowWindowManager(const TX11SlowWindowManager&) = delete;
    TX11SlowWindowManager& operator=(const TX11SlowWindowManager&) = delete;

    bool MapAskedBeforeFrame() const override { return mapAskedBeforeFrame_; }

private:
    // Carries out a window's request to be moved or resized as it stands.
    void Configure(const xcb_configure_request_event_t* request) {
        // The protocol wants only the values whose bits are set, in rising bit order, so the order
        // of these tests matters. A mask of 12 (width 4, height 8) gives two values, width first.
        std::vector<std::uint32_t> values;
        const auto asks = [request](std::uint16_t field) { return request->value_mask & field; };
        // Positions are signed: -5 becomes 4294967291, whose low 16 bits the server reads as -5
        // again.
        if (asks(XCB_CONFIG_WINDOW_X))
            values.push_back(static_cast<std::uint32_t>(request->x));
        if (asks(XCB_CONFIG_WINDOW_Y))
            values.push_back(static_cast<std::uint32_t>(request->y));
        if (asks(XCB_CONFIG_WINDOW_WIDTH))
            values.push_back(request->width);
        if (asks(XCB_CONFIG_WINDOW_HEIGHT))
            values.push_back(request->height);
        if (asks(XCB_CONFIG_WINDOW_BORDER_WIDTH))
            values.push_back(request->border_width);
        if (asks(XCB_CONFIG_WINDOW_SIBLING))
            values.push_back(request->sibling);
        if (asks(XCB_CONFIG_WINDOW_STACK_MODE))
            values.push_back(request->stack_mode);
        xcb_configure_window(c_, request->window, request->value_mask, values.data());
        xcb_flush(c_);
    }

    // Owned by this object from construction on.
    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t supported_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> told_ = false;
    std::atomic<bool> mapAskedBeforeFrame_ = false;
    std::thread answerer_;
};

} // namespace

std::unique_ptr<TSlowWindowManager> TSlowWindowManager::Start(std::chrono::milliseconds delay,
                                                              const Frame& frame, QString* why,
                                                              std::optional<Frame> second) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, and that too has to be given to
    // xcb_disconnect.
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        *why = QStringLiteral("no second connection to the X server");
        return {};
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    // The server grants this redirect to one client at a time and refuses the next with an error,
    // so a non-null result means it was not obtained.
    const XReply<xcb_generic_error_t> taken(
        xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &redirect)),
        &std::free);
    if (taken) {
        xcb_disconnect(c);
        *why = QStringLiteral("a window manager runs in this session");
        return {};
    }
    // Events that come in before the thread starts wait in the connection's queue.
    return std::make_unique<TX11SlowWindowManager>(c, root, delay, frame, second);
}
