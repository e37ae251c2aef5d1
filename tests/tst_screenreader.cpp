// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// A game played by keyboard with a real screen reader (Orca) listening: each
// answer is spoken while the focus stays in the input box. Orca's debug log,
// named by TOMBELO_ORCA_LOG, holds everything it speaks.
#include "form1.h"
#include "game.h"
#include "texts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <array>
#include <memory>

namespace {

// All that Orca has logged so far.
QString OrcaLog() {
    QFile log(qEnvironmentVariable("TOMBELO_ORCA_LOG"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// The lines Orca has spoken so far.
QStringList Spoken() {
    QStringList spoken;
    for (const QString& line : OrcaLog().split(u'\n')) {
        if (line.contains(QLatin1String("SPEECH OUTPUT:")))
            spoken << line.trimmed();
    }
    return spoken;
}

// Orca's lines that name WHAT, for a failure's message.
QString LinesAbout(const QString& what) {
    return OrcaLog().split(u'\n').filter(what).join(u'|').left(4000);
}

// Orca's line for TEXT, after what PREFIX matches and before what SUFFIX
// matches. Some Orca versions end a text that has no full stop with one.
QRegularExpression Said(const QString& text, const QString& prefix = QString(),
                        const QString& suffix = QString()) {
    return QRegularExpression(QStringLiteral("SPEECH OUTPUT: '") + prefix +
                              QRegularExpression::escape(text) + suffix + QStringLiteral("\\.?'"));
}

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answersAreSpoken();
};

void TestScreenReader::initTestCase() {
    if (!qEnvironmentVariableIsSet("TOMBELO_ORCA_LOG"))
        QSKIP("no screen reader: run through tests/sessions/screenreader.sh");
}

void TestScreenReader::answersAreSpoken() {
    const auto f = std::make_unique<TForm1>();
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->Game->Secret = 30;
    // The window is presented as a main window (a frame), not as a filler:
    // Orca knows it as one, and speaks its title once, with the role where
    // its version names the role of a window.
    QTRY_VERIFY2_WITH_TIMEOUT(
        Spoken().filter(Said(QStringLiteral("Tombelo"), {}, QStringLiteral("( frame)?"))).size() ==
            1,
        qPrintable(Spoken().join(u'|')), 10000);
    // Orca may log what it knows of the window after what it spoke.
    QTRY_VERIFY2_WITH_TIMEOUT(OrcaLog().contains(QLatin1String("name='Tombelo' role='frame'")),
                              qPrintable(QStringLiteral("Orca does not know the window as a "
                                                        "frame; its lines about it: ") +
                                         LinesAbout(QStringLiteral("Tombelo"))),
                              10000);

    struct Step {
        const char* keys; // typed into the box, or pasted when it starts with '+'
        QString answer;
    };
    const auto steps = std::to_array<Step>({
        {"20", ShownText::TooSmall},
        {"40", ShownText::TooBig},
        {"+abc", ShownText::Nonsense},
        {"30", ShownText::Right},
        {nullptr, ShownText::Intro},
    });
    for (const Step& step : steps) {
        const qsizetype before = Spoken().size();
        if (!step.keys) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        } else {
            f->Edit1->selectAll();
            if (step.keys[0] == '+') {
                QGuiApplication::clipboard()->setText(QString::fromLatin1(step.keys + 1));
                QTest::keyClick(f->Edit1, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(f->Edit1, QString::fromLatin1(step.keys));
            }
            QTest::keyClick(f->Edit1, Qt::Key_Return);
        }
        // With a screen reader listening, Qt first offers each key to it, and
        // delivers it afterwards.
        QTRY_COMPARE(f->Label1->text(), step.answer);
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
        // The answer alone where Qt announces it; after the role where Orca
        // reads a notification that is shown again.
        const QRegularExpression said = Said(step.answer, QStringLiteral("(notification )?"));
        auto heard = [&] {
            const QStringList spoken = Spoken().mid(before);
            return std::ranges::any_of(
                spoken, [&](const QString& line) { return said.match(line).hasMatch(); });
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            heard(),
            qPrintable(QStringLiteral("not spoken: \"%1\"; Orca said: %2")
                           .arg(step.answer, Spoken().mid(before).join(u'|'))),
            10000);
    }
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
