// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The real window as a native Wayland client of a real compositor (weston),
// which holds a client to the sizes it configures.
#include "form1.h"
#include "texts.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

// The states the compositor put the window in, as the window heard of them.
class StateSpy : public QObject {
public:
    explicit StateSpy(QWidget* window) : window_(window) { window->installEventFilter(this); }
    QList<Qt::WindowStates> states;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange)
            states.append(window_->windowState());
        return false;
    }

private:
    QWidget* window_;
};

// The texts a label held each time it was drawn.
class DrawnTexts : public QObject {
public:
    explicit DrawnTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            texts.append(label_->text());
        return false;
    }

private:
    QLabel* label_;
};

} // namespace

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void nativeClient();
    void stateRequestKeepsTheSize_data();
    void stateRequestKeepsTheSize();
};

void TestWayland::nativeClient() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    TForm1 f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.size(), QSize(541, 333));
    QCOMPARE(f.windowHandle()->maximumSize(), QSize(541, 333));

    // The answer reaches the screen, not only the label: a window that drops
    // its own update requests keeps showing the opening text.
    const DrawnTexts drawn(f.Label1);
    f.Edit1->setText(QStringLiteral("500"));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QTRY_VERIFY2(drawn.texts.contains(f.Label1->text()),
                 qPrintable(drawn.texts.join(QStringLiteral(" | "))));
}

void TestWayland::stateRequestKeepsTheSize_data() {
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

// Asked as Qt's own title bar asks, the compositor maximises the window (or
// makes it full-screen); the window survives it, returns to its normal state
// and size, and the game goes on.
void TestWayland::stateRequestKeepsTheSize() {
    QFETCH(Qt::WindowState, state);
    const auto f = std::make_unique<TForm1>();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    const StateSpy spy(f.get());

    f->windowHandle()->setWindowStates(state);
    // The compositor applied the state, and then the normal one.
    QTRY_VERIFY2_WITH_TIMEOUT(spy.states.contains(state) && spy.states.last() == Qt::WindowNoState,
                              qPrintable(QStringLiteral("states %1").arg(spy.states.size())),
                              10000);
    QCOMPARE(f->windowState(), Qt::WindowNoState);
    QCOMPARE(f->size(), QSize(541, 333));
    QCOMPARE(f->minimumSize(), QSize(541, 333));
    QCOMPARE(f->maximumSize(), QSize(541, 333));

    f->Edit1->setText(QStringLiteral("500"));
    QTest::mouseClick(f->Button1, Qt::LeftButton);
    QVERIFY2(QStringList({ShownText::TooSmall, ShownText::TooBig, ShownText::Right})
                 .contains(f->Label1->text()),
             qPrintable(f->Label1->text()));
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("1"));
}

QTEST_MAIN(TestWayland)
#include "tst_wayland.moc"
