// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// What the box takes: typed digits only, from keys and input methods alike;
// pastes and drops of any text; nothing once the game is solved.
#include "game.h"
#include "windowtest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <memory>

namespace {

// The Paste entry of a line edit's context menu, found by the shortcut its
// text shows in whatever language.
QAction* PasteAction(const QMenu& menu) {
    // A menu entry's text carries its shortcut after a tab, so the suffix is a tab plus the
    // desktop's name for the Paste key, which is "Strg+V" under the German texts.
    const QString shortcut =
        u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu.actions()) {
        if (action->text().endsWith(shortcut))
            return action;
    }
    // Null means the menu offers no Paste entry. contextMenuPaste fails on that, while
    // solvedBoxTakesNoText accepts it.
    return nullptr;
}

} // namespace

// Qt Test runs the private slots. One ending in _data fills the table for its namesake, which then
// runs once per row. The tests show a window of their own, so no text or solved state carries
// over. The clipboard belongs to the whole application, and the tests that need it set it first.
class TestInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void typingRefusesAllButDigits_data();
    void typingRefusesAllButDigits();
    void inputMethodCommitsKeepOnlyDigits();
    void editingKeysStillWork();
    void pastesBringAnyText_data();
    void pastesBringAnyText();
    void contextMenuPaste();
    void contextMenuIsGerman();
    void dropBringsText();
    void solvedBoxTakesNoText_data();
    void solvedBoxTakesNoText();
};

// Qt Test calls this before each test function, and again before each row of a table.
void TestInput::init() {
    PrepareWindowTest();
}

// Each row gives the characters sent and what the box should hold afterwards. Refused characters
// are dropped one by one, so the digits around them stay: "4a2b" leaves "42".
void TestInput::typingRefusesAllButDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters") << "abc"
                             << "";
    QTest::newRow("letters between digits") << "4a2b"
                                            << "42";
    QTest::newRow("sign and prefix") << "-$+x%&1"
                                     << "1";
    QTest::newRow("blank") << " 5 "
                           << "5";
    QTest::newRow("umlaut and sharp s") << QString::fromUtf8("\u00E4\u00DF3") << "3";
    // Unicode counts this character and the fullwidth one below as digits, so a filter built on
    // QChar::isDigit would let them in. The rows pin the accepted range to ASCII 0 to 9.
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0664") << "";
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\uFF17") << "";
    QTest::newRow("all digits") << "0123456789"
                                << "0123456789";
    // The slash comes directly before 0 in ASCII and the colon directly after 9, so a range check
    // that is off by one at either end shows here.
    QTest::newRow("next to the digits") << "/1:"
                                        << "1";
}

void TestInput::typingRefusesAllButDigits() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    SHOW_FORM(f);
    for (const QChar c : typed) {
        // Each character as a key press carrying that text, as a keyboard
        // layout would deliver it.
        const int key = c.unicode() < 128 ? QKeySequence(QString(c))[0].key() : Qt::Key_unknown;
        // The text is passed separately from the key code. A character beyond ASCII has no key
        // code here and goes as Key_unknown, so its text alone says what was typed.
        QTest::sendKeyEvent(QTest::Click, f->Edit1, Qt::Key(key), QString(c), Qt::NoModifier);
    }
    QCOMPARE(f->Edit1->text(), kept);
    // With Shift, as on layouts where digits or signs need it.
    QTest::sendKeyEvent(QTest::Click, f->Edit1, Qt::Key_Plus, QStringLiteral("+"),
                        Qt::ShiftModifier);
    QCOMPARE(f->Edit1->text(), kept);
}

// An input method delivers a whole string in one event and no key presses, so it takes another
// path into the box than typing does. The string is filtered, not refused as a whole: "4a2 "
// brings in 4 and 2.
void TestInput::inputMethodCommitsKeepOnlyDigits() {
    SHOW_FORM(f);
    QInputMethodEvent mixed;
    mixed.setCommitString(QStringLiteral("4a2 "));
    QCoreApplication::sendEvent(f->Edit1, &mixed);
    QCOMPARE(f->Edit1->text(), QStringLiteral("42"));
    QInputMethodEvent letters;
    // A Chinese character and a fullwidth 1: neither is an ASCII digit, so the commit adds
    // nothing.
    letters.setCommitString(QString::fromUtf8("\u4E00\uFF11"));
    QCoreApplication::sendEvent(f->Edit1, &letters);
    QCOMPARE(f->Edit1->text(), QStringLiteral("42"));
    // A plain digit after the refused commit still lands at the cursor, turning 42 into 427.
    QInputMethodEvent digits;
    digits.setCommitString(QStringLiteral("7"));
    QCoreApplication::sendEvent(f->Edit1, &digits);
    QCOMPARE(f->Edit1->text(), QStringLiteral("427"));
}

// Refusing characters must not swallow keys that edit. The steps build on each other: 123 loses
// its end to Backspace, then its start to Delete, and the 9 goes in where Home left the cursor,
// giving 92.
void TestInput::editingKeysStillWork() {
    SHOW_FORM(f);
    Type(QStringLiteral("123"));
    QTest::keyClick(f->Edit1, Qt::Key_Backspace);
    QCOMPARE(f->Edit1->text(), QStringLiteral("12"));
    QTest::keyClick(f->Edit1, Qt::Key_Home);
    QTest::keyClick(f->Edit1, Qt::Key_Delete);
    QCOMPARE(f->Edit1->text(), QStringLiteral("2"));
    Type(QStringLiteral("9"));
    QCOMPARE(f->Edit1->text(), QStringLiteral("92"));
    // The key is A, but with Ctrl it is a command and must get past the refusal of letters.
    QTest::keyClick(f->Edit1, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f->Edit1->selectedText(), QStringLiteral("92"));
}

// The secret is chosen so that the message tells how the pasted text was read. The rows are shared
// out between the two paste shortcuts, so both are exercised.
void TestInput::pastesBringAnyText_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("secret");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QKeySequence>("keys");
    const QKeySequence ctrlV(Qt::CTRL | Qt::Key_V);
    const QKeySequence shiftInsert(Qt::SHIFT | Qt::Key_Insert);
    QTest::newRow("leading blank") << " 42" << 42 << ShownText::Right << ctrlV;
    // Hexadecimal after a dollar sign: 1 * 16 + 15 = 31.
    QTest::newRow("hex") << "$1F" << 31 << ShownText::Right << ctrlV;
    // The secret equals the number without its blank. If the blank were ignored, the message would
    // be Right instead of Nonsense. The byte-order mark row works the same way.
    QTest::newRow("trailing blank") << "42 " << 42 << ShownText::Nonsense << ctrlV;
    // A minus sign cannot be typed, but pasted it makes a valid number, which is judged as a guess
    // below the secret.
    QTest::newRow("negative") << "-3" << 42 << ShownText::TooSmall << shiftInsert;
    QTest::newRow("letters") << "zwei" << 2 << ShownText::Nonsense << shiftInsert;
    QTest::newRow("byte-order mark")
        << QString(QChar(0xFEFF)) + "42" << 42 << ShownText::Nonsense << ctrlV;
}

void TestInput::pastesBringAnyText() {
    QFETCH(QString, pasted);
    QFETCH(int, secret);
    QFETCH(QString, message);
    QFETCH(QKeySequence, keys);
    SHOW_FORM(f);
    f->Game->Secret = secret;
    QGuiApplication::clipboard()->setText(pasted);
    // The clipboard may take a moment to hand back the new text. Waiting for it keeps the paste
    // from bringing what was there before.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), pasted);
    QTest::keySequence(f->Edit1, keys);
    // The box must hold the paste unchanged, blanks and signs included, before Enter has it
    // judged.
    QCOMPARE(f->Edit1->text(), pasted);
    PressEnter();
    QCOMPARE(f->Label1->text(), message);
}

void TestInput::contextMenuPaste() {
    SHOW_FORM(f);
    // Hexadecimal again, now with an x in front: 2 * 16 + 10 = 42, the secret set further down.
    QGuiApplication::clipboard()->setText(QStringLiteral("x2A"));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("x2A"));
    // The caller owns the menu that createStandardContextMenu returns. It is not opened:
    // triggering the action does what choosing the entry would.
    const std::unique_ptr<QMenu> menu(f->Edit1->createStandardContextMenu());
    QAction* paste = PasteAction(*menu);
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());
    paste->trigger();
    QCOMPARE(f->Edit1->text(), QStringLiteral("x2A"));
    f->Game->Secret = 42;
    QTest::mouseClick(f->Button1, Qt::LeftButton);
    QCOMPARE(f->Label1->text(), ShownText::Right);
}

void TestInput::contextMenuIsGerman() {
    SHOW_FORM(f);
    const std::unique_ptr<QMenu> menu(f->Edit1->createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        // Separators have no text to compare. From the others the shortcut after the tab and the
        // access key's ampersand are cut, leaving the bare word. The comparison below also fixes
        // the order of the entries.
        if (!action->isSeparator())
            entries << action->text().section(u'\t', 0, 0).remove(u'&');
    }
    QCOMPARE(entries, QStringList({QStringLiteral("Rückgängig"), QStringLiteral("Wiederherstellen"),
                                   QStringLiteral("Ausschneiden"), QStringLiteral("Kopieren"),
                                   QStringLiteral("Einfügen"), QStringLiteral("Löschen"),
                                   QStringLiteral("Alles auswählen")}));
    // The shortcut names too.
    QCOMPARE(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText),
             QStringLiteral("Strg+V"));
}

void TestInput::dropBringsText() {
    SHOW_FORM(f);
    // The drag events keep a pointer to this data, so it has to outlive them.
    QMimeData data;
    data.setText(QStringLiteral(" 7"));
    const QPoint at = f->Edit1->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->Edit1, &enter);
    // A real drag delivers a drop only to a widget that has accepted the drag, so accepting is
    // part of the behaviour and is checked by itself.
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->Edit1, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->Edit1, &drop);
    QCOMPARE(f->Edit1->text(), QStringLiteral(" 7"));
}

void TestInput::solvedBoxTakesNoText_data() {
    QTest::addColumn<QString>("way");
    // The row's name is also its data, and must match a branch of solvedBoxTakesNoText word for
    // word. Ctrl+Z has no branch of its own: it is the final else, where an unmatched name would
    // end up too.
    for (const char* way : {"Ctrl+V", "Shift+Insert", "context menu paste", "middle-click paste",
                            "drop", "Ctrl+X", "Backspace", "Delete", "Ctrl+Z", "typed digit",
                            "input-method commit", "input-method composition"})
        QTest::newRow(way) << way;
}

void TestInput::solvedBoxTakesNoText() {
    QFETCH(QString, way);
    SHOW_FORM(f);
    f->Game->Secret = 77;
    Type(QStringLiteral("77"));
    PressEnter();
    QVERIFY(Solved(*f));
    // Different from the 77 in the box, so that text getting in by whichever way would show.
    const QString offered = QStringLiteral("12");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(offered);
    QTRY_COMPARE(clipboard->text(), offered);

    if (way == "Ctrl+V") {
        QTest::keySequence(f->Edit1, QKeySequence(Qt::CTRL | Qt::Key_V));
    } else if (way == "Shift+Insert") {
        QTest::keySequence(f->Edit1, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    } else if (way == "context menu paste") {
        // Created after the game is solved, because the entries are enabled or disabled when the
        // menu is built.
        const std::unique_ptr<QMenu> menu(f->Edit1->createStandardContextMenu());
        QAction* paste = PasteAction(*menu);
        // Read-only, the menu offers no paste, or none that can be chosen.
        if (paste) {
            QVERIFY(!paste->isEnabled());
            paste->trigger();
        }
    } else if (way == "middle-click paste") {
        // The selection is a second clipboard, filled by marking text, which X11 has and Windows
        // lacks.
        if (!clipboard->supportsSelection())
            QSKIP("no selection to paste from on this platform");
        clipboard->setText(offered, QClipboard::Selection);
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), offered);
        QTest::mouseClick(f->Edit1, Qt::MiddleButton);
    } else if (way == "drop") {
        QMimeData data;
        data.setText(offered);
        const QPoint at = f->Edit1->rect().center();
        // Whether the box accepts the drag is left open here. The drop is sent regardless, and the
        // text decides.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f->Edit1, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f->Edit1, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f->Edit1, &drop);
    } else if (way == "Ctrl+X") {
        // A solved game leaves the guess selected, so a cut that worked would empty the box.
        // Backspace and Delete would do the same.
        QTest::keySequence(f->Edit1, QKeySequence(Qt::CTRL | Qt::Key_X));
    } else if (way == "Backspace") {
        QTest::keyClick(f->Edit1, Qt::Key_Backspace);
    } else if (way == "Delete") {
        QTest::keyClick(f->Edit1, Qt::Key_Delete);
    } else if (way == "typed digit") {
        Type(offered);
    } else if (way == "input-method commit") {
        // As a browser sends every typed character, and a paste.
        QInputMethodEvent commit;
        commit.setCommitString(offered);
        QCoreApplication::sendEvent(f->Edit1, &commit);
    } else if (way == "input-method composition") {
        // A commit that replaces the text before the cursor.
        QInputMethodEvent replacing;
        // The replacement starts 2 characters before the cursor and is 2 long. With the cursor at
        // the end, a box that took it would turn 77 into 12.
        replacing.setCommitString(offered, -2, 2);
        QCoreApplication::sendEvent(f->Edit1, &replacing);
    } else {
        // Undo could take back the typing of 77, which happened before the box was closed to
        // changes.
        QTest::keySequence(f->Edit1, QKeySequence(Qt::CTRL | Qt::Key_Z));
    }
    QCOMPARE(f->Edit1->text(), QStringLiteral("77"));
    QVERIFY(Solved(*f));
}

// The class is declared in a source file, so the moc output included below is needed for its slots
// to be found and run.
TOMBELO_WINDOW_TEST_MAIN(TestInput)
#include "tst_input.moc"
