/*
 * Drives the note editor through the shared MainPageRig: text goes in through the field's edited
 * call, and the save command is followed by a settle before the store is read back. The tests
 * cover four cases. Blank input is refused with a toast. A fresh save parses heading and tag
 * lines, then clears the field and later asks for focus. An edit loaded over the bus keeps the
 * note's id and creation time. A repeated save key during a save stores only one note.
 */
#include "support/MainPageRig.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::MainPageRig;
using Shown = zorvik::test::RecordingToastService::Shown;

namespace {

// Reports the whole text as a single edit, passing its length as both integer arguments.
void type(MainPageRig& rig, const QString& text) {
    rig.editor().textField()->edited(text, int(text.size()), int(text.size()));
}

// The save runs asynchronously, so settle must run before any assertion reads the store.
void save(MainPageRig& rig) {
    rig.command(Qt::Key_S);
    rig.settle();
}

} // namespace

TEST(CreateNoteControllerTest, BlankTextIsRefusedAndKeptInTheField) {
    MainPageRig rig;
    type(rig, "  \n\t ");
    save(rig);
    // Whitespace, newline and tab alone count as empty: the save is refused with one error toast,
    // and the field keeps the text exactly as typed.
    EXPECT_EQ(rig.toasts->shown, (Shown{{"error", "Note content cannot be empty"}}));
    EXPECT_TRUE(rig.notes().allNotes().isEmpty());
    EXPECT_EQ(rig.editor().textField()->text(), "  \n\t ");
}

TEST(CreateNoteControllerTest, SavingStoresTheParsedNoteThenEmptiesAndFocusesTheField) {
    MainPageRig rig;
    int focusRequests = 0;
    QObject::connect(rig.editor().textField(), &TextFieldState::focusRequested,
                     [&] { ++focusRequests; });
    // The leading spaces and the trailing newline plus space are trimmed. The heading line gives
    // the title, and the ">[...]" line gives the tags in their written order.
    type(rig, "  # Shopping\n>[home, food]\nmilk and eggs\n ");
    save(rig);
    ASSERT_EQ(rig.notes().allNotes().size(), 1);
    const Note note = rig.notes().allNotes().first();
    EXPECT_EQ(note.title(), "Shopping");
    EXPECT_EQ(note.tags(), (QStringList{"home", "food"}));
    EXPECT_EQ(rig.rawOf(*note.id()), "# Shopping\n>[home, food]\nmilk and eggs");
    EXPECT_EQ(rig.editor().textField()->text(), "");
    // Focus is requested only after kFocusDelay on the rig's clock. The check is at least once,
    // not exactly once.
    rig.clock.advance(CreateNoteController::kFocusDelay);
    EXPECT_GE(focusRequests, 1);

    type(rig, "no heading here");
    save(rig);
    ASSERT_EQ(rig.notes().allNotes().size(), 2);
    // A note without a heading line gets a generated title starting "Title ", while its raw text
    // is stored unchanged.
    EXPECT_TRUE(rig.notes().allNotes().last().title().startsWith("Title "));
    EXPECT_EQ(rig.rawOf(*rig.notes().allNotes().last().id()), "no heading here");
}

TEST(CreateNoteControllerTest, EditingKeepsIdAndCreationTimeAndCancelLeavesTheNote) {
    MainPageRig rig;
    rig.addNote("Old", "old text", QString("# Old\nold text"));
    const Note stored = rig.notes().allNotes().first();
    // Loading a note over the event bus puts the editor in edit mode, with the raw text in the
    // field and the parsed title exposed.
    rig.bus().emitEvent(
        KeyboardEvent::loadNoteForEdit(*stored.id(), "# Old\nold text", *stored.createdAt()));
    EXPECT_TRUE(rig.editor().editing());
    EXPECT_EQ(rig.editor().editingTitle(), "Old");
    EXPECT_EQ(rig.editor().textField()->text(), "# Old\nold text");

    // ⌘Esc: nothing stored, the field empties.
    rig.command(Qt::Key_Escape);
    EXPECT_FALSE(rig.editor().editing());
    EXPECT_EQ(rig.editor().textField()->text(), "");
    rig.settle();
    // Cancelling must leave the stored note equal in every field to what it was before.
    EXPECT_EQ(rig.notes().allNotes(), QList<Note>{stored});

    rig.bus().emitEvent(
        KeyboardEvent::loadNoteForEdit(*stored.id(), "# Old\nold text", *stored.createdAt()));
    type(rig, "# New\n>[t]\nnew text");
    save(rig);
    ASSERT_EQ(rig.notes().allNotes().size(), 1);
    const Note edited = rig.notes().allNotes().first();
    // An edit replaces the note in place: same id and creation time, new title, tags and content.
    // The content excludes the heading and tag lines.
    EXPECT_EQ(edited.id(), stored.id());
    EXPECT_EQ(edited.createdAt(), stored.createdAt());
    EXPECT_EQ(edited.title(), "New");
    EXPECT_EQ(edited.content(), "new text");
    EXPECT_EQ(edited.tags(), QStringList{"t"});
    EXPECT_FALSE(rig.editor().editing());
}

TEST(CreateNoteControllerTest, ARepeatedSaveKeyWhileSavingStoresOneNote) {
    MainPageRig rig;
    type(rig, "# Once\nonly once");
    rig.command(Qt::Key_S);
    EXPECT_TRUE(rig.editor().saving());
    // A key repeat and a second save command both arrive while saving() is true. Neither may start
    // another store, so the count stays at one.
    rig.key(Qt::Key_S, Qt::ControlModifier, KeyPress::Phase::repeat);
    rig.command(Qt::Key_S);
    rig.settle();
    EXPECT_EQ(rig.notes().allNotes().size(), 1);
    EXPECT_FALSE(rig.editor().saving());
}
