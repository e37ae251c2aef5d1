// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// What the window's tests share: the window shown as a player meets it, and
// the keys a player presses.
#pragma once

#include "application.h"
#include "form1.h"
#include "texts.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QTest>
#include <memory>

// Shows a window and makes it active, as a window manager would; a bare X
// server has none.
inline void ShowAndActivate(QWidget* window) {
    window->show();
    window->activateWindow();
}

// A new window F, shown and active with the focus where the player finds it.
// The test stops here if the window cannot become active: keys sent to an
// inactive window go astray.
#define SHOW_FORM(F)                                                                               \
    const auto F = std::make_unique<TForm1>(); /* NOLINT(bugprone-macro-parentheses) */            \
    ShowAndActivate((F).get());                                                                    \
    QVERIFY2(QTest::qWaitForWindowActive((F).get()), "the window did not become active")

inline QWidget* Focus() {
    return QApplication::focusWidget();
}

inline void PressEnter(Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                       Qt::Key key = Qt::Key_Return) {
    QTest::keyClick(Focus(), key, modifiers);
}

inline void Type(const QString& digits) {
    QTest::keyClicks(Focus(), digits);
}

inline bool Solved(const TForm1& f) {
    return f.Edit1->isReadOnly() && !f.Button1->isEnabled();
}

inline void CheckNewGameShown(const TForm1& f) {
    QCOMPARE(f.Label1->text(), ShownText::Intro);
    QCOMPARE(f.Edit1->text(), QString());
    QVERIFY(!f.Edit1->isReadOnly());
    QVERIFY(f.Button1->isEnabled());
    QCOMPARE(f.LabelVersuche->text(), QStringLiteral("0"));
}

// Before each test: an empty clipboard, and a warning of a misconnected
// slot fails the test.
inline void PrepareWindowTest() {
    QGuiApplication::clipboard()->clear();
    // A slot misspelt in form1.ui shows only as a warning when it is connected.
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^(QObject::connect|QMetaObject::connectSlotsByName)")));
}

// The test's main, as the program starts: its app id, and Qt's own texts in
// German.
#define TOMBELO_WINDOW_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char* argv[]) {                                                             \
        QApplication application(argc, argv);                                                      \
        SetUpApplication();                                                                        \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
