// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "x11frame.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <xcb/xcb.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

// Atoms interned together: every question is sent before the first answer
// is read, so that they cost one wait for the X server, not one each.
template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* c, const std::array<std::string_view, N>& names) {
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(names[i].size()), names[i].data());
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto reply = Own(xcb_intern_atom_reply(c, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type) {
    return xcb_get_property(c, 0, window, property, type, 0, 1024);
}

// The 32-bit values of a property, read in place from the server's reply;
// none where it is unset.
class Property {
public:
    Property(xcb_connection_t* c, xcb_get_property_cookie_t asked, xcb_atom_t type)
        : reply_(Own(xcb_get_property_reply(c, asked, nullptr))) {
        if (reply_ && reply_->format == 32 && reply_->type == type)
            values_ = std::span(
                static_cast<const uint32_t*>(xcb_get_property_value(reply_.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(reply_.get())) / 4);
    }
    std::span<const uint32_t> Values() const { return values_; }

private:
    Reply<xcb_get_property_reply_t> reply_;
    std::span<const uint32_t> values_;
};

// The frame a window manager set on a window, in the window's own pixels;
// nothing where it set none.
std::optional<QMarginsF> FrameExtents(xcb_connection_t* c, QWidget* window, xcb_atom_t extents) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    const Property property(c, AskProperty(c, id, extents, XCB_ATOM_CARDINAL), XCB_ATOM_CARDINAL);
    const std::span<const uint32_t> values = property.Values();
    if (values.size() != 4)
        return std::nullopt;
    // Left, right, top, bottom, in the X server's pixels; at a scale of 2 a
    // frame 1 pixel wide is half a pixel of the window's.
    const qreal ratio = window->devicePixelRatioF();
    return QMarginsF(values[0] / ratio, values[2] / ratio, values[1] / ratio, values[3] / ratio);
}

// Waits for the window manager's answer while the event loop runs on: sees
// the window's _NET_FRAME_EXTENTS change, as the X server tells the window's
// owner (Qt's windows listen for property changes), or gives up after a
// second. A child of the window, so that it ends with it.
class TFrameAnswer final : public QObject, public QAbstractNativeEventFilter {
public:
    TFrameAnswer(QWidget* window, xcb_connection_t* c, xcb_atom_t extents, FrameAnswered answered)
        : QObject(window), window_(window), c_(c), id_(static_cast<xcb_window_t>(window->winId())),
          extents_(extents), answered_(std::move(answered)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        // It said it would answer, so the wait is only bounded against one
        // that breaks its word.
        QTimer::singleShot(std::chrono::seconds(1), this, [this] { Answer(false); });
    }
    ~TFrameAnswer() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    TFrameAnswer(const TFrameAnswer&) = delete;
    TFrameAnswer& operator=(const TFrameAnswer&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Answered from the event loop, not from inside Qt's handling of
        // the X server's events.
        if (notify->window == id_ && notify->atom == extents_)
            QMetaObject::invokeMethod(
                this, [this] { Answer(true); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Answer(bool set) {
        if (!answered_)
            return;
        const FrameAnswered answered = std::exchange(answered_, {});
        QCoreApplication::instance()->removeNativeEventFilter(this);
        deleteLater();
        answered(set ? FrameExtents(c_, window_, extents_) : std::nullopt);
    }

    QWidget* window_;
    xcb_connection_t* c_;
    xcb_window_t id_;
    xcb_atom_t extents_;
    FrameAnswered answered_;
};

} // namespace

void RequestFrameExtents(QWidget* window, FrameAnswered answered) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return answered(std::nullopt);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return answered(std::nullopt);
    // The root window, from the connection where the X server has only one
    // screen (nearly every one has): the native window is then made only for
    // a window manager, so that without one the window is made where it
    // goes. With several screens, the root of the window's own.
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_window_t root = XCB_WINDOW_NONE;
    if (xcb_setup_roots_length(setup) == 1) {
        root = xcb_setup_roots_iterator(setup).data->root;
    } else {
        const auto tree = Own(xcb_query_tree_reply(
            c, xcb_query_tree(c, static_cast<xcb_window_t>(window->winId())), nullptr));
        if (!tree)
            return answered(std::nullopt);
        root = tree->root;
    }

    // Only a window manager redirects what happens to the root's children,
    // and the X server ends that with it: without one running, a window has
    // no frame. Asked together with the atoms, in one wait.
    const auto rootAsked = xcb_get_window_attributes(c, root);
    const auto [supportedAtom, request, extents] =
        Atoms<3>(c, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    const auto onRoot = Own(xcb_get_window_attributes_reply(c, rootAsked, nullptr));
    if (!onRoot)
        return answered(std::nullopt);
    if ((onRoot->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) == 0)
        return answered(QMarginsF());
    const Property supported(c, AskProperty(c, root, supportedAtom, XCB_ATOM_ATOM), XCB_ATOM_ATOM);
    if (std::ranges::find(supported.Values(), request) == supported.Values().end())
        return answered(std::nullopt);
    // The native window exists from here on, still unmapped.
    const auto id = static_cast<xcb_window_t>(window->winId());

    // The window manager answers by setting _NET_FRAME_EXTENTS on the window.
    // Watched for before the request goes out, so that no answer is missed.
    new TFrameAnswer(window, c, extents, std::move(answered));
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}
