#include "runner/AppDelegate.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace zorvik;

namespace {

double residentMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression rss(R"(VmRSS:\s+(\d+) kB)");
    const auto match = rss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
}

void waitFor(bool& flag) {
    while (!flag)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Launches the three engines and waits for the main window's first frame.
bool launchAndShow(AppDelegate& delegate, benchmark::State& state) {
    bool shown = false;
    QObject::connect(&delegate, &AppDelegate::mainWindowShown, [&] { shown = true; });
    if (!delegate.launch()) {
        state.SkipWithError("launch failed");
        return false;
    }
    waitFor(shown);
    return true;
}

void BM_StartupToMainWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        AppDelegate delegate;
        if (!launchAndShow(delegate, state))
            return;
        state.PauseTiming();
        delegate.mainWindow()->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Resident memory of the process with the three engines started and idle for a second.
void BM_IdleResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        AppDelegate delegate;
        if (!launchAndShow(delegate, state))
            return;
        bool idle = false;
        QTimer::singleShot(1000, [&] { idle = true; });
        waitFor(idle);
        state.counters["rss_MB"] = residentMegabytes();
    }
}

} // namespace

BENCHMARK(BM_StartupToMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_IdleResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    // Keep the user's real data folder out of the measurement.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8() + "/data");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8() + "/config");
    QGuiApplication::setApplicationName(QStringLiteral("zorvik"));
    QGuiApplication app(argc, argv);
    AppDelegate::prepareProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
