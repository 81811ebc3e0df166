#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/NotesCompanion.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "app/features/notes/presentation/controllers/SearchNotesController.h"
#include "app/features/notes/presentation/search/SearchResultsModel.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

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

// The text fields of the search page's cards, in the order of their results.
QList<QQuickItem*> cardTexts(QQuickItem* root) {
    QList<QQuickItem*> texts;
    collect(root, QStringLiteral("cardContent"), texts);
    std::sort(texts.begin(), texts.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene({}).y() < b->mapToScene({}).y() ||
               (a->mapToScene({}).y() == b->mapToScene({}).y() &&
                a->mapToScene({}).x() < b->mapToScene({}).x());
    });
    return texts;
}

} // namespace

// A card lays out only the part of a long text that fills it; scrolled, it shows the whole text.
// A short text is whole from the start.
TEST(SearchCardTextTest, ACardShowsTheTextThatFillsItAndAllOfItOnceScrolled) {
    TempAppDirectories directories;
    MemoryKeyValueStore preferences, defaults;
    FakePasteboard pasteboard;
    RecordingUrlOpener opener;
    FakeFileDialogs dialogs;
    QString longText;
    for (int line = 1; line <= 60; ++line)
        longText += QStringLiteral("line %1 of a long note about plans\n").arg(line);
    const QString shortText = QStringLiteral("a short note");
    {
        DatabaseConnection connection(
            QDir(directories.appDataDir()).filePath(AppDatabase::kFileName));
        for (const QString& text : {longText, shortText})
            connection.notes().insert(db::NotesCompanion::insert(
                "Note", text, std::nullopt, "# Note\n" + text, QDateTime::currentDateTime()));
    }
    PlatformServices platform{&directories, &preferences, &defaults, &pasteboard,
                              &opener,      {"1.0", "1"}, &dialogs};
    QQuickWindow window;
    EngineHost host(QStringLiteral("main"), &window, platform);
    window.resize(1100, 720);
    window.show();
    ASSERT_TRUE(host.start());
    ASSERT_TRUE(waitUntil([&] { return host.isReady(); }, 60000));
    auto* search = host.engine().services().tryFind<SearchNotesController>();
    ASSERT_TRUE(waitUntil([&] {
        return search && host.engine().services().find<NotesController>().allNotes().size() == 2;
    }));
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QQuickItem* root = host.engine().rootItem();
    ASSERT_TRUE(waitUntil([&] { return root->findChild<QQuickItem*>("resultGrid"); }));
    search->performSearch(QStringLiteral("note"));
    ASSERT_TRUE(waitUntil([&] { return cardTexts(root).size() == 2; }, 15000));

    const QList<QQuickItem*> texts = cardTexts(root);
    const QString preview = SearchResultsModel::previewOf(longText);
    ASSERT_LT(preview.size(), longText.size());
    EXPECT_TRUE(waitUntil([&] { return texts[0]->property("text").toString() == preview; }));
    EXPECT_TRUE(waitUntil([&] { return texts[1]->property("text").toString() == shortText; }));

    QQuickItem* body = texts[0]->parentItem()->parentItem(); // the card's Flickable
    ASSERT_TRUE(body->property("interactive").toBool());
    body->setProperty("contentY", 40);
    EXPECT_TRUE(waitUntil([&] { return texts[0]->property("text").toString() == longText; }));
}
