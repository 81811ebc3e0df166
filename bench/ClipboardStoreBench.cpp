/*
 * Benchmarks the clipboard history store against real database files in temporary directories. It
 * times capturing a small copy beside 200 stored texts that are either small or 1 MB each, under
 * an entry limit that either keeps every entry or removes the oldest on each capture. A bare
 * SQLite transaction on the same table, which inserts a row and deletes the oldest, serves as the
 * floor for the removing case. It also times listing and filtering a full history. The capture and
 * floor benchmarks leave their medians in file-level variables, and main compares them after all
 * benchmarks have run.
 */
#include "app/db/AppDatabase.h"
#include "app/db/ClipboardEntriesTable.h"
#include "app/features/clipboard_history/data/ClipboardBlobStorage.h"
#include "app/features/clipboard_history/data/ClipboardEntryDao.h"
#include "app/features/clipboard_history/data/ClipboardHistoryRepositoryImpl.h"
#include "app/features/clipboard_history/domain/CaptureClipboardEntry.h"
#include "app/features/clipboard_history/domain/ContentHasher.h"
#include "app/features/clipboard_history/domain/FilterClipboardEntries.h"
#include "app/features/clipboard_history/domain/ListClipboardEntries.h"
#include "app/features/clipboard_history/domain/UrlDetector.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace zorvik;

namespace {

// Spins the Qt event loop instead of blocking, so work the future needs on this thread can still
// run while waiting.
template <typename T> T await(QFuture<T> future) {
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished(); // rethrows a failure
}

// The clipboard store on a real database file holding 200 texts of textBytes each; with
// maxEntries at 200 every capture removes the oldest.
struct Store {
    // Fills the history with 200 captures before any timing, each text padded with textBytes of
    // filler, so the default limit of 200 leaves the history exactly full.
    explicit Store(int textBytes = 0, qint64 maxEntries = 200)
        : maxEntries(maxEntries), filler(textBytes, 'z') {
        for (int i = 0; i < 200; ++i)
            await(capture.call(nextEvent(filler)));
    }

    qint64 maxEntries;
    // Must stay declared before repository, whose initializer takes the database path from it.
    QTemporaryDir dir;
    // The limit callback reads maxEntries through this on every call, so it sees the value set by
    // the constructor.
    std::shared_ptr<ClipboardHistoryRepositoryImpl> repository =
        std::make_shared<ClipboardHistoryRepositoryImpl>(
            std::make_shared<ClipboardEntryDao>(
                std::make_shared<AppDatabase>(dir.path() + "/my_database.sqlite")),
            std::make_shared<ClipboardBlobStorage>(), std::chrono::days(30),
            [this] { return QtFuture::makeReadyFuture(maxEntries); }, 1LL << 30);
    CaptureClipboardEntry capture{repository, std::make_shared<ContentHasher>(),
                                  std::make_shared<UrlDetector>()};
    QString filler;
    // Makes each text distinct and each copiedAt later than the one before.
    qint64 counter = 0;

    RawClipboardEvent nextEvent(const QString& extra = {}) {
        RawClipboardEvent capture;
        ClipboardEntry& event = capture.entry;
        event.text = QString("copied text number %1 with a few more words https://example.org/%1")
                         .arg(counter) +
                     extra;
        // Counters 0, 3, 6 and so on give "Browser", so one entry in three comes from it.
        event.sourceAppName = counter % 3 ? "Editor" : "Browser";
        event.sourceAppBundleId = "app";
        // Adding counter keeps the order strict even when two events fall in the same clock
        // millisecond: counters 5 and 6 get +5 and +6 ms.
        event.copiedAt = QDateTime::fromMSecsSinceEpoch(
            QDateTime::currentMSecsSinceEpoch() + counter++, Qt::UTC);
        return capture;
    }
};

// Median capture time in ms, keyed as {text bytes, limit}, for example {1 << 20, 200}.
std::map<std::pair<int, int>, double> captureMs; // by stored text size and entry limit

// A small copy stored beside 200 entries of state.range(0) bytes each, with the entry limit
// state.range(1).
void BM_CaptureWithFullHistory(benchmark::State& state) {
    // Built outside the loop, so the 200 seeding captures, 200 MB in the large case, are never
    // timed.
    Store store(int(state.range(0)), state.range(1));
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        await(store.capture.call(store.nextEvent()));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // The middle of the sorted times: with 50 iterations this is index 25, the upper of the two
    // middle values.
    captureMs[{int(state.range(0)), int(state.range(1))}] = times[times.size() / 2];
}

// The floor of a capture that removes the oldest: bare SQLite on the same table, one
// transaction that inserts the small row and deletes the oldest, with the library's own
// secure_delete (Debian builds SQLite with it on, so a removed 1 MB row is overwritten).
double floorMs;

// Throws with SQLite's message, so a failing statement stops the benchmark instead of being timed.
void exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// SQLITE_STATIC holds because text outlives the statement, which is finalized before returning.
// randomblob gives each row a distinct 64-character hash.
void insertRow(sqlite3* db, const std::string& text, qint64 at) {
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO clipboard_entries (type, text_content, byte_size, "
                       "source_app_name, source_app_bundle_id, content_hash, copied_at) "
                       "VALUES ('text', ?1, ?2, 'Editor', 'app', hex(randomblob(32)), ?3)",
                       -1, &insert, nullptr);
    sqlite3_bind_text(insert, 1, text.data(), int(text.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert, 2, qint64(text.size()));
    sqlite3_bind_int64(insert, 3, at);
    sqlite3_step(insert);
    sqlite3_finalize(insert);
}

void BM_RemovalFloorBareSqlite(benchmark::State& state) {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() + "/floor.sqlite").toUtf8().constData(), &db);
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, ClipboardEntriesTable::kCreateSql);
    exec(db, ClipboardEntriesTable::kTimeIndexSql);
    const std::string large(size_t(state.range(0)), 'z');
    qint64 at = 0;
    // Timestamps rising from 0 make the oldest row unambiguous for the delete below.
    for (int i = 0; i < 200; ++i)
        insertRow(db, "copied text" + large, at++);
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        exec(db, "BEGIN");
        insertRow(db, "copied text number with a few more words", at++);
        // Removes the oldest row, ordered by copied_at with id breaking ties, so the table stays
        // at 200 rows.
        exec(db, "DELETE FROM clipboard_entries WHERE id = "
                 "(SELECT id FROM clipboard_entries ORDER BY copied_at, id LIMIT 1)");
        exec(db, "COMMIT");
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    sqlite3_close(db);
    std::sort(times.begin(), times.end());
    // floorMs stays 0 when this benchmark is filtered out, and main checks for that before
    // printing.
    floorMs = times[times.size() / 2];
}

void BM_ListFullHistory(benchmark::State& state) {
    Store store;
    ListClipboardEntries list(store.repository);
    for (auto _ : state)
        benchmark::DoNotOptimize(await(list.call()));
}

void BM_FilterFullHistory(benchmark::State& state) {
    Store store;
    // Listed once outside the loop, so only the filter is timed.
    const QList<ClipboardEntry> entries = await(ListClipboardEntries(store.repository).call());
    FilterClipboardEntries filter;
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.call(entries, "BROWSER"));
    state.counters["entries"] = double(entries.size());
}

} // namespace

// A limit of 1000 never removes anything, since 200 stored plus 50 captures is 250 entries. A
// limit of 200 removes the oldest entry on every capture.
BENCHMARK(BM_CaptureWithFullHistory)
    ->Args({0, 1000})
    ->Args({1 << 20, 1000})
    ->Args({0, 200})
    ->Args({1 << 20, 200})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50);
BENCHMARK(BM_RemovalFloorBareSqlite)->Arg(1 << 20)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_ListFullHistory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FilterFullHistory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // Must exist before any benchmark runs, because await processes its events.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Prints only when both cases ran. For example, 3 ms against 2 ms gives 1.50 x, within the
    // target.
    if (captureMs.count({0, 1000}) && captureMs.count({1 << 20, 1000})) {
        const double large = captureMs[{1 << 20, 1000}];
        const double small = captureMs[{0, 1000}];
        std::printf("capture beside 200 stored texts of 1 MB, none removed: median %.2f ms, %.2f x "
                    "the %.2f ms beside 200 small ones (target at most 2 x)%s\n",
                    large, large / small, small, large / small <= 2 ? "" : " below target");
    }
    if (captureMs.count({1 << 20, 200}) && floorMs > 0) {
        const double removing = captureMs[{1 << 20, 200}];
        std::printf("capture removing the oldest of 200 texts of 1 MB: median %.2f ms, %.2f x its "
                    "floor, bare SQLite's insert and delete with secure_delete, %.2f ms (target "
                    "at most 2 x)%s\n",
                    removing, removing / floorMs, floorMs,
                    removing / floorMs <= 2 ? "" : " below target");
    }
    return 0;
}
