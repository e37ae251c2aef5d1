// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Hidden from moc, which needs only QWidget as the base: whether uic has
// already written the header when moc reads this one would change moc's
// output, and two builds of the same tree would differ.
#ifndef Q_MOC_RUN
#include "ui_form1.h"
#endif

#include <QWidget>
#include <memory>

class TGame;

// The game's only window. Its controls come from form1.ui; its slots are bound
// there by name.
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Centred as it is shown for the first time.
    void setVisible(bool visible) override;

    // The one game of this window, created by FormCreate.
    std::unique_ptr<TGame> Game;

protected:
    // The game keys (Ctrl+N, Ctrl+Q) arrive as the window's shortcut events.
    bool event(QEvent* event) override;
    // What the focused control passed on: Enter clicks Button1.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    // Bound by name in form1.ui.
    void Button1Click();
    void Button2Click();
    void Edit1Change();
    void Edit1EditingDone();

    // Ends the slots for moc.
private: // NOLINT(readability-redundant-access-specifiers)
    void FormCreate();

    bool centred_ = false;
};
