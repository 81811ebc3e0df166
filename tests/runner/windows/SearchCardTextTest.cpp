#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/NotesCompanion.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "app/features/notes/presentation/controllers/SearchNotesController.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::waitUntil;

namespace {

// The items under `item` named `name`, through the item tree: a view's delegates are not the
// view's QObject children.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, found);
}

// The items of the search page's cards named `name`, in the order of their results.
QList<QQuickItem*> cardItems(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> items;
    collect(root, name, items);
    std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene({}).y() < b->mapToScene({}).y() ||
               (a->mapToScene({}).y() == b->mapToScene({}).y() &&
                a->mapToScene({}).x() < b->mapToScene({}).x());
    });
    return items;
}

// Turns the wheel down by `notches` over the middle of `item`.
void turnWheelDown(QQuickWindow& window, QQuickItem* item, int notches) {
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (int notch = 0; notch < notches; ++notch) {
        QWheelEvent wheel(at, window.mapToGlobal(at.toPoint()), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&window, &wheel);
    }
}

struct StoredNote {
    QString content;
    std::optional<QStringList> tags;
};

// The notes window over a database of the given notes, every one of them found on its search
// page.
class SearchPage {
public:
    bool open(const QList<StoredNote>& notes) {
        {
            DatabaseConnection connection(
                QDir(directories_.appDataDir()).filePath(AppDatabase::kFileName));
            for (const StoredNote& note : notes)
                connection.notes().insert(db::NotesCompanion::insert(
                    "Note", note.content, note.tags, "# Note\n" + note.content,
                    QDateTime::currentDateTime()));
        }
        PlatformServices platform{&directories_, &preferences_, &defaults_, &pasteboard_,
                                  &opener_,      {"1.0", "1"},  &dialogs_};
        host_ = std::make_unique<EngineHost>(QStringLiteral("main"), &window, platform);
        window.resize(1100, 720);
        window.show();
        if (!host_->start() || !waitUntil([&] { return host_->isReady(); }, 60000))
            return false;
        auto* search = host_->engine().services().tryFind<SearchNotesController>();
        if (!waitUntil([&] {
                return search &&
                       host_->engine().services().find<NotesController>().allNotes().size() ==
                           notes.size();
            }))
            return false;
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        if (!waitUntil([&] { return root()->findChild<QQuickItem*>("resultGrid"); }))
            return false;
        search->performSearch(QStringLiteral("note"));
        return waitUntil([&] { return cards("cardContent").size() == notes.size(); }, 15000);
    }

    QQuickItem* root() { return host_->engine().rootItem(); }
    QList<QQuickItem*> cards(const QString& name) { return cardItems(root(), name); }

    QQuickWindow window;

private:
    TempAppDirectories directories_;
    MemoryKeyValueStore preferences_, defaults_;
    FakePasteboard pasteboard_;
    RecordingUrlOpener opener_;
    FakeFileDialogs dialogs_;
    std::unique_ptr<EngineHost> host_;
};

} // namespace

// A card lays out only the part of a long text that fills it, down to its bottom; scrolled, it
// shows the whole text. A short text is whole from the start.
TEST(SearchCardTextTest, ACardShowsTheTextThatFillsItAndAllOfItOnceScrolled) {
    QString longText;
    for (int line = 1; line <= 60; ++line)
        longText += QStringLiteral("line %1 of a long note about plans\n").arg(line);
    const QString shortText = QStringLiteral("a short note");
    SearchPage page;
    ASSERT_TRUE(page.open({{longText, std::nullopt}, {shortText, std::nullopt}}));

    const QList<QQuickItem*> texts = page.cards("cardContent");
    QQuickItem* body = texts[0]->parentItem()->parentItem(); // the card's scrolling area
    EXPECT_TRUE(waitUntil([&] { return texts[1]->property("text").toString() == shortText; }));
    const QString preview = texts[0]->property("text").toString();
    EXPECT_FALSE(preview.isEmpty());
    EXPECT_LT(preview.size(), longText.size());
    EXPECT_TRUE(longText.startsWith(preview));
    EXPECT_GE(texts[0]->property("contentHeight").toReal(), body->height());

    turnWheelDown(page.window, body, 1);
    EXPECT_TRUE(waitUntil([&] { return texts[0]->property("text").toString() == longText; }));
    EXPECT_LT(texts[0]->mapToItem(body, QPointF()).y(), 0);
}

// Tags that take more than their 70 px scroll under the wheel, down to their last row; a few
// tags stay put.
TEST(SearchCardTextTest, TagsScrollOnlyWhenTheyOverflowTheirArea) {
    QStringList manyTags;
    for (int i = 1; i <= 30; ++i)
        manyTags << QStringLiteral("tag%1").arg(i);
    SearchPage page;
    ASSERT_TRUE(page.open({{"many tags", manyTags}, {"few tags", QStringList{"work"}}}));
    const QList<QQuickItem*> areas = page.cards("cardTags");
    const QList<QQuickItem*> flows = page.cards("cardTagFlow");
    ASSERT_EQ(areas.size(), 2);
    ASSERT_EQ(flows.size(), 2);
    EXPECT_EQ(areas[0]->height(), 70);
    EXPECT_GT(flows[0]->implicitHeight(), 70);
    EXPECT_LT(areas[1]->height(), 70);

    // Turned far down, the wheel stops at the last row.
    for (QQuickItem* area : areas)
        turnWheelDown(page.window, area, 10);
    EXPECT_EQ(flows[0]->mapToItem(areas[0], QPointF()).y(),
              areas[0]->height() - flows[0]->implicitHeight());
    EXPECT_EQ(flows[1]->mapToItem(areas[1], QPointF()).y(), 0);
}
