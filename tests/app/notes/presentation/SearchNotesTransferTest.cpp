/*
 * Tests export and import from the search page against fake file dialogs: saveRequests and
 * openRequests record what was asked, and savePath or openFiles supply the answers. Exports and
 * imports finish asynchronously, so results are awaited through the first toast. One test holds a
 * dialog open to check that it takes the keyboard and blocks further file requests until answered.
 */
#include "support/MainPageRig.h"

#include "app/features/notes/data/transfer/ZipReader.h"

#include "support/QStringPrinter.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::MainPageRig;
using zorvik::test::waitUntil;
using Shown = zorvik::test::RecordingToastService::Shown;

namespace {

// Focuses the first card found for the query.
void focusFirst(MainPageRig& rig, const QString& query) {
    rig.command(Qt::Key_F);
    rig.typeQuery(query);
    rig.focus().focusNoteByIndex(0);
    // Clears the recorded events so later checks see only what follows the focusing.
    rig.events.clear();
}

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// instead of throwing.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool toastShown(MainPageRig& rig) {
    // Toasts are the signal that an asynchronous export or import has finished.
    return waitUntil([&] { return !rig.toasts->shown.isEmpty(); });
}

} // namespace

TEST(SearchNotesTransferTest, TheFocusedNoteExportsAsMarkdownWhereTheUserSaysOrNowhere) {
    MainPageRig rig;
    QTemporaryDir dir;
    rig.addNote("Ideas: Q3", "body", QString("# Ideas: Q3\nbody"));
    rig.command(Qt::Key_E);
    // Without a focused note, the export command asks for no path at all.
    EXPECT_TRUE(rig.dialogs.saveRequests.isEmpty()) << "no note is focused";

    focusFirst(rig, "ideas");
    rig.command(Qt::Key_E); // cancelled: the fake's savePath is unset
    ASSERT_EQ(rig.dialogs.saveRequests.size(), 1);
    const FileDialogs::SaveRequest& asked = rig.dialogs.saveRequests[0];
    EXPECT_EQ(asked.title, "Export Note");
    // The title is lowercased, and here the colon and the space come out as two underscores.
    EXPECT_EQ(asked.suggestedName, "ideas__q3.md");
    EXPECT_EQ(asked.extensions, QStringList{"md"});
    // Lets any queued handling of the cancelled dialog run, so the checks prove that no toast and
    // no file followed.
    zorvik::test::runQueuedEvents();
    EXPECT_TRUE(rig.toasts->shown.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    rig.dialogs.savePath = dir.filePath("chosen.md");
    // The overview's button takes the same path as the key command, and this time a path is
    // supplied.
    rig.focus().exportFocusedNote(); // the overview's button
    ASSERT_TRUE(toastShown(rig));
    EXPECT_EQ(rig.toasts->shown,
              (Shown{{"success", "Note exported successfully to " + dir.filePath("chosen.md")}}));
    EXPECT_EQ(contentsOf(dir.filePath("chosen.md")), "# Ideas: Q3\nbody");
}

TEST(SearchNotesTransferTest, ExportAllAsksOnlyWhenThereAreNotesAndWritesTheBundle) {
    MainPageRig rig;
    // With no notes, export-all toasts and never opens a dialog.
    rig.command(Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(rig.toasts->shown, (Shown{{"info", "No notes to export"}}));
    EXPECT_TRUE(rig.dialogs.saveRequests.isEmpty());

    rig.addNote("one", "first", QString("# one\nfirst"));
    rig.addNote("two", "second", QString("# two\nsecond"));
    QTemporaryDir dir;
    rig.dialogs.savePath = dir.filePath("all.zorvik");
    rig.command(Qt::Key_E, Qt::ShiftModifier);
    ASSERT_TRUE(toastShown(rig));
    EXPECT_EQ(rig.toasts->shown,
              (Shown{{"success", "Exported 2 notes to " + dir.filePath("all.zorvik")}}));
    ASSERT_EQ(rig.dialogs.saveRequests.size(), 1);
    EXPECT_EQ(rig.dialogs.saveRequests[0].title, "Export All Notes");
    EXPECT_EQ(rig.dialogs.saveRequests[0].suggestedName, "Zorvik_Export_2025-03-05.zorvik");
    // The bundle's save request passes no extension filter, unlike the single note's "md".
    EXPECT_TRUE(rig.dialogs.saveRequests[0].extensions.isEmpty());
    QStringList names;
    ZipReader bundle = ZipReader::openFile(dir.filePath("all.zorvik"), ZipReader::Limits{});
    for (qsizetype i = 0; i < bundle.count(); ++i)
        names << bundle.name(i);
    // Each note is written as title plus ".md" in store order, followed by the manifest last.
    EXPECT_EQ(names, (QStringList{"one.md", "two.md", "manifest.json"}));
}

TEST(SearchNotesTransferTest, TheTrayMenusImportOpensTheChooserAndImportsWhatWasChosen) {
    MainPageRig rig;
    rig.addNote("kept", "already here", QString("# kept\nalready here"));
    QTemporaryDir dir;
    auto file = [&](const QString& name, const QByteArray& text) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return FileDialogs::ChosenFile{name, out.fileName()};
    };
    bool answered = false;
    // The tray menu reaches import through the host's method call. The callback only marks that an
    // answer came back.
    rig.host.invokeMethod("import", {}, [&](const MethodResult&) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_EQ(rig.dialogs.openRequests.size(), 1); // cancelled: nothing chosen
    // The chooser accepts both bundles and markdown files, and several at once.
    EXPECT_EQ(rig.dialogs.openRequests[0].extensions, (QStringList{"zorvik", "md"}));
    EXPECT_TRUE(rig.dialogs.openRequests[0].multiple);
    zorvik::test::runQueuedEvents();
    EXPECT_TRUE(rig.toasts->shown.isEmpty());

    rig.dialogs.openFiles = {file("shopping_list.md", "- milk"),
                             file("kept.md", "# kept\nalready here")};
    rig.command(Qt::Key_I, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] {
        return !rig.toasts->shown.isEmpty() && rig.toasts->shown.last().first == "success" &&
               rig.toasts->shown.last().second.startsWith("Imported");
    }));
    // "kept.md" matches a note already stored, so only the shopping list is imported.
    EXPECT_EQ(rig.toasts->shown.last().second, "Imported 1 notes (1 skipped — already exist)");
    rig.settle();
    EXPECT_EQ(rig.notes().allNotes().size(), 2);
    // With no heading in "- milk", the title comes from the file name, with the underscore turned
    // into a space and the extension dropped.
    EXPECT_EQ(rig.notes().allNotes().last().title(), "shopping list");
}

TEST(SearchNotesTransferTest, AnOpenFileDialogHasTheKeyboardAndOneRequestAtATime) {
    MainPageRig rig;
    rig.addNote("draft", "text", QString("# draft\ntext"));
    focusFirst(rig, "draft");
    // Keeps the save dialog pending until answerSave is called.
    rig.dialogs.answerAtOnce = false;
    rig.command(Qt::Key_E);
    ASSERT_TRUE(rig.search().fileDialogOpen());
    rig.events.clear();
    // While the dialog is open, Return, export-all and a direct importNotes call are all refused.
    // No event is emitted and no second request is made.
    EXPECT_FALSE(rig.key(Qt::Key_Return)) << "Enter belongs to the dialog";
    EXPECT_FALSE(rig.command(Qt::Key_E, Qt::ShiftModifier));
    rig.search().importNotes();
    EXPECT_TRUE(rig.events.isEmpty());
    EXPECT_EQ(rig.dialogs.saveRequests.size(), 1);
    EXPECT_TRUE(rig.dialogs.openRequests.isEmpty());

    // Answering with no path cancels. Once the dialog has closed and queued work has run, Return
    // reaches the page again and asks to edit the focused note.
    rig.dialogs.answerSave(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !rig.search().fileDialogOpen(); }));
    zorvik::test::runQueuedEvents();
    EXPECT_TRUE(rig.key(Qt::Key_Return));
    EXPECT_TRUE(rig.kinds().contains("EditFocusedNote"));
}
