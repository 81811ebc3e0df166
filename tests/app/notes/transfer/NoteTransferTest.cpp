/*
 * Tests exporting notes to a ZIP bundle and importing bundles and Markdown files back, reading the
 * written archive through python3's zipfile instead of the app's own reader. TransferEngine
 * supplies a notes controller and a recording toast service. NoteTransfer runs each export or
 * import as a QFuture; the tests wait on it and then check the last toast and the stored notes.
 * NoteImportReader is also driven directly with small ZipReader limits, to show which caps refuse
 * a whole bundle and which cost only one entry. A FullDisk guard makes the system stop a write so
 * the test can check what is left on disk.
 */
#include "app/features/notes/presentation/transfer/NoteTransfer.h"
#include "app/features/notes/data/transfer/NoteBundle.h"
#include "app/features/notes/data/transfer/NoteFileName.h"
#include "app/features/notes/data/transfer/NoteImportReader.h"
#include "app/features/notes/data/transfer/ZipArchive.h"
#include "app/features/notes/data/transfer/ZipReader.h"
#include "app/features/notes/presentation/controllers/NotesController.h"

#include "support/FullDisk.h"
#include "support/FutureWait.h"
#include "support/NotesEngine.h"
#include "support/RecordingToastService.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::RecordingToastService;
using zorvik::test::waitFor;

namespace {

// Parses with Qt::ISODateWithMs, so fractions such as ".250" are kept; a string with no zone
// suffix gives a local time.
QDateTime local(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// The bundle as python3's zipfile sees it: each entry's name, mode, UTF-8 flag and the
// manifest's keys in the order written.
QJsonObject inspect(const QString& path) {
    // Mode is the Unix permission bits in the upper 16 bits of external_attr, and utf8 is
    // general-purpose flag bit 11 (0x800); the pairs hook records each JSON object's keys in file
    // order under "__keys__", so key order can be checked.
    QProcess python;
    python.start("python3", {"-c", R"(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
entries = [{"name": i.filename, "mode": oct((i.external_attr >> 16) & 0o777),
            "utf8": bool(i.flag_bits & 0x800)} for i in z.infolist()]
pairs = lambda p: {"__keys__": [k for k, _ in p], **dict(p)}
manifest = json.loads(z.read("manifest.json"), object_pairs_hook=pairs)
print(json.dumps({"entries": entries, "manifest": manifest}))
)",
                             path});
    // If python3 is missing or times out, stdout is empty, the parse gives an empty object and the
    // checks fail instead of hanging.
    python.waitForFinished(20000);
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The shared notes engine, with notes added at a fixed creation time.
struct TransferEngine : zorvik::test::NotesEngine {
    NotesController& notes() { return controller(); }
    // Every note gets the same fixed creation time, so created_at in the manifest is known in
    // advance; tags left out stay std::nullopt, not an empty list.
    void add(const QString& title, const QString& raw, std::optional<QStringList> tags = {}) {
        EXPECT_TRUE(
            run(controller().addNote(title, "body", tags, raw, local("2025-03-05T14:07:00"))));
    }
    // Each shown toast pairs a kind with its text; returns an empty QString when no toast was
    // shown yet.
    QString lastToast() const {
        return toasts->shown.isEmpty() ? QString() : toasts->shown.last().second;
    }
};

// Builds bundle bytes in memory, so import cases can hold entries the app never writes itself:
// paths with "..", non-Markdown names and repeated texts.
QByteArray zipOf(const QList<ZipArchive::Entry>& entries) {
    return ZipArchive::write(entries);
}

} // namespace

TEST(NoteFileNameTest, SanitisingAndTitlesFromNames) {
    const std::pair<const char*, const char*> names[] = {{"Ideas", "ideas"},
                                                         {"/", "_"},
                                                         {"a\t  b", "a_b"},
                                                         {"Q: <x>|y?*\"\\", "q___x__y____"},
                                                         {"Ñandú Día", "ñandú_día"}};
    for (const auto& [title, name] : names)
        EXPECT_EQ(NoteFileName::sanitize(title), name) << title;
    // Only the last ".md" is dropped ("notes.md.md" gives "notes.md"), and underscores and hyphens
    // turn into spaces.
    EXPECT_EQ(NoteFileName::titleFromFilename("my_todo-list.md"), "my todo list");
    EXPECT_EQ(NoteFileName::titleFromFilename("notes.md.md"), "notes.md");
}

TEST(NoteTransferTest, TheBundleHoldsEveryNoteInOrderThenItsManifest) {
    TransferEngine e;
    // Three notes share the title Ideas, so their entries are told apart by suffixes: ideas.md,
    // ideas_2.md, ideas_3.md.
    e.add("Ideas", "# Ideas\n>[work, home]\none", QStringList{"work", "home"});
    e.add("Ideas", "# Ideas\ntwo");
    e.add("Ideas", "# Ideas\nthree");
    e.add("/", "# /\nslash");
    // A note with an empty title exports as untitled.md.
    e.add("", "no title");
    e.add("a\t b", "# a\t b\ntab");
    e.add("Día", "# Día\nutf");
    QTemporaryDir dir;
    const QString path = dir.filePath("out.zorvik");
    NoteTransfer transfer(e.notes(), *e.toasts, nullptr, {});
    // The export time is passed in rather than read from a clock, so exported_at can be checked to
    // the millisecond.
    const QFuture<bool> exported = transfer.exportAllTo(path, local("2025-03-05T14:07:00.250"));
    ASSERT_TRUE(waitFor(exported));
    ASSERT_TRUE(exported.result());
    EXPECT_EQ(e.lastToast(), "Exported 7 notes to " + path);

    const QJsonObject seen = inspect(path);
    QStringList names;
    for (const QJsonValue& entry : seen["entries"].toArray()) {
        names << entry["name"].toString();
        // Every entry, the manifest included, must read back with Unix mode 0644.
        EXPECT_EQ(entry["mode"].toString(), "0o644");
        // Names outside ASCII carry the UTF-8 flag (ASCII is the same in every encoding).
        const QString name = entry["name"].toString();
        const bool ascii =
            std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
        EXPECT_EQ(entry["utf8"].toBool(), !ascii) << name.toStdString();
    }
    // Entries follow the order in which the notes were added, and manifest.json comes last.
    EXPECT_EQ(names, (QStringList{"ideas.md", "ideas_2.md", "ideas_3.md", "_.md", "untitled.md",
                                  "a_b.md", "día.md", "manifest.json"}));
    const QJsonObject manifest = seen["manifest"].toObject();
    // The top-level keys must appear in this written order, not merely be present.
    EXPECT_EQ(manifest["__keys__"].toArray(),
              (QJsonArray{"version", "app", "exported_at", "notes"}));
    EXPECT_EQ(manifest["exported_at"].toString(), "2025-03-05T14:07:00.250");
    const QJsonObject first = manifest["notes"].toArray().first().toObject();
    EXPECT_EQ(first["__keys__"].toArray(), (QJsonArray{"filename", "title", "tags", "created_at"}));
    EXPECT_EQ(first["tags"].toArray(), (QJsonArray{"work", "home"}));
    // created_at keeps its milliseconds even when they are zero.
    EXPECT_EQ(first["created_at"].toString(), "2025-03-05T14:07:00.000");
    // The default bundle name uses only the date part of the time it is given.
    EXPECT_EQ(NoteBundle::defaultName(local("2025-03-05T14:07:00")),
              "Zorvik_Export_2025-03-05.zorvik");

    // Our own export imported again adds nothing.
    ASSERT_TRUE(waitFor(transfer.importFiles({{"out.zorvik", path}})));
    e.settle();
    // Each of the seven entries matches a stored note's text, so all seven are skipped and the
    // count stays at 7.
    EXPECT_EQ(e.lastToast(), "Imported 0 notes (7 skipped — already exist)");
    EXPECT_EQ(e.notes().allNotes().size(), 7);
}

// Each entry holds its note's raw text byte for byte, as python3's zipfile reads it back; a note
// stored without one exports its content.
TEST(NoteTransferTest, EachEntryHoldsItsNotesTextByteForByte) {
    TransferEngine e;
    // The texts run from two-byte letters up to a four-byte emoji and a no-break space, so any
    // re-encoding would show in the bytes.
    const QString raws[] = {"# Día\nñandú café", "# Sun\n日本語 ✓ 🙂\u00a0end",
                            "# Plain\ntext"};
    for (const QString& raw : raws)
        e.add(raw.section('\n', 0, 0).mid(2), raw);
    // This note has no raw text, so its entry must carry its content "ü content" instead.
    ASSERT_TRUE(e.run(e.notes().addNote("Bare", "ü content", std::nullopt, std::nullopt,
                                        local("2025-03-05T14:07:00"))));
    QTemporaryDir dir;
    const QString path = dir.filePath("out.zorvik");
    NoteTransfer transfer(e.notes(), *e.toasts, nullptr, {});
    const QFuture<bool> exported = transfer.exportAllTo(path, local("2025-03-05T14:07:00"));
    ASSERT_TRUE(waitFor(exported));
    ASSERT_TRUE(exported.result());

    QProcess python;
    // Prints every entry except the last one, the manifest, as hex on its own line, so the
    // comparison is on exact bytes and a newline inside a note cannot split a line.
    python.start("python3", {"-c",
                             "import sys, zipfile\n"
                             "z = zipfile.ZipFile(sys.argv[1])\n"
                             "for i in z.infolist()[:-1]:\n"
                             "    print(z.read(i).hex())",
                             path});
    python.waitForFinished(20000);
    // trimmed() drops the final newline, so split gives exactly one item per entry.
    const QList<QByteArray> seen = python.readAllStandardOutput().trimmed().split('\n');
    QList<QByteArray> expected;
    for (const QString& raw : raws)
        expected << raw.toUtf8().toHex();
    expected << QString("ü content").toUtf8().toHex();
    EXPECT_EQ(seen, expected);
}

TEST(NoteTransferTest, ImportTakesBundlesAndMarkdownOnceEachAndNamesWhatItCannotRead) {
    TransferEngine e;
    QTemporaryDir dir;
    // Writes each input into the temporary dir and pairs the name shown to the user with the path
    // to read.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return NoteTransfer::ImportFile{name, file.fileName()};
    };
    // The manifest gives a.md a title and a creation time that take the place of those in its text
    // ("# A"). It names no tags.
    const QByteArray manifest =
        R"({"notes":[{"filename":"a.md","title":"From manifest","created_at":"2020-01-02T03:04:05.000"}]})";
    // The bundle holds a.md, an entry whose path climbs out with "..", a copy of a.md's text, a
    // .txt that is not imported, and the manifest. Beside the bundle are a plain Markdown file, a
    // file that only begins like a ZIP, and Latin-1 bytes that are not UTF-8.
    const QList<NoteTransfer::ImportFile> files{
        write("bundle.zorvik", zipOf({{"a.md", "# A\n>[x]\ntext a"},
                                      {"../../etc/b.md", "# B\ntext b"},
                                      {"a-copy.md", "# A\n>[x]\ntext a"},
                                      {"skip.txt", "not a note"},
                                      {"manifest.json", manifest}})),
        write("my_todo-list.md", "- milk\n- bread"),
        write("broken.zorvik", "PK\x03\x04 not really"),
        write("latin1.md", "caf\xe9"),
    };
    NoteTransfer transfer(e.notes(), *e.toasts, nullptr, {});
    ASSERT_TRUE(waitFor(transfer.importFiles(files)));
    e.settle();
    // Only the copy of a.md was there already; the two files that fail are named with why.
    EXPECT_EQ(e.toasts->shown.size(), 1);
    // There is a single toast, and its kind is "warning" because two files could not be read.
    EXPECT_EQ(e.toasts->shown.last().first, "warning");
    EXPECT_EQ(e.lastToast(),
              "Imported 3 notes (1 skipped — already exist) — not imported: broken.zorvik (not a "
              "readable ZIP archive: Not a zip archive); latin1.md (not valid UTF-8 text)");
    // Three notes are imported: a.md under its manifest title, B from the climbing path, and the
    // Markdown file titled from its name. a-copy.md is the one skip, since its text matches
    // a.md's.
    const QList<Note>& notes = e.notes().allNotes();
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes[0].title(), "From manifest");
    EXPECT_EQ(notes[0].tags(), std::nullopt); // the manifest names no tags
    EXPECT_EQ(notes[0].createdAt(), local("2020-01-02T03:04:05"));
    EXPECT_EQ(notes[1].title(), "B");
    EXPECT_EQ(notes[2].title(), "my todo list");
    // The dir still holds only the four inputs, so the entry whose path holds ".." created no
    // file.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).size() == 4); // nothing was extracted
}

TEST(NoteImportReaderTest, CapsBoundWhatIsReadAndABadEntryCostsOnlyItsNote) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* refused; // the whole bundle's reason, or null
        QStringList imported;
        QStringList failed; // "entry: reason"
    };
    // The caps are at most 4 entries, 1,000 bytes for one note and 2,500 bytes for the whole
    // bundle unpacked, as the expected messages below state.
    ZipReader::Limits limits{4, 1'000, 2'500};
    QList<ZipArchive::Entry> many;
    // i runs from 0 to maxEntries inclusive, which makes 5 entries, one more than the cap.
    for (qsizetype i = 0; i <= limits.maxEntries; ++i)
        many.append({QString("n%1.md").arg(i), "x"});
    // Squeezes far beyond any ratio: still honest text under the caps.
    const QByteArray dashes(990, '-');
    // Chopping 30 bytes cuts into the end of the archive, where a ZIP keeps the records that
    // locate its entries, so it cannot be opened.
    QByteArray truncated = zipOf({{"a.md", "# A\ntext"}, {"b.md", "# B\ntext"}});
    truncated.chop(30);
    // Each dashed note is 4 + 990 = 994 bytes. a and b together make 1,988, and adding c would
    // make 2,982, which is past 2,500, so c fails alone. The rule note is 997 bytes, which is
    // under the note cap. Failures are named "bundle/entry".
    const Case cases[] = {
        {"too many entries", zipOf(many), "more than 4 entries", {}, {}},
        {"truncated", truncated, "not a readable ZIP archive", {}, {}},
        {"notes not a list",
         zipOf({{"a.md", "# A"}, {"manifest.json", R"({"notes":{}})"}}),
         "\"notes\"",
         {},
         {}},
        {"a rule of dashes", zipOf({{"rule.md", "# Rule\n" + dashes}}), nullptr, {"Rule"}, {}},
        {"one entry over the note cap",
         zipOf({{"a.md", "# A"}, {"big.md", QByteArray(1'001, 'a')}, {"c.md", "# C"}}),
         nullptr,
         {"A", "C"},
         {"b.zorvik/big.md: larger than 1000 bytes, the most a note can hold"}},
        {"the total cap stops the reading",
         zipOf(
             {{"a.md", "# A\n" + dashes}, {"b.md", "# B\n" + dashes}, {"c.md", "# C\n" + dashes}}),
         nullptr,
         {"A", "B"},
         {"b.zorvik/c.md: beyond the 2 kB a bundle may unpack to"}},
        {"bad UTF-8 inside",
         zipOf({{"a.md", "# A\n\xff\xfe"}, {"b.md", "# B"}}),
         nullptr,
         {"B"},
         {"b.zorvik/a.md: not valid UTF-8 text"}},
        {"tags of the wrong type",
         zipOf({{"a.md", "# A"},
                {"b.md", "# B"},
                {"manifest.json", R"({"notes":[{"filename":"a.md","tags":"x"}]})"}}),
         nullptr,
         {"B"},
         {"b.zorvik/a.md: its \"tags\" in the manifest is of the wrong type"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reader for each case with no known digests, so no entry is skipped as already
        // stored.
        NoteImportReader reader({}, NoteParser(), limits);
        try {
            ZipReader archive = ZipReader::openBytes(c.bytes, limits);
            const NoteImportReader::FileResult result = reader.readBundle(archive, "b.zorvik");
            // Reaching this line means the bundle was accepted, which is right only for a case
            // with no refusal reason.
            EXPECT_EQ(c.refused, nullptr) << "accepted";
            QStringList titles;
            for (const NoteDraft& draft : result.drafts)
                titles << draft.title;
            EXPECT_EQ(titles, c.imported);
            QStringList failed;
            for (const NoteImportReader::Failure& failure : result.failures)
                failed << failure.name + ": " + failure.reason;
            EXPECT_EQ(failed, c.failed);
        } catch (const std::runtime_error& error) {
            // A throw is right only for a refused case, and its message must contain the expected
            // reason.
            ASSERT_NE(c.refused, nullptr) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.refused), std::string::npos) << error.what();
        }
    }
}

// The files given are read a batch of drafts at a time, in order across files; a text stored
// already or read earlier in this import is skipped, a file that cannot be read is named.
TEST(NoteImportReaderTest, FilesAreReadABatchAtATimeInOrder) {
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return NoteImportReader::File{name, file.fileName()};
    };
    // The digest of C's text stands in for a note already stored, so C is skipped when it is
    // reached.
    NoteImportReader reader({NoteImportReader::digestOf("# C\nc")});
    reader.add({write("one.zorvik", zipOf({{"a.md", "# A\na"},
                                           {"b.md", "# B\nb"},
                                           {"c.md", "# C\nc"},
                                           {"d.md", "# D\nd"},
                                           {"e.md", "# E\ne"}})),
                write("f.md", "# F\nf"), write("broken.zorvik", "PK\x03\x04 not really")});
    // A second add() appends to the same queue, after the files from the first call.
    reader.add({write("two.zorvik",
                      zipOf({{"g.md", "# G\ng"}, {"a-again.md", "# A\na"}, {"h.md", "# H\nh"}}))});
    QList<QStringList> batches;
    int skipped = 0;
    QStringList failed;
    // Asks for up to three drafts each round and stops at the first empty result; ten rounds bound
    // the loop.
    for (int round = 0; round < 10; ++round) {
        const NoteImportReader::FileResult result = reader.next(3);
        skipped += result.skipped;
        for (const NoteImportReader::Failure& failure : result.failures)
            failed << failure.name + ": " + failure.reason;
        if (result.drafts.isEmpty())
            break;
        QStringList titles;
        for (const NoteDraft& draft : result.drafts)
            titles << draft.title;
        batches << titles;
    }
    // A, B and D fill the first batch because C is skipped. E, F and G span one.zorvik, f.md and
    // two.zorvik, so batches cross file bounds. a-again.md repeats A's text read earlier, which
    // makes the second skip.
    EXPECT_EQ(batches, (QList<QStringList>{{"A", "B", "D"}, {"E", "F", "G"}, {"H"}}));
    EXPECT_EQ(skipped, 2);
    // The broken file is named once, together with the reason the ZIP reader gave.
    EXPECT_EQ(failed, QStringList{"broken.zorvik: not a readable ZIP archive: Not a zip archive"});
}

TEST(NoteImportReaderTest, AMarkdownFileOverTheNoteCapIsRefusedUnread) {
    QTemporaryDir dir;
    QFile big(dir.filePath("big.md"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(NoteImportReader::kMaxNoteSize + 1)); // sparse: no disk used
    big.close();
    NoteImportReader reader({});
    try {
        // The file's bytes are never the issue here; it must be refused for its size alone, with
        // the message giving the cap in MB.
        reader.readMarkdownFile(big.fileName(), "big.md");
        ADD_FAILURE() << "accepted";
    } catch (const NoteImportReader::FileError& error) {
        EXPECT_STREQ(error.what(), "larger than 16 MB, the most a note can hold");
    }
}

// Everything the app writes comes back whole through its own import: many notes, and text that
// compresses far beyond what a hostile archive would show.
TEST(NoteTransferTest, EveryBundleTheAppWritesImportsAgainWhole) {
    // 10,000 short notes plus one note of 100,000 dashes makes 10,001.
    constexpr int kNotes = 10'001;
    TransferEngine from;
    QList<Note> notes;
    for (int i = 0; i < kNotes - 1; ++i)
        notes.append(Note(std::nullopt, QString("n%1").arg(i), "c", std::nullopt,
                          QString("# n%1\nshort note %1").arg(i), std::nullopt));
    // A hundred thousand dashes compress to a tiny fraction of their size, yet the app's own
    // import must still take them.
    notes.append(Note(std::nullopt, "Rule", "-", std::nullopt, "# Rule\n" + QString(100'000, '-'),
                      std::nullopt));
    // Ten thousand notes take a while on a loaded machine: generous waits, no timing claims.
    constexpr int kWaitMs = 120'000;
    const QFuture<bool> added = from.notes().addNotes(notes);
    ASSERT_TRUE(waitFor(added, kWaitMs));
    from.settle();
    ASSERT_EQ(from.notes().allNotes().size(), kNotes);
    QTemporaryDir dir;
    NoteTransfer exporter(from.notes(), *from.toasts, nullptr, {});
    // An empty export time is passed, since only the notes are compared.
    const QFuture<bool> exported = exporter.exportAllTo(dir.filePath("all.zorvik"), {});
    ASSERT_TRUE(waitFor(exported, kWaitMs));
    ASSERT_TRUE(exported.result());

    TransferEngine to;
    NoteTransfer importer(to.notes(), *to.toasts, nullptr, {});
    ASSERT_TRUE(
        waitFor(importer.importFiles({{"all.zorvik", dir.filePath("all.zorvik")}}), kWaitMs));
    to.settle();
    // The toast has no skip or failure part, so every note went in.
    EXPECT_EQ(to.lastToast(), QString("Imported %1 notes").arg(kNotes));
    QSet<QString> sent, back;
    // The raw texts are compared as sets, so order and ids don't matter; back.size() equal to
    // kNotes shows no two texts collapsed into one.
    for (const Note& note : from.stored(kWaitMs))
        sent.insert(*note.raw());
    for (const Note& note : to.stored(kWaitMs))
        back.insert(*note.raw());
    EXPECT_EQ(back.size(), kNotes);
    EXPECT_TRUE(back == sent);
}

// The system stops the write, as a full disk does: part-way through a large note, or before a
// small one that is still all in the write buffer leaves it. The toast gives the system's reason,
// the user's earlier file stays as it was and no half-written file is left beside it.
TEST(NoteTransferTest, AWriteTheSystemStopsSaysWhyAndKeepsTheEarlierFile) {
    const struct {
        const char* name;
        int bodyChars;
        rlim_t room;
    } cases[] = {{"stopped part-way", 200'000, 64 * 1024}, {"stopped at the flush", 100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferEngine e;
        e.add("Big", "# Big\n" + QString(c.bodyChars, 'x'));
        QTemporaryDir dir;
        const QString path = dir.filePath("big.md");
        {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        NoteTransfer transfer(e.notes(), *e.toasts, nullptr, {});
        QFuture<bool> exported;
        bool finished = false;
        {
            // The FullDisk guard lives only for the export, so its limit is gone before the checks
            // run.
            const test::FullDisk full(c.room);
            exported = transfer.exportNoteTo(e.notes().allNotes().first(), path);
            finished = waitFor(exported);
        }
        ASSERT_TRUE(finished);
        EXPECT_FALSE(exported.result());
        // The toast carries the system's own message for the stopped write.
        EXPECT_EQ(e.lastToast(), "Export failed: File too large");
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "earlier");
        // Hidden is included, so a dot-named temporary file left beside the target would also be
        // listed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.md"});
    }
}
