// The translate panel as the user waits on it, in the assembled application on a private X
// server with a window manager: from the translate hot key to the selected text in the panel's
// engine (beside the plain copy, xdotool's Ctrl+C and xclip reading it, on the same window), from
// the hot key to the panel's first frame, and from a model token to the frame that shows it.
// Every process it starts (the X server, the window manager, xdotool, xclip) is ended by it.
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"
#include "platform/linux/X11FrontmostApplication.h"
#include "runner/AppDelegate.h"
#include "runner/panels/TranslatePanelController.h"
#include "runner/panels/TranslatePanelWindow.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"
#include "support/X11CopySource.h"
#include "support/XvfbSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace zorvik;

namespace {

constexpr int kRepetitions = 15;

struct Rig {
    AppDelegate delegate;
    test::X11CopySource source{"selected words"};
    int round = 0;

    TranslateShortcutController& panel() {
        return delegate.translateEngine()->engine().services().find<TranslateShortcutController>();
    }
    TranslatePanelWindow& window() { return *delegate.translatePanel()->panelWindow(); }
};
Rig* rig = nullptr;

std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs a client to its end while the event loop turns (the clipboard may be served here).
QByteArray runClient(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    test::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10000);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return process.readAllStandardOutput();
}

// Hides the panel and gives the focus back to the copy source.
bool prepareRound(const QByteArray& text) {
    rig->delegate.translatePanel()->hidePanel(QStringLiteral("dismissed"));
    test::waitUntil([] { return !rig->window().isVisible(); });
    rig->source.setSelectedText(text);
    const X11FrontmostApplication frontmost;
    const bool active = test::waitUntil(
        [&] {
            runClient("xdotool", {"windowactivate", QString::number(rig->source.window())});
            const std::optional<FrontmostApplicationInfo> app = frontmost.current();
            return app && app->window == rig->source.window();
        },
        10000);
    test::waitUntil([] { return false; }, 150); // the capture of the previous round settles
    return active;
}

void BM_CopyBaseline_XdotoolCtrlCAndXclip(benchmark::State& state) {
    for (auto _ : state) {
        const QByteArray text = "baseline words " + QByteArray::number(++rig->round);
        if (!prepareRound(text)) {
            state.SkipWithError("the copy source did not become active");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        runClient("xdotool", {"key", "ctrl+c"});
        const QByteArray copied = runClient("xclip", {"-o", "-selection", "clipboard"});
        const double ms = elapsedMs(timer);
        if (copied != text) {
            state.SkipWithError("the copy did not land");
            break;
        }
        state.SetIterationTime(ms / 1000);
        samples()["baseline"].push_back(ms);
    }
}

void BM_HotkeyToCapturedTextAndPanelFrame(benchmark::State& state) {
    for (auto _ : state) {
        const QByteArray text = "selected words " + QByteArray::number(++rig->round);
        if (!prepareRound(text)) {
            state.SkipWithError("the copy source did not become active");
            break;
        }
        QElapsedTimer timer;
        std::optional<double> captured, visible;
        QObject scope;
        QObject::connect(&rig->panel(), &TranslateShortcutController::originalChanged, &scope, [&] {
            if (!captured && rig->panel().originalText() == QString(text))
                captured = elapsedMs(timer);
        });
        QObject::connect(&rig->window(), &QQuickWindow::frameSwapped, &scope, [&] {
            if (!visible)
                visible = elapsedMs(timer);
        });
        QProcess key;
        timer.start();
        // Held as a user holds it, released once the panel shows.
        key.start("xdotool", {"keydown", "ctrl+alt+super+t"});
        const bool done = test::waitUntil([&] { return captured && visible; }, 5000);
        key.waitForFinished();
        runClient("xdotool", {"keyup", "ctrl+alt+super+t"});
        if (!done) {
            state.SkipWithError("the hot key did not bring the selection into a shown panel");
            break;
        }
        state.SetIterationTime(*captured / 1000);
        samples()["captured"].push_back(*captured);
        samples()["visible"].push_back(*visible);
    }
}

void BM_TokenToFrame(benchmark::State& state) {
    MenuChannelRouter& main = MenuChannelRouter::instance(rig->delegate.mainEngine()->engine());
    for (auto _ : state) {
        const QString text = "texto del editor " + QString::number(++rig->round);
        main.invoke("headlessShowEditorText", QVariantMap{{"text", text}});
        if (!test::waitUntil(
                [&] { return rig->panel().originalText() == text && rig->window().isVisible(); })) {
            state.SkipWithError("the panel did not show the editor's text");
            break;
        }
        test::waitUntil([] { return false; }, 300); // the show animation is over
        QElapsedTimer timer;
        bool shown = false;
        std::optional<double> frame;
        QObject scope;
        QObject::connect(&rig->panel(), &TranslateShortcutController::outputChanged, &scope,
                         [&] { shown = rig->panel().output().contains("Hola"); });
        QObject::connect(&rig->window(), &QQuickWindow::frameSwapped, &scope, [&] {
            if (shown && !frame)
                frame = elapsedMs(timer);
        });
        timer.start();
        main.invoke("headlessTranslateToken",
                    QVariantMap{{"token", "Hola"}, {"gen", rig->panel().generation()}});
        if (!test::waitUntil([&] { return frame.has_value(); }, 5000)) {
            state.SkipWithError("the token never reached the screen");
            break;
        }
        state.SetIterationTime(*frame / 1000);
        samples()["token"].push_back(*frame);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void report(const char* key, const char* what, double targetMs) {
    const std::vector<double>& values = samples()[key];
    if (values.empty()) {
        std::printf("%s: not measured (target below %.0f ms)\n", what, targetMs);
        return;
    }
    const double figure = median(values);
    if (targetMs <= 0) {
        std::printf("%s: median %.1f ms, best %.1f ms over %zu rounds (the baseline)\n", what,
                    figure, *std::min_element(values.begin(), values.end()), values.size());
        return;
    }
    std::printf("%s: median %.1f ms, best %.1f ms over %zu rounds (target below %.0f ms)%s\n", what,
                figure, *std::min_element(values.begin(), values.end()), values.size(), targetMs,
                figure < targetMs ? "" : " below target");
}

} // namespace

BENCHMARK(BM_CopyBaseline_XdotoolCtrlCAndXclip)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotkeyToCapturedTextAndPanelFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenToFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    test::XvfbSession session;
    if (!session.start()) {
        std::fprintf(stderr, "cannot start Xvfb with openbox\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8() + "/data");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8() + "/config");
    auto assembled = std::make_unique<Rig>();
    rig = assembled.get();
    if (!rig->delegate.launch() ||
        !test::waitUntil([] { return rig->delegate.hasPanels(); }, 20000)) {
        std::fprintf(stderr, "the application did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    assembled.reset();
    report("baseline", "xdotool key ctrl+c, then xclip -o, on the same window", 0);
    report("captured", "hot key to the selected text in the panel's engine", 120);
    report("visible", "hot key to the panel's first frame", 100);
    report("token", "model token to its frame on screen", 20);
    return 0;
}
