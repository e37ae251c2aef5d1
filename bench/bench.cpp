// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// Side-by-side benchmarks; each pair ends in a ratio printed after the run.
//   parse:   ParseGuessText against std::from_chars on the same decimal texts
//   guess:   a whole guess on the real window against showing the same with
//            plain Qt calls (the three label texts, the guess selected), each
//            with its repaint processed
//   startup: TForm1 up to its first painted frame against a bare QWidget with
//            the same controls built by hand, window by window in turn; also
//            the heap each one takes. Reported, to tell where a start's time
//            goes: the start a player meets is firstframe.cpp's.
#include "bare.h"
#include "form1.h"
#include "game.h"
#include "median.h"

#include <QApplication>
#include <QGuiApplication>
#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// ---- parse ----------------------------------------------------------------

struct DecimalTexts {
    std::vector<QString> qt;
    std::vector<std::string> plain;
    DecimalTexts() {
        std::mt19937 generator(42);
        std::uniform_int_distribution<int> digits(1, 10);
        std::uniform_int_distribution<int> digit(0, 9);
        while (qt.size() < 1000) {
            std::string text;
            const int length = digits(generator);
            for (int i = 0; i < length; ++i)
                text += static_cast<char>('0' + digit(generator));
            if (text.size() == 10 && text > "2147483647")
                continue; // keep every text valid for both
            plain.push_back(text);
            qt.push_back(QString::fromStdString(text));
        }
    }
};

const DecimalTexts& Texts() {
    static const DecimalTexts texts;
    return texts;
}

void BM_ParseGuessText(benchmark::State& state) {
    const auto& texts = Texts().qt;
    for (auto _ : state) {
        for (const QString& text : texts)
            benchmark::DoNotOptimize(ParseGuessText(text));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

void BM_FromChars(benchmark::State& state) {
    const auto& texts = Texts().plain;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            std::int32_t value = 0;
            benchmark::DoNotOptimize(
                std::from_chars(text.data(), text.data() + text.size(), value));
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

// ---- guess ----------------------------------------------------------------

void ProcessRepaint() {
    QCoreApplication::processEvents();
}

std::unique_ptr<TForm1> ShownForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    ProcessRepaint();
    return form;
}

void BM_Guess(benchmark::State& state) {
    const auto form = ShownForm();
    form->Edit1->setText(QStringLiteral("600"));
    // Alternate the answer so that every guess changes what is shown.
    const std::array secrets{700, 500};
    int turn = 0;
    for (auto _ : state) {
        // As after typing: the guess not yet selected.
        form->Edit1->deselect();
        form->Game->Secret = secrets[turn ^= 1];
        form->Game->CheckGuess();
        ProcessRepaint();
    }
}

void BM_ThreeLabels(benchmark::State& state) {
    const auto form = ShownForm();
    const std::array messages{GameText::TooSmall, GameText::TooBig};
    int turn = 0;
    int attempts = 0;
    form->Edit1->setText(QStringLiteral("600"));
    for (auto _ : state) {
        form->Edit1->deselect();
        SetCaption(form->Label1, messages[turn ^= 1]);
        SetCaption(form->LabelVersuche, QString::number(++attempts));
        SetCaption(form->LabelStatistik, GameText::Statistics);
        form->Edit1->selectAll();
        ProcessRepaint();
    }
}

// ---- start-up -------------------------------------------------------------

// Shows a window and returns once its first frame has been painted.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget* window) : window_(window) { window->installEventFilter(this); }
    void ShowAndWait() {
        window_->show();
        while (!painted_)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    QWidget* window_;
    bool painted_ = false;
};

std::unique_ptr<QWidget> FormWindow() {
    return std::make_unique<TForm1>();
}

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

// One side of the start-up pair: how to make its window, and what its
// windows took.
struct StartSide {
    explicit StartSide(std::unique_ptr<QWidget> (*maker)()) : make(maker) {}
    std::unique_ptr<QWidget> (*make)();
    std::vector<double> whole; // each window's start, in microseconds
    Clock::duration made{};
    Clock::duration shown{};
    std::array<double, 5> heaps{};
};

// Makes one window and shows it up to its first frame; the two steps apart,
// to tell where a slower start comes from. Its end is not timed.
void StartOnce(benchmark::State& state, StartSide& side) {
    const auto start = Clock::now();
    auto window = side.make();
    const auto madeAt = Clock::now();
    FirstFrame(window.get()).ShowAndWait();
    const auto shownAt = Clock::now();
    side.made += madeAt - start;
    side.shown += shownAt - madeAt;
    side.whole.push_back(Microseconds(shownAt - start));
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

// Heap in use while one shown window lives, beyond what the process had;
// large blocks (a window's pixels) are mapped apart from the rest.
double HeapOfOne(StartSide& side) {
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    QCoreApplication::processEvents();
    const double before = inUse();
    const auto window = side.make();
    FirstFrame(window.get()).ShowAndWait();
    return inUse() - before;
}

// TForm1 and the bare window, one window of each in turn, the order swapped
// every time, so that every change in the machine's pace (a slow spell, the
// other core waking up late, the display server's own work) meets both
// alike. Each side's figure is the median of its windows' starts, which a
// few windows held up do not move.
void BM_StartUp(benchmark::State& state) {
    StartSide form(FormWindow);
    StartSide bare(BareWindow);
    for (StartSide* side : {&form, &bare})
        side->whole.reserve(static_cast<std::size_t>(state.max_iterations));
    bool formFirst = true;
    for (auto _ : state) {
        StartOnce(state, formFirst ? form : bare);
        StartOnce(state, formFirst ? bare : form);
        formFirst = !formFirst;
    }
    // The median of five windows each, in turn: what else the process
    // allocates or frees meanwhile (X events, a style's pixmap cache filled
    // again) moves a single window's figure by a kilobyte or more either way.
    for (std::size_t i = 0; i < form.heaps.size(); ++i) {
        form.heaps[i] = HeapOfOne(form);
        bare.heaps[i] = HeapOfOne(bare);
    }
    const auto perWindow = [&](Clock::duration total) {
        return Microseconds(total) / static_cast<double>(state.iterations());
    };
    for (auto [side, name] : {std::pair{&form, "form"}, std::pair{&bare, "bare"}}) {
        const std::string prefix(name);
        state.counters[prefix + "_us"] = Median(side->whole);
        state.counters[prefix + "_make_us"] = perWindow(side->made);
        state.counters[prefix + "_show_us"] = perWindow(side->shown);
        state.counters[prefix + "_heap"] = Median(side->heaps);
    }
}

// The pairs run in interleaved rounds so that a slow spell of the machine
// hits both sides of a ratio alike; the least round of each counts. With
// displayOnly, only those a display changes (parsing is the same on each).
constexpr int Rounds = 7;
void RegisterRounds(bool displayOnly) {
    struct Benchmark {
        const char* name;
        void (*run)(benchmark::State&);
        bool display;
    };
    const auto benchmarks = std::to_array<Benchmark>({
        {"BM_ParseGuessText", BM_ParseGuessText, false},
        {"BM_FromChars", BM_FromChars, false},
        {"BM_Guess", BM_Guess, true},
        {"BM_ThreeLabels", BM_ThreeLabels, true},
        {"BM_StartUp", BM_StartUp, true},
    });
    for (int round = 0; round < Rounds; ++round) {
        for (const auto& b : benchmarks) {
            if (b.display || !displayOnly)
                benchmark::RegisterBenchmark(b.name, b.run);
        }
    }
}

// Whether a run ended in an error or was skipped. Google Benchmark 1.8
// replaced the flag error_occurred (Debian 12) with the state skipped.
template <typename BenchmarkRun> bool DidNotRun(const BenchmarkRun& run) {
    if constexpr (requires { run.skipped; })
        return static_cast<int>(run.skipped) != 0;
    else
        return run.error_occurred;
}

// Keeps the least of each benchmark's rounds (its time per iteration) and of
// each of its counters, by "name" and "name/counter": in the first rounds a
// style's caches are still being filled, which adds half of the bare
// window's heap on X11.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> least;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || DidNotRun(run))
                continue;
            const std::string name = run.run_name.function_name;
            Keep(name, run.GetAdjustedRealTime());
            for (const auto& [counter, value] : run.counters) {
                std::string key = name;
                key.append("/").append(counter);
                Keep(key, value.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    void Keep(const std::string& key, double value) {
        const auto [entry, added] = least.try_emplace(key, value);
        if (!added && value < entry->second)
            entry->second = value;
    }
};

} // namespace

struct Options {
    // A ratio fails only beyond its target times this. On a quiet machine the
    // targets hold as they are (1); CI, whose ratios move by about ten
    // percent from run to run, fails on what passes them by more.
    double tolerance = 1.0;
    // Only the ratios a display changes.
    bool displayOnly = false;
};

// Takes --tolerance=F and --display-only out of the arguments; the rest are
// Google Benchmark's.
Options TakeOptions(int& argc, char** argv) {
    Options options;
    constexpr std::string_view tolerance = "--tolerance=";
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(tolerance))
            options.tolerance = std::stod(std::string(argument.substr(tolerance.size())));
        else if (argument == "--display-only")
            options.displayOnly = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const Options options = TakeOptions(argc, argv);
    QApplication app(argc, argv);
    // A blinking cursor would repaint the input box at random moments.
    QApplication::setCursorFlashTime(0);
    RegisterRounds(options.displayOnly);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    struct Pair {
        const char* what;
        const char* measured;
        const char* baseline;
        double target;
        bool display;
        bool gates;
    };
    const auto pairs = std::to_array<Pair>({
        {"parse: ParseGuessText / std::from_chars", "BM_ParseGuessText", "BM_FromChars", 2.0, false,
         true},
        {"guess: CheckGuess / three labels, selection", "BM_Guess", "BM_ThreeLabels", 1.25, true,
         true},
        {"start-up time: TForm1 / bare QWidget", "BM_StartUp/form_us", "BM_StartUp/bare_us", 1.10,
         true, false},
        {"start-up heap: TForm1 / bare QWidget", "BM_StartUp/form_heap", "BM_StartUp/bare_heap",
         1.10, true, false},
    });
    std::printf("\nratios on %s\n%-45s %8s %8s  %s\n", qPrintable(QGuiApplication::platformName()),
                "ratio", "measured", "target", "");
    bool allMet = true;
    for (const Pair& pair : pairs) {
        if (options.displayOnly && !pair.display)
            continue;
        const auto measured = collector.least.find(pair.measured);
        const auto baseline = collector.least.find(pair.baseline);
        // A benchmark filtered out, renamed or failed is no pass.
        if (measured == collector.least.end() || baseline == collector.least.end()) {
            std::printf("%-45s %8s %8.2f  NOT measured\n", pair.what, "-", pair.target);
            allMet = false;
            continue;
        }
        const double ratio = measured->second / baseline->second;
        const bool met = ratio <= pair.target;
        const bool tolerated = ratio <= pair.target * options.tolerance;
        if (pair.gates)
            allMet = allMet && tolerated;
        std::printf("%-45s %8.2f %8.2f  %s\n", pair.what, ratio, pair.target,
                    !pair.gates ? "(reported)"
                    : met       ? "met"
                    : tolerated ? "within the tolerance"
                                : "NOT met");
    }
    benchmark::Shutdown();
    return allMet ? 0 : 1;
}
