// The clipboard panel as the user waits on it, over a history of 200 entries (8 of them 4K
// screenshots): the clipboard hot key to the panel's first frame with the fresh list, a filter
// keystroke to the next frame, and the resident memory the full panel adds to the idle process.
// Runs the host's panel controller and the real clipboard engine on the offscreen platform.
#include "app/core/engine/AppEngine.h"
#include "app/features/clipboard_history/presentation/ClipboardHistoryController.h"
#include "platform/fake/FakeFrontmostApplication.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeSyntheticKeys.h"
#include "platform/fake/FakeWindowActivation.h"
#include "platform/fake/RecordingFileManager.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "runner/panels/ClipboardPanelController.h"
#include "runner/paste/PasteBack.h"
#include "runner/paste/PasteTarget.h"
#include "runner/quicklook/QuickLookCoordinator.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"

#include "NextFrame.h"
#include "support/ManualClock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorvik;

namespace {

constexpr int kEntries = 200;
constexpr int kImages = 8;
constexpr double kShowTargetMs = 100;
constexpr double kKeystrokeTargetMs = 16;
constexpr double kMemoryTargetMb = 80;

double residentMb() {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The host's clipboard panel with its engine, and a pasteboard monitor the test feeds.
struct Panel {
    TempAppDirectories directories;
    FakePasteboard pasteboard;
    FakePasteboard primary;
    RecordingUrlOpener opener;
    FakeFrontmostApplication frontmost;
    FakeWindowActivation activation;
    FakeSyntheticKeys keys;
    RecordingFileManager files;
    QuickLookCoordinator quickLook;
    test::ManualClock clock; // the monitor never polls
    ClipboardMonitor monitor{pasteboard, frontmost, directories.appDataDir(), clock};
    PasteTarget pasteTarget;
    PasteBack pasteBack{keys, activation, frontmost, {pasteboard, primary}, pasteTarget};
    std::unique_ptr<ClipboardPanelController> controller;

    Panel() {
        PlatformServices platform;
        platform.directories = &directories;
        platform.pasteboard = &pasteboard;
        platform.urlOpener = &opener;
        controller = std::make_unique<ClipboardPanelController>(ClipboardPanelController::Services{
            platform, frontmost, activation, files, quickLook, pasteBack, pasteTarget, monitor});
        controller->holdView(); // as the app does: the first show builds the view
        controller->initialize();
    }

    QQuickWindow& window() { return *controller->panel(); }
    ClipboardHistoryController& history() {
        return controller->engineHost()->engine().services().find<ClipboardHistoryController>();
    }

    // Fills the history through the capture channel, as the monitor does.
    void seed() {
        const QString blobs = directories.appDataDir() + "/bench-blobs";
        QDir().mkpath(blobs);
        QImage screenshot(3840, 2160, QImage::Format_RGB32);
        screenshot.fill(QColor(30, 30, 40));
        QPainter(&screenshot).fillRect(200, 200, 3000, 1500, QColor(200, 80, 120));
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
        for (int i = 0; i < kEntries; ++i) {
            QVariantMap event{{"copiedAtEpochMs", start.addSecs(i * 60).toMSecsSinceEpoch()},
                              {"sourceAppName", "Editor"},
                              {"sourceAppBundleId", "editor"}};
            if (i % (kEntries / kImages) == 0) {
                const QString blob = QStringLiteral("%1/shot%2.png").arg(blobs).arg(i);
                const QString thumb = QStringLiteral("%1/thumb%2.png").arg(blobs).arg(i);
                screenshot.save(blob);
                screenshot.scaled(240, 135).save(thumb);
                event.insert({{"type", "image"},
                              {"imageBlobPath", blob},
                              {"thumbnailPath", thumb},
                              {"byteSize", QFileInfo(blob).size()},
                              {"width", 3840},
                              {"height", 2160}});
            } else {
                event.insert({{"type", "text"},
                              {"text", QStringLiteral("Entry %1: meeting notes, draft figures and "
                                                      "a link to https://example.org/%1")
                                           .arg(i)}});
            }
            controller->engineHost()->channel().invokeMethod("clipboardEntryCaptured", event);
        }
        test::waitUntil([&] { return history().list().entries().size() == kEntries; }, 60000);
        test::waitFor(history().capturesSettled(), 60000);
    }

    // The hot key's action to the first frame after the App relisted.
    double timeShow() {
        bool shown = false;
        QObject::connect(
            &history(), &ClipboardHistoryController::panelShown, &window(), [&] { shown = true; },
            Qt::SingleShotConnection);
        QElapsedTimer timer;
        timer.start();
        controller->showPanel();
        test::waitUntil([&] { return shown; }, 5000);
        nextFrame(window());
        return double(timer.nsecsElapsed()) / 1e6;
    }
};

Panel* panel = nullptr;

// In the app the main window's engine has loaded Qt Quick and its controls long before the panel
// first shows; here a throw-away engine does, so the first show pays only what is the panel's.
void loadQtQuickAsTheMainWindowHas() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls.Material\n"
                      "Control { TextArea {} ScrollView {} Button {} }",
                      QUrl());
    delete component.create();
}

void report(benchmark::State& state, const char* what, double median, double target) {
    state.counters[what] = median;
    state.counters["target"] = target;
    std::printf("%s: %.1f (target < %.0f)%s\n", what, median, target,
                median < target ? "" : "  below target");
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_HotkeyToPanelVisible(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = panel->timeShow();
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        panel->controller->hidePanel();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // The first show draws the panel's first frame.
    report(state, "first_show_ms", times.front(), kShowTargetMs);
    report(state, "show_ms", median({times.begin() + 1, times.end()}), kShowTargetMs);
}

// Typing a letter and taking it back: "e" keeps every entry listed, "7" narrows the list to a
// fifth of it and Backspace brings the rest back.
void BM_FilterKeystrokeToFrame(benchmark::State& state) {
    const Qt::Key letter = state.range(0) == 0 ? Qt::Key_E : Qt::Key_7;
    panel->timeShow();
    QTest::keyClick(&panel->window(), Qt::Key_S); // into the search field
    QTest::keyClick(&panel->window(), Qt::Key_Backspace);
    std::vector<double> times;
    int i = 0;
    int listed = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(&panel->window(), i++ % 2 == 0 ? letter : Qt::Key_Backspace);
        if (i == 1)
            listed = panel->history().filteredEntries()->count();
        nextFrame(panel->window());
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    panel->controller->hidePanel();
    state.SetLabel(std::to_string(listed) + " of " + std::to_string(kEntries) + " listed");
    report(state, "keystroke_ms", median(times), kKeystrokeTargetMs);
}

void BM_PanelMemoryAboveIdle(benchmark::State& state) {
    for (auto _ : state) {
        // Idle: the engine runs over an empty history, the panel hidden.
        auto fresh = std::make_unique<Panel>();
        QCoreApplication::processEvents();
        const double idle = residentMb();
        fresh->seed();
        fresh->timeShow();
        // Scroll through every card, so every thumbnail has been decoded once.
        for (int i = 0; i < kEntries; ++i)
            QTest::keyClick(&fresh->window(), Qt::Key_Down);
        nextFrame(fresh->window());
        test::waitUntil([] { return false; }, 500);
        nextFrame(fresh->window());
        report(state, "memory_mb_above_idle", residentMb() - idle, kMemoryTargetMb);
    }
}

BENCHMARK(BM_HotkeyToPanelVisible)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterKeystrokeToFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelMemoryAboveIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    loadQtQuickAsTheMainWindowHas();
    {
        Panel shared;
        panel = &shared;
        shared.seed();
        benchmark::RunSpecifiedBenchmarks();
        panel = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
