// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "fixedsize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

TFixedSizeOnWayland::TFixedSizeOnWayland(QWidget* window)
    : QObject(window), window_(window), size_(window->size()) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        window->installEventFilter(this);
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
                    &TFixedSizeOnWayland::StateChanged, Qt::UniqueConnection);
        }
        break;
    case QEvent::Paint:
        // The normal state is asked for once a frame in the other one has
        // been committed (right after this paint): a compositor compares the
        // request with the committed state, and would not answer before.
        if (revertPending_) {
            revertPending_ = false;
            QMetaObject::invokeMethod(this, "Revert", Qt::QueuedConnection);
        }
        break;
    case QEvent::Resize:
        // Back from the compositor's size (or resized by one that would not
        // maximise the window): fixed again.
        if (!(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
            (window_->size() != size_ || window_->maximumSize() != size_)) {
            window_->setFixedSize(size_);
        }
        break;
    default:
        break;
    }
    return false;
}

void TFixedSizeOnWayland::StateChanged(Qt::WindowState state) {
    if (state != Qt::WindowMaximized && state != Qt::WindowFullScreen) {
        return;
    }
    if (state == Qt::WindowMaximized) {
        // The compositor's size is coming (or here), and must be taken.
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    revertPending_ = true;
    window_->update();
}

void TFixedSizeOnWayland::Revert() {
    // Qt sends the normal state only if the compositor has applied the other;
    // otherwise this changes only Qt's own idea, and the compositor's answer
    // comes back here.
    QWindow* window = window_->windowHandle();
    window->setWindowStates(window->windowStates() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
}
