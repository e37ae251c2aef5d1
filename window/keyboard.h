#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

// Enter (Return or keypad Enter, no modifier) anywhere in a window clicks its
// default button, as in a dialog; QPushButton::setDefault only works there.
// The focused control sees the key first, so a line edit still reports
// editingFinished. The key is consumed even while the button is disabled.
class TDefaultButtonKey : public QObject {
    Q_OBJECT

public:
    TDefaultButtonKey(QWidget* window, QPushButton* button);

    static bool IsEnterKey(const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button_;
};

// Typed text other than ASCII digits never reaches the line edit, neither by
// key press nor by an input-method commit. Pastes and drops are left alone:
// a validator would block those too.
class TDigitsOnlyInput : public QObject {
    Q_OBJECT

public:
    explicit TDigitsOnlyInput(QLineEdit* edit);

    static bool IsDigitText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
