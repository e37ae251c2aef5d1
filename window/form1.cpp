// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "form1.h"
#include "ui_form1.h"

#include "accessibility.h"
#include "fixedsize.h"
#include "fonts.h"
#include "game.h"
#include "icon.h"
#include "keyboard.h"
#include "screen.h"

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()) {
    // A main window to assistive technology, not a filler. First of all:
    // from Qt 6.8 on, setting up the controls already asks for the window's
    // interface, and a role set after that is never seen.
    SetAccessibleRole(staticMetaObject, QAccessible::Window);
    // Pixel heights cannot be written in a .ui file. The window's font and
    // background are set first, while there are no controls yet to pass the
    // change on to (the controls take the font as they are created).
    setFont(ArialFont(23));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    ui_->setupUi(this);
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    Edit1 = ui_->Edit1;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    GroupBox1 = ui_->GroupBox1;
    LabelStatistik = ui_->LabelStatistik;
    Label3 = ui_->Label3;
    LabelVersuche = ui_->LabelVersuche;
    Edit1->setFont(ArialFont(60));
    SetBlackDraftFont(Button2, 19);
    SetBlackDraftFont(GroupBox1, 16);
    Label3->setFont(ArialFont(19));
    LabelVersuche->setFont(ArialFont(16));

    // Fixed size, no maximise button.
    setFixedSize(size());
    setWindowIcon(GameIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    KeepFixedSizeOnWayland(this);

    LabelStatistik->SetFillHeight(true);
    Label3->FitToText();
    LabelVersuche->FitToText();

    GameKeys::Add(this, Button2);
    Edit1->setFocus();

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    Game = std::make_unique<TGame>(Label1, Edit1, Button1, LabelVersuche, LabelStatistik);
}

void TForm1::Button1Click() {
    Game->CheckGuess();
    Label1->Announce();
}

void TForm1::Button2Click() {
    Game->NewGame();
    Label1->Announce();
}

void TForm1::Edit1Change() {}

void TForm1::Edit1EditingDone() {}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Enter is taken even while the button is disabled.
    if (TDefaultButton::IsEnterKey(event))
        Button1->ClickAsDefault();
    else
        QWidget::keyPressEvent(event);
}

void TForm1::setVisible(bool visible) {
    // Placed before it is shown for the first time, and before its native
    // window is mapped: a window moved after that would be seen to jump.
    // Where the window manager tells its frame only later, the window is
    // shown once it is placed.
    if (visible && placement_ != Placement::Placed) {
        showWhenPlaced_ = true;
        if (placement_ == Placement::NotYet) {
            placement_ = Placement::Asking;
            CentreOnScreen(this, [this] {
                placement_ = Placement::Placed;
                if (showWhenPlaced_)
                    QWidget::setVisible(true);
            });
        }
        return;
    }
    if (!visible)
        showWhenPlaced_ = false;
    QWidget::setVisible(visible);
}
