// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The game on real widgets, without the window: five bare controls showing the
// window's design texts.
#include "game.h"
#include "texts.h"
#include "tickseed.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <array>

namespace {

// Drives TGame directly on a label, edit and button set that each test builds afresh, and checks
// both the game's fields and what the controls show. Most tests fix Secret first, so that the
// answer to a guess is known, then put a text into the edit and call CheckGuess(). The controls
// belong to the panel, while the game only borrows them. The expected texts come from ShownText
// and not from the game's own constants.
struct Controls {
    QWidget panel;
    QLabel* message = new QLabel(ShownText::Intro, &panel);
    QLineEdit* edit = new QLineEdit(&panel);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &panel);
    QLabel* attempts = new QLabel(QStringLiteral("0"), &panel);
    QLabel* statistics = new QLabel(ShownText::Placeholder, &panel);
    // Declared last because it takes the pointers initialised above; it is also destroyed first,
    // before the panel deletes the controls.
    TGame game{message, edit, ok, attempts, statistics};

    // setText() works on a read-only edit too and drops any selection, so a test that needs a
    // selection sets the text itself and calls CheckGuess() directly.
    void Guess(const QString& text) {
        edit->setText(text);
        game.CheckGuess();
    }
    // Reads the controls rather than the game, which keeps no solved flag: a right guess locks the
    // edit and disables OK, and both must hold.
    bool Solved() const { return edit->isReadOnly() && !ok->isEnabled(); }
};

} // namespace

class TestGame : public QObject {
    Q_OBJECT

private slots:
    void createTouchesNoControl();
    void firstSecretIsDrawnFromTheTick();
    void checkGuess_data();
    void checkGuess();
    void validGuessIsSelectedWhole_data();
    void validGuessIsSelectedWhole();
    void invalidTextChangesOnlyTheMessage();
    void invalidTextInSolvedChangesOnlyTheMessage();
    void attemptsCountEveryValidGuess();
    void solvedAtFirstTryShowsOne();
    void counterStopsAtItsLargestValue();
    void firstOperationReplacesPlaceholder_data();
    void firstOperationReplacesPlaceholder();
    void newGame_data();
    void newGame();
    void newGameKeepsFocus();
};

void TestGame::createTouchesNoControl() {
    Controls c;
    // A text that differs from the empty start, so that a constructor clearing the edit would be
    // noticed.
    c.edit->setText(QStringLiteral("12"));
    TGame other(c.message, c.edit, c.ok, c.attempts, c.statistics);
    QCOMPARE(c.message->text(), ShownText::Intro);
    QCOMPARE(c.edit->text(), QStringLiteral("12"));
    QVERIFY(!c.edit->isReadOnly());
    QVERIFY(c.ok->isEnabled());
    QCOMPARE(c.attempts->text(), QStringLiteral("0"));
    QCOMPARE(c.statistics->text(), ShownText::Placeholder);
    QVERIFY(other.Secret >= 1 && other.Secret <= 1000);
    QCOMPARE(other.Attempts, 0);
    QCOMPARE(other.Guess, 0);
}

// Each start hides another number: the first secret is drawn from the tick
// counter at the start, as every new game's is.
void TestGame::firstSecretIsDrawnFromTheTick() {
    Controls c;
    // The constructor reads the tick somewhere between these two readings, so its seed is one of
    // the values from before to after.
    const std::uint32_t before = TickSeed();
    const TGame game(c.message, c.edit, c.ok, c.attempts, c.statistics);
    const std::uint32_t after = TickSeed();
    QStringList possible;
    bool drawn = false;
    // Both ends are included: readings of 100 and 102 try 100, 101 and 102. Comparing with !=
    // instead of < keeps the loop right when the 32-bit counter wraps, since after + 1 wraps in
    // the same way.
    for (std::uint32_t tick = before; tick != after + 1; ++tick) {
        drawn = drawn || DrawSecret(tick) == game.Secret;
        possible << QString::number(DrawSecret(tick));
    }
    QVERIFY2(drawn, qPrintable(QStringLiteral("secret %1, drawn from the ticks %2..%3: %4")
                                   .arg(game.Secret)
                                   .arg(before)
                                   .arg(after)
                                   .arg(possible.join(u' '))));
}

void TestGame::checkGuess_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("guess"); // 0 where the text is invalid

    QTest::newRow("right") << "500" << ShownText::Right << 500;
    QTest::newRow("right with leading zero") << "0500" << ShownText::Right << 500;
    QTest::newRow("right pasted with blank") << " 500" << ShownText::Right << 500;
    // The $ selects base 16: 1 * 256 + 15 * 16 + 4 = 500.
    QTest::newRow("right in hex") << "$1F4" << ShownText::Right << 500;
    QTest::newRow("one below") << "499" << ShownText::TooSmall << 499;
    QTest::newRow("zero") << "0" << ShownText::TooSmall << 0;
    QTest::newRow("negative") << "-7" << ShownText::TooSmall << -7;
    // The sign widens the decimal limit to 2147483648, so this smallest value still parses;
    // without the minus the same digits are one too many, as the "too large" row shows.
    QTest::newRow("int min") << "-2147483648" << ShownText::TooSmall << INT_MIN;
    QTest::newRow("one above") << "501" << ShownText::TooBig << 501;
    QTest::newRow("1001") << "1001" << ShownText::TooBig << 1001;
    QTest::newRow("99999") << "99999" << ShownText::TooBig << 99999;
    QTest::newRow("int max") << "2147483647" << ShownText::TooBig << INT_MAX;
    QTest::newRow("empty") << "" << ShownText::Nonsense << 0;
    // Blanks are skipped only in front; after the digits a blank is simply a character that is no
    // digit.
    QTest::newRow("trailing blank") << "500 " << ShownText::Nonsense << 0;
    QTest::newRow("too large") << "2147483648" << ShownText::Nonsense << 0;
    QTest::newRow("letters") << "abc" << ShownText::Nonsense << 0;
}

void TestGame::checkGuess() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, guess);
    Controls c;
    c.game.Secret = 500;
    c.Guess(text);

    const bool valid = message != ShownText::Nonsense;
    const bool right = message == ShownText::Right;
    QCOMPARE(c.message->text(), message);
    // An invalid text returns before Guess is assigned, so it keeps its initial 0. The "zero" row
    // expects 0 as well, and the attempt count tells the two apart.
    QCOMPARE(c.game.Guess, guess);
    QCOMPARE(c.game.Attempts, valid ? 1 : 0);
    QCOMPARE(c.attempts->text(), valid ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(c.statistics->text(), ShownText::Statistics);
    QCOMPARE(c.edit->text(), text);
    // A valid guess is selected whole, so the next digit replaces it.
    QCOMPARE(c.edit->selectedText(), valid ? text : QString());
    if (valid && !text.isEmpty())
        QCOMPARE(c.edit->selectionStart(), 0);
    QCOMPARE(c.edit->isReadOnly(), right);
    QCOMPARE(c.ok->isEnabled(), !right);
    QCOMPARE(c.game.Secret, 500);
}

// Whatever part of the guess the player had selected, all of it is selected
// afterwards.
void TestGame::validGuessIsSelectedWhole_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    // A negative start means no setSelection() call; setText() has left the cursor at the end with
    // nothing selected.
    QTest::newRow("cursor at the end") << -1 << 0;
    QTest::newRow("first digit") << 0 << 1;
    QTest::newRow("first two digits") << 0 << 2;
    QTest::newRow("last digit") << 2 << 1;
    QTest::newRow("all") << 0 << 3;
}

void TestGame::validGuessIsSelectedWhole() {
    QFETCH(int, start);
    QFETCH(int, length);
    Controls c;
    c.game.Secret = 500;
    c.edit->setText(QStringLiteral("321"));
    if (start >= 0)
        c.edit->setSelection(start, length);
    c.game.CheckGuess();
    QCOMPARE(c.edit->selectionStart(), 0);
    QCOMPARE(c.edit->selectedText(), QStringLiteral("321"));
}

void TestGame::invalidTextChangesOnlyTheMessage() {
    Controls c;
    c.game.Secret = 500;
    // A valid guess first, so that Guess and Attempts hold values other than their initial zeros
    // and a wrong reset would show.
    c.Guess(QStringLiteral("321"));
    QCOMPARE(c.message->text(), ShownText::TooSmall);
    c.edit->setText(QStringLiteral("12x"));
    // Only the "2" is selected. It must stay so, because selectAll() is reached only after the
    // text has parsed.
    c.edit->setSelection(1, 1);
    c.game.CheckGuess();
    QCOMPARE(c.message->text(), ShownText::Nonsense);
    QCOMPARE(c.game.Guess, 321);
    QCOMPARE(c.game.Attempts, 1);
    QCOMPARE(c.attempts->text(), QStringLiteral("1"));
    QCOMPARE(c.edit->text(), QStringLiteral("12x"));
    QCOMPARE(c.edit->selectionStart(), 1);
    QCOMPARE(c.edit->selectedText(), QStringLiteral("2"));
    QVERIFY(!c.edit->isReadOnly());
    QVERIFY(c.ok->isEnabled());
}

void TestGame::invalidTextInSolvedChangesOnlyTheMessage() {
    Controls c;
    c.game.Secret = 42;
    c.Guess(QStringLiteral("42"));
    QVERIFY(c.Solved());
    // Read-only keeps the player out, not the program.
    c.edit->setText(QStringLiteral("Quatsch"));
    // CheckGuess() evaluates whatever the edit holds, even in a solved game. An invalid text
    // changes the message and returns before the lock or the count is touched.
    c.game.CheckGuess();
    QCOMPARE(c.message->text(), ShownText::Nonsense);
    QVERIFY(c.Solved());
    QCOMPARE(c.game.Guess, 42);
    QCOMPARE(c.game.Attempts, 1);
    QCOMPARE(c.attempts->text(), QStringLiteral("1"));
    QCOMPARE(c.edit->text(), QStringLiteral("Quatsch"));
}

void TestGame::attemptsCountEveryValidGuess() {
    Controls c;
    c.game.Secret = 700;
    struct Step {
        const char* text;
        int attempts;
        QString message;
    };
    // Only texts that parse add to the count, and repeating a wrong guess counts again: the second
    // "800" raises it from 2 to 3, while "800 " in between leaves it at 2.
    const auto steps = std::to_array<Step>({
        {"", 0, ShownText::Nonsense},
        {"500", 1, ShownText::TooSmall},
        {"x", 1, ShownText::Nonsense},
        {"800", 2, ShownText::TooBig},
        {"800 ", 2, ShownText::Nonsense},
        {"800", 3, ShownText::TooBig},
        {"700", 4, ShownText::Right},
    });
    for (const auto& step : steps) {
        c.Guess(QString::fromLatin1(step.text));
        QCOMPARE(c.message->text(), step.message);
        QCOMPARE(c.game.Attempts, step.attempts);
        QCOMPARE(c.attempts->text(), QString::number(step.attempts));
    }
    QVERIFY(c.Solved());
    // The selection is made before the guess is compared, so the winning guess ends up selected
    // too.
    QCOMPARE(c.edit->selectedText(), QStringLiteral("700"));
}

void TestGame::solvedAtFirstTryShowsOne() {
    Controls c;
    // Uses the secret the constructor drew, so this also shows that a drawn secret can be hit by
    // typing it in decimal.
    c.Guess(QString::number(c.game.Secret));
    QCOMPARE(c.message->text(), ShownText::Right);
    QCOMPARE(c.attempts->text(), QStringLiteral("1"));
    QVERIFY(c.Solved());
}

void TestGame::counterStopsAtItsLargestValue() {
    // Two billion clicks are out of reach, but the count must never overflow.
    Controls c;
    c.game.Secret = 5;
    // One below the limit: the first guess reaches INT_MAX and the second must leave it there.
    c.game.Attempts = INT_MAX - 1;
    c.Guess(QStringLiteral("4"));
    QCOMPARE(c.game.Attempts, INT_MAX);
    c.Guess(QStringLiteral("6"));
    QCOMPARE(c.game.Attempts, INT_MAX);
    QCOMPARE(c.attempts->text(), QStringLiteral("2147483647"));
    // A full counter stops only the counting; the guess itself is still answered.
    QCOMPARE(c.message->text(), ShownText::TooBig);
}

void TestGame::firstOperationReplacesPlaceholder_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("invalid guess") << "invalid";
    QTest::newRow("wrong guess") << "wrong";
    QTest::newRow("right guess") << "right";
    QTest::newRow("new game") << "new";
}

void TestGame::firstOperationReplacesPlaceholder() {
    QFETCH(QString, operation);
    Controls c;
    c.game.Secret = 10;
    // The four operations take different ways through the game, but each ends in UpdateDisplay(),
    // which writes the statistics text.
    if (operation == "invalid")
        c.Guess(QStringLiteral("?"));
    else if (operation == "wrong")
        c.Guess(QStringLiteral("11"));
    else if (operation == "right")
        c.Guess(QStringLiteral("10"));
    else
        c.game.NewGame();
    // Three lines; the label would draw a CR as a blank, so none is left.
    QCOMPARE(c.statistics->text(), ShownText::Statistics);
    QVERIFY(!c.statistics->text().contains(u'\r'));
}

void TestGame::newGame_data() {
    QTest::addColumn<bool>("solvedBefore");
    QTest::newRow("from playing") << false;
    QTest::newRow("from solved") << true;
}

void TestGame::newGame() {
    QFETCH(bool, solvedBefore);
    Controls c;
    c.game.Secret = 600;
    c.Guess(QStringLiteral("599"));
    if (solvedBefore)
        c.Guess(QStringLiteral("600"));
    QCOMPARE(c.Solved(), solvedBefore);
    // 599 or 600 depending on the row; NewGame() does not reset Guess, which is checked below.
    const int lastGuess = c.game.Guess;

    // Out of range, so that only a new draw can bring it back.
    c.game.Secret = 0;
    c.game.NewGame();
    QCOMPARE(c.message->text(), ShownText::Intro);
    QCOMPARE(c.edit->text(), QString());
    QVERIFY(!c.edit->isReadOnly());
    QVERIFY(c.ok->isEnabled());
    QCOMPARE(c.game.Attempts, 0);
    QCOMPARE(c.attempts->text(), QStringLiteral("0"));
    QCOMPARE(c.statistics->text(), ShownText::Statistics);
    QCOMPARE(c.game.Guess, lastGuess);
    QVERIFY(c.game.Secret >= 1 && c.game.Secret <= 1000);

    // The new game is played like the first one.
    c.game.Secret = 3;
    c.Guess(QStringLiteral("3"));
    QCOMPARE(c.message->text(), ShownText::Right);
    QCOMPARE(c.attempts->text(), QStringLiteral("1"));
}

void TestGame::newGameKeepsFocus() {
    Controls c;
    c.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.panel));
    c.panel.activateWindow();
    c.ok->setFocus();
    // hasFocus() is true only in an active window, and activation may arrive later through the
    // event loop, so this is polled.
    QTRY_VERIFY(c.ok->hasFocus());
    c.game.NewGame();
    QVERIFY(c.ok->hasFocus());
}

// Supplies a main() that creates the application object first; no QWidget can be constructed
// without one.
QTEST_MAIN(TestGame)
#include "tst_game.moc"
