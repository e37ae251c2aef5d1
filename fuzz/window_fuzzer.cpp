// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The game played through the real window by random sequences of pastes,
// typed keys, Enter, clicks on OK and new games. A model of the rules is kept
// beside it and compared after every step.
#include "form1.h"
#include "game.h"
#include "reference_parse.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

QApplication* App = nullptr;
TForm1* Form = nullptr;

struct Model {
    int attempts = 0;
    bool solved = false;
    QString message;
};

[[noreturn]] void Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "window fuzzer: %s (%s)\n", what, detail.toUtf8().constData());
    std::abort();
}

void Check(const Model& model) {
    const QString message = Form->Label1->text();
    if (message != GameText::Intro && message != GameText::TooSmall &&
        message != GameText::TooBig && message != GameText::Right && message != GameText::Nonsense)
        Fail("unknown message", message);
    if (message != model.message)
        Fail("wrong message", message + " instead of " + model.message);
    if (Form->Game->Attempts != model.attempts ||
        Form->LabelVersuche->text() != QString::number(model.attempts))
        Fail("wrong counter", Form->LabelVersuche->text());
    if (Form->Button1->isEnabled() == model.solved)
        Fail("OK enabled in the wrong state", message);
    if (Form->Edit1->isReadOnly() != model.solved)
        Fail("input read-only in the wrong state", message);
    if (!Form->Game->Secret || Form->Game->Secret > 1000 || Form->Game->Secret < 1)
        Fail("secret out of range", QString::number(Form->Game->Secret));
}

// What an evaluation of the current input does to the model.
void Evaluate(Model& model) {
    if (model.solved)
        return; // OK is disabled, Enter does nothing
    const QString text = Form->Edit1->text();
    const std::optional<std::int32_t> value = ReferenceParse(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    if (!value) {
        model.message = GameText::Nonsense;
        return;
    }
    ++model.attempts;
    const int secret = Form->Game->Secret;
    model.solved = *value == secret;
    model.message = *value == secret  ? GameText::Right
                    : *value < secret ? GameText::TooSmall
                                      : GameText::TooBig;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return pos_ < size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Characters that matter to the parser, and some that do not.
// The "sv" literal keeps the NUL at the end as a character of its own.
using namespace std::string_view_literals;
constexpr std::u16string_view Alphabet = u"0123456789 \t-+$xX%&aAfFgZ.\u00df\u0664\uff11\0"sv;

QString PastedText(Input& in) {
    QString text;
    const int length = in.Byte() % 24;
    for (int i = 0; i < length; ++i)
        text += QChar(Alphabet[in.Byte() % Alphabet.size()]);
    return text;
}

void NewGame(Input& in, Model& model) {
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    model = Model{0, false, GameText::Intro};
    Check(model);
    // A secret of the input's choosing keeps runs repeatable.
    Form->Game->Secret = 1 + (in.Byte() | (in.Byte() << 8)) % 1000;
}

} // namespace

// The signature is libFuzzer's.
// NOLINTNEXTLINE(readability-non-const-parameter)
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App = new QApplication(*argc, *argv);
    Form = new TForm1;
    Form->show();
    Form->activateWindow();
    if (!QTest::qWaitForWindowActive(Form))
        Fail("window not active", QString());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Model model;
    NewGame(in, model);
    Form->Edit1->setFocus();
    for (int step = 0; step < 64 && in.More(); ++step) {
        switch (in.Byte() % 7) {
        case 0: { // paste
            QGuiApplication::clipboard()->setText(PastedText(in));
            QTest::keySequence(Form->Edit1, QKeySequence::Paste);
            break;
        }
        case 1: { // a typed character: only digits may get in
            const QChar c(Alphabet[in.Byte() % Alphabet.size()]);
            const QString before = Form->Edit1->text();
            QTest::sendKeyEvent(QTest::Click, Form->Edit1, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
            const QString after = Form->Edit1->text();
            if ((c < u'0' || c > u'9' || model.solved) && after != before)
                Fail("typed character got in", after);
            break;
        }
        case 2: { // an editing key
            static constexpr std::array keys{Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,
                                             Qt::Key_End, Qt::Key_Left};
            QTest::keyClick(Form->Edit1, keys[in.Byte() % keys.size()]);
            break;
        }
        case 3: // Enter from whichever control has the focus
            Evaluate(model);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case 4: // OK by mouse
            Evaluate(model);
            QTest::mouseClick(Form->Button1, Qt::LeftButton);
            break;
        case 5:
            NewGame(in, model);
            break;
        default: // 6: focus elsewhere
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        }
        Check(model);
    }
    QCoreApplication::processEvents();
    return 0;
}
