#include "runner/status/MainWindowPresenter.h"

#include "platform/fake/FakeFrontmostApplication.h"

#include <QCoreApplication>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zorvik;

namespace {

class MainWindowPresenterTest : public ::testing::Test {
protected:
    MainWindowPresenterTest() {
        window.setFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setMinimumSize({900, 600});
    }

    QWindow window;
    FakeFrontmostApplication frontmost;
    QList<quint32> activated;
    std::optional<QRect> area = QRect(0, 0, 1500, 900);
    MainWindowPresenter presenter{window, frontmost, [this](quint32 id) { activated.append(id); },
                                  [this] { return area; }};
};

} // namespace

TEST_F(MainWindowPresenterTest, HidingReactivatesTheApplicationThatWasInFront) {
    frontmost.set(FrontmostApplicationInfo{77, 4242, "Editor", "editor"});
    presenter.toggle();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(150, 67, 1200, 765));
    EXPECT_TRUE(window.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(activated.isEmpty());

    presenter.toggle();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(activated, QList<quint32>{77});
    EXPECT_FALSE(presenter.previousFrontmost());

    // Shown and hidden by other means in between: nothing is remembered any more.
    window.show();
    presenter.toggle();
    EXPECT_EQ(activated, QList<quint32>{77});
}

TEST_F(MainWindowPresenterTest, ShownWhileWeAreInFrontHidesWithoutActivatingAnything) {
    frontmost.set(
        FrontmostApplicationInfo{5, QCoreApplication::applicationPid(), "Zorvik", "zorvik"});
    presenter.toggle();
    EXPECT_FALSE(presenter.previousFrontmost());
    presenter.toggle();
    EXPECT_TRUE(activated.isEmpty());

    // A window that tells no pid and no class is not ours.
    frontmost.set(FrontmostApplicationInfo{9, 0, "", ""});
    presenter.toggle();
    presenter.toggle();
    EXPECT_EQ(activated, QList<quint32>{9});
}

TEST_F(MainWindowPresenterTest, ASmallVisibleAreaShowsTheWholeWindow) {
    area = QRect(0, 24, 800, 500);
    presenter.present();
    EXPECT_EQ(window.geometry(), QRect(0, 24, 800, 500));
    // On a larger screen again, the usual minimum holds.
    area = QRect(0, 0, 1000, 700);
    presenter.present();
    EXPECT_EQ(window.geometry(), QRect(50, 50, 900, 600));
    EXPECT_EQ(window.minimumSize(), QSize(900, 600));

    area.reset(); // no screen: the window keeps its place
    presenter.present();
    EXPECT_EQ(window.geometry(), QRect(50, 50, 900, 600));
}
