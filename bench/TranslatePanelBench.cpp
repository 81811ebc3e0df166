// The translate panel as the user waits on it, in the assembled application on a private X
// server with a window manager: from the translate hot key to the selected text in the panel's
// engine (beside the plain copy, xdotool's Ctrl+C and xclip reading it, on the same window), from
// the hot key to the panel's first frame, from a model token to the frame that shows it, the
// process's CPU while the panel sits open beside the same process with it hidden, and how late
// the GUI thread runs a posted event while an answer streams at 200 pieces a second (pieces of
// the random-weight test model) beside the same with the panel open and idle.
// Every process it starts (the X server, the window manager, xdotool, xclip) is ended by it.
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/model_runtime/LlamaGeneration.h"
#include "app/core/model_runtime/LlamaLoadedModel.h"
#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"
#include "app/model_runtime/RandomGgufModel.h"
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
#include <QEventLoop>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace zorvik;

namespace {

constexpr int kRepetitions = 15;

struct Rig {
    AppDelegate delegate;
    test::X11CopySource source{"selected words"};
    int round = 0;
    bool panelShown = false; // its view is built at the first show's hot key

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
        const std::string show = std::exchange(rig->panelShown, true) ? "" : " first";
        samples()["captured" + show].push_back(*captured);
        samples()["visible" + show].push_back(*visible);
    }
}

void BM_TokenToFrame(benchmark::State& state) {
    MenuChannelRouter& main = MenuChannelRouter::instance(rig->delegate.mainEngine()->engine());
    for (auto _ : state) {
        const QString text = "texto del editor " + QString::number(++rig->round);
        rig->delegate.translatePanel()->showPanel(false);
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

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs the event loop, sleeping between events as the app's does.
void runFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The process's CPU over a few seconds of its event loop, in percent of one core.
double cpuShareOver(int milliseconds) {
    const double start = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(milliseconds);
    return (processCpuSeconds() - start) / (double(wall.elapsed()) / 1000) * 100;
}

// Shows the panel with a text from another application (empty: nothing to translate) and, with
// an answer, that answer streamed to its end after the model's refusal has come (no model is
// installed); then lets the panel settle.
bool showSession(const QString& text, const QString& answer = QString()) {
    TranslatePanelController& controller = *rig->delegate.translatePanel();
    controller.showPanel(false);
    if (!test::waitUntil([&] { return rig->window().isVisible(); }))
        return false;
    controller.deliver(text, controller.currentCaptureEpoch(), TranslateMode::Translate);
    if (!test::waitUntil([&] {
            return text.isEmpty()
                       ? rig->panel().status() == TranslateShortcutController::Status::Empty
                       : rig->panel().originalText() == text;
        }))
        return false;
    runFor(500);
    if (!answer.isEmpty()) {
        MenuChannelRouter& main = MenuChannelRouter::instance(rig->delegate.mainEngine()->engine());
        const qint64 gen = rig->panel().generation();
        main.invoke("headlessTranslateToken", QVariantMap{{"token", answer}, {"gen", gen}});
        main.invoke("headlessTranslateDone", QVariantMap{{"gen", gen}});
        if (!test::waitUntil([&] { return rig->panel().output() == answer; }))
            return false;
    }
    runFor(1000); // the show animation and the first frames are over
    return rig->window().isVisible();
}

// The process's share in paired rounds: the panel hidden, then open with the same content, one
// after the other, so that each open window has a floor taken beside it under the same load.
struct CpuRounds {
    std::vector<double> hidden, shown, above;
};
struct CpuFigures {
    CpuRounds empty, result;
} cpu;

// With ZORVIK_SHOT_DIR set, the panel as it stands is saved there (scripts/ takes the shots): as
// the scene draws it, and as the X server holds it ("-x": without a compositor the window is cut
// to its card).
void saveShot(const char* name) {
    const QString dir = qEnvironmentVariable("ZORVIK_SHOT_DIR");
    if (dir.isEmpty())
        return;
    rig->window().grabWindow().save(dir + "/" + name + ".png");
    QGuiApplication::primaryScreen()
        ->grabWindow(rig->window().winId())
        .save(dir + "/" + name + "-x.png");
}

void measurePanelCpu() {
    constexpr int kRounds = 3;
    constexpr int kWindowMs = 4000;
    const auto hiddenShare = [&] {
        rig->delegate.translatePanel()->hidePanel(QStringLiteral("dismissed"));
        test::waitUntil([] { return !rig->window().isVisible(); });
        runFor(1000); // the hide and the start-up's own work are over
        return cpuShareOver(kWindowMs);
    };
    const auto measure = [&](CpuRounds& rounds, const char* shot, const QString& text,
                             const QString& answer) {
        for (int round = 0; round < kRounds; ++round) {
            const double hidden = hiddenShare();
            if (!showSession(text, answer))
                return;
            const double shown = cpuShareOver(kWindowMs);
            rounds.hidden.push_back(hidden);
            rounds.shown.push_back(shown);
            rounds.above.push_back(shown - hidden);
        }
        saveShot(shot);
    };
    measure(cpu.empty, "translate-empty", QString(), QString());
    measure(cpu.result, "translate-result",
            QStringLiteral("The house is big and has a garden full of flowers."),
            QStringLiteral("La casa es grande y tiene un jardín lleno de flores.\n\n"
                           "Detrás hay un río donde los niños juegan en verano."));
    rig->delegate.translatePanel()->hidePanel(QStringLiteral("dismissed"));
}

// Pieces as the random-weight test model hands them on, enough for count tokens.
QStringList randomModelPieces(int count) {
    QTemporaryDir dir;
    test::RandomGgufModel model;
    model.vocabPath = test::RandomGgufModel::vocabulary("qwen2");
    model.write(dir.filePath("random.gguf"));
    auto loaded = LlamaLoadedModel::load(dir.filePath("random.gguf"), 4096);
    QStringList pieces;
    std::atomic<bool> stop{false};
    for (int round = 0; pieces.size() < count && round < 50; ++round) {
        LlamaGeneration::run(*loaded, "Translate into Spanish: the house is big", 0.7, stop,
                             [&](const QString& piece) {
                                 pieces << piece;
                                 if (pieces.size() == count)
                                     stop = true;
                             });
    }
    return pieces;
}

struct LatencyFigures {
    std::vector<double> idle, streaming;
    int pieces = 0;
    double seconds = 0;
} latency;

// How late the GUI thread answers: a timer due every 20 ms, each measured from when it was due
// to when it ran, for as long as busy() holds.
std::vector<double> probeLatency(const std::function<bool()>& busy) {
    constexpr int kPeriodMs = 20;
    std::vector<double> delays;
    QEventLoop loop;
    QElapsedTimer since;
    std::function<void()> next = [&] {
        if (since.isValid())
            delays.push_back(std::max(0.0, double(since.nsecsElapsed()) / 1e6 - kPeriodMs));
        if (!busy()) {
            loop.quit();
            return;
        }
        since.start();
        QTimer::singleShot(kPeriodMs, Qt::PreciseTimer, &loop, next);
    };
    QTimer::singleShot(0, &loop, next);
    loop.exec();
    return delays;
}

// The pieces go out of the main engine at 200 a second, as its headless translation sends them;
// a late turn of the loop sends every piece due by then, as a model's queued pieces would come.
void measureStreamingLatency() {
    constexpr int kPiecesPerSecond = 200;
    const QStringList pieces = randomModelPieces(3 * kPiecesPerSecond);
    if (!showSession(QStringLiteral("The house is big and has a garden full of flowers.")))
        return;
    QElapsedTimer idleTime;
    idleTime.start();
    latency.idle = probeLatency([&] { return idleTime.elapsed() < 3000; });

    MenuChannelRouter& main = MenuChannelRouter::instance(rig->delegate.mainEngine()->engine());
    const qint64 gen = rig->panel().generation();
    QElapsedTimer streaming;
    streaming.start();
    int sent = 0;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        const int due =
            std::min(int(pieces.size()), int(streaming.elapsed() * kPiecesPerSecond / 1000) + 1);
        for (; sent < due; ++sent)
            main.invoke("headlessTranslateToken",
                        QVariantMap{{"token", pieces[sent]}, {"gen", gen}});
        if (sent == pieces.size()) {
            main.invoke("headlessTranslateDone", QVariantMap{{"gen", gen}});
            pace.stop();
        }
    });
    pace.start(5);
    latency.streaming = probeLatency([&] { return pace.isActive(); });
    latency.seconds = double(streaming.elapsed()) / 1000;
    latency.pieces = sent;
    test::waitUntil([&] { return rig->panel().output() == pieces.join(QString()); }, 20000);
    rig->delegate.translatePanel()->hidePanel(QStringLiteral("dismissed"));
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

std::string listed(const std::vector<double>& values) {
    std::string text;
    for (const double value : values)
        text += (text.empty() ? "" : " ") + QString::number(value, 'f', 2).toStdString();
    return text;
}

void reportCpu() {
    constexpr double kTarget = 2.0;
    const auto line = [&](const char* what, const CpuRounds& rounds) {
        if (rounds.above.empty()) {
            std::printf("%s: not measured\n", what);
            return;
        }
        const double above = median(rounds.above);
        std::printf("%s: %.2f %% of a core beside %.2f %% with the panel hidden (the floor, same "
                    "rounds), %.2f %% above it (rounds %s; target below %.0f %%)%s\n",
                    what, median(rounds.shown), median(rounds.hidden), above,
                    listed(rounds.above).c_str(), kTarget, above < kTarget ? "" : " below target");
    };
    line("translate panel open and idle, nothing to translate", cpu.empty);
    line("translate panel open and idle, an answer shown", cpu.result);
}

void reportLatency() {
    constexpr double kTarget = 50;
    const auto line = [&](const char* what, const std::vector<double>& delays, bool target) {
        if (delays.empty()) {
            std::printf("%s: not measured\n", what);
            return;
        }
        const double figure = median(delays);
        const double worst = *std::max_element(delays.begin(), delays.end());
        std::printf("%s: median %.1f ms, worst %.1f ms over %zu probes", what, figure, worst,
                    delays.size());
        if (target)
            std::printf(" (target below %.0f ms)%s\n", kTarget,
                        figure < kTarget ? "" : " below target");
        else
            std::printf(" (the floor)\n");
    };
    line("GUI thread latency, panel open and idle", latency.idle, false);
    line("GUI thread latency while an answer streams", latency.streaming, true);
    if (latency.seconds > 0)
        std::printf("  streamed %d pieces of the random-weight model in %.2f s (%.0f a second)\n",
                    latency.pieces, latency.seconds, latency.pieces / latency.seconds);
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
    AppDelegate::prepareProcess(); // the app's own scene graph, as main() sets it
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
    measurePanelCpu();
    measureStreamingLatency();
    assembled.reset();
    report("baseline", "xdotool key ctrl+c, then xclip -o, on the same window", 0);
    report("captured", "hot key to the selected text in the panel's engine", 120);
    report("visible", "hot key to the panel's first frame", 150);
    report("captured first", "hot key to the selected text, the panel's first show", 120);
    report("visible first", "hot key to the panel's first frame, its first show", 150);
    report("token", "model token to its frame on screen", 20);
    reportCpu();
    reportLatency();
    return 0;
}
