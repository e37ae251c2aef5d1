// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Keeps a fixed-size window at its size on Wayland. Qt 6.4 draws its own
// title bar there, with a maximise button for every window; and a compositor
// that maximises a window ends the connection unless the window takes exactly
// the size it was given. So a maximise is obeyed for a moment and undone at
// once, and the window takes back its size. A compositor that keeps a window
// full-screen accepts a smaller one; that state is undone all the same.
class TFixedSizeOnWayland : public QObject {
    Q_OBJECT

public:
    // The window's size is fixed already.
    explicit TFixedSizeOnWayland(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StateRequested(Qt::WindowState state);
    void FixAgain();
    Q_INVOKABLE void Revert();

    QWidget* window_;
    QSize size_;
    bool revertPending_ = false;
};

// A TFixedSizeOnWayland for WINDOW, where the platform is Wayland.
void KeepFixedSizeOnWayland(QWidget* window);
