/*
 * Loads QML views from common/presentation into the window of an engine that has SharedViews
 * installed. The engine also holds a toast service whose timed show method is made callable. The
 * tests check what the views draw: the version label, a key cap's sizing, and the toast overlay
 * keeping only the current toast until it expires. They also check that a swipe dismisses a toast
 * and that two engines each reach their own services through the same QML singleton types.
 */
#include "app/common/SharedViews.h"
#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"

#include "support/FutureWait.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using zorvik::test::waitUntil;

namespace {

// A toast service that can also show toasts of any duration.
struct TimedToasts : ToastService {
    using ToastService::_showToast;
};

// An engine with a window, its shared views installed.
struct ViewsEngine {
    // window and toasts are declared before engine, so both exist when the engine's constructor
    // takes them and are destroyed after it.
    QQuickWindow window;
    std::shared_ptr<TimedToasts> toasts = std::make_shared<TimedToasts>();
    AppEngine engine;

    explicit ViewsEngine(AppVersion version = {"1.4.0", "27"})
        : engine(&window, PlatformServices{nullptr, nullptr, nullptr, nullptr, nullptr, version}) {
        window.resize(600, 400);
        // Registering the fixture's own instance means the object the tests call is the one QML
        // sees, which the last test checks.
        engine.services().putPermanent<ToastService>(toasts);
        SharedViews::install(engine);
    }

    // Builds a view of common/presentation inside the window.
    QQuickItem* load(const QString& file, const QVariantMap& properties = {}) {
        QQmlComponent component(&engine.qml(),
                                QUrl("qrc:/qt/qml/Zorvik/common/presentation/" + file));
        // Initial properties are set before the component completes, so values such as keyWidth
        // shape the item's first layout.
        QObject* object = component.createWithInitialProperties(properties);
        EXPECT_TRUE(object) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item) {
            // setParent gives the window ownership of the item, so it is deleted with the window,
            // while setParentItem places it in the scene.
            item->setParent(&window);
            item->setParentItem(window.contentItem());
        }
        return item;
    }
};

// The overlay's widget property holds the toast currently drawn, or null when there is none.
QQuickItem* widgetOf(QQuickItem* overlay) {
    return overlay->property("widget").value<QQuickItem*>();
}

} // namespace

TEST(SharedViewsTest, TheVersionLabelShowsVersionAndBuildNumberOnceKnown) {
    struct Case {
        AppVersion version;
        const char* text;
    };
    for (const Case& c : {Case{{"1.4.0", "27"}, "v1.4.0 (27)"}, Case{{"", ""}, ""}}) {
        ViewsEngine views(c.version);
        QQuickItem* label = views.load("AppVersionLabel.qml", {{"fontSize", 10}});
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("text").toString(), c.text);
        const QFont font = label->property("font").value<QFont>();
        // The label uses a monospaced family, and its pixel size comes straight from the fontSize
        // property.
        EXPECT_EQ(font.family(), "DejaVu Sans Mono");
        EXPECT_EQ(font.pixelSize(), 10);
    }
}

TEST(SharedViewsTest, AKeyCapKeepsItsMarginAndScalesItsLabelDownToFit) {
    ViewsEngine views;
    QQuickItem* key =
        views.load("KeyboardKey.qml", {{"label", "Space"}, {"keyWidth", 28}, {"keyHeight", 28}});
    ASSERT_TRUE(key);
    // For keyWidth 28 the implicit width is 36, 8 more than asked, while the height stays at 28.
    EXPECT_EQ(key->implicitWidth(), 36);
    EXPECT_EQ(key->implicitHeight(), 28);
    QQuickItem* text = nullptr;
    // The label is found among the key's direct children by its text.
    for (QQuickItem* child : key->childItems()) {
        if (child->property("text").toString() == "Space")
            text = child;
    }
    ASSERT_TRUE(text);
    EXPECT_LE(text->property("contentWidth").toReal(), 20.0);
    // A pixel size below 20 shows the font was shrunk to fit the label within 20 pixels.
    EXPECT_LT(text->property("fontInfo").value<QVariantMap>().value("pixelSize").toInt(), 20);
}

TEST(SharedViewsTest, TheOverlayDrawsOnlyTheCurrentToastUntilItsTimeIsUp) {
    ViewsEngine views;
    // A toast shown before the overlay exists is not picked up when the overlay loads later.
    views.toasts->showError("too early"); // no overlay yet
    QQuickItem* overlay = views.load("ToastOverlay.qml");
    ASSERT_TRUE(overlay);
    overlay->setSize(views.window.size());
    EXPECT_EQ(widgetOf(overlay), nullptr);

    views.toasts->showSuccess("first");
    QPointer<QQuickItem> first = widgetOf(overlay);
    ASSERT_TRUE(first);
    views.toasts->_showToast("second", Qt::blue, 400, true);
    QPointer<QQuickItem> second = widgetOf(overlay);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->property("message").toString(), "second");
    // The first toast may have been deleted or only hidden; either way it is not drawn.
    EXPECT_TRUE(!first || !first->isVisible());

    // The short toast slides in below the top edge, then goes by itself.
    ASSERT_TRUE(waitUntil([&] { return second && second->property("slide").toReal() == 1.0; }));
    EXPECT_EQ(second->y(), 20);
    // The 400-duration toast expires by itself, after which the overlay holds no widget.
    ASSERT_TRUE(waitUntil([&] { return !views.toasts->active(); }));
    EXPECT_EQ(widgetOf(overlay), nullptr);
}

TEST(SharedViewsTest, ASwipeDismissesTheToastAtOnce) {
    ViewsEngine views;
    QQuickItem* overlay = views.load("ToastOverlay.qml");
    ASSERT_TRUE(overlay);
    overlay->setSize(views.window.size());
    // The window is shown here so that the mouse events below are delivered to the toast.
    views.window.show();
    views.toasts->showSuccess("swipe me");
    QPointer<QQuickItem> toast = widgetOf(overlay);
    ASSERT_TRUE(toast);
    ASSERT_TRUE(waitUntil([&] { return toast && toast->property("slide").toReal() == 1.0; }));
    // This toast ends 20 pixels above the bottom of the 400-pixel window.
    EXPECT_EQ(toast->y() + toast->height(), 400 - 20);

    const QPoint start(300, int(toast->y() + toast->height() / 2));
    QTest::mousePress(&views.window, Qt::LeftButton, {}, start);
    // Twelve moves of 10 pixels each drag 120 pixels to the right.
    for (int dx = 10; dx <= 120; dx += 10)
        QTest::mouseMove(&views.window, start + QPoint(dx, 0));
    QTest::mouseRelease(&views.window, Qt::LeftButton, {}, start + QPoint(120, 0));
    // No wait is needed: the release alone ends the toast.
    EXPECT_FALSE(views.toasts->active());
}

TEST(SharedViewsTest, TwoEnginesReachTheirOwnServicesThroughOneQmlType) {
    ViewsEngine first({"1.0", "1"});
    ViewsEngine second({"2.0", "2"});
    const QByteArray probe = "import QtQml\nimport Zorvik\nQtObject {\n"
                             "  property var toasts: ToastService\n"
                             "  property string version: AppVersionInfo.version\n}\n";
    for (ViewsEngine* views : {&first, &second}) {
        QQmlComponent component(&views->engine.qml());
        component.setData(probe, QUrl("qrc:/probe.qml"));
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        // Each engine's QML resolves the very instance that engine registered, not the other
        // engine's.
        EXPECT_EQ(object->property("toasts").value<QObject*>(), views->toasts.get());
        EXPECT_EQ(object->property("version").toString(),
                  views == &first ? QString("1.0") : QString("2.0"));
    }
}
