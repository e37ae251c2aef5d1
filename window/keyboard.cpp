// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "keyboard.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QShortcutEvent>
#include <algorithm>

TDefaultButton::TDefaultButton(QWidget* parent) : QPushButton(parent) {}

namespace {

bool IsReturnOrEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

bool TDefaultButton::IsEnterKey(const QKeyEvent* event) {
    return IsReturnOrEnter(event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void TDefaultButton::ClickAsDefault() {
    if (isEnabled() && isVisible())
        click();
}

void TDefaultButton::keyPressEvent(QKeyEvent* event) {
    // A default QPushButton that has the focus would click itself on Enter,
    // with any modifier; the key is the window's, as from any other control.
    if (IsReturnOrEnter(event)) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TInstantAccessButton::TInstantAccessButton(QWidget* parent) : QPushButton(parent) {}

bool TInstantAccessButton::event(QEvent* event) {
    // The button's own shortcut event would start an animated click that lands
    // some 100 ms later, after the keys typed next.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        click();
        return true;
    }
    return QPushButton::event(event);
}

void GameKeys::Add(QWidget* window, QAbstractButton* newGame) {
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), window, newGame, &QAbstractButton::click);
    // A page cannot end its program (closing the window would leave it
    // blank), and browsers keep Ctrl+Q for themselves.
#ifndef Q_OS_WASM
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), window, window, &QWidget::close);
#endif
}

TDigitsOnlyInput::TDigitsOnlyInput(QWidget* parent) : QLineEdit(parent) {}

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Whether QLineEdit would insert the event's text: printable text, not under a
// Ctrl shortcut. Control characters (Backspace, Return, Ctrl+V, ...) are commands.
bool InsertsText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return text.at(0).category() != QChar::Other_Control;
}

} // namespace

bool TDigitsOnlyInput::IsDigitText(const QString& text) {
    return std::ranges::all_of(text, IsAsciiDigit);
}

void TDigitsOnlyInput::keyPressEvent(QKeyEvent* event) {
    if (InsertsText(event) && !IsDigitText(event->text()))
        return;
    QLineEdit::keyPressEvent(event);
}

void TDigitsOnlyInput::inputMethodEvent(QInputMethodEvent* event) {
    // QLineEdit takes a commit even while read-only. A read-only box turns
    // input methods off, so on the desktop none comes; in a browser Qt sends
    // every typed character as one.
    if (isReadOnly())
        return;
    if (IsDigitText(event->commitString())) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Keep the composition and the digits, drop the rest of the commit.
    QString digits = event->commitString();
    digits.removeIf([](QChar c) { return !IsAsciiDigit(c); });
    QInputMethodEvent digitsOnly(event->preeditString(), event->attributes());
    digitsOnly.setCommitString(digits, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&digitsOnly);
}
