#include "app/features/notes/data/transfer/NoteTransfer.h"
#include "app/features/notes/data/transfer/NoteBundle.h"
#include "app/features/notes/data/transfer/NoteFileName.h"
#include "app/features/notes/data/transfer/NoteImportReader.h"
#include "app/features/notes/data/transfer/ZipArchive.h"
#include "app/features/notes/presentation/controllers/NotesController.h"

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

QDateTime local(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// The bundle as python3's zipfile sees it: each entry's name, mode, UTF-8 flag and the
// manifest's keys in the order written.
QJsonObject inspect(const QString& path) {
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
    python.waitForFinished(20000);
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The shared notes engine, with notes added at a fixed creation time.
struct TransferEngine : zorvik::test::NotesEngine {
    NotesController& notes() { return controller(); }
    void add(const QString& title, const QString& raw, std::optional<QStringList> tags = {}) {
        EXPECT_TRUE(
            run(controller().addNote(title, "body", tags, raw, local("2025-03-05T14:07:00"))));
    }
    QString lastToast() const {
        return toasts->shown.isEmpty() ? QString() : toasts->shown.last().second;
    }
};

QByteArray zip(const QList<ZipArchive::Entry>& entries) {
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
    EXPECT_EQ(NoteFileName::titleFromFilename("my_todo-list.md"), "my todo list");
    EXPECT_EQ(NoteFileName::titleFromFilename("notes.md.md"), "notes.md");
}

TEST(NoteTransferTest, TheBundleHoldsEveryNoteInOrderThenItsManifest) {
    TransferEngine e;
    e.add("Ideas", "# Ideas\n>[work, home]\none", QStringList{"work", "home"});
    e.add("Ideas", "# Ideas\ntwo");
    e.add("Ideas", "# Ideas\nthree");
    e.add("/", "# /\nslash");
    e.add("", "no title");
    e.add("a\t b", "# a\t b\ntab");
    e.add("Día", "# Día\nutf");
    QTemporaryDir dir;
    const QString path = dir.filePath("out.zorvik");
    NoteTransfer transfer(e.notes(), *e.toasts, nullptr, {});
    const QFuture<bool> exported = transfer.exportAllTo(path, local("2025-03-05T14:07:00.250"));
    ASSERT_TRUE(waitFor(exported));
    ASSERT_TRUE(exported.result());
    EXPECT_EQ(e.lastToast(), "Exported 7 notes");

    const QJsonObject seen = inspect(path);
    QStringList names;
    for (const QJsonValue& entry : seen["entries"].toArray()) {
        names << entry["name"].toString();
        EXPECT_EQ(entry["mode"].toString(), "0o644");
        // Names outside ASCII carry the UTF-8 flag (ASCII is the same in every encoding).
        const QString name = entry["name"].toString();
        const bool ascii =
            std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
        EXPECT_EQ(entry["utf8"].toBool(), !ascii) << name.toStdString();
    }
    EXPECT_EQ(names, (QStringList{"ideas.md", "ideas_2.md", "ideas_3.md", "_.md", "untitled.md",
                                  "a_b.md", "día.md", "manifest.json"}));
    const QJsonObject manifest = seen["manifest"].toObject();
    EXPECT_EQ(manifest["__keys__"].toArray(),
              (QJsonArray{"version", "app", "exported_at", "notes"}));
    EXPECT_EQ(manifest["exported_at"].toString(), "2025-03-05T14:07:00.250");
    const QJsonObject first = manifest["notes"].toArray().first().toObject();
    EXPECT_EQ(first["__keys__"].toArray(), (QJsonArray{"filename", "title", "tags", "created_at"}));
    EXPECT_EQ(first["tags"].toArray(), (QJsonArray{"work", "home"}));
    EXPECT_EQ(first["created_at"].toString(), "2025-03-05T14:07:00.000");
    EXPECT_EQ(NoteBundle::defaultName(local("2025-03-05T14:07:00")),
              "Zorvik_Export_2025-03-05.zorvik");

    // Our own export imported again adds nothing.
    ASSERT_TRUE(waitFor(transfer.importFiles({{"out.zorvik", path}})));
    e.settle();
    EXPECT_EQ(e.lastToast(), "Imported 0 notes (7 skipped — already exist)");
    EXPECT_EQ(e.notes().allNotes().size(), 7);
}

TEST(NoteTransferTest, ImportTakesBundlesAndMarkdownOnceEachAndNamesWhatItCannotRead) {
    TransferEngine e;
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return NoteTransfer::ImportFile{name, file.fileName()};
    };
    const QByteArray manifest =
        R"({"notes":[{"filename":"a.md","title":"From manifest","created_at":"2020-01-02T03:04:05.000"}]})";
    const QList<NoteTransfer::ImportFile> files{
        write("bundle.zorvik", zip({{"a.md", "# A\n>[x]\ntext a"},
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
    EXPECT_EQ(e.lastToast(), "Imported 3 notes (3 skipped — already exist) — could not import: "
                             "broken.zorvik, latin1.md");
    const QList<Note>& notes = e.notes().allNotes();
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes[0].title(), "From manifest");
    EXPECT_EQ(notes[0].tags(), std::nullopt); // the manifest names no tags
    EXPECT_EQ(notes[0].createdAt(), local("2020-01-02T03:04:05"));
    EXPECT_EQ(notes[1].title(), "B");
    EXPECT_EQ(notes[2].title(), "my todo list");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).size() == 4); // nothing was extracted
}

TEST(NoteImportReaderTest, HostileBundlesAreRefusedWholeWithAReason) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    QList<ZipArchive::Entry> many;
    for (qsizetype i = 0; i <= ZipArchive::Limits().maxEntries; ++i)
        many.append({QString("n%1.md").arg(i), "x"});
    const QByteArray bomb = zip({{"bomb.md", QByteArray(17 * 1024 * 1024, 'a')}});
    QByteArray truncated = zip({{"a.md", "# A\ntext"}, {"b.md", "# B\ntext"}});
    truncated.chop(30);
    const Case cases[] = {
        {"too many entries", zip(many), "too many entries"},
        {"one entry too large", bomb, "too large"},
        {"truncated", truncated, "not a readable ZIP archive"},
        {"bad UTF-8 inside", zip({{"a.md", "# A\n\xff\xfe"}}), "not valid UTF-8"},
        {"notes not a list", zip({{"a.md", "# A"}, {"manifest.json", R"({"notes":{}})"}}),
         "\"notes\""},
        {"tags of the wrong type",
         zip({{"a.md", "# A"}, {"manifest.json", R"({"notes":[{"filename":"a.md","tags":"x"}]})"}}),
         "\"tags\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoteImportReader reader({});
        try {
            reader.readBundle(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const NoteImportReader::FileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}
