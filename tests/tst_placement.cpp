// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// Where the window appears and how it ends: centred, frame included, under
// window managers that answer late or not at all; fixed in size; closed as
// a player closes it.
#include "game.h"
#include "windowmanager.h"
#include "windowtest.h"
#include "x11frame.h"

#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fixedSizeWithoutMaximise();
    void centredOnScreen_data();
    void centredOnScreen();
    void madeWhereItGoes();
    void frameOfABusyWindowManager_data();
    void frameOfABusyWindowManager();
    void shownOncePlaced_data();
    void shownOncePlaced();
    void closingEndsTheEventLoop_data();
    void closingEndsTheEventLoop();
};

void TestPlacement::init() {
    PrepareWindowTest();
}

void TestPlacement::fixedSizeWithoutMaximise() {
    SHOW_FORM(f);
    QCOMPARE(f->size(), QSize(541, 333));
    QCOMPARE(f->minimumSize(), QSize(541, 333));
    QCOMPARE(f->maximumSize(), QSize(541, 333));
    const Qt::WindowFlags flags = f->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    f->resize(800, 600);
    QCOMPARE(f->size(), QSize(541, 333));
}

namespace {
// Where a window stood when its native window was made.
class MadeAt : public QObject {
public:
    explicit MadeAt(QWidget* window) { window->installEventFilter(this); }
    std::optional<QPoint> Position() const { return position_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange && !position_)
            position_ = static_cast<QWidget*>(watched)->pos();
        return false;
    }

private:
    std::optional<QPoint> position_;
};

} // namespace

void TestPlacement::madeWhereItGoes() {
    if (!X11WithoutWindowManager())
        QSKIP("only an X11 session without a window manager places a window as it is made");
    // Made where it goes, not made and then moved: no move for the X server
    // to carry out and report back at start.
    const auto f = std::make_unique<TForm1>();
    const MadeAt made(f.get());
    ShowAndActivate(f.get());
    QVERIFY2(QTest::qWaitForWindowActive(f.get()), "the window did not become active");
    QVERIFY(made.Position());
    QCOMPARE(*made.Position(), f->pos());
}

void TestPlacement::frameOfABusyWindowManager_data() {
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("answersTwice");
    QTest::addColumn<std::optional<QMarginsF>>("frame");
    const std::optional<QMarginsF> first(QMarginsF(1, 3, 2, 4));
    // The frame it tells is waited for, not taken for none.
    QTest::newRow("answers after 300 ms") << 300 << false << first;
    // The first answer ends the wait: the frame is not read only once the
    // second is up (the second answer comes at 900 ms).
    QTest::newRow("answers after 300 ms and again") << 300 << true << first;
    // One that breaks its word is waited for a second, not for ever.
    QTest::newRow("answers after 1.6 s") << 1600 << false << std::optional<QMarginsF>();
}

void TestPlacement::frameOfABusyWindowManager() {
    QFETCH(int, delay);
    QFETCH(bool, answersTwice);
    QFETCH(std::optional<QMarginsF>, frame);
    if (!X11WithoutWindowManager())
        QSKIP("the slow window manager runs only in an X11 session without one");
    QString why;
    // Left, right, top, bottom.
    const auto manager = TSlowWindowManager::Start(
        std::chrono::milliseconds(delay), {1, 2, 3, 4}, &why,
        answersTwice ? std::optional(std::array<uint32_t, 4>{5, 6, 7, 8}) : std::nullopt);
    if (!manager)
        QSKIP(qPrintable(why));
    QWidget window;
    window.resize(100, 50);
    int told = 0;
    std::optional<QMarginsF> answer;
    RequestFrameExtents(&window, [&](const std::optional<QMarginsF>& given) {
        ++told;
        answer = given;
    });
    // Not waited for inside the request: the event loop goes on.
    QCOMPARE(told, 0);
    QTRY_COMPARE_WITH_TIMEOUT(told, 1, 3000);
    QCOMPARE(answer, frame);
    // Told once, whatever comes later: a second answer (at 900 ms), or the
    // late one after the bound (at 1.6 s).
    QTest::qWait(900);
    QCOMPARE(told, 1);
}

void TestPlacement::shownOncePlaced_data() {
    QTest::addColumn<bool>("hiddenAgain");
    QTest::newRow("shown") << false;
    // Hidden again before the frame is told: it stays hidden.
    QTest::newRow("hidden again at once") << true;
}

// Under a window manager that tells the frame late, the window is mapped
// only once it is placed for that frame: it appears in its place, without a
// jump.
void TestPlacement::shownOncePlaced() {
    QFETCH(bool, hiddenAgain);
    if (!X11WithoutWindowManager())
        QSKIP("the slow window manager runs only in an X11 session without one");
    QString why;
    const auto manager =
        TSlowWindowManager::Start(std::chrono::milliseconds(300), {1, 2, 3, 4}, &why);
    if (!manager)
        QSKIP(qPrintable(why));
    const auto f = std::make_unique<TForm1>();
    f->show();
    QVERIFY(!f->isVisible());
    if (hiddenAgain) {
        f->hide();
        QTest::qWait(600);
        QVERIFY(!f->isVisible());
        QVERIFY(!manager->MapAskedBeforeFrame());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(f->isVisible(), 3000);
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QVERIFY(!manager->MapAskedBeforeFrame());
    // The frame (left 1, right 2, top 3, bottom 4) centred, the window in it.
    const QRect area = f->screen()->availableGeometry();
    const QRect outer = f->geometry().adjusted(-1, -3, 2, 4);
    QVERIFY2(qAbs(2 * outer.x() + outer.width() - (2 * area.x() + area.width())) <= 1 &&
                 qAbs(2 * outer.y() + outer.height() - (2 * area.y() + area.height())) <= 1,
             qPrintable(QStringLiteral("frame at %1,%2 in %3x%4")
                            .arg(outer.x())
                            .arg(outer.y())
                            .arg(area.width())
                            .arg(area.height())));
}

void TestPlacement::centredOnScreen_data() {
    QTest::addColumn<bool>("deadWindowManager");
    QTest::newRow("this desktop") << false;
    // Its check window is asked for its properties, and answers with an error.
    QTest::newRow("a window manager died") << true;
}

void TestPlacement::centredOnScreen() {
    QFETCH(bool, deadWindowManager);
    std::function<void()> takeAway;
    if (deadWindowManager) {
        QString why;
        takeAway = LeaveADeadWindowManager(&why);
        if (!takeAway)
            QSKIP(qPrintable(why));
    }
    const auto restore = qScopeGuard([&] {
        if (takeAway)
            takeAway();
    });
    SHOW_FORM(f);
    // Without a window manager, or after one died, a window has no frame,
    // and that is known without waiting for an answer that cannot come.
    if (X11WithoutWindowManager()) {
        std::optional<std::optional<QMarginsF>> told;
        RequestFrameExtents(f.get(), [&](const std::optional<QMarginsF>& frame) { told = frame; });
        QCOMPARE(told, std::optional(std::optional<QMarginsF>(QMarginsF())));
    }
    const QRect area = f->screen()->availableGeometry();
    const QRect frame = f->frameGeometry();
    // Centred along each axis; along one where the window is larger than the
    // screen (a small screen at a high scale) it starts at the screen's edge,
    // so that the title bar stays in reach.
    auto placed = [](int start, int length, int areaStart, int areaLength) {
        if (length > areaLength)
            return start == areaStart;
        return qAbs(2 * start + length - (2 * areaStart + areaLength)) <= 2;
    };
    QVERIFY2(placed(frame.x(), frame.width(), area.x(), area.width()) &&
                 placed(frame.y(), frame.height(), area.y(), area.height()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5,%6 %7x%8")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(area.x())
                            .arg(area.y())
                            .arg(area.width())
                            .arg(area.height())));

    // Centred once only: shown again, it stays where it was moved to.
    const QPoint moved = f->pos() + QPoint(7, 5);
    f->move(moved);
    QTRY_COMPARE(f->pos(), moved);
    f->hide();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QTRY_COMPARE(f->pos(), moved);
}

// Closed as the title bar's close button closes it, or by the desktop's key.
void TestPlacement::closingEndsTheEventLoop_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("playing") << "3" << false;
    QTest::newRow("solved") << "8" << false;
    QTest::newRow("playing, Ctrl+Q") << "3" << true;
    QTest::newRow("solved, Ctrl+Q") << "8" << true;
}

void TestPlacement::closingEndsTheEventLoop() {
    QFETCH(QString, typed);
    QFETCH(bool, byKey);
    SHOW_FORM(f);
    f->Game->Secret = 8;
    Type(typed);
    PressEnter();
    QCOMPARE(Solved(*f), typed == "8");
    // Closing the last window ends the loop with status 0, asking nothing.
    bool closed = false;
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, f.get(), [&] {
        if (byKey) {
            QTest::keyClick(Focus(), Qt::Key_Q, Qt::ControlModifier);
            closed = !f->isVisible();
        } else {
            closed = f->close();
        }
    });
    closer.start(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(closed);
    QVERIFY(!f->isVisible());
}

TOMBELO_WINDOW_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
