// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "bare.h"

#include "fonts.h"
#include "icon.h"
#include "placeholder.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

// Builds the window unshown and hands it to the caller, who owns it and decides when to show it.
// The controls are made with plain new but have the window or the group box as parent, so
// destroying the window deletes them too. Everything is placed by fixed pixel geometry with no
// layout, which works because the window's size is fixed as well. Tab order, focus and position
// come last, once the controls and the size they depend on exist.
std::unique_ptr<QWidget> BareWindow() {
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("TForm1"));
    window->setWindowTitle(QStringLiteral("Tombelo"));
    window->setWindowIcon(GameIcon());
    // Children that set no font of their own, such as Label1 and Button1, inherit this one.
    window->setFont(ArialFont(23));
    window->setFixedSize(541, 333);
    // CustomizeWindowHint drops the default decorations, so just the hints listed here apply and
    // no maximize button is asked for.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    window->setBackgroundRole(QPalette::Button);
    window->setAutoFillBackground(true);
    // The ampersand is not drawn as such: it makes Alt+N the button's shortcut.
    auto* button2 = new QPushButton(QStringLiteral("&neues Spiel"), window.get());
    button2->setObjectName(QStringLiteral("Button2"));
    button2->setGeometry(416, 296, 120, 30);
    SetBlackDraftFont(button2, 19);
    auto* group = new QGroupBox(QStringLiteral("Statistik"), window.get());
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(400, 88, 128, 203);
    SetBlackDraftFont(group, 16);
    auto* label1 =
        new QLabel(QStringLiteral("Eine Zahl zwischen 1 und 1000 wurde generiert."), window.get());
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(20, 40, 495, 43);
    label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* label2 = new QLabel(QStringLiteral("Rate mal:"), window.get());
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(8, 136, 148, 44);
    label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* edit = new QLineEdit(window.get());
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->setGeometry(168, 111, 222, 75);
    edit->setFont(ArialFont(60));
    // With no ampersand in the label's text this adds no shortcut, but it ties the label to the
    // input for accessibility.
    label2->setBuddy(edit);
    auto* button1 = new QPushButton(QStringLiteral("OK"), window.get());
    button1->setObjectName(QStringLiteral("Button1"));
    button1->setGeometry(168, 224, 198, 81);
    auto* label3 = new QLabel(QStringLiteral("Versuche:"), window.get());
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setGeometry(20, 192, 84, 22);
    label3->setFont(ArialFont(19));
    label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The parent is the group box, so (2, 21) below lies at (402, 109) in the window.
    auto* statistics = new QLabel(QStringLiteral(TOMBELO_STATISTICS_PLACEHOLDER), group);
    statistics->setObjectName(QStringLiteral("LabelStatistik"));
    statistics->setGeometry(2, 21, 107, 180);
    statistics->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* counter = new QLabel(QStringLiteral("0"), window.get());
    counter->setObjectName(QStringLiteral("LabelVersuche"));
    counter->setGeometry(112, 196, 9, 18);
    counter->setFont(ArialFont(16));
    counter->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without these calls Tab would follow creation order, in which button2 comes before edit and
    // button1.
    QWidget::setTabOrder(edit, button1);
    QWidget::setTabOrder(button1, button2);
    edit->setFocus();
    // Where the game's window goes, centred as plain Qt would, so that both
    // lie alike under the pointer (which sends a window entered events).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), window->size());
        // On an available area of 1920 by 1040 at the origin, the centre is (959, 519) and the top
        // left becomes (689, 353).
        placed.moveCenter(screen->availableGeometry().center());
        window->move(placed.topLeft());
    }
    return window;
}
