/*
 * Times a method call and its echoed reply between two linked MethodChannels, once with a small
 * map and once with a large one. Each iteration sends the payload and spins the Qt event loop
 * until the reply callback fires. Throughput counts twice the encoded payload size per round trip.
 * main builds the QCoreApplication first, because the spinning needs it.
 */
#include "channel/MethodChannel.h"
#include "channel/StandardCodec.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

using namespace zorvik;

namespace {

QVariantMap smallMap() {
    return {{"text", "hello"}, {"gen", 3}, {"mode", "translate"}, {"wide", true}};
}

QVariantMap largeMap() {
    QVariantMap map;
    // 512 entries, each a 120-character run of one letter cycling a to z; for example, i = 27
    // gives key27 holding 120 'b's.
    for (int i = 0; i < 512; ++i)
        map.insert(QString("key%1").arg(i), QString(120, QChar('a' + i % 26)));
    return map; // about 64 KB encoded
}

// A call and its reply, both through the event loop, with an echoing peer.
void roundTrip(benchmark::State& state, const QVariantMap& payload) {
    MethodChannel host("com.zorvik.app/menu"), app("com.zorvik.app/menu");
    MethodChannel::link(host, app);
    app.setMethodCallHandler([](const MethodCall& call, const MethodChannel::Reply& reply) {
        reply(MethodResult::success(call.arguments));
    });
    for (auto _ : state) {
        bool done = false;
        host.invokeMethod("echo", payload, [&](const MethodResult& r) {
            benchmark::DoNotOptimize(r.value);
            done = true;
        });
        // The next call must not start until this reply has arrived, so each iteration times one
        // full round trip.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Each round trip carries the payload there and back.
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 *
                            int64_t(StandardCodec::encode(payload).size()));
}

void BM_RoundTripSmallMap(benchmark::State& state) {
    roundTrip(state, smallMap());
}

void BM_RoundTrip64KMap(benchmark::State& state) {
    roundTrip(state, largeMap());
}

} // namespace

// Only the aggregates (mean, median, stddev) over the five repetitions are printed.
BENCHMARK(BM_RoundTripSmallMap)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RoundTrip64KMap)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
