// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>
#include <QPushButton>

class QAbstractButton;
class QInputMethodEvent;
class QKeyEvent;

// Enter (Return or keypad Enter, no modifier) anywhere in a window clicks its
// default button, as in a dialog; QPushButton::setDefault only works there
// (outside a dialog it marks the button for the style and accessibility).
// The focused control sees the key first, so a line edit still reports
// editingFinished, and the window clicks the button on an Enter that reaches
// it (ClickAsDefault); the button itself passes Return and Enter on to the
// window, with any modifier.
class TDefaultButton : public QPushButton {
    Q_OBJECT

public:
    explicit TDefaultButton(QWidget* parent = nullptr);

    static bool IsEnterKey(const QKeyEvent* event);

    // Clicks unless the button is disabled or hidden.
    void ClickAsDefault();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A button whose access key (Alt+letter) clicks it at once, like a mouse
// click, so that the keys typed next already meet the result. The letter
// stays underlined and the shortcut as accessibility reports it stays the
// same.
class TInstantAccessButton : public QPushButton {
    Q_OBJECT

public:
    explicit TInstantAccessButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

// The keys that games on the desktop share, beside the window's own access
// keys: Ctrl+N clicks the new-game button at once, wherever the focus is;
// Ctrl+Q closes the window as its title bar's close button does.
// (Not QKeySequence::New and ::Quit: their keys differ by platform, and
// are empty on some.)
namespace GameKeys {

void Add(QWidget* window, QAbstractButton* newGame);

} // namespace GameKeys

// A line edit that typed text other than ASCII digits never reaches,
// neither by key press nor by an input-method commit, and that no commit
// changes while it is read-only. Pastes and drops are left alone: a
// validator would block those too.
class TDigitsOnlyInput : public QLineEdit {
    Q_OBJECT

public:
    explicit TDigitsOnlyInput(QWidget* parent = nullptr);

    static bool IsDigitText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};
