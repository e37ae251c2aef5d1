// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The real window as a native Wayland client of a real compositor (weston),
// which holds a client to the sizes it configures.
#include "form1.h"
#include "texts.h"

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

namespace {

// What a widget showed each time it had an event of one kind: the states the
// compositor put the window in, the texts a label was drawn with.
template <typename T> class EventRecord : public QObject {
public:
    EventRecord(QWidget* widget, QEvent::Type type, std::function<T()> read)
        : type_(type), read_(std::move(read)) {
        widget->installEventFilter(this);
    }
    QList<T> seen;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == type_)
            seen.append(read_());
        return false;
    }

private:
    QEvent::Type type_;
    std::function<T()> read_;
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
    const EventRecord<QString> drawn(f.Label1, QEvent::Paint, [&f] { return f.Label1->text(); });
    f.Edit1->setText(QStringLiteral("500"));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QTRY_VERIFY2(drawn.seen.contains(f.Label1->text()),
                 qPrintable(QStringList(drawn.seen).join(QStringLiteral(" | "))));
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
    const EventRecord<Qt::WindowStates> spy(f.get(), QEvent::WindowStateChange,
                                            [&f] { return f->windowState(); });

    f->windowHandle()->setWindowStates(state);
    // The compositor applied the state, and then the normal one.
    QTRY_VERIFY2_WITH_TIMEOUT(spy.seen.contains(state) && spy.seen.last() == Qt::WindowNoState,
                              qPrintable(QStringLiteral("states %1").arg(spy.seen.size())), 10000);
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
