// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The real window, driven by key and mouse events as a player would.
#include "application.h"
#include "autosizelabel.h"
#include "fonts.h"
#include "form1.h"
#include "game.h"
#include "texts.h"
#include "windowmanager.h"
#include "x11frame.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Shows a window and makes it active, as a window manager would; a bare X
// server has none.
void ShowAndActivate(QWidget* window) {
    window->show();
    window->activateWindow();
}

} // namespace

// A new window F, shown and active with the focus where the player finds it.
// The test stops here if the window cannot become active: keys sent to an
// inactive window go astray.
#define SHOW_FORM(F)                                                                               \
    const auto F = std::make_unique<TForm1>(); /* NOLINT(bugprone-macro-parentheses) */            \
    ShowAndActivate((F).get());                                                                    \
    QVERIFY2(QTest::qWaitForWindowActive((F).get()), "the window did not become active")

namespace {

QWidget* Focus() {
    return QApplication::focusWidget();
}

void PressEnter(Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::Key key = Qt::Key_Return) {
    QTest::keyClick(Focus(), key, modifiers);
}

void Type(const QString& digits) {
    QTest::keyClicks(Focus(), digits);
}

bool Solved(const TForm1& f) {
    return f.Edit1->isReadOnly() && !f.Button1->isEnabled();
}

void CheckNewGameShown(const TForm1& f) {
    QCOMPARE(f.Label1->text(), ShownText::Intro);
    QCOMPARE(f.Edit1->text(), QString());
    QVERIFY(!f.Edit1->isReadOnly());
    QVERIFY(f.Button1->isEnabled());
    QCOMPARE(f.LabelVersuche->text(), QStringLiteral("0"));
}

// The outer rectangle in which a single line of text draws its ink.
// The family that shows for Arial: on Linux fontconfig's metric twin of it,
// which fonts-liberation brings; Windows has Arial itself (Wine maps it to
// Liberation Sans below what a program sees).
#ifdef _WIN32
const QString ArialAsShown = QStringLiteral("Arial");
#else
const QString ArialAsShown = QStringLiteral("Liberation Sans");
#endif

QSize TextSize(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    const QRect ink = fm.boundingRect(text);
    return {std::max(fm.horizontalAdvance(text), ink.right() + 1),
            std::max(fm.ascent() + fm.descent() + 1, fm.ascent() + ink.bottom() + 1)};
}

// Where an image holds ink: pixels that stand out from the button face,
// light or dark.
QRect InkBox(const QImage& image, int face) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(qGray(image.pixel(x, y)) - face) > 64)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The Paste entry of a line edit's context menu, found by the shortcut its
// text shows in whatever language.
QAction* PasteAction(const QMenu& menu) {
    const QString shortcut =
        u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu.actions()) {
        if (action->text().endsWith(shortcut))
            return action;
    }
    return nullptr;
}

// Records the regions that widgets are asked to paint. A resize of a watched
// widget starts the record afresh: what counts is painted after it.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(const QList<QWidget*>& widgets) {
        for (QWidget* w : widgets)
            w->installEventFilter(this);
    }
    QHash<QObject*, QRegion> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted[watched] += static_cast<QPaintEvent*>(event)->region();
        else if (event->type() == QEvent::Resize)
            painted.clear();
        return false;
    }
};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void init();

    void startState();
    void layout_data();
    void layout();
    void fonts();
    void backgroundIsButtonFace();
    void contrastRatio_data();
    void contrastRatio();
    void blackTextsStayReadable_data();
    void blackTextsStayReadable();
    void followsTheDesktopsScaleAndStyle();
    void fixedSizeWithoutMaximise();
    void centredOnScreen_data();
    void centredOnScreen();
    void madeWhereItGoes();
    void frameOfABusyWindowManager_data();
    void frameOfABusyWindowManager();
    void shownOncePlaced_data();
    void shownOncePlaced();
    void accessKeyIsMarked();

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
    void windowHasTheGamesIcon();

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

    void tabOrder();
    void guessRepaintsOnlyWhatChanged();
    void closingEndsTheEventLoop_data();
    void closingEndsTheEventLoop();

    void accessibleNames_data();
    void accessibleNames();
    void changesAreAnnounced();

    void textsShowWhole_data();
    void textsShowWhole();
    void emptyLabelTakesNoWidth();
    void controlsDoNotOverlap_data();
    void controlsDoNotOverlap();
};

void TestWindow::init() {
    QGuiApplication::clipboard()->clear();
    // A slot misspelt in form1.ui shows only as a warning when it is connected.
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^(QObject::connect|QMetaObject::connectSlotsByName)")));
}

void TestWindow::startState() {
    SHOW_FORM(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Tombelo"));
    QCOMPARE(f->Label1->text(), ShownText::Intro);
    QCOMPARE(f->Label2->text(), QStringLiteral("Rate mal:"));
    QCOMPARE(f->Edit1->text(), QString());
    QCOMPARE(f->Button1->text(), QStringLiteral("OK"));
    QCOMPARE(f->Button2->text(), QStringLiteral("&neues Spiel"));
    QCOMPARE(f->GroupBox1->title(), QStringLiteral("Statistik"));
    QCOMPARE(f->LabelStatistik->text(), ShownText::Placeholder);
    QCOMPARE(f->Label3->text(), QStringLiteral("Versuche:"));
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("0"));
    QVERIFY(!f->Edit1->isReadOnly());
    QVERIFY(f->Button1->isEnabled());
    QCOMPARE(Focus(), f->Edit1);
    QVERIFY(f->Game);
    QVERIFY(f->Game->Secret >= 1 && f->Game->Secret <= 1000);
    QCOMPARE(f->Game->Attempts, 0);
}

void TestWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<int>("alignment");

    const int centred = Qt::AlignHCenter;
    QTest::newRow("Label1") << "Label1"
                            << "TForm1" << QRect(20, 40, 495, 43) << false << centred;
    QTest::newRow("Label2") << "Label2"
                            << "TForm1" << QRect(8, 136, 148, 44) << false << centred;
    QTest::newRow("Edit1") << "Edit1"
                           << "TForm1" << QRect(168, 111, 222, 75) << false << 0;
    QTest::newRow("Button1") << "Button1"
                             << "TForm1" << QRect(168, 224, 198, 81) << false << 0;
    QTest::newRow("Button2") << "Button2"
                             << "TForm1" << QRect(416, 296, 120, 30) << false << 0;
    QTest::newRow("GroupBox1") << "GroupBox1"
                               << "TForm1" << QRect(400, 88, 128, 203) << false << 0;
    // The group box's client area starts below its title, 2 pixels in from
    // its left edge; the label spans its height of 180.
    QTest::newRow("LabelStatistik")
        << "LabelStatistik"
        << "GroupBox1" << QRect(2, 21, 104, 180) << true << int(Qt::AlignLeft);
    QTest::newRow("Label3") << "Label3"
                            << "TForm1" << QRect(20, 192, 85, 22) << true << int(Qt::AlignLeft);
    QTest::newRow("LabelVersuche")
        << "LabelVersuche"
        << "TForm1" << QRect(112, 196, 9, 18) << true << int(Qt::AlignLeft);
}

void TestWindow::layout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(bool, autoSize);
    QFETCH(int, alignment);
    SHOW_FORM(f);
    auto* w = f->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    if (alignment) {
        const auto* label = qobject_cast<QLabel*>(w);
        QVERIFY(label);
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
    }
    if (!autoSize) {
        QCOMPARE(w->geometry(), geometry);
        return;
    }
    // A label that sizes itself keeps its corner; its size is its text's,
    // which with Liberation Sans differs from the design by 3 pixels at most.
    const auto* label = qobject_cast<TAutoSizeLabel*>(w);
    QVERIFY(label);
    QCOMPARE(w->pos(), geometry.topLeft());
    int wide = 0;
    for (const QString& line : label->text().split(u'\n'))
        wide = std::max(wide, TextSize(label->font(), line).width());
    QCOMPARE(w->width(), wide);
    QVERIFY2(qAbs(w->width() - geometry.width()) <= 3, qPrintable(QString::number(w->width())));
    QCOMPARE(w->height(), name == "LabelStatistik" ? 180 : geometry.height());
}

void TestWindow::fonts() {
    SHOW_FORM(f);
    struct Row {
        QWidget* widget;
        int pixels;
        bool draft;
    };
    const auto table = std::to_array<Row>({
        {f.get(), 23, false},
        {f->Label1, 23, false},
        {f->Label2, 23, false},
        {f->Edit1, 60, false},
        {f->Button1, 23, false},
        {f->Button2, 19, true},
        {f->GroupBox1, 16, true},
        {f->LabelStatistik, 16, true},
        {f->Label3, 19, false},
        {f->LabelVersuche, 16, false},
    });
    for (const auto& row : table) {
        const QString name = row.widget->objectName();
        QCOMPARE(row.widget->font().family(), QStringLiteral("Arial"));
        QVERIFY2(row.widget->font().pixelSize() == row.pixels, qPrintable(name));
        QCOMPARE(QFontInfo(row.widget->font()).family(), ArialAsShown);
        // Draft quality: the nearest match before a smoother one; and a
        // variable pitch, asked for rather than left to the default.
        const QFont font = row.widget->font();
        QVERIFY2(bool(font.styleStrategy() & QFont::PreferMatch) == row.draft, qPrintable(name));
        if (row.draft)
            QVERIFY2(!font.fixedPitch() && (font.resolveMask() & QFont::FixedPitchResolved),
                     qPrintable(name));
    }
}

void TestWindow::backgroundIsButtonFace() {
    // A palette whose button face differs from the window colour, so that
    // the window's own background shows which one it is painted with.
    const QPalette original = QApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::Window, QColor(0xC0, 0xD8, 0xFF));
    palette.setColor(QPalette::Button, QColor(0xFF, 0xE8, 0xC0));
    QApplication::setPalette(palette);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
    SHOW_FORM(f);
    const QImage image = f->grab().toImage();
    // Corners and the gap between the controls belong to no control.
    for (const QPoint at : {QPoint(2, 2), QPoint(538, 2), QPoint(2, 330), QPoint(160, 100)}) {
        const QPoint pixel = at * image.devicePixelRatio();
        QVERIFY2(image.pixelColor(pixel) == palette.color(QPalette::Button),
                 qPrintable(QStringLiteral("%1,%2 is %3")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(image.pixelColor(pixel).name())));
    }
}

void TestWindow::contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // Published WCAG 2 figures.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("one grey") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 1.0;
    QTest::newRow("#767676, the lightest grey on white")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("#777777, just too light")
        << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.00;
    // 10 of 255 lies on the straight part of the sRGB curve.
    QTest::newRow("#0A0A0A on white") << QColor(0x0A, 0x0A, 0x0A) << QColor(Qt::white) << 19.80;
    QTest::newRow("blue on black") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
}

void TestWindow::contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(ContrastRatio(a, b))));
    QCOMPARE(ContrastRatio(b, a), ContrastRatio(a, b));
}

namespace {
// qt6ct's "darker" face, on which black has a contrast of 2.1:1, and Fusion's.
const QColor dark(0x42, 0x42, 0x45);
const QColor light(0xEF, 0xEF, 0xEF);
} // namespace

void TestWindow::blackTextsStayReadable_data() {
    QTest::addColumn<QColor>("face");
    QTest::addColumn<bool>("black");
    QTest::addColumn<bool>("whileShown");
    // The desktop's own palette: light on a plain desktop; the dark run sets
    // TOMBELO_EXPECT_DARK and qt6ct's "darker" scheme.
    QTest::newRow("desktop palette")
        << QColor() << !qEnvironmentVariableIsSet("TOMBELO_EXPECT_DARK") << false;
    QTest::newRow("light face") << light << true << false;
    QTest::newRow("dark face") << dark << false << false;
    // Black on these two: 4.6:1 and 4.2:1.
    QTest::newRow("grey face, black still readable") << QColor(0x76, 0x76, 0x76) << true << false;
    QTest::newRow("grey face, black too faint") << QColor(0x70, 0x70, 0x70) << false << false;
    QTest::newRow("desktop turns dark") << dark << false << true;
    QTest::newRow("desktop turns light") << light << true << true;
}

// Button2, GroupBox1 and LabelStatistik are black where black can be read on
// the button face, and otherwise in the palette's own text colours.
void TestWindow::blackTextsStayReadable() {
    QFETCH(QColor, face);
    QFETCH(bool, black);
    QFETCH(bool, whileShown);
    const QPalette original = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
    QPalette palette = original;
    if (face.isValid()) {
        palette.setColor(QPalette::Button, face);
        // Light texts, each role its own, to see which one is taken.
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0xE0));
        palette.setColor(QPalette::ButtonText, QColor(0xE0, 0xFF, 0xFF));
        palette.setColor(QPalette::Text, QColor(0xFF, 0xE0, 0xFF));
        if (whileShown) {
            // Shown first under the opposite face.
            QPalette before = palette;
            before.setColor(QPalette::Button, black ? dark : light);
            QApplication::setPalette(before);
        } else {
            QApplication::setPalette(palette);
        }
    }
    SHOW_FORM(f);
    if (whileShown) {
        QApplication::setPalette(palette);
        // The change reaches the widgets as posted events.
        QCoreApplication::processEvents();
    }
    for (QWidget* w : {static_cast<QWidget*>(f->Button2), static_cast<QWidget*>(f->GroupBox1),
                       static_cast<QWidget*>(f->LabelStatistik)}) {
        const QColor expected = black ? QColor(Qt::black) : palette.color(w->foregroundRole());
        const QColor shown = w->palette().color(w->foregroundRole());
        QVERIFY2(shown == expected, qPrintable(w->objectName() + u' ' + shown.name()));
        QCOMPARE(w->palette().color(QPalette::Button), palette.color(QPalette::Button));
        QVERIFY2(ContrastRatio(shown, palette.color(QPalette::Button)) >= 4.5,
                 qPrintable(w->objectName()));
    }
}

// A run that sets the desktop up (the Windows runs under Wine set its scale
// and version) names what it set: the window must show at that scale and in
// the style of that Windows, or the run tested another desktop than it says.
void TestWindow::followsTheDesktopsScaleAndStyle() {
    const QByteArray scale = qgetenv("TOMBELO_EXPECT_SCALE");
    const QByteArray style = qgetenv("TOMBELO_EXPECT_STYLE");
    if (scale.isEmpty() && style.isEmpty())
        QSKIP("this run names no scale or style that the desktop was given");
    SHOW_FORM(f);
    if (!scale.isEmpty())
        QCOMPARE(f->devicePixelRatio(), scale.toDouble());
    if (!style.isEmpty())
        QCOMPARE(f->style()->name(), QString::fromLatin1(style));
}

void TestWindow::fixedSizeWithoutMaximise() {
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

void TestWindow::madeWhereItGoes() {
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

void TestWindow::frameOfABusyWindowManager_data() {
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

void TestWindow::frameOfABusyWindowManager() {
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

void TestWindow::shownOncePlaced_data() {
    QTest::addColumn<bool>("hiddenAgain");
    QTest::newRow("shown") << false;
    // Hidden again before the frame is told: it stays hidden.
    QTest::newRow("hidden again at once") << true;
}

// Under a window manager that tells the frame late, the window is mapped
// only once it is placed for that frame: it appears in its place, without a
// jump.
void TestWindow::shownOncePlaced() {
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

void TestWindow::centredOnScreen_data() {
    QTest::addColumn<bool>("deadWindowManager");
    QTest::newRow("this desktop") << false;
    // Its check window is asked for its properties, and answers with an error.
    QTest::newRow("a window manager died") << true;
}

void TestWindow::centredOnScreen() {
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

void TestWindow::accessKeyIsMarked() {
    SHOW_FORM(f);
    QCOMPARE(f->Button2->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));
    // A screen reader names the access key with the button.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f->Button2);
    QVERIFY(iface);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{QStringLiteral("Alt+N")});
}

void TestWindow::wholeGameByKeyboard() {
    SHOW_FORM(f);
    int low = 1;
    int high = 1000;
    int guesses = 0;
    while (f->Label1->text() != ShownText::Right) {
        QVERIFY2(guesses < 10, "binary search needs at most 10 guesses");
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
    QCOMPARE(f->Edit1->selectedText(), f->Edit1->text());
    QVERIFY(Solved(*f));

    // Solved: Enter does nothing, typing is refused.
    const QString secret = f->Edit1->text();
    PressEnter();
    QCOMPARE(f->Label1->text(), ShownText::Right);
    QCOMPARE(f->LabelVersuche->text(), QString::number(guesses));
    Type(QStringLiteral("7"));
    QCOMPARE(f->Edit1->text(), secret);

    QTest::keyClick(Focus(), Qt::Key_N, Qt::AltModifier);
    CheckNewGameShown(*f);

    // And the next game is played the same way.
    f->Game->Secret = 250;
    f->Edit1->setFocus();
    Type(QStringLiteral("250"));
    PressEnter();
    QCOMPARE(f->Label1->text(), ShownText::Right);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("1"));
}

void TestWindow::wholeGameByMouse() {
    SHOW_FORM(f);
    f->Game->Secret = 640;
    struct Step {
        const char* text;
        QString message;
        const char* attempts;
    };
    const auto steps = std::to_array<Step>({
        {"", ShownText::Nonsense, "0"},
        {"500", ShownText::TooSmall, "1"},
        {"750", ShownText::TooBig, "2"},
        {"640", ShownText::Right, "3"},
    });
    for (const auto& step : steps) {
        QTest::mouseClick(f->Edit1, Qt::LeftButton);
        f->Edit1->selectAll();
        if (*step.text)
            Type(QString::fromLatin1(step.text));
        else
            QTest::keyClick(f->Edit1, Qt::Key_Delete);
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        QCOMPARE(f->Label1->text(), step.message);
        QCOMPARE(f->LabelVersuche->text(), QString::fromLatin1(step.attempts));
    }
    QVERIFY(Solved(*f));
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
    QVERIFY(f->Label1->text() != ShownText::Intro);
    QTest::mouseClick(f->Button2, Qt::LeftButton);
    CheckNewGameShown(*f);
}

void TestWindow::enterFromEveryControl_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("Edit1") << "Edit1";
    QTest::newRow("Button1") << "Button1";
    QTest::newRow("Button2") << "Button2";
}

void TestWindow::enterFromEveryControl() {
    QFETCH(QString, focus);
    SHOW_FORM(f);
    f->Game->Secret = 10;
    Type(QStringLiteral("9"));
    f->findChild<QWidget*>(focus)->setFocus();
    QCOMPARE(Focus()->objectName(), focus);
    QSignalSpy okClicks(f->Button1, &QPushButton::clicked);
    QSignalSpy newGameClicks(f->Button2, &QPushButton::clicked);
    PressEnter();
    QCOMPARE(okClicks.count(), 1);
    QCOMPARE(newGameClicks.count(), 0);
    QCOMPARE(f->Label1->text(), ShownText::TooSmall);
    PressEnter(Qt::KeypadModifier, Qt::Key_Enter);
    QCOMPARE(okClicks.count(), 2);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("2"));
}

void TestWindow::enterRaisesEditingDoneBeforeTheClick() {
    SHOW_FORM(f);
    QStringList order;
    connect(f->Edit1, &QLineEdit::editingFinished, f.get(), [&] { order << "editing done"; });
    connect(f->Button1, &QPushButton::clicked, f.get(), [&] { order << "click"; });
    Type(QStringLiteral("5"));
    PressEnter();
    QCOMPARE(order, QStringList({"editing done", "click"}));
}

void TestWindow::enterDoesNothingWhileOkIsHidden() {
    SHOW_FORM(f);
    Type(QStringLiteral("5"));
    f->Button1->hide();
    QSignalSpy okClicks(f->Button1, &QPushButton::clicked);
    PressEnter();
    QCOMPARE(okClicks.count(), 0);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("0"));
    f->Button1->show();
    PressEnter();
    QCOMPARE(okClicks.count(), 1);
}

void TestWindow::enterWithModifierDoesNothing_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    for (const char* focus : {"Edit1", "Button1", "Button2"}) {
        QTest::addRow("Shift, %s", focus) << int(Qt::ShiftModifier) << focus;
        QTest::addRow("Ctrl, %s", focus) << int(Qt::ControlModifier) << focus;
        QTest::addRow("Alt, %s", focus) << int(Qt::AltModifier) << focus;
    }
}

void TestWindow::enterWithModifierDoesNothing() {
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    SHOW_FORM(f);
    QSignalSpy okClicks(f->Button1, &QPushButton::clicked);
    Type(QStringLiteral("5"));
    f->findChild<QWidget*>(focus)->setFocus();
    PressEnter(Qt::KeyboardModifiers(modifiers));
    QCOMPARE(okClicks.count(), 0);
    QCOMPARE(f->Label1->text(), ShownText::Intro);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("0"));
}

void TestWindow::spaceClicksTheFocusedButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("attempts");
    QTest::newRow("OK") << "Button1" << ShownText::TooSmall << "1";
    QTest::newRow("neues Spiel") << "Button2" << ShownText::Intro << "0";
}

void TestWindow::spaceClicksTheFocusedButton() {
    QFETCH(QString, focus);
    QFETCH(QString, message);
    QFETCH(QString, attempts);
    SHOW_FORM(f);
    f->Game->Secret = 10;
    Type(QStringLiteral("9"));
    auto* button = f->findChild<QPushButton*>(focus);
    button->setFocus();
    QSignalSpy clicks(button, &QPushButton::clicked);
    QTest::keyClick(Focus(), Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f->Label1->text(), message);
    QCOMPARE(f->LabelVersuche->text(), attempts);
}

void TestWindow::okAndEnterGiveTheSameResult_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("too small") << "12";
    QTest::newRow("too big") << "999";
    QTest::newRow("right") << "321";
    QTest::newRow("leading zero") << "0321";
    QTest::newRow("empty") << "";
    QTest::newRow("out of range") << "99999999999";
}

void TestWindow::okAndEnterGiveTheSameResult() {
    QFETCH(QString, typed);
    SHOW_FORM(byEnter);
    byEnter->Game->Secret = 321;
    Type(typed);
    PressEnter();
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
    QCOMPARE(byClick->Game->Guess, byEnter->Game->Guess);
}

// The button's access key, and the desktop's key for a new game.
void TestWindow::newGameKeysStartOverFromAnyFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("solved");
    QTest::addColumn<Qt::KeyboardModifier>("modifier");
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
    Type(solved ? QStringLiteral("77") : QStringLiteral("78"));
    PressEnter();
    QCOMPARE(Solved(f), solved);
    auto* focused = f.findChild<QWidget*>(focus);
    if (focused->isEnabled())
        focused->setFocus();
}
} // namespace

void TestWindow::newGameKeysStartOverFromAnyFocus() {
    QFETCH(QString, focus);
    QFETCH(bool, solved);
    QFETCH(Qt::KeyboardModifier, modifier);
    SHOW_FORM(f);
    PlayWithFocusOn(*f, focus, solved);
    if (QTest::currentTestFailed())
        return;
    QWidget* before = Focus();
    QSignalSpy newGameClicks(f->Button2, &QPushButton::clicked);
    QTest::keyClick(Focus(), Qt::Key_N, modifier);
    // Done at once, and no click still under way to land later.
    QCOMPARE(newGameClicks.count(), 1);
    QVERIFY(!f->Button2->isDown());
    CheckNewGameShown(*f);
    QCOMPARE(Focus(), before);
}

void TestWindow::newGameKeysActBeforeTheNextKey_data() {
    newGameKeysStartOverFromAnyFocus_data();
}

void TestWindow::newGameKeysActBeforeTheNextKey() {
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
    f->Game->Secret = 600;
    Type(QStringLiteral("500"));
    PressEnter();
    QCOMPARE(f->Edit1->text(), QStringLiteral("500"));
    QCOMPARE(f->Label1->text(), ShownText::TooSmall);
    QCOMPARE(f->LabelVersuche->text(), QStringLiteral("1"));
}

// Drawn for each size a title bar, task bar or window switcher asks for,
// whatever the program was started from.
void TestWindow::windowHasTheGamesIcon() {
    SHOW_FORM(f);
    const QIcon icon = f->windowIcon();
    for (const int size : {TOMBELO_WINDOW_ICON_SIZES}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
        const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(drawn.size(), QSize(size, size));
        // Opaque in the middle, clear in the corners: a tile, not a blank.
        QCOMPARE(drawn.pixelColor(size / 2, size / 2).alpha(), 255);
        QCOMPARE(drawn.pixelColor(0, 0).alpha(), 0);
        // The rendering drawn for this size, not a larger one scaled down.
        const QImage rendering(
            QStringLiteral(TOMBELO_ICONS "/de.tombelo.tombelo-%1.png").arg(size));
        QVERIFY2(!rendering.isNull(), TOMBELO_ICONS);
        QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 rendering.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // Between two renderings the larger one, scaled down; a greyed look for
    // a disabled one.
    QCOMPARE(icon.pixmap(QSize(40, 40), 1.0).size(), QSize(40, 40));
    QCOMPARE(icon.actualSize(QSize(40, 40)), QSize(40, 40));
    QCOMPARE(icon.actualSize(QSize(256, 256)), QSize(128, 128));
    QCOMPARE(icon.pixmap(QSize(256, 256), 1.0).size(), QSize(128, 128));
    // Never larger than asked for, in either direction.
    QCOMPARE(icon.actualSize(QSize(16, 64)), QSize(16, 16));
    QCOMPARE(icon.actualSize(QSize(64, 16)), QSize(16, 16));
    QCOMPARE(icon.pixmap(QSize(16, 64), 1.0).size(), QSize(16, 16));
    // Only the normal look has renderings of its own; the others are made
    // from them.
    QVERIFY(icon.availableSizes(QIcon::Disabled).isEmpty());
    QVERIFY(icon.availableSizes(QIcon::Normal, QIcon::On).isEmpty());
    const QImage disabled = icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), QSize(32, 32));
    QVERIFY(disabled != icon.pixmap(QSize(32, 32), 1.0).toImage());
    // Painted as a title bar or menu would paint it.
    QImage painted(QSize(48, 48), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    icon.paint(&painter, painted.rect());
    painter.end();
    // Compared premultiplied, as painted: back to straight alpha, the
    // rounding differs between the x86 and ARM conversions.
    QCOMPARE(painted, icon.pixmap(QSize(48, 48), 1.0)
                          .toImage()
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // On a screen at twice the scale, the same place takes the rendering for
    // twice the pixels.
    QImage sharp(QSize(96, 96), QImage::Format_ARGB32_Premultiplied);
    sharp.setDevicePixelRatio(2);
    sharp.fill(Qt::transparent);
    QPainter sharpPainter(&sharp);
    icon.paint(&sharpPainter, QRect(0, 0, 48, 48));
    sharpPainter.end();
    QImage twice = icon.pixmap(QSize(96, 96), 1.0)
                       .toImage()
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    twice.setDevicePixelRatio(2);
    QCOMPARE(sharp, twice);
}

void TestWindow::okIsTheDefaultButton() {
    SHOW_FORM(f);
    QVERIFY(f->Button1->isDefault());
    QVERIFY(!f->Button2->isDefault());
    // As a screen reader learns it (AT-SPI's is-default).
    QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(f->Button1);
    QAccessibleInterface* newGame = QAccessible::queryAccessibleInterface(f->Button2);
    QVERIFY(ok);
    QVERIFY(newGame);
    QVERIFY(ok->state().defaultButton);
    QVERIFY(!newGame->state().defaultButton);
}

void TestWindow::typingRefusesAllButDigits_data() {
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
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0664") << "";
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\uFF17") << "";
    QTest::newRow("all digits") << "0123456789"
                                << "0123456789";
    QTest::newRow("next to the digits") << "/1:"
                                        << "1";
}

void TestWindow::typingRefusesAllButDigits() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    SHOW_FORM(f);
    for (const QChar c : typed) {
        // Each character as a key press carrying that text, as a keyboard
        // layout would deliver it.
        const int key = c.unicode() < 128 ? QKeySequence(QString(c))[0].key() : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, f->Edit1, Qt::Key(key), QString(c), Qt::NoModifier);
    }
    QCOMPARE(f->Edit1->text(), kept);
    // With Shift, as on layouts where digits or signs need it.
    QTest::sendKeyEvent(QTest::Click, f->Edit1, Qt::Key_Plus, QStringLiteral("+"),
                        Qt::ShiftModifier);
    QCOMPARE(f->Edit1->text(), kept);
}

void TestWindow::inputMethodCommitsKeepOnlyDigits() {
    SHOW_FORM(f);
    QInputMethodEvent mixed;
    mixed.setCommitString(QStringLiteral("4a2 "));
    QCoreApplication::sendEvent(f->Edit1, &mixed);
    QCOMPARE(f->Edit1->text(), QStringLiteral("42"));
    QInputMethodEvent letters;
    letters.setCommitString(QString::fromUtf8("\u4E00\uFF11"));
    QCoreApplication::sendEvent(f->Edit1, &letters);
    QCOMPARE(f->Edit1->text(), QStringLiteral("42"));
    QInputMethodEvent digits;
    digits.setCommitString(QStringLiteral("7"));
    QCoreApplication::sendEvent(f->Edit1, &digits);
    QCOMPARE(f->Edit1->text(), QStringLiteral("427"));
}

void TestWindow::editingKeysStillWork() {
    SHOW_FORM(f);
    Type(QStringLiteral("123"));
    QTest::keyClick(f->Edit1, Qt::Key_Backspace);
    QCOMPARE(f->Edit1->text(), QStringLiteral("12"));
    QTest::keyClick(f->Edit1, Qt::Key_Home);
    QTest::keyClick(f->Edit1, Qt::Key_Delete);
    QCOMPARE(f->Edit1->text(), QStringLiteral("2"));
    Type(QStringLiteral("9"));
    QCOMPARE(f->Edit1->text(), QStringLiteral("92"));
    QTest::keyClick(f->Edit1, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f->Edit1->selectedText(), QStringLiteral("92"));
}

void TestWindow::pastesBringAnyText_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("secret");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QKeySequence>("keys");
    const QKeySequence ctrlV(Qt::CTRL | Qt::Key_V);
    const QKeySequence shiftInsert(Qt::SHIFT | Qt::Key_Insert);
    QTest::newRow("leading blank") << " 42" << 42 << ShownText::Right << ctrlV;
    QTest::newRow("hex") << "$1F" << 31 << ShownText::Right << ctrlV;
    QTest::newRow("trailing blank") << "42 " << 42 << ShownText::Nonsense << ctrlV;
    QTest::newRow("negative") << "-3" << 42 << ShownText::TooSmall << shiftInsert;
    QTest::newRow("letters") << "zwei" << 2 << ShownText::Nonsense << shiftInsert;
    QTest::newRow("byte-order mark")
        << QString(QChar(0xFEFF)) + "42" << 42 << ShownText::Nonsense << ctrlV;
}

void TestWindow::pastesBringAnyText() {
    QFETCH(QString, pasted);
    QFETCH(int, secret);
    QFETCH(QString, message);
    QFETCH(QKeySequence, keys);
    SHOW_FORM(f);
    f->Game->Secret = secret;
    QGuiApplication::clipboard()->setText(pasted);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), pasted);
    QTest::keySequence(f->Edit1, keys);
    QCOMPARE(f->Edit1->text(), pasted);
    PressEnter();
    QCOMPARE(f->Label1->text(), message);
}

void TestWindow::contextMenuPaste() {
    SHOW_FORM(f);
    QGuiApplication::clipboard()->setText(QStringLiteral("x2A"));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("x2A"));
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

void TestWindow::contextMenuIsGerman() {
    SHOW_FORM(f);
    const std::unique_ptr<QMenu> menu(f->Edit1->createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions()) {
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

void TestWindow::dropBringsText() {
    SHOW_FORM(f);
    QMimeData data;
    data.setText(QStringLiteral(" 7"));
    const QPoint at = f->Edit1->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->Edit1, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->Edit1, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->Edit1, &drop);
    QCOMPARE(f->Edit1->text(), QStringLiteral(" 7"));
}

void TestWindow::solvedBoxTakesNoText_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"Ctrl+V", "Shift+Insert", "context menu paste", "middle-click paste",
                            "drop", "Ctrl+X", "Backspace", "Delete", "Ctrl+Z"})
        QTest::newRow(way) << way;
}

void TestWindow::solvedBoxTakesNoText() {
    QFETCH(QString, way);
    SHOW_FORM(f);
    f->Game->Secret = 77;
    Type(QStringLiteral("77"));
    PressEnter();
    QVERIFY(Solved(*f));
    const QString offered = QStringLiteral("12");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(offered);
    QTRY_COMPARE(clipboard->text(), offered);

    if (way == "Ctrl+V") {
        QTest::keySequence(f->Edit1, QKeySequence(Qt::CTRL | Qt::Key_V));
    } else if (way == "Shift+Insert") {
        QTest::keySequence(f->Edit1, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    } else if (way == "context menu paste") {
        const std::unique_ptr<QMenu> menu(f->Edit1->createStandardContextMenu());
        QAction* paste = PasteAction(*menu);
        // Read-only, the menu offers no paste, or none that can be chosen.
        if (paste) {
            QVERIFY(!paste->isEnabled());
            paste->trigger();
        }
    } else if (way == "middle-click paste") {
        if (!clipboard->supportsSelection())
            QSKIP("no selection to paste from on this platform");
        clipboard->setText(offered, QClipboard::Selection);
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), offered);
        QTest::mouseClick(f->Edit1, Qt::MiddleButton);
    } else if (way == "drop") {
        QMimeData data;
        data.setText(offered);
        const QPoint at = f->Edit1->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f->Edit1, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f->Edit1, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f->Edit1, &drop);
    } else if (way == "Ctrl+X") {
        QTest::keySequence(f->Edit1, QKeySequence(Qt::CTRL | Qt::Key_X));
    } else if (way == "Backspace") {
        QTest::keyClick(f->Edit1, Qt::Key_Backspace);
    } else if (way == "Delete") {
        QTest::keyClick(f->Edit1, Qt::Key_Delete);
    } else {
        QTest::keySequence(f->Edit1, QKeySequence(Qt::CTRL | Qt::Key_Z));
    }
    QCOMPARE(f->Edit1->text(), QStringLiteral("77"));
    QVERIFY(Solved(*f));
}

void TestWindow::tabOrder() {
    SHOW_FORM(f);
    const QList<QWidget*> order{f->Edit1, f->Button1, f->Button2, f->Edit1};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QCOMPARE(Focus(), order[i]);
    }
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focus(), order[i]);
    }
    QCOMPARE(f->GroupBox1->focusPolicy(), Qt::NoFocus);
}

void TestWindow::guessRepaintsOnlyWhatChanged() {
    SHOW_FORM(f);
    f->Game->Secret = 500;
    Type(QStringLiteral("7"));
    {
        // The statistics text changes once, at the first guess: the label
        // narrows to its new text, and the group box paints the strip it left.
        PaintSpy first({f->GroupBox1, f->LabelStatistik});
        PressEnter();
        QTRY_VERIFY(f->LabelStatistik->width() == f->LabelStatistik->sizeHint().width() &&
                    first.painted.contains(f->GroupBox1));
    }
    PaintSpy spy({f.get(), f->Label1, f->LabelVersuche, f->Button2, f->GroupBox1});
    Type(QStringLiteral("900"));
    PressEnter();
    QCOMPARE(f->Label1->text(), ShownText::TooBig);
    QTRY_VERIFY(spy.painted.contains(f->Label1));
    QVERIFY(spy.painted.contains(f->LabelVersuche));
    QVERIFY(!spy.painted.contains(f->Button2));
    QVERIFY(!spy.painted.contains(f->GroupBox1));
    const QRegion window = spy.painted.value(f.get());
    QVERIFY(!window.contains(f->Button2->geometry()));
    QVERIFY(!window.contains(f->GroupBox1->geometry()));
}

// Closed as the title bar's close button closes it, or by the desktop's key.
void TestWindow::closingEndsTheEventLoop_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("playing") << "3" << false;
    QTest::newRow("solved") << "8" << false;
    QTest::newRow("playing, Ctrl+Q") << "3" << true;
    QTest::newRow("solved, Ctrl+Q") << "8" << true;
}

void TestWindow::closingEndsTheEventLoop() {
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

void TestWindow::accessibleNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("heard");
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

void TestWindow::accessibleNames() {
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, heard);
    SHOW_FORM(f);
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
QList<QPair<QObject*, QString>> Announced;
void RecordAnnouncement(QAccessibleEvent* event) {
    if (event->type() == QAccessible::NameChanged) {
        QAccessibleInterface* iface = event->accessibleInterface();
        Announced.append({event->object(), iface ? iface->text(QAccessible::Name) : QString()});
    }
}
} // namespace

void TestWindow::changesAreAnnounced() {
    SHOW_FORM(f);
    f->Game->Secret = 30;
    // Qt reports changes only while an accessibility bus is switched on, as
    // with a screen reader running; the X11 run of these tests has one.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("no accessibility bus on the offscreen platform");
    const bool active = QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000);
    if (!active) {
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
    QAccessible::installUpdateHandler(previous);

    QCOMPARE(heard(f->Label1), QStringList({ShownText::TooSmall, ShownText::TooBig,
                                            ShownText::Right, ShownText::Intro}));
    QCOMPARE(heard(f->LabelVersuche), QStringList({"1", "2", "3", "0"}));
    QCOMPARE(heard(f->LabelStatistik), QStringList({ShownText::Statistics}));
}

void TestWindow::textsShowWhole_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("start") << "start";
    QTest::newRow("solved") << "solved";
    QTest::newRow("too big, ten-digit counter") << "big";
}

namespace {
// Brings a window to one of the states of textsShowWhole_data, with its
// self-sizing labels settled.
void Reach(TForm1& f, const QString& state) {
    if (state == "solved") {
        f.Game->Secret = 1;
        Type(QStringLiteral("1"));
        PressEnter();
        QCOMPARE(f.Label1->text(), ShownText::Right);
    } else if (state == "big") {
        // The widest texts: the largest guess and the largest count.
        f.Game->Secret = 1;
        f.Game->Attempts = 2147483646;
        Type(QStringLiteral("2147483647"));
        PressEnter();
        QCOMPARE(f.LabelVersuche->text(), QStringLiteral("2147483647"));
        QCOMPARE(f.Label1->text(), ShownText::TooBig);
    }
    QTRY_COMPARE(f.LabelVersuche->width(), f.LabelVersuche->sizeHint().width());
}
} // namespace

void TestWindow::emptyLabelTakesNoWidth() {
    // Sized to its text: with none it takes no width, only a line's height.
    TAutoSizeLabel label;
    label.setFont(ArialFont(16));
    label.FitToText();
    QCOMPARE(label.width(), 0);
    QCOMPARE(label.height(), TextSize(label.font(), QString()).height());
}

void TestWindow::textsShowWhole() {
    QFETCH(QString, state);
    SHOW_FORM(f);
    Reach(*f, state);
    if (QTest::currentTestFailed())
        return;

    // The self-sizing labels on one line are their text's size, whatever it
    // said before.
    for (const TAutoSizeLabel* label : {f->Label3, f->LabelVersuche})
        QCOMPARE(label->size(), TextSize(label->font(), label->text()));

    // The self-sizing ones hold their text's ink, whose size they are.
    for (const TAutoSizeLabel* label : {f->Label3, f->LabelVersuche}) {
        const QSize text = TextSize(label->font(), label->text());
        const QSize room = label->contentsRect().size();
        QVERIFY2(text.width() <= room.width() && text.height() <= room.height(),
                 qPrintable(QStringLiteral("%1: text %2x%3 in %4x%5")
                                .arg(label->objectName())
                                .arg(text.width())
                                .arg(text.height())
                                .arg(room.width())
                                .arg(room.height())));
    }
    // The centred ones lose no ink at their sides, where a text wider than
    // the label is cut off: the label shows as much ink as the text has when
    // nothing bounds it (but for a column that antialiasing at another
    // subpixel position may leave fainter). Windows lays text out in whole
    // pixels, and may make it a pixel wider than its label with all of its
    // ink inside.
    const QColor faceColour = f->palette().color(QPalette::Button);
    const int face = qGray(faceColour.rgb());
    for (QLabel* label : std::initializer_list<QLabel*>{f->Label1, f->Label2}) {
        const QImage image = label->grab(label->contentsRect()).toImage();
        const QRect ink = InkBox(image, face);
        const qreal ratio = image.devicePixelRatio();
        const QSize text = TextSize(label->font(), label->text());
        const QSize room = label->contentsRect().size();
        // The same text on the same face, with room to spare.
        QImage unbounded((text + QSize(8, 8)) * ratio, QImage::Format_RGB32);
        unbounded.setDevicePixelRatio(ratio);
        unbounded.fill(faceColour);
        {
            QPainter painter(&unbounded);
            painter.setFont(label->font());
            painter.setPen(label->palette().color(label->foregroundRole()));
            painter.drawText(QRect(QPoint(4, 4), text), Qt::AlignLeft | Qt::AlignTop,
                             label->text());
        }
        const QRect whole = InkBox(unbounded, face);
        QVERIFY2(!ink.isEmpty() && ink.width() >= whole.width() - 1 &&
                     text.width() <= room.width() + 1 && text.height() <= room.height(),
                 qPrintable(QStringLiteral("%1: text %2x%3 in %4x%5, ink %6 of its %7 wide")
                                .arg(label->objectName())
                                .arg(text.width())
                                .arg(text.height())
                                .arg(room.width())
                                .arg(room.height())
                                .arg(ink.width() / ratio)
                                .arg(whole.width() / ratio)));
    }

    // The statistics lines, at the spacing the label paints them with.
    const TAutoSizeLabel* stats = f->LabelStatistik;
    const QStringList lines = stats->text().split(u'\n');
    const QRect room = stats->contentsRect();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QSize text = TextSize(stats->font(), lines[i]);
        const int bottom = static_cast<int>(i) * stats->LineStep() + text.height();
        QVERIFY2(text.width() <= room.width() && bottom <= room.height(),
                 qPrintable(QStringLiteral("line %1 \"%2\": %3 wide, ends at %4 in %5x%6")
                                .arg(i)
                                .arg(lines[i])
                                .arg(text.width())
                                .arg(bottom)
                                .arg(room.width())
                                .arg(room.height())));
    }
    // What is painted: every line, one below the other, and no ink on the
    // label's last rows, where a line that does not fit would be cut off.
    const QImage painted = f->LabelStatistik->grab().toImage();
    const qreal ratio = painted.devicePixelRatio();
    const QRect statsInk = InkBox(painted, face);
    const QFontMetrics statsMetrics(stats->font());
    QVERIFY2(statsInk.top() / ratio < statsMetrics.ascent() &&
                 statsInk.bottom() / ratio >=
                     (lines.size() - 1) * stats->LineStep() + statsMetrics.ascent() / 2.0,
             qPrintable(QStringLiteral("ink from %1 to %2 for %3 lines")
                            .arg(statsInk.top() / ratio)
                            .arg(statsInk.bottom() / ratio)
                            .arg(lines.size())));
    QVERIFY2(statsInk.bottom() < painted.height() - qRound(2 * ratio),
             "the last line is cut off at the bottom");
    // The labels on one line paint their text, from their left edge and
    // nearly as wide as the text (its faint edge pixels are no ink here).
    for (TAutoSizeLabel* label : {f->Label3, f->LabelVersuche}) {
        const QImage image = label->grab().toImage();
        const QRect ink = InkBox(image, face);
        const int wide = QFontMetrics(label->font()).boundingRect(label->text()).width();
        QVERIFY2(!ink.isEmpty() && ink.left() / ratio <= 2 && ink.width() / ratio >= wide * 0.75,
                 qPrintable(QStringLiteral("%1: ink %2 wide at %3, text %4 wide")
                                .arg(label->objectName())
                                .arg(ink.width() / ratio)
                                .arg(ink.left() / ratio)
                                .arg(wide)));
    }
    // Lines must not run into each other either.
    QVERIFY(stats->LineStep() >= QFontMetrics(stats->font()).height());

    // The statistics label sits inside the group box, below its title.
    QStyleOptionGroupBox option;
    option.initFrom(f->GroupBox1);
    option.text = f->GroupBox1->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = f->GroupBox1->style()->subControlRect(
        QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, f->GroupBox1);
    QVERIFY2(title.bottom() < stats->y(), qPrintable(QString::number(title.bottom())));
    QVERIFY(TextSize(f->GroupBox1->font(), f->GroupBox1->title()).width() <= title.width());
    QVERIFY(f->GroupBox1->rect().contains(stats->geometry()));

    // Buttons and the input box need their style's margins around the text.
    for (const QWidget* w : std::initializer_list<const QWidget*>{f->Button1, f->Button2}) {
        const QSize need = w->sizeHint();
        QVERIFY2(need.width() <= w->width() && need.height() <= w->height(),
                 qPrintable(w->objectName()));
    }
    const QFontMetrics editMetrics(f->Edit1->font());
    QVERIFY(editMetrics.height() + 4 <= f->Edit1->height());
    // Every guess worth making (up to 1000) shows whole; longer texts scroll.
    QVERIFY(editMetrics.horizontalAdvance(QStringLiteral("1000")) + 8 <= f->Edit1->width());
}

void TestWindow::controlsDoNotOverlap_data() {
    textsShowWhole_data();
}

void TestWindow::controlsDoNotOverlap() {
    QFETCH(QString, state);
    SHOW_FORM(f);
    Reach(*f, state);
    if (QTest::currentTestFailed())
        return;
    const QList<QWidget*> controls = f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 8);
    for (const QWidget* a : controls) {
        QVERIFY2(f->rect().contains(a->geometry()), qPrintable(a->objectName()));
        for (const QWidget* b : controls) {
            if (a != b)
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + " overlaps " + b->objectName()));
        }
    }
}

int main(int argc, char* argv[]) {
    // As the program starts: its app id, and Qt's own texts in German.
    QApplication application(argc, argv);
    SetUpApplication();
    TestWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_window.moc"
