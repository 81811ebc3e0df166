// Saving one note in the notes window over 10,000 and 100,000 stored notes of about 2 KB each: the
// CPU time of the whole process (GUI thread and database worker) from the call to the notes list
// holding the change, and how far the resident memory grew over all saves. Beside it, the floor
// in the same run: one bare INSERT committed into the same file through SQLite alone. Also the
// memory each note held in the list costs, beside its searchable text (title, content and tags)
// in UTF-8.
#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/NotesCompanion.h"
#include "app/features/notes/di/NotesBinding.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "platform/fake/TempAppDirectories.h"

#include "GeneratedNotes.h"
#include "OffscreenBenchmarks.h"
#include "support/RecordingToastService.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <vector>

using namespace zorvik;

namespace {

constexpr int kSaves = 20;
constexpr double kSaveTargetMs = 5;
constexpr double kGrowthTargetMb = 1; // "no growth": below the noise of a few allocations
constexpr double kPerNoteTargetRatio = 1.5;

double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double rssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Writes `count` generated notes into the file; returns the mean searchable text per note in
// UTF-8 bytes.
double fillDatabase(const QString& path, int count) {
    DatabaseConnection connection(path);
    SQLite::Transaction transaction(connection.sqlite());
    GeneratedNotes notes;
    double textBytes = 0;
    for (int id = 1; id <= count; ++id) {
        const GeneratedNote note = notes.next(id);
        textBytes += double(note.title.toUtf8().size() + note.content.toUtf8().size() +
                            note.tags.join(QString()).toUtf8().size());
        const QString raw = QStringLiteral("# ") + note.title + u'\n' + note.content;
        connection.notes().insert(
            db::NotesCompanion::insert(note.title, note.content, note.tags, raw, note.createdAt));
    }
    transaction.commit();
    return textBytes / count;
}

// The floor: one INSERT of a note of the same size committed through SQLite alone, on the same
// file with its write-ahead log, as the app's connection writes it. CPU ms, median of kSaves.
double bareInsertMs(const QString& path) {
    SQLite::Database database(QFile::encodeName(path).toStdString(), SQLite::OPEN_READWRITE);
    database.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    GeneratedNotes notes;
    std::vector<double> times;
    for (int i = 0; i < kSaves; ++i) {
        const GeneratedNote note = notes.next(i);
        const double start = cpuMs();
        SQLite::Transaction transaction(database);
        SQLite::Statement insert(database, "INSERT INTO notes (title, body, tags, raw, created_at) "
                                           "VALUES (?, ?, NULL, ?, ?)");
        insert.bind(1, note.title.toStdString());
        insert.bind(2, note.content.toStdString());
        insert.bind(3, note.content.toStdString());
        insert.bind(4, static_cast<int64_t>(note.createdAt.toSecsSinceEpoch()));
        insert.exec();
        transaction.commit();
        times.push_back(cpuMs() - start);
    }
    database.exec("DELETE FROM notes WHERE id > (SELECT max(id) - 20 FROM notes)");
    return median(times);
}

// The notes binding of a main engine over the filled file, as the notes window has it.
struct Engine {
    TempAppDirectories directories;
    std::shared_ptr<test::RecordingToastService> toasts =
        std::make_shared<test::RecordingToastService>();
    std::unique_ptr<AppEngine> engine;
    int deliveries = 0;

    QString file() const { return QDir(directories.appDataDir()).filePath(AppDatabase::kFileName); }

    // Opens the engine and waits for the list to hold every note.
    void open(int count) {
        PlatformServices platform;
        platform.directories = &directories;
        engine = std::make_unique<AppEngine>(nullptr, platform);
        engine->services().putPermanent<ToastService>(toasts);
        NotesBinding::dependencies(*engine);
        QObject::connect(&notes(), &NotesController::allNotesChanged, [this] { ++deliveries; });
        while (notes().allNotes().size() < count)
            waitForDelivery();
    }

    NotesController& notes() { return engine->services().find<NotesController>(); }

    void waitForDelivery() {
        const int seen = deliveries;
        QEventLoop loop;
        const auto quit = QObject::connect(&notes(), &NotesController::allNotesChanged, &loop,
                                           &QEventLoop::quit, Qt::QueuedConnection);
        if (deliveries == seen)
            loop.exec();
        QObject::disconnect(quit);
    }

    // Runs the save and waits, idle, until the list holds it; returns the CPU time in ms.
    double timeSave(const std::function<QFuture<bool>()>& save) {
        const int seen = deliveries;
        const double start = cpuMs();
        QFuture<bool> saved = save();
        while (deliveries == seen || !saved.isFinished())
            waitForDelivery();
        const double ms = cpuMs() - start;
        if (!saved.result())
            std::fprintf(stderr, "the save failed\n");
        return ms;
    }
};

void BM_SaveOneNote(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool update = state.range(1) == 1;
    Engine engine;
    const double textBytes = fillDatabase(engine.file(), count);
    const double floorMs = bareInsertMs(engine.file());
    malloc_trim(0); // what the runs before left in the heap is no part of this one
    const double beforeOpen = rssMb();
    engine.open(count);
    const double perNoteBytes = (rssMb() - beforeOpen) * 1024 * 1024 / count;
    // What the loading freed but the heap still keeps resident, told apart from what is held.
    malloc_trim(0);
    const double heldBytes = (rssMb() - beforeOpen) * 1024 * 1024 / count;

    GeneratedNotes generated;
    std::vector<double> times;
    const double beforeSaves = rssMb();
    const qint64 edited = *engine.notes().allNotes().at(count / 2).id();
    for (auto _ : state) {
        const GeneratedNote note = generated.next(qint64(times.size()));
        const double ms = engine.timeSave([&] {
            return update ? engine.notes().modifyNote(edited, note.title, note.content, note.tags,
                                                      note.content, note.createdAt)
                          : engine.notes().addNote(note.title, note.content, note.tags,
                                                   note.content, note.createdAt);
        });
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    const double growthMb = rssMb() - beforeSaves;
    const double figure = median(times);
    state.counters["cpu_ms"] = figure;
    state.counters["floor_ms"] = floorMs;
    state.counters["rss_growth_MB"] = growthMb;
    std::printf("%s one note over %d notes: %.2f ms CPU (floor: one INSERT committed %.2f ms; "
                "target < %.0f ms)%s; resident memory growth over %d saves %.1f MB (target < %.0f "
                "MB)%s\n",
                update ? "update" : "create", count, figure, floorMs, kSaveTargetMs,
                figure < kSaveTargetMs ? "" : " below target", kSaves, growthMb, kGrowthTargetMb,
                growthMb < kGrowthTargetMb ? "" : " below target");
    if (!update) {
        const double ratio = perNoteBytes / textBytes;
        std::printf("memory per note held over %d notes: %.2f KB, %.2fx its searchable text in "
                    "UTF-8 (%.2f KB; target <= %.1fx)%s\n",
                    count, perNoteBytes / 1024, ratio, textBytes / 1024, kPerNoteTargetRatio,
                    ratio <= kPerNoteTargetRatio ? "" : " below target");
        std::printf("  of which held by the notes once the heap has returned its free pages: "
                    "%.2f KB, %.2fx\n",
                    heldBytes / 1024, heldBytes / textBytes);
    }
    std::fflush(stdout);
}

BENCHMARK(BM_SaveOneNote)
    ->ArgsProduct({{10'000, 100'000}, {0, 1}})
    ->ArgNames({"notes", "update"})
    ->UseManualTime()
    ->Iterations(kSaves)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    runOffscreenBenchmarks(argc, argv);
    return 0;
}
