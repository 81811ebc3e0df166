#include "support/MainPageRig.h"

#include <QMutex>
#include <QQmlAbstractUrlInterceptor>
#include <QQuickItem>

#include <algorithm>
#include <functional>

using namespace zorvik;
using test::MainPageRig;

namespace {

// The QML files and the modules' qmldir files an engine asks for. The QML loader's thread asks
// too.
class RequestedFiles : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& url, DataType type) override {
        const QMutexLocker lock(&mutex_);
        if (type == QmlFile)
            names_ << url.fileName();
        else if (type == QmldirFile)
            qmldirs_ << url.path();
        return url;
    }
    bool contains(const QString& name) {
        const QMutexLocker lock(&mutex_);
        return names_.contains(name);
    }
    bool importedModule(const QString& folder) {
        const QMutexLocker lock(&mutex_);
        return std::any_of(qmldirs_.cbegin(), qmldirs_.cend(), [&folder](const QString& path) {
            return path.endsWith(folder + QStringLiteral("/qmldir"));
        });
    }

private:
    QMutex mutex_;
    QStringList names_;
    QStringList qmldirs_;
};

// Whether a text item under the root, shown or not, starts with the text.
bool hasTextStartingWith(const QQuickItem& root, const QString& text) {
    const QList<QQuickItem*> items = root.findChildren<QQuickItem*>();
    return std::any_of(items.cbegin(), items.cend(), [&text](const QQuickItem* item) {
        return item->inherits("QQuickText") && item->property("text").toString().startsWith(text);
    });
}

} // namespace

// The window's first frame shows the editor only: the other views' files load when first shown.
TEST(HomeMacPageTest, TheViewsTheFirstFrameDoesNotShowLoadWhenFirstShown) {
    MainPageRig rig;
    RequestedFiles files;
    rig.engine.qml().addUrlInterceptor(&files);
    ASSERT_TRUE(rig.engine.runRootView("shell/MainApp.qml"));
    EXPECT_TRUE(files.contains("CreateNotePage.qml"));

    const struct {
        const char* file;
        std::function<void()> show;
        const char* shownItem;
    } views[] = {
        {"SearchNotesPage.qml", [&] { rig.command(Qt::Key_F); }, "searchField"},
        {"ShortcutsOverlay.qml", [&] { rig.bus().toggleShortcutsOverlay(); }, "shortcutsOverlay"},
        {"SettingsDrawer.qml", [&] { rig.bus().openSettingsDrawer(); }, "settingsDrawer"},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.file);
        EXPECT_FALSE(files.contains(view.file));
        view.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(files.contains(view.file));
        const auto* shown = rig.engine.rootItem()->findChild<QQuickItem*>(view.shownItem);
        ASSERT_TRUE(shown);
        if (shown->objectName() == "shortcutsOverlay") {
            EXPECT_TRUE(shown->property("blurSource").value<QQuickItem*>()) << "blurs the page";
        }
    }
    rig.engine.qml().removeUrlInterceptor(&files);
}

// Qt Quick Layouts costs the first frame its plugin, its library and their relocations (about
// 4 ms): the editor places its parts with positioners and anchors. The module still loads with
// the first view that uses it.
TEST(HomeMacPageTest, TheEditorsFirstFrameLoadsNoLayoutsModule) {
    MainPageRig rig;
    RequestedFiles files;
    rig.engine.qml().addUrlInterceptor(&files);
    ASSERT_TRUE(rig.engine.runRootView("shell/MainApp.qml"));
    EXPECT_TRUE(files.importedModule(QStringLiteral("QtQuick/Controls/Material")));
    EXPECT_FALSE(files.importedModule(QStringLiteral("QtQuick/Layouts")));

    rig.bus().openSettingsDrawer();
    QCoreApplication::processEvents();
    EXPECT_TRUE(files.importedModule(QStringLiteral("QtQuick/Layouts"))) << "the drawer's";
    rig.engine.qml().removeUrlInterceptor(&files);
}

// What the editor's first frame hides is built when it shows, so its texts are not laid out
// before the window first draws.
TEST(HomeMacPageTest, TheEditorsHiddenPartsAreBuiltWhenTheyShow) {
    const struct {
        const char* text;
        std::function<void(MainPageRig&)> show;
    } parts[] = {
        {"Press ⌘Q again to Quit", [](MainPageRig& rig) { rig.command(Qt::Key_Q); }},
        {"Editing: ",
         [](MainPageRig& rig) {
             rig.editor().loadNoteForEdit(KeyboardEvent::loadNoteForEdit(
                 7, "Groceries\nmilk", QDateTime::currentDateTime()));
         }},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.text);
        MainPageRig rig;
        ASSERT_TRUE(rig.engine.runRootView("shell/MainApp.qml"));
        EXPECT_FALSE(hasTextStartingWith(*rig.engine.rootItem(), part.text));
        part.show(rig);
        QCoreApplication::processEvents();
        EXPECT_TRUE(hasTextStartingWith(*rig.engine.rootItem(), part.text));
    }
}
