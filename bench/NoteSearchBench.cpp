// Normal and advanced note search over generated notes of about 2 KB each, beside the same normal
// search done as a SQLite LIKE query over the same notes, and the find step alone that the
// search page runs before its cards ask for their highlights.
#include "app/features/notes/domain/search/AdvancedSearchService.h"

#include "GeneratedNotes.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

using namespace zorvik;

namespace {

const QString kNormalQuery = QStringLiteral("budget");
const QString kAdvancedQuery = QStringLiteral("#meeting [work, home] || budget");

// The same notes twice: in memory for the service, and in an in-memory SQLite table.
struct Corpus {
    QList<Note> notes;
    std::unique_ptr<SQLite::Database> db;
};

void fillDatabase(Corpus& corpus) {
    corpus.db = std::make_unique<SQLite::Database>(":memory:",
                                                   SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    corpus.db->exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, title TEXT NOT NULL, "
                    "body TEXT NOT NULL, tags TEXT, date_text TEXT)");
    SQLite::Transaction transaction(*corpus.db);
    SQLite::Statement insert(*corpus.db, "INSERT INTO notes VALUES (?, ?, ?, ?, ?)");
    for (const Note& note : corpus.notes) {
        insert.bind(1, static_cast<int64_t>(*note.id()));
        insert.bind(2, note.title().toStdString());
        insert.bind(3, note.content().toStdString());
        insert.bind(4, note.tags()->join(u',').toStdString());
        insert.bind(5,
                    AdvancedSearchService::_formatDateForSearch(*note.createdAt()).toStdString());
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

const Corpus& corpus(qsizetype size) {
    static std::map<qsizetype, Corpus> built;
    Corpus& corpus = built[size];
    if (corpus.notes.isEmpty()) {
        GeneratedNotes generated;
        corpus.notes.reserve(size);
        for (qsizetype id = 1; id <= size; ++id) {
            GeneratedNote note = generated.next(id);
            corpus.notes.append(
                Note(id, note.title, note.content, note.tags, std::nullopt, note.createdAt));
        }
        fillDatabase(corpus);
    }
    return corpus;
}

// The normal search's hits as SQLite LIKE finds them (case-insensitive for ASCII, which these
// notes are): the oracle every normal search figure is checked against.
qsizetype likeHits(qsizetype size) {
    static std::map<qsizetype, qsizetype> counted;
    const auto found = counted.find(size);
    if (found != counted.end())
        return found->second;
    SQLite::Statement select(*corpus(size).db,
                             "SELECT count(*) FROM notes WHERE title LIKE ?1 OR body LIKE ?1 "
                             "OR tags LIKE ?1 OR date_text LIKE ?1");
    select.bind(1, "%" + kNormalQuery.toStdString() + "%");
    select.executeStep();
    return counted[size] = select.getColumn(0).getInt64();
}

void report(benchmark::State& state, qsizetype hits) {
    state.SetComplexityN(state.range(0));
    state.counters["hits"] = static_cast<double>(hits);
}

// A normal search figure counts only when it found what LIKE finds.
void reportNormal(benchmark::State& state, qsizetype hits) {
    report(state, hits);
    const qsizetype expected = likeHits(state.range(0));
    if (hits != expected)
        state.SkipWithError(QStringLiteral("%1 hits, SQLite LIKE finds %2")
                                .arg(hits)
                                .arg(expected)
                                .toStdString()
                                .c_str());
}

void BM_NormalSearch(benchmark::State& state) {
    const QList<Note>& notes = corpus(state.range(0)).notes;
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<SearchResult> results =
            AdvancedSearchService::searchNormal(kNormalQuery, notes);
        hits = results.size();
        benchmark::DoNotOptimize(results.constData());
    }
    reportNormal(state, hits);
}

// What the search page runs: the notes found, each tested only until its first match; the cards
// on screen then look for their highlights.
void BM_NormalFind(benchmark::State& state) {
    const QList<Note>& notes = corpus(state.range(0)).notes;
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<Note> found = AdvancedSearchService::findNormal(kNormalQuery, notes);
        hits = found.size();
        benchmark::DoNotOptimize(found.constData());
    }
    reportNormal(state, hits);
}

// The same search on one thread: the notes in slices small enough that none goes to the pool.
void BM_NormalSearchOneThread(benchmark::State& state) {
    const QList<Note>& notes = corpus(state.range(0)).notes;
    constexpr qsizetype kSlice = 1'000;
    QList<QList<Note>> slices;
    for (qsizetype begin = 0; begin < notes.size(); begin += kSlice)
        slices.append(notes.mid(begin, kSlice));
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QList<Note>& slice : slices) {
            const QList<SearchResult> results =
                AdvancedSearchService::searchNormal(kNormalQuery, slice);
            hits += results.size();
            benchmark::DoNotOptimize(results.constData());
        }
    }
    reportNormal(state, hits);
}

void BM_AdvancedSearch(benchmark::State& state) {
    const QList<Note>& notes = corpus(state.range(0)).notes;
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<SearchResult> results =
            AdvancedSearchService::searchAdvanced(kAdvancedQuery, notes);
        hits = results.size();
        benchmark::DoNotOptimize(results.constData());
    }
    report(state, hits);
}

// The normal search as SQL: LIKE is case-insensitive for ASCII, which these notes are.
void BM_SqliteLikeSearch(benchmark::State& state) {
    SQLite::Database& db = *corpus(state.range(0)).db;
    SQLite::Statement select(db, "SELECT id FROM notes WHERE title LIKE ?1 OR body LIKE ?1 "
                                 "OR tags LIKE ?1 OR date_text LIKE ?1");
    select.bind(1, "%" + kNormalQuery.toStdString() + "%");
    qsizetype hits = 0;
    for (auto _ : state) {
        QList<qint64> ids;
        while (select.executeStep())
            ids.append(select.getColumn(0).getInt64());
        select.reset();
        hits = ids.size();
        benchmark::DoNotOptimize(ids.constData());
    }
    reportNormal(state, hits);
}

void configure(benchmark::internal::Benchmark* bench) {
    bench->RangeMultiplier(10)
        ->Range(1'000, 100'000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Complexity(benchmark::oN);
}

} // namespace

BENCHMARK(BM_NormalSearch)->Apply(configure);
BENCHMARK(BM_NormalFind)->Apply(configure);
BENCHMARK(BM_NormalSearchOneThread)->Apply(configure);
BENCHMARK(BM_AdvancedSearch)->Apply(configure);
BENCHMARK(BM_SqliteLikeSearch)->Apply(configure);

BENCHMARK_MAIN();
