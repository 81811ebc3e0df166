#include "app/db/AppDatabase.h"
#include "app/features/clipboard_history/data/ClipboardBlobStorage.h"
#include "app/features/clipboard_history/data/ClipboardEntryDao.h"
#include "app/features/clipboard_history/data/ClipboardHistoryRepositoryImpl.h"
#include "app/features/clipboard_history/domain/CaptureClipboardEntry.h"
#include "app/features/clipboard_history/domain/ContentHasher.h"
#include "app/features/clipboard_history/domain/FilterClipboardEntries.h"
#include "app/features/clipboard_history/domain/ListClipboardEntries.h"
#include "app/features/clipboard_history/domain/UrlDetector.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zorvik;

namespace {

template <typename T> T await(QFuture<T> future) {
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished(); // rethrows a failure
}

// The clipboard store on a real database file holding a full history.
struct Store {
    QTemporaryDir dir;
    std::shared_ptr<ClipboardHistoryRepositoryImpl> repository =
        std::make_shared<ClipboardHistoryRepositoryImpl>(
            std::make_shared<ClipboardEntryDao>(
                std::make_shared<AppDatabase>(dir.path() + "/my_database.sqlite")),
            std::make_shared<ClipboardBlobStorage>(), std::chrono::days(30),
            [] { return QtFuture::makeReadyFuture(qint64(200)); }, 1LL << 30);
    CaptureClipboardEntry capture{repository, std::make_shared<ContentHasher>(),
                                  std::make_shared<UrlDetector>()};
    qint64 counter = 0;

    Store() {
        for (int i = 0; i < 200; ++i)
            await(capture.call(nextEvent()));
    }

    RawClipboardEvent nextEvent() {
        RawClipboardEvent event;
        event.type = "text";
        event.text = QString("copied text number %1 with a few more words https://example.org/%1")
                         .arg(counter);
        event.sourceAppName = counter % 3 ? "Editor" : "Browser";
        event.sourceAppBundleId = "app";
        event.copiedAtEpochMs = QDateTime::currentMSecsSinceEpoch() + counter++;
        return event;
    }
};

void BM_CaptureWithFullHistory(benchmark::State& state) {
    Store store;
    for (auto _ : state)
        await(store.capture.call(store.nextEvent()));
}

void BM_ListFullHistory(benchmark::State& state) {
    Store store;
    ListClipboardEntries list(store.repository);
    for (auto _ : state)
        benchmark::DoNotOptimize(await(list.call()));
}

void BM_FilterFullHistory(benchmark::State& state) {
    Store store;
    const QList<ClipboardEntry> entries = await(ListClipboardEntries(store.repository).call());
    FilterClipboardEntries filter;
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.call(entries, "BROWSER"));
    state.counters["entries"] = double(entries.size());
}

} // namespace

BENCHMARK(BM_CaptureWithFullHistory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ListFullHistory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FilterFullHistory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
