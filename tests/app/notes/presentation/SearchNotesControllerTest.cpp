/*
 * Exercises the search page's controller through MainPageRig and, in some tests, the real QML
 * shell. Queries are debounced on the rig's clock before the results model resets, and the
 * found-count text tracks the results. Focus by index selects a result, and the overview, its
 * selection and copy act on the focused note. Delete and delete-all go through the store and
 * report by toast. Link opening is limited by URL scheme.
 */
#include "support/MainPageRig.h"

#include "app/core/markdown/MarkdownBlocksModel.h"

#include "support/QStringPrinter.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::MainPageRig;
using Shown = zorvik::test::RecordingToastService::Shown;

namespace {

// Seven notes, two of them about apples.
void sevenNotes(MainPageRig& rig) {
    // Titles are stored as "# title" raw text with "about title" content. Only "apple pie" and
    // "apple juice" contain "app".
    for (const char* title :
         {"apple pie", "pears", "plums", "apple juice", "kiwi", "figs", "dates"})
        rig.addNote(title, QString("about ") + title, QString("# ") + title);
}

// Reads the title of one result row through the model's TitleRole.
QString titleAt(MainPageRig& rig, int row) {
    SearchResultsModel* model = rig.search().results();
    return model->data(model->index(row), SearchResultsModel::TitleRole).toString();
}

} // namespace

TEST(SearchNotesControllerTest, TypingSearchesOnceAfterTheLastKeyAndCounts) {
    MainPageRig rig;
    sevenNotes(rig);
    int resets = 0;
    QObject::connect(rig.search().results(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Each 200 ms gap must be shorter than kDebounce for the zero-reset check to hold. Every new
    // text restarts the wait, and isSearching stays true meanwhile.
    for (const QString text : {"a", "ap", "app"}) {
        rig.search().searchField()->edited(text, 0, 0);
        rig.search().searchNotes(text);
        rig.clock.advance(std::chrono::milliseconds(200));
        EXPECT_TRUE(rig.search().isSearching());
    }
    EXPECT_EQ(resets, 0);
    // Only after a full kDebounce past the last edit does the model reset, and only once, for the
    // final "app".
    rig.clock.advance(SearchNotesController::kDebounce);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(rig.search().isSearching());
    EXPECT_EQ(rig.search().foundText(), "Found 2 of 7");
    EXPECT_EQ(titleAt(rig, 0), "apple pie");

    SearchResultsModel* model = rig.search().results();
    // The match of "app" at the start of "apple pie" is reported as the pair 0 and 3.
    EXPECT_EQ(model->data(model->index(0), SearchResultsModel::TitleHighlightsRole).toList(),
              (QVariantList{0, 3}));
}

// A paste (here the field's own insert, as the paste from the clipboard panel does it) is no
// typing, but it changes the query all the same.
TEST(SearchNotesControllerTest, EveryChangeOfTheFieldSearchesHoweverItCame) {
    MainPageRig rig;
    sevenNotes(rig);
    rig.window.resize(1200, 800);
    // Loads the real QML shell so the field's own insert method, not the rig's typing helper,
    // changes the text.
    ASSERT_TRUE(rig.engine.runRootView("shell/MainApp.qml"));
    rig.command(Qt::Key_F);
    QCoreApplication::processEvents();
    auto* field = rig.engine.rootItem()->findChild<QQuickItem*>("searchField");
    ASSERT_TRUE(field);
    QMetaObject::invokeMethod(field, "insert", Q_ARG(int, 0), Q_ARG(QString, "apple"));
    rig.clock.advance(SearchNotesController::kDebounce);
    EXPECT_EQ(rig.search().foundText(), "Found 2 of 7");
    // Inserting " juice" at position 5 makes the query "apple juice", which only one note matches.
    QMetaObject::invokeMethod(field, "insert", Q_ARG(int, 5), Q_ARG(QString, " juice"));
    rig.clock.advance(SearchNotesController::kDebounce);
    EXPECT_EQ(rig.search().foundText(), "Found 1 of 7");
}

TEST(SearchNotesControllerTest, BlanksSearchNothingButAreAQuery) {
    MainPageRig rig;
    sevenNotes(rig);
    // A blank query starts no search and yields no rows, yet it still counts as a query and leaves
    // the initial state.
    rig.typeQuery("   ");
    EXPECT_FALSE(rig.search().isSearching());
    EXPECT_TRUE(rig.search().hasQuery());
    EXPECT_EQ(rig.search().results()->count(), 0);
    EXPECT_FALSE(rig.search().isInitialState());
}

TEST(SearchNotesControllerTest, FocusByIndexStaysInsideTheResultsAndModeSwitchResetsIt) {
    MainPageRig rig;
    sevenNotes(rig);
    rig.typeQuery("p");
    // "p" matches apple pie, pears, plums and apple juice.
    ASSERT_EQ(rig.search().results()->count(), 4);
    rig.search().focusNoteByIndex(2);
    // Index 4 is past the last row (3), so it is ignored and focus stays on 2.
    rig.search().focusNoteByIndex(4);
    EXPECT_EQ(rig.search().focusedIndex(), 2);
    rig.command(Qt::Key_F);
    // F then T switches the search mode, which drops the focus and reports the new mode in an info
    // toast.
    rig.command(Qt::Key_T);
    EXPECT_TRUE(rig.search().advancedMode());
    EXPECT_EQ(rig.search().focusedIndex(), std::nullopt);
    EXPECT_EQ(rig.toasts->shown, (Shown{{"info", "Search mode: Advanced"}}));
}

TEST(SearchNotesControllerTest, DeletingTheFocusedNoteRefreshesTheResultsAndClosesTheOverview) {
    MainPageRig rig;
    sevenNotes(rig);
    rig.typeQuery("apple");
    rig.search().focusNoteByIndex(0);
    rig.search().showFocusedNoteOverview();
    EXPECT_TRUE(rig.search().overviewVisible());
    EXPECT_EQ(rig.search().overviewTitle(), "apple pie");
    // Deleting "apple pie" reruns the "apple" query, leaving one row. Focus is cleared, and the
    // overview closes with it.
    rig.search().deleteFocusedNote();
    rig.settle();
    EXPECT_EQ(rig.search().results()->count(), 1);
    EXPECT_EQ(rig.search().focusedIndex(), std::nullopt);
    EXPECT_FALSE(rig.search().overviewVisible()) << "no focused note, no overview";
    EXPECT_EQ(rig.toasts->shown, (Shown{{"success", "Note deleted successfully"}}));
}

TEST(SearchNotesControllerTest, DeleteAllAsksOnceAndDeletesOnlyWhenConfirmed) {
    MainPageRig rig;
    // With no notes, delete-all only toasts and opens no dialog.
    rig.command(Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_EQ(rig.toasts->shown, (Shown{{"info", "No notes to delete"}}));
    EXPECT_FALSE(rig.search().deleteAllConfirmationVisible());
    rig.toasts->shown.clear();

    sevenNotes(rig);
    rig.command(Qt::Key_Backspace, Qt::ShiftModifier);
    ASSERT_TRUE(rig.search().deleteAllConfirmationVisible());
    EXPECT_EQ(rig.search().deleteAllConfirmationText(),
              "This will permanently delete all 7 notes.\nThis action cannot be undone.");
    // While the dialog is open the page's keys are off, so a second ⌘⇧⌫ opens nothing.
    EXPECT_FALSE(rig.command(Qt::Key_Backspace, Qt::ShiftModifier));
    // Calling deleteAllNotes directly while the dialog is up, then refusing, still deletes
    // nothing.
    rig.search().deleteAllNotes();
    rig.search().answerDeleteAll(false);
    rig.settle();
    EXPECT_FALSE(rig.search().deleteAllConfirmationVisible());
    EXPECT_EQ(rig.notes().allNotes().size(), 7);

    rig.command(Qt::Key_Backspace, Qt::ShiftModifier);
    rig.search().answerDeleteAll(true);
    // The deletion and its toast arrive asynchronously, so each poll settles the rig before
    // checking both.
    EXPECT_TRUE(zorvik::test::waitUntil([&] {
        rig.settle();
        return rig.notes().allNotes().isEmpty() && !rig.toasts->shown.isEmpty();
    }));
    EXPECT_EQ(rig.toasts->shown, (Shown{{"success", "All 7 notes deleted"}}));
}

TEST(SearchNotesControllerTest, EnterWithoutRawTextWarnsAndStaysOnTheSearchPage) {
    MainPageRig rig;
    // The nullopt raw text makes this note uneditable.
    rig.addNote("legacy", "kept before raw text", std::nullopt);
    rig.command(Qt::Key_F);
    rig.typeQuery("legacy");
    rig.search().focusNoteByIndex(0);
    rig.key(Qt::Key_Return);
    rig.settle(); // the raw text is read from the store
    EXPECT_EQ(rig.toasts->shown,
              (Shown{{"warning", "This note has no raw text available to edit"}}));
    // The warning keeps the page out of create mode.
    EXPECT_FALSE(rig.home().createMode());
}

TEST(SearchNotesControllerTest, CopyInTheOverviewPutsTheContentOnThePasteboard) {
    MainPageRig rig;
    rig.addNote("recipe", "flour and water", QString("# recipe\nflour and water"));
    rig.command(Qt::Key_F);
    rig.typeQuery("recipe");
    rig.search().focusNoteByIndex(0);
    const KeyPress copy{KeyPress::Phase::down, Qt::Key_C, Qt::ControlModifier};
    // The key goes unhandled while the overview is closed, so the caller can pass it on.
    EXPECT_FALSE(rig.search().handleOverviewKey(copy)) << "only while the overview is open";
    rig.search().showFocusedNoteOverview();
    EXPECT_TRUE(rig.search().handleOverviewKey(copy));
    EXPECT_EQ(rig.pasteboard.text(), "flour and water");
    EXPECT_EQ(rig.toasts->shown, (Shown{{"success", "Content copied to clipboard"}}));
    EXPECT_GT(rig.search().overviewBlocks()->rowCount(), 0);

    // With a selection ⌘C and the context menu's Copy take the selection, each with its toast.
    rig.toasts->shown.clear();
    // Selects characters 6 to 9 of the first block, "flour and water", which is "and".
    rig.search().overviewSelection()->start(0, 6);
    rig.search().overviewSelection()->extendTo(0, 9);
    EXPECT_TRUE(rig.search().handleOverviewKey(copy));
    EXPECT_EQ(rig.pasteboard.text(), "and");
    // Overwriting the pasteboard first proves that the context-menu copy writes the selection
    // again.
    rig.pasteboard.writeText("other");
    rig.search().copyOverviewSelection();
    EXPECT_EQ(rig.pasteboard.text(), "and");
    EXPECT_EQ(rig.toasts->shown, (Shown{{"success", "Content copied to clipboard"},
                                        {"success", "Content copied to clipboard"}}));
}

// A drag in the real overview, from the first paragraph into the last, selects across the
// blocks between; the copy takes every one of them.
TEST(SearchNotesControllerTest, ADragInTheOverviewSelectsAcrossBlocks) {
    MainPageRig rig;
    rig.addNote("sheet", "First words here.\n\n- an item\n\nLast words here.",
                QString("# sheet\nFirst words here.\n\n- an item\n\nLast words here."));
    rig.window.resize(1200, 800);
    ASSERT_TRUE(rig.engine.runRootView("shell/MainApp.qml"));
    rig.window.show();
    rig.command(Qt::Key_F);
    rig.typeQuery("sheet");
    rig.search().focusNoteByIndex(0);
    rig.search().showFocusedNoteOverview();
    zorvik::test::runQueuedEvents();
    auto* area = rig.engine.rootItem()->findChild<QQuickItem*>("overviewSelectionArea");
    ASSERT_TRUE(area);
    ASSERT_TRUE(zorvik::test::waitUntil([&] { return area->height() > 100; }));
    // Starts inside the first paragraph and ends near the bottom of the area. The eight moves
    // carry the drag across the list block in between.
    const QPoint from = area->mapToScene(QPointF(60, 12)).toPoint();
    const QPoint to = area->mapToScene(QPointF(40, area->height() - 4)).toPoint();
    QTest::mousePress(&rig.window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(&rig.window, from + (to - from) * step / 8);
    QTest::mouseRelease(&rig.window, Qt::LeftButton, {}, to);
    MarkdownSelection* selection = rig.search().overviewSelection();
    EXPECT_TRUE(selection->active());
    // The list item's text appears in the selection with its "- " marker and line break.
    EXPECT_TRUE(selection->text().contains("- an item\n")) << selection->text().toStdString();
}

TEST(SearchNotesControllerTest, LinksOpenOnlyForWebAndMail) {
    MainPageRig rig;
    for (const char* url : {"https://a.example/x", "mailto:me@example.org", "file:///etc/passwd",
                            "javascript:alert(1)", "ftp://c.example/f", "http://b.example"})
        rig.search().openLink(url);
    // Only the https, mailto and http URLs are opened, in call order. The file, javascript and ftp
    // ones are dropped.
    EXPECT_EQ(rig.urlOpener.opened,
              (QList<QUrl>{QUrl("https://a.example/x"), QUrl("mailto:me@example.org"),
                           QUrl("http://b.example")}));
}
