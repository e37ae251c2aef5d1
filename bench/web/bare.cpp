// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The game's window as plain Qt makes it: the same kinds of controls with
// the same texts in the same places, and nothing of the game's own (no .ui,
// no game, no keyboard rules, no fonts or texts it brings).
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace {

enum class Kind { Label, Edit, Button, Group };

struct Control {
    Kind kind;
    const char* text;
    QRect place;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tombelo"));
    window.setFixedSize(541, 333);
    static constexpr std::array controls{
        Control{Kind::Label, "Eine Zahl zwischen 1 und 1000 wurde generiert.", {20, 40, 495, 43}},
        Control{Kind::Label, "Rate mal:", {8, 136, 148, 44}},
        Control{Kind::Edit, "", {168, 111, 222, 75}},
        Control{Kind::Button, "OK", {168, 224, 198, 81}},
        Control{Kind::Button, "&neues Spiel", {416, 296, 120, 30}},
        Control{Kind::Group, "Statistik", {400, 88, 128, 203}},
        Control{Kind::Label, "Versuche:", {20, 192, 85, 22}},
        Control{Kind::Label, "0", {112, 196, 9, 18}},
    };
    QWidget* box = nullptr;
    for (const Control& control : controls) {
        const QString text = QString::fromUtf8(control.text);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case Kind::Label:
            widget = new QLabel(text, &window);
            break;
        case Kind::Edit:
            widget = box = new QLineEdit(&window);
            break;
        case Kind::Button:
            widget = new QPushButton(text, &window);
            break;
        case Kind::Group:
            widget = new QGroupBox(text, &window);
            break;
        }
        widget->setGeometry(control.place);
    }
    box->setFocus();
    window.show();
    return QApplication::exec();
}
