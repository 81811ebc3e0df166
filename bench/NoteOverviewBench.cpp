// The note overview as the user waits on it, over notes of 20 KB with 20 formulas each (inline
// and display math, headings, a table, lists and code): ⌘1 (focus the card) and ⌘O (open its
// overview) to the overview's first frame, with MathJax loaded and the note's formulas not drawn
// before (a note opened for the first time), and again with its formulas cached; then the time
// until every formula is drawn. A fresh window then loads MathJax cold while a 1 ms timer on the
// GUI thread records the longest gap between its ticks.
// Runs the main window's page over a real database on the offscreen platform, keys sent to the
// window as the user types them.
#include "app/common/SharedViews.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/markdown/MarkdownBlocksModel.h"
#include "app/core/markdown/MathRenderer.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/features/notes/di/NotesBinding.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "app/features/notes/presentation/controllers/SearchNotesController.h"
#include "app/features/update_badge/presentation/UpdateBadgeController.h"
#include "app/shell/HomeMacPage.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "support/FutureWait.h"

#include "NextFrame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace zorvik;

namespace {

constexpr int kNotes = 10; // ⌘1 to ⌘0 reach them all
constexpr int kNoteChars = 20'000;
constexpr int kFormulas = 20;
constexpr double kFirstFrameTargetMs = 100;
constexpr double kStallTargetMs = 16;

// Twelve inline and eight display formulas; %1 makes each note's own.
const QStringList kInline = {"x_{%1}^2 + y^2",     "\\alpha_{%1} + \\beta", "\\sqrt{%1 + z}",
                             "e^{i\\pi %1}",       "\\frac{a}{b_{%1}}",     "f(x) = x^{%1}",
                             "\\sum_{k=0}^{%1} k", "\\vec{v}_{%1}",         "\\hat{H}\\psi_{%1}",
                             "\\log_2 %1",         "\\binom{%1}{2}",        "\\lambda_{%1}"};
const QStringList kDisplay = {"\\int_0^{%1} x^2\\,dx = \\frac{%1^3}{3}",
                              "\\sum_{n=1}^{\\infty} \\frac{1}{n^{%1}}",
                              "\\begin{pmatrix} %1 & 2 \\\\ 3 & 4 \\end{pmatrix}",
                              "\\lim_{x \\to %1} \\frac{\\sin x}{x}",
                              "\\nabla \\cdot \\vec{E}_{%1} = \\frac{\\rho}{\\varepsilon_0}",
                              "\\oint_{C_{%1}} \\vec{B} \\cdot d\\vec{l} = \\mu_0 I",
                              "x_{%1} = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}",
                              "\\prod_{i=1}^{%1} (1 + q^i)"};

const char* kProse =
    "The experiment ran for several weeks and the figures below were collected on each day of "
    "the **second** series, with the _usual_ corrections applied; see the "
    "[lab notes](https://example.org/lab) and the `calibrate.py` script for details. ";

// One note of about kNoteChars characters; its formulas name the note, so no two notes share one.
QString noteText(int note) {
    const auto tex = [note](const QString& form) { return form.arg(note); };
    QString text = QStringLiteral("Lecture %1, an overview.\n\n").arg(note);
    int inlineUsed = 0;
    for (int section = 0; section < 8; ++section) {
        text += QStringLiteral("## Section %1\n\n").arg(section + 1);
        for (int p = 0; p < 3; ++p) {
            text += QString::fromLatin1(kProse).repeated(2);
            if (inlineUsed < kInline.size() && p < 2)
                text += QStringLiteral("Here $%1$ holds. ").arg(tex(kInline[inlineUsed++]));
            text += QStringLiteral("\n\n");
        }
        text += QStringLiteral("$$%1$$\n\n").arg(tex(kDisplay[section]));
        text += QStringLiteral("- first point of section %1\n- second point, **bold**\n"
                               "  - a nested point\n1. one\n2. two\n\n")
                    .arg(section + 1);
        if (section == 3)
            text += QStringLiteral("| Quantity | Value | Note |\n|---|---|---|\n"
                                   "| Energy | 12.5 J | measured |\n| Mass | 3.1 kg | given |\n"
                                   "| Speed | 9.8 m/s | derived |\n\n");
        if (section == 5)
            text += QStringLiteral("```python\ndef mean(values):\n    return sum(values) / "
                                   "len(values)\n\nprint(mean([1, 2, 3]))\n```\n\n");
    }
    while (text.size() < kNoteChars)
        text += QString::fromLatin1(kProse) + QStringLiteral("\n\n");
    return text;
}

// The main window's page over a database of its own, as the App's entry point builds it.
struct MainWindowRig {
    TempAppDirectories directories;
    FakePasteboard pasteboard;
    RecordingUrlOpener urlOpener;
    QQuickWindow window;
    AppEngine engine{&window, [this] {
                         PlatformServices platform;
                         platform.directories = &directories;
                         platform.pasteboard = &pasteboard;
                         platform.urlOpener = &urlOpener;
                         return platform;
                     }()};

    MainWindowRig() {
        SharedViews::install(engine);
        NotesBinding::dependencies(engine);
        UpdateBadgeController::install(engine);
        notes();
        settle();
        HomeMacPage::build(engine);
        engine.runRootView(QStringLiteral("shell/MainApp.qml"));
        window.resize(1400, 900);
        window.show();
        nextFrame(window);
    }

    NotesController& notes() { return engine.services().find<NotesController>(); }
    SearchNotesController& search() { return engine.services().find<SearchNotesController>(); }
    MathRenderer& math() { return engine.services().find<MathRenderer>(); }

    void settle() {
        test::waitFor(
            engine.services().find<AppDatabase>().read([](DatabaseConnection&) { return 0; }));
        test::runQueuedEvents();
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(&window, key, modifiers);
    }

    // Every note listed on the search page: advanced mode, "all".
    void listAll(int count) {
        key(Qt::Key_F);
        if (!search().advancedMode())
            key(Qt::Key_T);
        for (const char letter : {'a', 'l', 'l'})
            QTest::keyClick(&window, letter);
        test::waitUntil([&] { return search().results()->count() == count; }, 10000);
        nextFrame(window);
    }

    // The formulas of the overview's note that the renderer has not drawn yet.
    int formulasMissing() {
        const MathRenderer& renderer = math();
        int missing = 0;
        for (const MarkdownBlock& block : search().overviewBlocks()->blocks()) {
            if (block.kind == MarkdownBlock::Kind::displayMath && !renderer.find(block.text, true))
                ++missing;
            for (const QString& tex : block.formulas)
                missing += renderer.find(tex, false) ? 0 : 1;
        }
        return missing;
    }

    // Runs the event loop until the renderer has drawn every formula of the overview's note; the
    // note is looked at again only when a formula arrives, so the wait costs the GUI thread little.
    void waitAllDrawn() {
        bool arrived = true;
        const QMetaObject::Connection connection = QObject::connect(
            &math(), &MathRenderer::formulaReady, &window, [&] { arrived = true; });
        int missing = 1;
        test::waitUntil(
            [&] {
                if (arrived)
                    missing = formulasMissing();
                arrived = false;
                return missing == 0;
            },
            60000);
        QObject::disconnect(connection);
    }
};

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void report(benchmark::State& state, const char* what, double figure, double target) {
    state.counters[what] = figure;
    std::printf("%s: %.1f (target < %.0f)%s\n", what, figure, target,
                figure < target ? "" : "  below target");
}

void note(benchmark::State& state, const char* what, double figure) {
    state.counters[what] = figure;
    std::printf("%s: %.1f (no target)\n", what, figure);
}

// The times of one opening: ⌘N to its frame, ⌘O to its frame, and ⌘O until every formula drawn.
struct Opening {
    double focusMs = 0;
    double openMs = 0;
    double allDrawnMs = 0;
    int missingAtFirstFrame = 0;
};

Opening openNote(MainWindowRig& rig, int card) {
    Opening times;
    QElapsedTimer timer;
    timer.start();
    rig.key(Qt::Key(card == 9 ? Qt::Key_0 : Qt::Key_1 + card));
    nextFrame(rig.window);
    times.focusMs = msSince(timer);
    timer.restart();
    rig.key(Qt::Key_O);
    nextFrame(rig.window);
    times.openMs = msSince(timer);
    times.missingAtFirstFrame = rig.formulasMissing();
    rig.waitAllDrawn();
    nextFrame(rig.window);
    times.allDrawnMs = msSince(timer);
    return times;
}

void closeOverview(MainWindowRig& rig) {
    rig.key(Qt::Key_Escape);
    nextFrame(rig.window);
    test::waitUntil([] { return false; }, 100);
}

MainWindowRig* rig = nullptr;

// The realistic case: MathJax has been loaded by an earlier note, this note's formulas are new.
void BM_OverviewFirstOpen(benchmark::State& state) {
    std::vector<double> focus, open, drawn, total;
    int missing = 0;
    int card = 1; // card 0 warmed MathJax
    for (auto _ : state) {
        const Opening times = openNote(*rig, card++);
        focus.push_back(times.focusMs);
        open.push_back(times.openMs);
        total.push_back(times.focusMs + times.openMs);
        drawn.push_back(times.allDrawnMs);
        missing = std::max(missing, times.missingAtFirstFrame);
        state.SetIterationTime((times.focusMs + times.openMs) / 1000);
        closeOverview(*rig);
    }
    state.SetLabel("MathJax warm, formulas not cached; up to " + std::to_string(missing) + " of " +
                   std::to_string(kFormulas) + " formulas as TeX in the first frame");
    std::printf("MathJax warm, formulas not cached (first opening of each note):\n");
    note(state, "focus_card_to_frame_ms", median(focus));
    report(state, "open_to_first_frame_ms", median(open), kFirstFrameTargetMs);
    report(state, "focus_and_open_ms", median(total), kFirstFrameTargetMs);
    note(state, "open_to_all_formulas_drawn_ms", median(drawn));
}

// The same notes again: their formulas are cached.
void BM_OverviewReopen(benchmark::State& state) {
    std::vector<double> open, total;
    int card = 1;
    for (auto _ : state) {
        const Opening times = openNote(*rig, card);
        card = card % (kNotes - 1) + 1;
        open.push_back(times.openMs);
        total.push_back(times.focusMs + times.openMs);
        state.SetIterationTime((times.focusMs + times.openMs) / 1000);
        closeOverview(*rig);
    }
    state.SetLabel("MathJax warm, formulas cached");
    std::printf("MathJax warm, formulas cached (a note opened before):\n");
    report(state, "open_to_first_frame_ms", median(open), kFirstFrameTargetMs);
    report(state, "focus_and_open_ms", median(total), kFirstFrameTargetMs);
}

// Ticks of a 1 ms timer on the GUI thread; the longest gap between two is the longest stall.
class StallMeter {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, msSince(sinceTick_));
            sinceTick_.restart();
        });
    }
    void start() {
        longest_ = 0;
        sinceTick_.start();
        timer_.start();
    }
    double longestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer sinceTick_;
    double longest_ = 0;
};

// A fresh window, MathJax not loaded: a note with formulas opened, the GUI thread's longest stall
// from the overview's first frame until MathJax has loaded, then until the note's formulas are
// drawn; beside them the longest stall of the same window left alone for a second, which is what
// the machine's load alone gives.
void BM_MathJaxColdLoad(benchmark::State& state) {
    std::vector<double> load, loadStall, drawn, drawStall, idleStall;
    bool allLoaded = true;
    for (auto _ : state) {
        MainWindowRig fresh;
        fresh.notes().addNote(QStringLiteral("Cold"), noteText(100), std::nullopt, std::nullopt);
        fresh.settle();
        fresh.listAll(1);
        qint64 loadMs = -1;
        QObject::connect(&fresh.math(), &MathRenderer::loadFinished, &fresh.window,
                         [&](bool ok, qint64 ms) {
                             allLoaded = allLoaded && ok;
                             loadMs = ms;
                         });
        fresh.key(Qt::Key_1);
        fresh.key(Qt::Key_O);
        nextFrame(fresh.window);
        StallMeter meter;
        meter.start();
        QElapsedTimer wall;
        wall.start();
        test::waitUntil([&] { return loadMs >= 0; }, 60000);
        state.SetIterationTime(msSince(wall) / 1000);
        load.push_back(double(loadMs));
        loadStall.push_back(meter.longestMs());
        meter.start();
        fresh.waitAllDrawn();
        nextFrame(fresh.window);
        drawn.push_back(msSince(wall));
        drawStall.push_back(meter.longestMs());
        test::waitUntil([] { return false; }, 500);
        meter.start();
        test::waitUntil([] { return false; }, 1000);
        idleStall.push_back(meter.longestMs());
    }
    state.SetLabel(allLoaded ? "MathJax cold" : "MathJax did not load");
    std::printf("MathJax cold (fresh window, median of %zu):\n", load.size());
    note(state, "mathjax_load_ms", median(load));
    report(state, "longest_gui_stall_during_load_ms", median(loadStall), kStallTargetMs);
    note(state, "first_frame_to_all_formulas_drawn_ms", median(drawn));
    report(state, "longest_gui_stall_while_formulas_arrive_ms", median(drawStall), kStallTargetMs);
    note(state, "longest_gui_stall_idle_ms", median(idleStall));
}

BENCHMARK(BM_OverviewFirstOpen)
    ->UseManualTime()
    ->Iterations(kNotes - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewReopen)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MathJaxColdLoad)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    // The MathJax bundle's declaration-order notes from the script compiler.
    qputenv("QT_LOGGING_RULES", "qt.qml.compiler=false");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        MainWindowRig shared;
        for (int i = 0; i < kNotes; ++i)
            shared.notes().addNote(QStringLiteral("Lecture %1").arg(i), noteText(i), std::nullopt,
                                   std::nullopt);
        shared.settle();
        shared.listAll(kNotes);
        // MathJax warm: the first card's overview loads it and draws that note's formulas.
        openNote(shared, 0);
        closeOverview(shared);
        rig = &shared;
        benchmark::RunSpecifiedBenchmarks();
        rig = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
