// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The window as it looks: its texts, layout, fonts and colours to the pixel,
// its icon, and what a guess repaints.
#include "autosizelabel.h"
#include "fonts.h"
#include "game.h"
#include "windowtest.h"

#include <QAccessible>
#include <QPainter>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

namespace {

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

class TestLayout : public QObject {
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
    void accessKeyIsMarked();
    void windowHasTheGamesIcon();
    void guessRepaintsOnlyWhatChanged();
    void textsShowWhole_data();
    void textsShowWhole();
    void emptyLabelTakesNoWidth();
    void controlsDoNotOverlap_data();
    void controlsDoNotOverlap();
};

void TestLayout::init() {
    PrepareWindowTest();
}

void TestLayout::startState() {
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

void TestLayout::layout_data() {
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

void TestLayout::layout() {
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

void TestLayout::fonts() {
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

void TestLayout::backgroundIsButtonFace() {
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

void TestLayout::contrastRatio_data() {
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

void TestLayout::contrastRatio() {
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

void TestLayout::blackTextsStayReadable_data() {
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
void TestLayout::blackTextsStayReadable() {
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
void TestLayout::followsTheDesktopsScaleAndStyle() {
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

void TestLayout::accessKeyIsMarked() {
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

// Drawn for each size a title bar, task bar or window switcher asks for,
// whatever the program was started from.
void TestLayout::windowHasTheGamesIcon() {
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

void TestLayout::guessRepaintsOnlyWhatChanged() {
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

void TestLayout::textsShowWhole_data() {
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

void TestLayout::emptyLabelTakesNoWidth() {
    // Sized to its text: with none it takes no width, only a line's height.
    TAutoSizeLabel label;
    label.setFont(ArialFont(16));
    label.FitToText();
    QCOMPARE(label.width(), 0);
    QCOMPARE(label.height(), TextSize(label.font(), QString()).height());
}

void TestLayout::textsShowWhole() {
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

void TestLayout::controlsDoNotOverlap_data() {
    textsShowWhole_data();
}

void TestLayout::controlsDoNotOverlap() {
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

TOMBELO_WINDOW_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
