// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "keyboard.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <algorithm>

TDefaultButtonKey::TDefaultButtonKey(QWidget* window, QPushButton* button)
    : QObject(window), button_(button) {
    window->installEventFilter(this);
    // A default QPushButton that has the focus would click itself on Enter,
    // with any modifier; the key is ours before it is the button's.
    button->installEventFilter(this);
}

namespace {

bool IsReturnOrEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

bool TDefaultButtonKey::IsEnterKey(const QKeyEvent* event) {
    return IsReturnOrEnter(event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool TDefaultButtonKey::eventFilter(QObject* watched, QEvent* event) {
    // Key presses that the focused child ignored arrive here at the window.
    if (event->type() != QEvent::KeyPress || !IsReturnOrEnter(static_cast<QKeyEvent*>(event)))
        return QObject::eventFilter(watched, event);
    if (!IsEnterKey(static_cast<QKeyEvent*>(event))) {
        if (watched != button_)
            return QObject::eventFilter(watched, event);
        // Not for the button: on to the window, as from any other control.
        event->ignore();
        return true;
    }
    if (button_->isEnabled() && button_->isVisible())
        button_->click();
    return true;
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

namespace {

const QKeySequence NewGameKey(Qt::CTRL | Qt::Key_N);
const QKeySequence QuitKey(Qt::CTRL | Qt::Key_Q);

} // namespace

TGameKeys::TGameKeys(QWidget* window, QAbstractButton* newGame)
    : QObject(window), window_(window), newGame_(newGame) {
    window->grabShortcut(NewGameKey);
    window->grabShortcut(QuitKey);
    window->installEventFilter(this);
}

bool TGameKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const QKeySequence& key = static_cast<QShortcutEvent*>(event)->key();
        if (key == NewGameKey)
            newGame_->click();
        else if (key == QuitKey)
            window_->close();
    }
    return QObject::eventFilter(watched, event);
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

// Built anew rather than with removeIf, whose inlined move of the rest is
// an unchecked memmove (hardening-check's Fortify test says "no").
QString DigitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (IsAsciiDigit(c))
            digits.append(c);
    }
    return digits;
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
    if (IsDigitText(event->commitString())) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Keep the composition and the digits, drop the rest of the commit.
    QInputMethodEvent digitsOnly(event->preeditString(), event->attributes());
    digitsOnly.setCommitString(DigitsOf(event->commitString()), event->replacementStart(),
                               event->replacementLength());
    QLineEdit::inputMethodEvent(&digitsOnly);
}
