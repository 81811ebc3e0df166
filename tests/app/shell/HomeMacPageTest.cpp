#include "support/MainPageRig.h"

#include <QMutex>
#include <QQmlAbstractUrlInterceptor>

#include <functional>

using namespace zorvik;
using test::MainPageRig;

namespace {

// The QML files an engine asks for. The QML loader's thread asks too.
class RequestedFiles : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& url, DataType type) override {
        if (type == QmlFile) {
            const QMutexLocker lock(&mutex_);
            names_ << url.fileName();
        }
        return url;
    }
    bool contains(const QString& name) {
        const QMutexLocker lock(&mutex_);
        return names_.contains(name);
    }

private:
    QMutex mutex_;
    QStringList names_;
};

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
