// The translate hot key's selection capture in the assembled application on a private X server
// with a window manager, whatever the user's clipboard holds: from the hot key to the panel's
// first frame when another Qt application in front holds the selection (PRIMARY) and an image
// on the clipboard, beside xclip reading the same PRIMARY; and, when the selection must be
// copied, the longest the GUI thread goes without turning its event loop while the clipboard is
// saved, copied over and given back, beside the same loop left idle. Every process it starts is
// ended by it.
#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"
#include "platform/linux/X11FrontmostApplication.h"
#include "runner/AppDelegate.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "runner/panels/TranslatePanelController.h"
#include "runner/panels/TranslatePanelWindow.h"
#include "runner/selection/SelectionCapture.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"
#include "support/X11CopySource.h"
#include "support/X11SelectionOwner.h"
#include "support/XvfbSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace zorvik;

namespace {

constexpr int kRounds = 9;
constexpr double kPanelTargetMs = 150;
constexpr double kStallTargetMs = 50;
const QString kHotkey = QStringLiteral("ctrl+alt+super+t");

std::unique_ptr<AppDelegate> delegate;

std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

void settle(int ms) {
    test::waitUntil([] { return false; }, ms);
}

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

TranslateShortcutController& panel() {
    return delegate->translateEngine()->engine().services().find<TranslateShortcutController>();
}
TranslatePanelWindow& panelWindow() {
    return *delegate->translatePanel()->panelWindow();
}

// Hides the panel and makes the window active again.
bool prepareRound(quint32 window) {
    delegate->translatePanel()->hidePanel(QStringLiteral("dismissed"));
    test::waitUntil([] { return !panelWindow().isVisible(); });
    const X11FrontmostApplication frontmost;
    const bool active = test::waitUntil(
        [&] {
            runClient("xdotool", {"windowactivate", QString::number(window)});
            const std::optional<FrontmostApplicationInfo> app = frontmost.current();
            return app && app->window == window;
        },
        10000);
    settle(300); // the monitor's capture of anything new is over
    return active;
}

// Another Qt application: a text selected in its window, an image on the clipboard.
struct SelectionHolder {
    explicit SelectionHolder(const QString& image) {
        process.start(ZORVIK_SELECTION_HOLDER, {"--primary", "held words", "--image", image});
        QByteArray output;
        ready = process.waitForStarted() && test::waitUntil(
                                                [&] {
                                                    output += process.readAllStandardOutput();
                                                    return output.contains("ready");
                                                },
                                                30000);
        window = test::XvfbSession::windowOfProcess(process.processId());
    }
    ~SelectionHolder() {
        process.kill();
        process.waitForFinished();
    }
    void select(const QByteArray& text) { process.write(text + "\n"); }

    QProcess process;
    bool ready = false;
    quint32 window = 0;
};

// One holder per image for all the rounds of its benchmark: the clipboard holds that image the
// whole time, as the user's does. A holder started per repetition would copy its image again
// before every hot key, and the monitor's capture of that new copy would be measured with it.
std::map<QString, std::unique_ptr<SelectionHolder>> holders;

SelectionHolder& holderWith(const QString& image) {
    std::unique_ptr<SelectionHolder>& holder = holders[image];
    if (!holder) {
        bool captured = false;
        QObject scope;
        QObject::connect(delegate->clipboardMonitor(), &ClipboardMonitor::captureFinished, &scope,
                         [&] { captured = true; });
        holder = std::make_unique<SelectionHolder>(image);
        if (holder->ready && !test::waitUntil([&] { return captured; }, 60000))
            std::fprintf(stderr, "the monitor never captured the %s image\n", qPrintable(image));
    }
    return *holder;
}

void primaryPathWith(benchmark::State& state, const char* key, const QString& image) {
    SelectionHolder& holder = holderWith(image);
    if (!holder.ready || holder.window == 0) {
        state.SkipWithError("the selection holder did not start");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        const QByteArray text = "held words " + QByteArray::number(++round);
        holder.select(text);
        if (!prepareRound(holder.window) || !test::waitUntil([&] {
                return runClient("xclip", {"-o", "-selection", "primary"}) == text;
            })) {
            state.SkipWithError("the holder did not become active with its selection");
            break;
        }
        QElapsedTimer peer;
        peer.start();
        runClient("xclip", {"-o", "-selection", "primary"});
        samples()["xclip"].push_back(elapsedMs(peer));

        QElapsedTimer timer;
        std::optional<double> visible;
        QObject scope;
        QObject::connect(&panelWindow(), &QQuickWindow::frameSwapped, &scope, [&] {
            if (!visible && panel().originalText() == QString(text))
                visible = elapsedMs(timer);
        });
        QProcess press;
        timer.start();
        // The chord at once: xdotool's default 12 ms between its keys is the hand's time, not the
        // app's, and the hot key only fires on the last one.
        press.start("xdotool", {"keydown", "--delay", "0", kHotkey});
        const bool done = test::waitUntil([&] { return visible.has_value(); }, 10000);
        press.waitForFinished();
        runClient("xdotool", {"keyup", kHotkey});
        if (!done) {
            state.SkipWithError("the selection never reached a shown panel");
            break;
        }
        state.SetIterationTime(*visible / 1000);
        samples()[key].push_back(*visible);
    }
}

void BM_PrimaryPath_NothingOnTheClipboard(benchmark::State& state) {
    primaryPathWith(state, "primary, small image", "16x16");
}
void BM_PrimaryPath_1080pImageOnTheClipboard(benchmark::State& state) {
    primaryPathWith(state, "primary, 1080p image", "1920x1080");
}
void BM_PrimaryPath_4kImageOnTheClipboard(benchmark::State& state) {
    primaryPathWith(state, "primary, 4K image", "3840x2160");
}

// The longest gap between turns of the event loop while the condition holds.
double longestStall(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    double longest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, elapsedMs(sinceTurn));
        sinceTurn.restart();
    });
    probe.start(0);
    test::waitUntil(done, timeoutMs);
    probe.stop();
    return std::max(longest, elapsedMs(sinceTurn));
}

// A window without a PRIMARY of its own in front: the copy, with the clipboard held by an owner
// made by `own`.
void copyPathWith(benchmark::State& state, const char* key,
                  const std::function<std::shared_ptr<void>()>& own) {
    test::X11CopySource source("copied words");
    int round = 0;
    for (auto _ : state) {
        const std::shared_ptr<void> owner = own();
        const QByteArray text = "copied words " + QByteArray::number(++round);
        source.setSelectedText(text);
        if (!prepareRound(source.window())) {
            state.SkipWithError("the copy source did not become active");
            break;
        }
        samples()["idle"].push_back(longestStall([] { return false; }, 300));
        runClient("xdotool", {"keydown", kHotkey});
        bool started = false;
        const double stall = longestStall(
            [&] {
                started = started || delegate->selectionCapture()->isRunning();
                return started && !delegate->selectionCapture()->isRunning();
            },
            20000);
        runClient("xdotool", {"keyup", kHotkey});
        state.SetIterationTime(stall / 1000);
        samples()[key].push_back(stall);
    }
}

test::X11SelectionOwner::Targets twelveTargets() {
    test::X11SelectionOwner::Targets targets;
    for (int i = 0; i < 12; ++i)
        targets.append({"application/x-bench-" + QByteArray::number(i), "unread"});
    return targets;
}

void BM_CopyPath_1080pQtImageOwner(benchmark::State& state) {
    copyPathWith(state, "copy, 1080p Qt image owner",
                 [] { return std::make_shared<SelectionHolder>(QStringLiteral("1920x1080")); });
}
void BM_CopyPath_HungOwnerOf12Targets(benchmark::State& state) {
    copyPathWith(state, "copy, hung owner of 12 targets", [] {
        return std::make_shared<test::X11SelectionOwner>("CLIPBOARD", twelveTargets(), false);
    });
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
double worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void reportPanel(const char* key) {
    const std::vector<double>& values = samples()[key];
    if (values.empty()) {
        std::printf("hot key to panel, %s: not measured (target below %.0f ms)\n", key,
                    kPanelTargetMs);
        return;
    }
    const double figure = median(values);
    std::printf("hot key to panel, %s: median %.1f ms, worst %.1f ms over %zu rounds (target "
                "below %.0f ms; peer xclip -o primary median %.1f ms)%s\n",
                key, figure, worst(values), values.size(), kPanelTargetMs,
                median(samples()["xclip"]), figure < kPanelTargetMs ? "" : " below target");
}

void reportStall(const char* key) {
    const std::vector<double>& values = samples()[key];
    if (values.empty()) {
        std::printf("GUI thread stall, %s: not measured (target below %.0f ms)\n", key,
                    kStallTargetMs);
        return;
    }
    const double figure = worst(values);
    std::printf("GUI thread stall, %s: longest %.1f ms over %zu captures (target below %.0f ms; "
                "floor, the idle loop: %.1f ms)%s\n",
                key, figure, values.size(), kStallTargetMs, worst(samples()["idle"]),
                figure < kStallTargetMs ? "" : " below target");
}

} // namespace

BENCHMARK(BM_PrimaryPath_NothingOnTheClipboard)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRounds)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrimaryPath_1080pImageOnTheClipboard)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRounds)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrimaryPath_4kImageOnTheClipboard)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRounds)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPath_1080pQtImageOwner)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPath_HungOwnerOf12Targets)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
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
    AppDelegate::prepareProcess(); // the app's own scene graph and style, as main() sets them
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8() + "/data");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8() + "/config");
    delegate = std::make_unique<AppDelegate>();
    if (!delegate->launch() || !test::waitUntil([] { return delegate->hasPanels(); }, 20000)) {
        std::fprintf(stderr, "the application did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    holders.clear();
    delegate.reset();
    for (const char* key : {"primary, small image", "primary, 1080p image", "primary, 4K image"})
        reportPanel(key);
    for (const char* key : {"copy, 1080p Qt image owner", "copy, hung owner of 12 targets"})
        reportStall(key);
    return 0;
}
