// The notes window's search page over 10,000 notes of about 2 KB each in a real database file:
// from the end of the search debounce to the frame that shows the results, for a query that
// finds a few notes and one that finds them all, with the number of cards the grid built for it.
// Runs the App's real "main" entry point in a window of the notes window's size, driven by
// keystrokes, on the offscreen platform with the software renderer.
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/NotesCompanion.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "app/features/notes/presentation/controllers/SearchNotesController.h"
#include "ground/async/Clock.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"

#include "GeneratedNotes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

using namespace zorvik;

namespace {

constexpr int kNotes = 10'000;
constexpr double kFrameTargetMs = 30;
// "budget" is in about one note in fifty; every title starts with "Note".
const std::array<const char*, 2> kQueries = {"budget", "note"};

db::NotesCompanion storedNote(const GeneratedNote& note) {
    const QString raw = QStringLiteral("# ") + note.title + u'\n' + note.content;
    return db::NotesCompanion::insert(note.title, note.content, note.tags, raw, note.createdAt);
}

void fillDatabase(const QString& path) {
    DatabaseConnection connection(path);
    SQLite::Transaction transaction(connection.sqlite());
    GeneratedNotes notes;
    for (int id = 1; id <= kNotes; ++id)
        connection.notes().insert(storedNote(notes.next(id)));
    transaction.commit();
}

// The system clock, noting when the search debounce ends: the moment its task starts.
class DebounceStampClock : public Clock {
public:
    qint64 elapsedMs() const override { return Clock::system().elapsedMs(); }
    qint64 epochMs() const override { return Clock::system().epochMs(); }
    TimerHandle singleShot(std::chrono::milliseconds delay, QObject* context,
                           std::function<void()> task) override {
        if (delay != SearchNotesController::kDebounce)
            return Clock::system().singleShot(delay, context, std::move(task));
        return Clock::system().singleShot(delay, context, [this, task = std::move(task)] {
            debounceEnded.start();
            task();
        });
    }

    QElapsedTimer debounceEnded;
};

// The main engine in a window over the filled database, its search page shown.
struct Window {
    TempAppDirectories directories;
    MemoryKeyValueStore preferences, defaults;
    FakePasteboard pasteboard;
    RecordingUrlOpener opener;
    FakeFileDialogs dialogs;
    DebounceStampClock clock;
    QQuickWindow window;
    std::unique_ptr<EngineHost> host;

    bool open() {
        fillDatabase(QDir(directories.appDataDir()).filePath(AppDatabase::kFileName));
        PlatformServices platform{&directories, &preferences, &defaults, &pasteboard,
                                  &opener,      {"1.0", "1"}, &dialogs};
        host = std::make_unique<EngineHost>(QStringLiteral("main"), &window, platform);
        host->engine().setClock(clock);
        window.resize(1100, 720);
        window.show();
        if (!host->start() || !test::waitUntil([&] { return host->isReady(); }, 60000))
            return false;
        if (!test::waitUntil([&] { return search() && notes().allNotes().size() == kNotes; },
                             60000))
            return false;
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        return test::waitUntil([&] { return field() && field()->hasActiveFocus(); });
    }

    SearchNotesController* search() {
        return host->engine().services().tryFind<SearchNotesController>();
    }
    NotesController& notes() { return host->engine().services().find<NotesController>(); }
    QQuickItem* field() { return host->engine().rootItem()->findChild<QQuickItem*>("searchField"); }
    QQuickItem* grid() { return host->engine().rootItem()->findChild<QQuickItem*>("resultGrid"); }

    // Cards the grid holds now, found by walking its items.
    int cards() {
        int count = 0;
        for (QQuickItem* item : grid()->property("contentItem").value<QQuickItem*>()->childItems())
            count += QByteArray(item->metaObject()->className()).startsWith("NoteWidget");
        return count;
    }

    // Types the query into the empty field; returns the time from the end of the debounce to
    // the first frame after it, in milliseconds.
    double timeSearch(const QString& query) {
        double ms = -1;
        const QMetaObject::Connection swapped =
            QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
                if (clock.debounceEnded.isValid() && ms < 0)
                    ms = double(clock.debounceEnded.nsecsElapsed()) / 1e6;
            });
        clock.debounceEnded.invalidate();
        for (const QChar letter : query)
            QTest::keyClick(&window, letter.toLatin1());
        test::waitUntil([&] { return ms >= 0; }, 10000);
        QObject::disconnect(swapped);
        return ms;
    }

    void clearField() {
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Backspace);
        test::waitUntil([&] { return search()->isInitialState(); });
        test::waitUntil([] { return false; }, 200); // the cleared page's frames
    }
};

Window* shared = nullptr;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_DebounceToResultsFrame(benchmark::State& state) {
    const QString query = QString::fromLatin1(kQueries[state.range(0)]);
    std::vector<double> times;
    int cards = 0;
    int found = 0;
    for (auto _ : state) {
        const double ms = shared->timeSearch(query);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        found = shared->search()->results()->count();
        cards = shared->cards();
        shared->clearField();
        state.ResumeTiming();
    }
    const double figure = median(times);
    state.counters["frame_ms"] = figure;
    state.counters["target"] = kFrameTargetMs;
    state.counters["cards_built"] = cards;
    state.SetLabel(std::to_string(found) + " of " + std::to_string(kNotes) + " found");
    std::printf("\"%s\", %d of %d found: debounce end to results frame %.1f ms (target < %.0f "
                "ms)%s; cards built %d of %d results (virtualised: %s)\n",
                kQueries[state.range(0)], found, kNotes, figure, kFrameTargetMs,
                figure < kFrameTargetMs ? "" : "  below target", cards, found,
                cards < found ? "yes" : "no");
}

BENCHMARK(BM_DebounceToResultsFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        Window window;
        if (!window.open()) {
            std::fprintf(stderr, "the notes window did not open its search page\n");
            return 1;
        }
        shared = &window;
        benchmark::RunSpecifiedBenchmarks();
        shared = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
