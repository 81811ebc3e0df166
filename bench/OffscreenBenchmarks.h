#pragma once

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace zorvik {

// Runs the benchmarks of this binary inside a GUI application on Qt's offscreen platform, for
// App code that needs one but draws nothing that is measured.
inline void runOffscreenBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

} // namespace zorvik
