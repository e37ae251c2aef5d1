// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The game played by keyboard and mouse: Enter from every control, Space,
// Alt+N and Ctrl+N from any focus, the default button and the tab order.
#include "game.h"
#include "windowtest.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

// The tests read results off the labels and count button clicks with signal spies. Where a result
// must be certain they overwrite the game's secret before guessing. Controls are named in the
// tables by object name and looked up with findChild.
class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void wholeGameByKeyboard();
    void wholeGameByMouse();
    void enterFromEveryControl_data();
    void enterFromEveryControl();
    void enterRaisesEditingDoneBeforeTheClick();
    void enterDoesNothingWhileOkIsHidden();
    void enterWithModifierDoesNothing_data();
    void enterWithModifierDoesNothing();
    void spaceClicksTheFocusedButton_data();
    void spaceClicksTheFocusedButton();
    void okAndEnterGiveTheSameResult_data();
    void okAndEnterGiveTheSameResult();
    void newGameKeysStartOverFromAnyFocus_data();
    void newGameKeysStartOverFromAnyFocus();
    void newGameKeysActBeforeTheNextKey_data();
    void newGameKeysActBeforeTheNextKey();
    void okIsTheDefaultButton();
    void tabOrder();
};

// Runs before each test function and each table row, so a row does not depend on the one before
// it.
void TestKeyboard::init() {
    PrepareWindowTest();
}

// Plays with whatever secret the game drew, guided by its messages alone. The secret stays between
// low and high: a guess of 500 that is too small moves low to 501, and the next guess is 750.
void TestKeyboard::wholeGameByKeyboard() {
    SHOW_FORM(f);
    int low = 1;
    int high = 1000;
    int guesses = 0;
    while (f->Label1->text() != ShownText::Right) {
        // Ten halvings cover 1024 numbers, more than the 1000 possible. The limit also ends the
        // loop if the messages do not lead to the secret.
        QVERIFY2(guesses < 10, "binary search needs at most 10 guesses");
        // Crossed bounds would mean that the messages contradicted each other.
        QVERIFY(low <= high);
        const int middle = (low + high) / 2;
        // After a guess the box's text is selected, so typing replaces it.
        Type(QString::number(middle));
        QCOMPARE(f->Edit1->text(), QString::number(middle));
        PressEnter();
        ++guesses;
        QCOMPARE(f->LabelVersuche->text(), QString::number(guesses));
        if (f->Label1->text() == ShownText::TooSmall)
            low = middle + 1;
        else if (f->Label1->text() == ShownText::TooBig)
            high = middle - 1;
        else
            QCOMPARE(f->Label1->text(), ShownText::Right);
    }
    QCOMPARE(f->Edit1->text(), QString::number(f->Game->Secret));
    // The guess stays selected after the solving one too. That makes the typing check below a
    // strict one, since an accepted 7 would replace the whole text.
    QCOMPARE(f->Edit1->selectedText(), f->Edit1->text());
    QVERIFY(Solved(*f));

    // Solved: Enter does nothing, typing is refused.
    const QString secret = f->Edit1->text();
    PressEnter();
    QCOMPARE(f->Label1->text(), ShownText::Right);
    QCOMPARE(f->LabelVersuche->text(), QString::number(guesses));
    Type(QStringLiteral("7"));
    QCOMPARE(f->Edit1->text(), secret);

    // Sent to whichever control has the focus after solving, as a player's key press would be.
    QTest::keyClick(Focus(), Qt::Key_N, Qt::AltModifier);
    CheckNewGameShown(*f);

    // And the next game is played the same way.
    f->Game->Secret = 250;
    // The new-game key leaves the focus where it was, so the box is given it before typing.
    f->Edit1->setFocus();
    Type(QStringLiteral("250"));
    PressEnter();
    QCOMPARE(f->Label1->text(), ShownText::Right);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("1"));
}

void TestKeyboard::wholeGameByMouse() {
    SHOW_FORM(f);
    f->Game->Secret = 640;
    struct Step {
        const char* text;
        QString message;
        const char* attempts;
    };
    // The steps are played in one game and the count carries on from step to step. The empty guess
    // is answered but not counted, so the first number is attempt 1.
    const auto steps = std::to_array<Step>({
        {"", ShownText::Nonsense, "0"},
        {"500", ShownText::TooSmall, "1"},
        {"750", ShownText::TooBig, "2"},
        {"640", ShownText::Right, "3"},
    });
    for (const auto& step : steps) {
        QTest::mouseClick(f->Edit1, Qt::LeftButton);
        // The click puts a cursor into the text and drops the selection. Selecting again makes 750
        // replace 500 instead of being inserted into it.
        f->Edit1->selectAll();
        // Nothing can be typed for an empty guess, so Delete clears whatever is selected.
        if (*step.text)
            Type(QString::fromLatin1(step.text));
        else
            QTest::keyClick(f->Edit1, Qt::Key_Delete);
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        QCOMPARE(f->Label1->text(), step.message);
        QCOMPARE(f->LabelVersuche->text(), QString::fromLatin1(step.attempts));
    }
    QVERIFY(Solved(*f));
    // Once solved, a click on OK must change neither the count nor the message.
    QTest::mouseClick(f->Button1, Qt::LeftButton);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("3"));
    QCOMPARE(f->Label1->text(), ShownText::Right);

    QTest::mouseClick(f->Button2, Qt::LeftButton);
    CheckNewGameShown(*f);
    // A new game in the middle of a game abandons it. The click on "neues
    // Spiel" took the focus: the player clicks into the box to type again.
    QTest::mouseClick(f->Edit1, Qt::LeftButton);
    Type(QStringLiteral("1"));
    QTest::mouseClick(f->Button1, Qt::LeftButton);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("1"));
    // The secret is unknown in this game. As the lowest possible one is 1, the guess may be right
    // or too small, so the test asks just that the opening text is gone.
    QVERIFY(f->Label1->text() != ShownText::Intro);
    QTest::mouseClick(f->Button2, Qt::LeftButton);
    CheckNewGameShown(*f);
}

void TestKeyboard::enterFromEveryControl_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("Edit1") << "Edit1";
    QTest::newRow("Button1") << "Button1";
    QTest::newRow("Button2") << "Button2";
}

// Enter means OK wherever the focus is. The row with Button2 matters most: there the focused
// button must not be the one that is clicked.
void TestKeyboard::enterFromEveryControl() {
    QFETCH(QString, focus);
    SHOW_FORM(f);
    f->Game->Secret = 10;
    Type(QStringLiteral("9"));
    f->findChild<QWidget*>(focus)->setFocus();
    QCOMPARE(Focus()->objectName(), focus);
    // A spy counts from its creation, so both are set up before the key is pressed.
    QSignalSpy okClicks(f->Button1, &QPushButton::clicked);
    QSignalSpy newGameClicks(f->Button2, &QPushButton::clicked);
    PressEnter();
    QCOMPARE(okClicks.count(), 1);
    QCOMPARE(newGameClicks.count(), 0);
    QCOMPARE(f->Label1->text(), ShownText::TooSmall);
    // The keypad's Enter is a different key code and carries its own modifier. It submits the same
    // 9 again, which counts as a second attempt.
    PressEnter(Qt::KeypadModifier, Qt::Key_Enter);
    QCOMPARE(okClicks.count(), 2);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("2"));
}

// Both handlers write into one list, so the comparison covers their order as well as the fact that
// each ran exactly once.
void TestKeyboard::enterRaisesEditingDoneBeforeTheClick() {
    SHOW_FORM(f);
    QStringList order;
    connect(f->Edit1, &QLineEdit::editingFinished, f.get(), [&] { order << "editing done"; });
    connect(f->Button1, &QPushButton::clicked, f.get(), [&] { order << "click"; });
    Type(QStringLiteral("5"));
    PressEnter();
    QCOMPARE(order, QStringList({"editing done", "click"}));
}

void TestKeyboard::enterDoesNothingWhileOkIsHidden() {
    SHOW_FORM(f);
    Type(QStringLiteral("5"));
    // Enter acts through the OK button, so with the button hidden there is nothing for it to click
    // and the guess is not judged.
    f->Button1->hide();
    QSignalSpy okClicks(f->Button1, &QPushButton::clicked);
    PressEnter();
    QCOMPARE(okClicks.count(), 0);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("0"));
    // The counter-check: with the button back, the same key works, so it was the hiding that
    // stopped it.
    f->Button1->show();
    PressEnter();
    QCOMPARE(okClicks.count(), 1);
}

// Three modifiers on three controls make nine rows. The modifier travels as an int and is turned
// back into Qt's flags in the test.
void TestKeyboard::enterWithModifierDoesNothing_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    for (const char* focus : {"Edit1", "Button1", "Button2"}) {
        QTest::addRow("Shift, %s", focus) << int(Qt::ShiftModifier) << focus;
        QTest::addRow("Ctrl, %s", focus) << int(Qt::ControlModifier) << focus;
        QTest::addRow("Alt, %s", focus) << int(Qt::AltModifier) << focus;
    }
}

void TestKeyboard::enterWithModifierDoesNothing() {
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    SHOW_FORM(f);
    QSignalSpy okClicks(f->Button1, &QPushButton::clicked);
    Type(QStringLiteral("5"));
    f->findChild<QWidget*>(focus)->setFocus();
    // The 5 in the box is a valid guess, so a modified Enter that got through would change the
    // message and the count.
    PressEnter(Qt::KeyboardModifiers(modifiers));
    QCOMPARE(okClicks.count(), 0);
    QCOMPARE(f->Label1->text(), ShownText::Intro);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("0"));
}

// Unlike Enter, Space belongs to the focused button. On OK it submits the 9 against a secret of
// 10; on the other button it starts over, and the typed 9 is not counted.
void TestKeyboard::spaceClicksTheFocusedButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("attempts");
    QTest::newRow("OK") << "Button1" << ShownText::TooSmall << "1";
    QTest::newRow("neues Spiel") << "Button2" << ShownText::Intro << "0";
}

void TestKeyboard::spaceClicksTheFocusedButton() {
    QFETCH(QString, focus);
    QFETCH(QString, message);
    QFETCH(QString, attempts);
    SHOW_FORM(f);
    f->Game->Secret = 10;
    Type(QStringLiteral("9"));
    auto* button = f->findChild<QPushButton*>(focus);
    button->setFocus();
    QSignalSpy clicks(button, &QPushButton::clicked);
    // A full key click is needed, because a button is pressed when Space goes down and clicked
    // when it comes up.
    QTest::keyClick(Focus(), Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f->Label1->text(), message);
    QCOMPARE(f->LabelVersuche->text(), attempts);
}

// The rows lie around a secret of 321, with 0321 as the same number written differently. The last
// one is too large for a 32-bit int, whose limit is 2147483647.
void TestKeyboard::okAndEnterGiveTheSameResult_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("too small") << "12";
    QTest::newRow("too big") << "999";
    QTest::newRow("right") << "321";
    QTest::newRow("leading zero") << "0321";
    QTest::newRow("empty") << "";
    QTest::newRow("out of range") << "99999999999";
}

// Two windows with the same secret get the same text, one by Enter and one by a click. They are
// compared with each other, not with fixed texts, so a changed message does not break this test.
void TestKeyboard::okAndEnterGiveTheSameResult() {
    QFETCH(QString, typed);
    SHOW_FORM(byEnter);
    byEnter->Game->Secret = 321;
    Type(typed);
    PressEnter();
    // Shown after the first window has had its guess, so that the typing for one does not mix with
    // the other.
    SHOW_FORM(byClick);
    byClick->Game->Secret = 321;
    Type(typed);
    QTest::mouseClick(byClick->Button1, Qt::LeftButton);
    for (const TForm1* f : {byEnter.get(), byClick.get()})
        QCOMPARE(f->Edit1->text(), typed);
    QCOMPARE(byClick->Label1->text(), byEnter->Label1->text());
    QCOMPARE(byClick->LabelVersuche->text(), byEnter->LabelVersuche->text());
    QCOMPARE(byClick->LabelStatistik->text(), byEnter->LabelStatistik->text());
    QCOMPARE(Solved(*byClick), Solved(*byEnter));
    QCOMPARE(byClick->Edit1->selectedText(), byEnter->Edit1->selectedText());
    // The game's own value is compared too, since different readings of a text could still give
    // the same message.
    QCOMPARE(byClick->Game->Guess, byEnter->Game->Guess);
}

// The button's access key, and the desktop's key for a new game.
void TestKeyboard::newGameKeysStartOverFromAnyFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("solved");
    QTest::addColumn<Qt::KeyboardModifier>("modifier");
    // Two keys, three controls and two states give twelve rows, which
    // newGameKeysActBeforeTheNextKey uses as well.
    for (const auto& [key, modifier] :
         {std::pair{"Alt+N", Qt::AltModifier}, std::pair{"Ctrl+N", Qt::ControlModifier}}) {
        for (const char* name : {"Edit1", "Button1", "Button2"}) {
            QTest::addRow("%s, %s, playing", key, name) << name << false << modifier;
            QTest::addRow("%s, %s, solved", key, name) << name << true << modifier;
        }
    }
}

namespace {
// Leaves a window playing or solved (its secret is 77), with the focus on the
// named control where that control can take it; solved, OK cannot.
void PlayWithFocusOn(TForm1& f, const QString& focus, bool solved) {
    f.Game->Secret = 77;
    // A wrong guess, 78 against 77, leaves the game running with one attempt counted, so a new
    // game has something to reset.
    Type(solved ? QStringLiteral("77") : QStringLiteral("78"));
    PressEnter();
    // A failed comparison leaves this helper but not the test that called it, which is why the
    // callers ask currentTestFailed before going on.
    QCOMPARE(Solved(f), solved);
    auto* focused = f.findChild<QWidget*>(focus);
    if (focused->isEnabled())
        focused->setFocus();
}
} // namespace

void TestKeyboard::newGameKeysStartOverFromAnyFocus() {
    QFETCH(QString, focus);
    QFETCH(bool, solved);
    QFETCH(Qt::KeyboardModifier, modifier);
    SHOW_FORM(f);
    PlayWithFocusOn(*f, focus, solved);
    if (QTest::currentTestFailed())
        return;
    // Remembered instead of the row's control name, because in a solved game the disabled OK
    // button has not taken the focus.
    QWidget* before = Focus();
    QSignalSpy newGameClicks(f->Button2, &QPushButton::clicked);
    QTest::keyClick(Focus(), Qt::Key_N, modifier);
    // Done at once, and no click still under way to land later.
    QCOMPARE(newGameClicks.count(), 1);
    QVERIFY(!f->Button2->isDown());
    CheckNewGameShown(*f);
    // Unlike a mouse click on the button, the key must not move the focus.
    QCOMPARE(Focus(), before);
}

void TestKeyboard::newGameKeysActBeforeTheNextKey_data() {
    newGameKeysStartOverFromAnyFocus_data();
}

// If the new game started late, after the next keys, it would wipe the guess just made. The text,
// message and count at the end would then be those of a fresh game.
void TestKeyboard::newGameKeysActBeforeTheNextKey() {
    QFETCH(QString, focus);
    QFETCH(bool, solved);
    QFETCH(Qt::KeyboardModifier, modifier);
    SHOW_FORM(f);
    PlayWithFocusOn(*f, focus, solved);
    if (QTest::currentTestFailed())
        return;
    // The keys follow each other as fast as a player types, with no wait.
    QTest::keyClick(Focus(), Qt::Key_N, modifier);
    f->Edit1->setFocus();
    // Set after the new-game key, so that it applies to the new game and not to the one given up.
    f->Game->Secret = 600;
    Type(QStringLiteral("500"));
    PressEnter();
    QCOMPARE(f->Edit1->text(), QStringLiteral("500"));
    QCOMPARE(f->Label1->text(), ShownText::TooSmall);
    // One and not two: the guess made in PlayWithFocusOn belonged to the earlier game.
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("1"));
}

void TestKeyboard::okIsTheDefaultButton() {
    SHOW_FORM(f);
    QVERIFY(f->Button1->isDefault());
    QVERIFY(!f->Button2->isDefault());
    // As a screen reader learns it (AT-SPI's is-default).
    QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(f->Button1);
    QAccessibleInterface* newGame = QAccessible::queryAccessibleInterface(f->Button2);
    // The query may return null, so both interfaces are checked before their state is read.
    QVERIFY(ok);
    QVERIFY(newGame);
    QVERIFY(ok->state().defaultButton);
    QVERIFY(!newGame->state().defaultButton);
}

void TestKeyboard::tabOrder() {
    SHOW_FORM(f);
    // The box stands at both ends, so the round trip also covers the step from the last control
    // back to the first.
    const QList<QWidget*> order{f->Edit1, f->Button1, f->Button2, f->Edit1};
    // Starts at 1 because the box, entry 0, has the focus when the window opens.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QCOMPARE(Focus(), order[i]);
    }
    // The forward round ended on the last entry, so going back begins one before it: Button2,
    // Button1, then the box.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        // Qt reports Shift+Tab as a key of its own, Backtab, with Shift still held.
        QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focus(), order[i]);
    }
    // The group box is left out of the order above, and this makes sure that a click cannot give
    // it the focus either.
    QCOMPARE(f->GroupBox1->focusPolicy(), Qt::NoFocus);
}

TOMBELO_WINDOW_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
