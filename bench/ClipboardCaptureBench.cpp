// From another application's copy (xclip) to the row committed in the clipboard database,
// through the real monitor on the X server's clipboard, the channel and the clipboard engine's
// store; each copy beside the same into a bare XCB + SQLite client, in the same run (an image's
// without decoding or thumbnail). Needs a display (the benchmark script starts Xvfb) and xclip.
// Every xclip it starts is ended by it. Each figure is printed with the load average at its end.
#include "BareClipboardClient.h"
#include "LoadAverage.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/features/clipboard_history/di/ClipboardHistoryBinding.h"
#include "app/features/notes/di/NotesBinding.h"
#include "channel/MethodChannel.h"
#include "platform/fake/TempAppDirectories.h"
#include "platform/linux/X11FrontmostApplication.h"
#include "platform/linux/X11Pasteboard.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "support/FutureWait.h"
#include "support/X11SelectionOwner.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace zorvik;

namespace {

constexpr int kTextRepetitions = 31;
constexpr int kImageRepetitions = 9;
const QByteArray kText = "Meeting moved to 15:30, room 4B — bring the draft.";

// A 3840 × 2160 screenshot: a title bar, windows of text on a dark desktop.
const QByteArray& screenshotPng() {
    static const QByteArray png = [] {
        QImage image(3840, 2160, QImage::Format_RGB32);
        image.fill(QColor(30, 30, 34));
        QPainter painter(&image);
        QLinearGradient bar(0, 0, 3840, 0);
        bar.setColorAt(0, QColor(40, 60, 90));
        bar.setColorAt(1, QColor(90, 40, 60));
        painter.fillRect(0, 0, 3840, 80, bar);
        QFont font;
        font.setPixelSize(22);
        painter.setFont(font);
        for (int w = 0; w < 5; ++w) {
            const QRect frame(120 + w * 640, 160 + w * 300, 1500, 1100);
            painter.fillRect(frame, QColor(245, 245, 245));
            painter.setPen(Qt::black);
            for (int line = 0; line < 40; ++line) {
                painter.drawText(frame.x() + 24, frame.y() + 44 + line * 26,
                                 QStringLiteral("%1. Quarterly figures, draft %2, lorem ipsum "
                                                "dolor sit amet consectetur")
                                     .arg(line)
                                     .arg(w));
            }
        }
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

// The host's monitor on the real clipboard, reporting to a clipboard engine with its store,
// as the app assembles them.
struct Pipeline {
    Pipeline() {
        PlatformServices services;
        services.directories = &directories;
        engine = std::make_unique<AppEngine>(nullptr, services);
        NotesBinding::dependencies(*engine);
        ClipboardHistoryBinding::dependencies(*engine);
        QObject::connect(
            &engine->services().find<AppDatabase>(), &AppDatabase::tablesChanged,
            &engine->services().find<AppDatabase>(), [this] { ++commits; }, Qt::DirectConnection);
        MethodChannel::link(host, engine->channel());
        monitor.methodChannel = &host;
        monitor.start();
        // A running app opened its database long ago, as the bare client opens its own before
        // its copy: the copy waits until the engine's start-up work on the database is done.
        ready = test::waitFor(
            engine->services().find<AppDatabase>().read([](DatabaseConnection&) {}), 10000);
    }

    // Waits until the commit after `before` has happened; false after the time-out.
    bool waitForCommit(int before, int timeoutMs = 10000) {
        return test::waitUntil([&] { return commits.load() > before; }, timeoutMs);
    }

    TempAppDirectories directories;
    std::unique_ptr<AppEngine> engine;
    MethodChannel host{QStringLiteral("com.zorvik.app/menu")};
    X11Pasteboard pasteboard;
    X11FrontmostApplication frontmost;
    ClipboardMonitor monitor{pasteboard, frontmost, directories.appDataDir()};
    std::atomic<int> commits = 0;
    bool ready = false;
};

// xclip owning the clipboard in the foreground until another owner takes it; the benchmark
// ends the last one itself.
class Xclip {
public:
    ~Xclip() { stopAll(); }

    void copy(const QString& target, const QString& path) {
        auto process = std::make_unique<QProcess>();
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start("xclip", {"-quiet", "-selection", "clipboard", "-t", target, "-i", path});
        process->waitForStarted();
        running_.push_back(std::move(process));
        // Earlier ones end once they lose the clipboard.
        std::erase_if(running_, [](const auto& p) { return p->state() == QProcess::NotRunning; });
    }

    void stopAll() {
        for (const auto& process : running_) {
            process->terminate();
            if (!process->waitForFinished(2000)) {
                process->kill();
                process->waitForFinished(2000);
            }
        }
        running_.clear();
    }

private:
    std::vector<std::unique_ptr<QProcess>> running_;
};

std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}

// Copies the data with xclip, round after round, and times each until commits() has grown.
void timeCopies(benchmark::State& state, const char* name, const QString& target,
                const QByteArray& data, const std::function<int()>& commits) {
    QTemporaryDir dir;
    // Two contents in turn: a repeat of the newest entry is not stored again.
    QStringList paths;
    for (const QByteArray& variant : {data, data + " "}) {
        paths << dir.filePath(QString::number(paths.size()));
        QFile file(paths.last());
        file.open(QIODevice::WriteOnly);
        file.write(target == "image/png" ? data : variant);
    }
    Xclip xclip;
    int round = 0;
    for (auto _ : state) {
        const int before = commits();
        // An image is stored under a new blob path each time; a text must change.
        const QString path = paths[target == "image/png" ? 0 : round++ % 2];
        QElapsedTimer timer;
        timer.start();
        xclip.copy(target, path);
        if (!test::waitUntil([&] { return commits() > before; }, 10000)) {
            state.SkipWithError("the copy never reached the database");
            break;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        samples()[name].push_back(seconds * 1000);
        test::waitUntil([] { return false; }, 50); // the store's follow-up work settles
    }
    xclip.stopAll();
}

bool onX11(benchmark::State& state) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return true;
    state.SkipWithError("needs an X display (run under xvfb-run)");
    return false;
}

void captureFromXclip(benchmark::State& state, const char* name, const QString& target,
                      const QByteArray& data) {
    if (!onX11(state))
        return;
    Pipeline pipeline;
    if (!pipeline.ready) {
        state.SkipWithError("the clipboard database did not open");
        return;
    }
    timeCopies(state, name, target, data, [&] { return pipeline.commits.load(); });
}

void BM_CaptureText_XclipToRow(benchmark::State& state) {
    captureFromXclip(state, "text", "UTF8_STRING", kText);
}
void captureIntoBareClient(benchmark::State& state, const char* name, const char* target,
                           const QByteArray& data, bool blobs) {
    if (!onX11(state))
        return;
    QTemporaryDir dir;
    BareClipboardClient client(dir.filePath("bare.sqlite"), target, blobs ? dir.path() : QString());
    if (!client.start()) {
        state.SkipWithError("the bare client found no XFixes or no database");
        return;
    }
    timeCopies(state, name, target, data, [&] { return client.commits(); });
}

void BM_CaptureText_XclipToBareClientRow(benchmark::State& state) {
    captureIntoBareClient(state, "bare text", "UTF8_STRING", kText, false);
}
void BM_Capture4kPng_XclipToRow(benchmark::State& state) {
    captureFromXclip(state, "4K PNG", "image/png", screenshotPng());
}
void BM_Capture4kPng_XclipToBareClientRow(benchmark::State& state) {
    captureIntoBareClient(state, "bare 4K PNG", "image/png", screenshotPng(), true);
}

// A copy made while another owner trickles the previous one, a byte every 3 s: the time until
// the new copy's row is committed.
void BM_CopyWhileAnOwnerTrickles(benchmark::State& state) {
    if (!onX11(state))
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath("fresh");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(kText);
    file.close();
    Pipeline pipeline;
    if (!pipeline.ready) {
        state.SkipWithError("the clipboard database did not open");
        return;
    }
    Xclip xclip;
    for (auto _ : state) {
        test::X11SelectionOwner trickler(
            {}, test::X11SelectionOwner::Trickle{"UTF8_STRING", 100, 1, std::chrono::seconds(3)});
        test::waitUntil([] { return false; }, 200); // its capture is now waiting for bytes
        const int before = pipeline.commits.load();
        QElapsedTimer timer;
        timer.start();
        xclip.copy("UTF8_STRING", path);
        if (!pipeline.waitForCommit(before, 15000)) {
            state.SkipWithError("the copy never reached the database");
            break;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        samples()["copy while an owner trickles"].push_back(seconds * 1000);
        xclip.stopAll();
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::optional<double> figure(const char* name) {
    const auto found = samples().find(name);
    if (found == samples().end() || found->second.empty())
        return std::nullopt;
    return median(found->second);
}

void report(const char* name, double targetMs, const char* target) {
    const std::optional<double> ms = figure(name);
    if (!ms) {
        std::printf("capture %s, copy to committed row: not measured (target %s)\n", name, target);
        return;
    }
    std::printf("capture %s, copy to committed row: median %.1f ms over %zu copies (target %s)%s; "
                "load %s\n",
                name, *ms, samples()[name].size(), target, *ms <= targetMs ? "" : " below target",
                loadAverage().c_str());
}

// The 4K image beside the bare client that only stores its data, in the same run, against the
// peer's figure and the figure it already had: the stricter of the two is the target.
void reportImageBesideFloor() {
    constexpr double kPeerMs = 1045;
    constexpr double kTimesPeer = 0.15;
    constexpr double kKeptMs = 110;
    const double targetMs = std::min(kKeptMs, kTimesPeer * kPeerMs);
    const std::optional<double> floor = figure("bare 4K PNG");
    const std::optional<double> image = figure("4K PNG");
    if (!image) {
        std::printf("capture 4K PNG, copy to committed row: not measured (target at most %.0f ms: "
                    "%.0f ms kept, and %.2fx the peer's %.0f ms)\n",
                    targetMs, kKeptMs, kTimesPeer, kPeerMs);
        return;
    }
    const std::string besideFloor =
        floor ? QStringLiteral("; bare XCB + SQLite client storing the PNG without decoding or "
                               "thumbnail %1 ms over %2 copies (the floor): %3x it")
                    .arg(*floor, 0, 'f', 1)
                    .arg(samples()["bare 4K PNG"].size())
                    .arg(*image / *floor, 0, 'f', 2)
                    .toStdString()
              : std::string("; the bare client's floor not measured");
    std::printf("capture 4K PNG, copy to committed row: median %.1f ms over %zu copies%s (target "
                "at most %.0f ms: %.0f ms kept, and %.2fx the peer's %.0f ms, %.0f ms)%s; load "
                "%s\n",
                *image, samples()["4K PNG"].size(), besideFloor.c_str(), targetMs, kKeptMs,
                kTimesPeer, kPeerMs, kTimesPeer * kPeerMs,
                *image <= targetMs ? "" : " below target", loadAverage().c_str());
}

// The text figure beside the bare client's of the same run.
void reportTextBesideFloor() {
    constexpr double kTimesFloor = 1.5;
    const std::optional<double> floor = figure("bare text");
    const std::optional<double> text = figure("text");
    if (!floor || !text) {
        std::printf("capture text, copy to committed row: not measured beside the bare XCB + "
                    "SQLite client (target at most %.1fx it)\n",
                    kTimesFloor);
        return;
    }
    std::printf("capture text, copy to committed row: median %.1f ms over %zu copies; bare XCB + "
                "SQLite client %.1f ms over %zu copies (the floor): %.2fx it (target at most "
                "%.1fx)%s; load %s\n",
                *text, samples()["text"].size(), *floor, samples()["bare text"].size(),
                *text / *floor, kTimesFloor, *text <= kTimesFloor * *floor ? "" : " below target",
                loadAverage().c_str());
}

} // namespace

BENCHMARK(BM_CaptureText_XclipToRow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kTextRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureText_XclipToBareClientRow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kTextRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture4kPng_XclipToRow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kImageRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture4kPng_XclipToBareClientRow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kImageRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyWhileAnOwnerTrickles)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    reportTextBesideFloor();
    reportImageBesideFloor();
    report("copy while an owner trickles", 4000, "below 4000 ms");
    return 0;
}
