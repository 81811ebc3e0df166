// Export of 10,000 notes of about 2 KB each as one bundle, and the import of that bundle into an
// empty database, both as the user runs them: from the dialog's answer to the toast that says
// it is done. Beside each time, the resident memory the process grew by at its peak.
#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/NotesTable.h"
#include "app/features/notes/di/NotesBinding.h"
#include "app/features/notes/domain/transfer/NotesTransfer.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/TempAppDirectories.h"

#include "OffscreenBenchmarks.h"
#include "support/RecordingToastService.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace zorvik;

namespace {

// The count written by fill(), named in the export toast, and checked against the notes list after
// each import.
constexpr int kNotes = 10'000;
// Content grows a word at a time until it reaches at least this many characters, so each body ends
// up slightly longer.
constexpr int kContentLength = 2'000;
constexpr double kExportTargetMs = 1'000;
constexpr double kImportTargetMs = 2'000;
constexpr double kMemoryTargetMb = 100;

// Drawn from by the generator in fill(); its size of 24 is the modulus of the word index.
const char* const kWords[] = {"the",    "note",  "with",   "some",   "text",    "about",
                              "plans",  "for",   "next",   "week",   "call",    "Anna",
                              "review", "draft", "design", "server", "release", "notes",
                              "buy",    "milk",  "coffee", "travel", "Lisbon",  "ideas"};

// Kilobytes of a "Vm…" line of /proc/self/status.
double statusKb(const char* field) {
    // Returns 0 when the file cannot be opened or the field is absent. The value follows the field
    // name in kB; for example, "VmRSS:   123456 kB" gives 123456.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

// Resident memory now; the peak starts again from here.
double startMemoryWatch() {
    // On Linux, writing "5" to clear_refs resets VmHWM to the current resident size. If the open
    // fails, the peak stays the process's lifetime high, and growth can include earlier runs.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    return statusKb("VmRSS:");
}

double peakGrowthMb(double startKb) {
    return (statusKb("VmHWM:") - startKb) / 1024;
}

// A main engine on a database file of its own, toasts recorded, files chosen by a fake dialog.
struct Engine {
    TempAppDirectories directories;
    FakeFileDialogs dialogs;
    std::shared_ptr<test::RecordingToastService> toasts =
        std::make_shared<test::RecordingToastService>();
    // Built in a member initialiser from a lambda that takes the addresses of directories and
    // dialogs; those members are declared above, so they are constructed first.
    AppEngine engine{nullptr, [this] {
                         PlatformServices platform;
                         platform.directories = &directories;
                         platform.fileDialogs = &dialogs;
                         return platform;
                     }()};

    // The toast service goes in before the notes binding's dependencies. The controller is then
    // looked up and the database settled, so whatever that starts has run before the caller times
    // anything.
    Engine() {
        engine.services().putPermanent<ToastService>(toasts);
        NotesBinding::dependencies(engine);
        notes();
        settle();
    }

    NotesController& notes() { return engine.services().find<NotesController>(); }
    NotesTransfer& transfer() { return engine.services().find<NotesTransfer>(); }

    // Turns the event loop in slices of up to 5 ms until the future finishes; a future that never
    // finishes blocks here.
    template <typename T> static void await(const QFuture<T>& future) {
        while (!future.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Until the watch has delivered everything written so far.
    void settle() {
        // Awaits a read that does nothing, then lets five more passes of the event loop run
        // whatever was queued behind it.
        await(engine.services().find<AppDatabase>().read([](DatabaseConnection&) { return 0; }));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // kNotes notes written in one transaction, as a user's database holds them.
    void fill() {
        await(engine.services().find<AppDatabase>().write(
            [](DatabaseConnection& connection) {
                // A linear congruential generator with a fixed seed, so every fill makes the same
                // notes. First call: the state becomes 3429651764, (state >> 16) is 52332, and
                // 52332 % 24 = 12 picks "review", so note 0 is titled "Note 0 review".
                unsigned state = 7;
                auto word = [&state] {
                    state = state * 1103515245u + 12345u;
                    return QLatin1String(kWords[(state >> 16) % std::size(kWords)]);
                };
                for (int i = 0; i < kNotes; ++i) {
                    const QString title = QStringLiteral("Note %1 %2").arg(i).arg(word());
                    QString content;
                    while (content.size() < kContentLength)
                        content += word() + QLatin1Char(i % 9 ? ' ' : '\n');
                    const QString raw =
                        QStringLiteral("# %1\n>[work, ideas]\n%2").arg(title, content);
                    // Creation days cycle over 700 days and minutes over 60, so many notes share a
                    // timestamp.
                    connection.notes().insert(db::NotesCompanion::insert(
                        title, content, QStringList{"work", "ideas"}, raw,
                        QDateTime(QDate(2024, 1, 1).addDays(i % 700), QTime(9, i % 60))));
                }
            },
            DatabaseTable::Notes));
        // Lets the watch deliver all the notes before any export is timed.
        settle();
    }

    // Runs the operation and waits for the toast that ends it; returns its time in ms.
    template <typename Start> double timeUntilToast(const QString& toast, Start start) {
        // Cleared so that the toast checked below comes from this run. A wrong or missing toast is
        // only printed; its time is still returned and recorded.
        toasts->shown.clear();
        QElapsedTimer timer;
        timer.start();
        await(start());
        // Wall time, including the whole wait on the future. The toast is checked only after the
        // future has finished.
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (toasts->shown.isEmpty() || toasts->shown.last().second != toast)
            std::fprintf(stderr, "unexpected toast: %s\n",
                         toasts->shown.isEmpty() ? "none"
                                                 : qPrintable(toasts->shown.last().second));
        return ms;
    }
};

struct Figure {
    double ms = 0;
    double growthMb = 0;
};
// Per operation name, the largest time and the largest growth seen over all iterations; main()
// judges these, not medians.
std::map<QString, Figure> worst;

void record(const QString& name, benchmark::State& state, double ms, double growthMb) {
    state.SetIterationTime(ms / 1000);
    Figure& figure = worst[name];
    figure.ms = std::max(figure.ms, ms);
    figure.growthMb = std::max(figure.growthMb, growthMb);
    state.counters["rss_growth_MB"] = growthMb;
}

// One directory shared by both benchmarks: export writes the bundle there and import reads it, so
// the import needs the export to have run earlier in the same process.
QTemporaryDir& outputDir() {
    static QTemporaryDir dir;
    return dir;
}

QString bundlePath() {
    return outputDir().filePath(QStringLiteral("all.zorvik"));
}

void BM_ExportAllNotes(benchmark::State& state) {
    // Filled once; all three iterations export the same notes to the same path.
    Engine engine;
    engine.fill();
    engine.dialogs.savePath = bundlePath();
    for (auto _ : state) {
        const double start = startMemoryWatch();
        const double ms = engine.timeUntilToast(
            QStringLiteral("Exported %1 notes to %2").arg(kNotes).arg(bundlePath()),
            [&] { return engine.transfer().exportAllNotes(); });
        record(QStringLiteral("export"), state, ms, peakGrowthMb(start));
    }
    // The size of the bundle left by the last iteration.
    state.counters["bundle_MB"] = double(QFile(bundlePath()).size()) / (1024 * 1024);
}

void BM_ImportBundle(benchmark::State& state) {
    for (auto _ : state) {
        // A new engine in each iteration, so each import goes into an empty database and the count
        // check below can expect exactly kNotes.
        Engine engine;
        engine.dialogs.openFiles = {{QStringLiteral("all.zorvik"), bundlePath()}};
        const double start = startMemoryWatch();
        const double ms = engine.timeUntilToast(QStringLiteral("Imported %1 notes").arg(kNotes),
                                                [&] { return engine.transfer().importNotes(); });
        record(QStringLiteral("import"), state, ms, peakGrowthMb(start));
        // Settles first, so that the list holds the imported notes before it is counted.
        engine.settle();
        if (engine.notes().allNotes().size() != kNotes)
            state.SkipWithError("not every note was stored");
    }
}

void printVerdict(const char* what, const Figure& figure, double targetMs) {
    const bool timeOk = figure.ms < targetMs;
    const bool memoryOk = figure.growthMb < kMemoryTargetMb;
    std::printf("%s of %d notes: %.0f ms (target < %.0f ms)%s; resident memory growth %.1f MB "
                "(target < %.0f MB)%s\n",
                what, kNotes, figure.ms, targetMs, timeOk ? "" : " below target", figure.growthMb,
                kMemoryTargetMb, memoryOk ? "" : " below target");
}

} // namespace

BENCHMARK(BM_ExportAllNotes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportBundle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The count() guards keep a benchmark that did not run from printing a verdict; operator[] alone
// would insert a zero figure.
int main(int argc, char** argv) {
    runOffscreenBenchmarks(argc, argv);
    if (worst.count(QStringLiteral("export")))
        printVerdict("export", worst[QStringLiteral("export")], kExportTargetMs);
    if (worst.count(QStringLiteral("import")))
        printVerdict("import", worst[QStringLiteral("import")], kImportTargetMs);
    return 0;
}
