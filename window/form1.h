// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "autosizelabel.h"
#include "keyboard.h"
#include "messagelabel.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <memory>

class TGame;

namespace Ui {
class TForm1;
}

// The game's only window. Its controls come from form1.ui; its slots are bound
// there by name.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Centred as it is shown for the first time, and shown once it is.
    void setVisible(bool visible) override;

    // The controls made from form1.ui, under their names there.
    TMessageLabel* Label1;
    QLabel* Label2;
    TDigitsOnlyInput* Edit1;
    TDefaultButton* Button1;
    TInstantAccessButton* Button2;
    QGroupBox* GroupBox1;
    TAutoSizeLabel* LabelStatistik;
    TAutoSizeLabel* Label3;
    TAutoSizeLabel* LabelVersuche;

    // The one game of this window, created by FormCreate.
    std::unique_ptr<TGame> Game;

protected:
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

    std::unique_ptr<Ui::TForm1> ui_;
    enum class Placement { NotYet, Asking, Placed };
    Placement placement_ = Placement::NotYet;
    // Whether it is to be shown once it is placed.
    bool showWhenPlaced_ = false;
};
