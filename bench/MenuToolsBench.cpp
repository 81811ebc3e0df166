// The status-menu tools on the paths a user waits on or pays for: one system sample, the
// monitor row open with its rings animating (process CPU time over wall time), and a slider
// drag of 100 steps against a DDC/CI display that records when each write arrives.
#include "platform/fake/FakeDisplayGamma.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "runner/menu/SystemMonitorMenuView.h"
#include "runner/tools/ClockedWorkQueue.h"
#include "runner/tools/ExternalDisplayBrightness.h"
#include "runner/tools/SystemStatsSampler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <time.h>

using namespace zorvik;

namespace {

void BM_SystemStatsSample(benchmark::State& state) {
    SystemStatsSampler sampler;
    sampler.sample(); // the temperature inputs are found at the first sample
    for (auto _ : state)
        benchmark::DoNotOptimize(sampler.sample());
}
BENCHMARK(BM_SystemStatsSample)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void report(const char* what, double value, const char* unit, double atMost) {
    std::printf("%s: %.3f %s (target at most %.3f %s)%s\n", what, value, unit, atMost, unit,
                value <= atMost ? "" : " below target");
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void sampleOnce() {
    SystemStatsSampler sampler;
    sampler.sample();
    std::vector<double> times;
    for (int i = 0; i < 2000; ++i) {
        QElapsedTimer timer;
        timer.start();
        sampler.sample();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    report("one sample, median of 2000", times[times.size() / 2], "ms", 0.5);
    report("one sample, 99th percentile", times[times.size() * 99 / 100], "ms", 0.5);
}

// The row shown and monitoring for 6 s, a ring hovered and left every second so its fade runs.
void monitorOpen() {
    SystemMonitorMenuView view({}, Clock::system(),
                               [](const QString&, const QMap<QString, QString>&) {});
    view.show();
    view.startMonitoring();
    QCoreApplication::processEvents();
    const double cpuStart = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // The event loop sleeps between events; a timer moves the pointer between two rings.
    QEventLoop loop;
    QTimer hover;
    int second = 0;
    QObject::connect(&hover, &QTimer::timeout, [&] {
        QEnterEvent enter(QPointF(30, 30), QPointF(30, 30), QPointF(30, 30));
        QCoreApplication::sendEvent(second % 2 ? view.memRing() : view.cpuRing(), &enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(second % 2 ? view.cpuRing() : view.memRing(), &leave);
        if (++second == 6)
            loop.quit();
    });
    hover.start(1000);
    loop.exec();
    const double share = (processCpuSeconds() - cpuStart) / (double(wall.elapsed()) / 1000) * 100;
    view.stopMonitoring();
    report("monitor row open, rings animating", share, "% of one core", 3.0);
}

// Records when each write arrived; each takes 10 ms, as a monitor's own delay would.
class TimedDdc : public DdcDisplays {
public:
    QList<int> detect() override { return {1}; }
    bool write(int, const DdcPacket&) override {
        {
            std::lock_guard lock(mutex);
            times.push_back(std::chrono::steady_clock::now());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> times;
};

// Between slider moves the GUI thread runs its event loop, as it does in the menu: the delays of
// the writes end there.
void runEventsFor(int milliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        milliseconds - int(elapsed.elapsed()));
}

void sliderDrag() {
    FakeDisplayGamma gamma;
    TimedDdc ddc;
    MemoryKeyValueStore defaults;
    auto queue = std::make_unique<ClockedWorkQueue>(QStringLiteral("display-brightness"));
    ClockedWorkQueue* queued = queue.get();
    ExternalDisplayBrightness brightness(gamma, ddc, defaults, std::move(queue));
    brightness.rescan();
    QElapsedTimer wait;
    wait.start();
    while (brightness.services().isEmpty() && wait.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    int mostQueued = 0;
    // 100 steps over one second, as a drag across the slider.
    for (int step = 1; step <= 100; ++step) {
        brightness.setBrightness(0.3 + step * 0.007);
        mostQueued = std::max(mostQueued, queued->waiting());
        runEventsFor(10);
    }
    runEventsFor(200);
    std::vector<std::chrono::steady_clock::time_point> times;
    {
        std::lock_guard lock(ddc.mutex);
        times = ddc.times;
    }
    int mostInOneSecond = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const auto inWindow = std::count_if(times.begin() + long(i), times.end(), [&](auto t) {
            return t - times[i] < std::chrono::seconds(1);
        });
        mostInOneSecond = std::max(mostInOneSecond, int(inWindow));
    }
    std::printf("slider drag of 100 steps: %zu DDC writes\n", times.size());
    report("DDC writes in any one second", mostInOneSecond, "writes", 20);
    report("DDC writes waiting at once", mostQueued, "writes", 1);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sampleOnce();
    monitorOpen();
    sliderDrag();
    return 0;
}
