// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "screen.h"

#include "x11frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

void Centre(QWidget* window, const std::optional<QMarginsF>& told) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Where the window manager tells nothing, the frame the platform knows.
    const QMarginsF frame = told ? *told : [window] {
        // The platform knows a frame once the native window exists.
        window->winId();
        const QRect inner = window->geometry();
        const QRect outer = window->frameGeometry();
        return QMarginsF(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }();
    const QSizeF outer = QSizeF(window->size()).grownBy(frame);
    // A window larger than the screen keeps its title bar in reach.
    const QPointF frameTopLeft(area.x() + std::max(0.0, (area.width() - outer.width()) / 2),
                               area.y() + std::max(0.0, (area.height() - outer.height()) / 2));
    // The client area's place, rounded once, at the end: a scaled frame has
    // halves of a pixel. move() would mean the frame's or the client's corner
    // depending on whether the native window exists yet.
    window->setGeometry(
        QRect((frameTopLeft + QPointF(frame.left(), frame.top())).toPoint(), window->size()));
}

} // namespace

void CentreOnScreen(QWidget* window, const std::function<void()>& placed) {
    RequestFrameExtents(window, [window, placed](const std::optional<QMarginsF>& frame) {
        Centre(window, frame);
        placed();
    });
}
