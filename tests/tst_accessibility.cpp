// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// What a screen reader is told: the controls' names and roles, and each
// answer as it comes.
#include "game.h"
#include "windowtest.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QTest>

// Compares what the accessibility interfaces of the window's controls report with a table of roles
// and names, then records the change events that one short game sends. The table rows go through
// accessibleNames() one at a time. The recorded game is played by keys, and its events pass
// through a plain function into a shared list, which is emptied before play and read only after
// the previous handler is back.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init();
    void accessibleNames_data();
    void accessibleNames();
    void changesAreAnnounced();
};

void TestAccessibility::init() {
    PrepareWindowTest();
}

void TestAccessibility::accessibleNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("heard");
    // The edit has no caption of its own, so the name expected here is the text of Label2, its
    // label.
    QTest::newRow("Edit1") << "Edit1" << int(QAccessible::EditableText) << "Rate mal:";
    QTest::newRow("Button1") << "Button1" << int(QAccessible::Button) << "OK";
    QTest::newRow("Button2") << "Button2" << int(QAccessible::Button) << "neues Spiel";
    QTest::newRow("TForm1") << "TForm1" << int(QAccessible::Window) << "Tombelo";
    // The message line, read out by a screen reader when it changes.
    QTest::newRow("Label1") << "Label1" << int(QAccessible::Notification) << ShownText::Intro;
    QTest::newRow("Label2") << "Label2" << int(QAccessible::StaticText) << "Rate mal:";
    QTest::newRow("Label3") << "Label3" << int(QAccessible::StaticText) << "Versuche:";
    QTest::newRow("LabelVersuche") << "LabelVersuche" << int(QAccessible::StaticText) << "0";
    QTest::newRow("LabelStatistik")
        << "LabelStatistik" << int(QAccessible::StaticText) << ShownText::Placeholder;
    QTest::newRow("GroupBox1") << "GroupBox1" << int(QAccessible::Grouping) << "Statistik";
}

void TestAccessibility::accessibleNames() {
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, heard);
    SHOW_FORM(f);
    // findChild() searches descendants only, so the form itself has to be matched by its own name
    // first.
    auto* widget = name == f->objectName() ? f.get() : f->findChild<QWidget*>(name);
    QVERIFY(widget);
    // The text is the name; nothing is laid over it.
    QCOMPARE(widget->accessibleName(), QString());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), heard);
    if (name == "Edit1") {
        const auto labels = iface->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), f->Label2);
    }
}

namespace {
// An update handler is a bare function pointer and carries no context, so the list it fills lives
// at namespace scope.
QList<QPair<QObject*, QString>> Announced;
void RecordAnnouncement(QAccessibleEvent* event) {
    if (event->type() == QAccessible::NameChanged) {
        QAccessibleInterface* iface = event->accessibleInterface();
        Announced.append({event->object(), iface ? iface->text(QAccessible::Name) : QString()});
    }
}
} // namespace

void TestAccessibility::changesAreAnnounced() {
    SHOW_FORM(f);
    // With 30 hidden, the guesses 20, 40 and 30 give too small, too big and right in turn.
    f->Game->Secret = 30;
    // Qt reports changes only while an accessibility bus is switched on, as
    // with a screen reader running; the X11 run of these tests has one.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("no accessibility bus on the offscreen platform");
    const bool active = QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000);
    if (!active) {
        // Where this variable is set, an inactive bus fails the test instead of skipping it.
        if (qEnvironmentVariableIsSet("TOMBELO_EXPECT_A11Y"))
            QFAIL("the accessibility bus is not active");
        QSKIP("no accessibility bus on this platform");
    }
    Announced.clear();
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler(RecordAnnouncement);
    auto heard = [&](QObject* label) {
        QStringList names;
        for (const auto& [object, name] : Announced) {
            if (object == label)
                names << name;
        }
        return names;
    };
    Type(QStringLiteral("20"));
    PressEnter();
    Type(QStringLiteral("40"));
    PressEnter();
    Type(QStringLiteral("30"));
    PressEnter();
    QTest::keyClick(Focus(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(f->Label1->text(), ShownText::Intro);
    // Put back before the comparisons: a failing QCOMPARE returns at once and would leave the
    // recorder installed.
    QAccessible::installUpdateHandler(previous);

    QCOMPARE(heard(f->Label1), QStringList({ShownText::TooSmall, ShownText::TooBig,
                                            ShownText::Right, ShownText::Intro}));
    QCOMPARE(heard(f->LabelVersuche), QStringList({"1", "2", "3", "0"}));
    // UpdateDisplay() writes this text four times, after three guesses and the new game, but only
    // the first write changes the label, so one announcement is expected.
    QCOMPARE(heard(f->LabelStatistik), QStringList({ShownText::Statistics}));
}

TOMBELO_WINDOW_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
