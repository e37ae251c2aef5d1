// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "fixedsize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

constexpr Qt::WindowStates kAway = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

TFixedSizeOnWayland::TFixedSizeOnWayland(QWidget* window)
    : QObject(window), window_(window), size_(window->size()) {
    window->installEventFilter(this);
}

void KeepFixedSizeOnWayland(QWidget* window) {
    // Elsewhere the window system keeps a fixed size by itself; the keeper
    // is not made there at all.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        new TFixedSizeOnWayland(window);
    }
}

bool TFixedSizeOnWayland::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
        // The native window's signal also tells of requests not yet sent to
        // the compositor, such as a click on the title bar's maximise button.
        if (window_->windowHandle()) {
            connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
                    &TFixedSizeOnWayland::StateRequested, Qt::UniqueConnection);
        }
        break;
    case QEvent::WindowStateChange:
        // The widget's own state is the one the compositor applied.
        if (window_->windowState() & kAway) {
            revertPending_ = true;
            window_->update();
            break;
        }
        FixAgain();
        break;
    case QEvent::Paint:
        // The normal state is asked for once a frame in the other one has
        // been committed (right after this paint): a compositor compares the
        // request with the committed state, and would not answer before.
        if (revertPending_ && (window_->windowState() & kAway)) {
            revertPending_ = false;
            QMetaObject::invokeMethod(this, "Revert", Qt::QueuedConnection);
        }
        break;
    case QEvent::Resize:
        FixAgain();
        break;
    default:
        break;
    }
    return false;
}

void TFixedSizeOnWayland::StateRequested(Qt::WindowState state) {
    if (state == Qt::WindowMaximized) {
        // The compositor's size is coming (or here), and must be taken.
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TFixedSizeOnWayland::FixAgain() {
    // Back from the compositor's size (or resized by one that would not
    // maximise the window). Neither while the compositor holds the window in
    // the other state nor while it is asked for it: from Qt 6.11 on, the
    // compositor's size reaches the widget before its state does.
    const QWindow* native = window_->windowHandle();
    if ((window_->windowState() & kAway) || (native && (native->windowStates() & kAway))) {
        return;
    }
    // setFixedSize() alone does not resize a window whose limits are set
    // already, and Qt 6.11 comes back from full screen smaller.
    window_->setFixedSize(size_);
    window_->resize(size_);
}

void TFixedSizeOnWayland::Revert() {
    // Qt sends the normal state only if the compositor has applied the other;
    // otherwise this changes only Qt's own idea, and the compositor's answer
    // comes back here.
    QWindow* window = window_->windowHandle();
    window->setWindowStates(window->windowStates() & ~kAway);
}
