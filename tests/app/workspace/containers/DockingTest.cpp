/*
 * Follows a panel from being chosen or dragged until it lands in a pane. The overlay, its shading
 * and the preview window are first tested alone or with a recorder, then inside two real tab
 * containers that share one notification centre, one settings object and one registry. A chosen
 * panel waits in the overlay's vc until a target is clicked or the choice is given up, while a
 * dragged one waits in the preview until the pointer is released. PreviewWindow::shared() is one
 * object for the whole process, so a test that gives it a panel also takes that panel out again.
 * Events are sent synchronously, which lets the checks follow each action directly.
 */
#include "../KindPanels.h"
#include "../WorkspaceTestSupport.h"

#include "accounts/Account.h"
#include "controls/views/MenuCellView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NotificationCenter.h"
#include "settings/Settings.h"
#include "support/ManualMainQueue.h"
#include "support/PaintedColours.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/Colors.h"
#include "workspace/PanelContext.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/CollectionViewController.h"
#include "workspace/containers/ControlView.h"
#include "workspace/containers/ControlViewDelegate.h"
#include "workspace/containers/FilledView.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/PreviewWindow.h"
#include "workspace/containers/SplitViewController.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// What the overlay told its delegate, in order.
class DockingRecorder : public ControlViewDelegate {
public:
    // Returns the panel to the caller, so the recorder never owns it. Only the address is
    // remembered: the panel may be destroyed afterwards, so docked is good for comparing and must
    // not be dereferenced.
    std::unique_ptr<BaseViewController> dockPanel(std::unique_ptr<BaseViewController> panel,
                                                  WindowEdge edge) override {
        calls.push_back("dock " + std::to_string(static_cast<int>(edge)));
        docked = panel.get();
        return panel;
    }
    void dockingDidFinish() override { calls.push_back("finished"); }

    std::vector<std::string> calls;
    const BaseViewController* docked = nullptr;
};

// Sends a full click to the widget's centre, press before release. It serves for tabs and pane
// contents as well as for dock targets. The widget needs its final size beforehand, since the
// centre comes from its rectangle.
void clickDockTarget(QWidget& target) {
    const QPointF centre = QRectF(target.rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, target.mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, target.mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QApplication::sendEvent(&target, &release);
}

TEST(ControlViewTest, TargetsAnswerTheirEdgesAndAClickPlacesThePendingPanel) {
    test::workspaceApplication();
    ControlView overlay;
    overlay.resize(500, 420);
    const std::vector<std::pair<ControlView::Target*, WindowEdge>> targets = {
        {overlay.upButton, WindowEdge::up},
        {overlay.rightButton, WindowEdge::right},
        {overlay.downButton, WindowEdge::bottom},
        {overlay.leftButton, WindowEdge::left},
        {overlay.fullscreenButton, WindowEdge::fullScreen}};
    // Each target is checked both ways: its centre must lead to its edge, and its edge must lead
    // back to it. The inner loop shows that lighting one target puts out the one lit in the round
    // before.
    for (const auto& [target, edge] : targets) {
        SCOPED_TRACE(static_cast<int>(edge));
        EXPECT_EQ(overlay.edgeAt(target->geometry().center()), edge);
        EXPECT_EQ(overlay.highlightEdge(edge), target);
        for (const auto& [other, otherEdge] : targets) {
            EXPECT_EQ(other->highlighted, other == target) << "only the edge's target is highlighted";
        }
    }
    EXPECT_EQ(overlay.edgeAt(QPoint(3, 3)), WindowEdge::exit) << "outside every target";
    // The loop ended with the fullscreen target lit, so this call also proves that exit, the value
    // for no edge, clears an earlier highlight.
    EXPECT_EQ(overlay.highlightEdge(WindowEdge::exit), nullptr);
    EXPECT_FALSE(overlay.fullscreenButton->highlighted);
    overlay.upButton->setEnabled(false);
    EXPECT_EQ(overlay.edgeAt(overlay.upButton->geometry().center()), WindowEdge::exit)
        << "a disabled target is no target";
    overlay.upButton->setEnabled(true);

    DockingRecorder recorder;
    overlay.delegate = &recorder;
    overlay.installTargetTracking();
    EXPECT_EQ(overlay.trackingsAreas.size(), 5U);
    // Finishing a docking drops the trackings, with or without a pending panel, which is why they
    // are installed again before the next click.
    clickDockTarget(*overlay.rightButton);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"finished"}))
        << "no pending panel: nothing placed, the overlay goes";
    recorder.calls.clear();
    overlay.installTargetTracking();

    overlay.vc = std::make_unique<test::ChartPanelViewController>();
    // The address is read before the click, because the click moves the panel out of vc and leaves
    // it null.
    const BaseViewController* pending = overlay.vc.get();
    clickDockTarget(*overlay.rightButton);
    // The recorder writes the edge as its enum number: right is 2 here, and exit is 5 in the last
    // check. The panel must be offered before the overlay reports that it has finished.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"dock 2", "finished"}));
    EXPECT_EQ(recorder.docked, pending);
    EXPECT_EQ(overlay.vc, nullptr);
    EXPECT_TRUE(overlay.trackingsAreas.empty());

    // A click beside every target hands the pending panel over with no edge.
    overlay.vc = std::make_unique<test::ChartPanelViewController>();
    // The events go to the overlay itself and not to a target. The point (5, 5) lies outside the
    // five targets, so the edge handed on is exit.
    const QPoint corner(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, corner, overlay.mapToGlobal(corner), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, corner, overlay.mapToGlobal(corner), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    recorder.calls.clear();
    QApplication::sendEvent(&overlay, &press);
    QApplication::sendEvent(&overlay, &release);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"dock 5", "finished"}));
    EXPECT_EQ(overlay.vc, nullptr);
}

// A side target needs 400 points across its direction; the overlay's size
// decides at every resize, and a disabled target neither answers a point nor
// lights up under the pointer.
TEST(ControlViewTest, SideTargetsNeedRoomToSplit) {
    test::workspaceApplication();
    using Edges = std::vector<WindowEdge>;
    struct Case {
        QSize size;
        Edges enabled;
    };
    // Up and bottom depend on the height, left and right on the width. At 399 x 500 the width is
    // one point short, so left and right drop out while up and bottom stay; at 400 x 400 both
    // directions just suffice. Fullscreen splits nothing and stays enabled throughout. The lists
    // are in the order of targets(), because the comparison below is by position.
    const Case cases[] = {
        {{399, 500}, {WindowEdge::up, WindowEdge::bottom, WindowEdge::fullScreen}},
        {{400, 399}, {WindowEdge::right, WindowEdge::left, WindowEdge::fullScreen}},
        {{399, 399}, {WindowEdge::fullScreen}},
        {{400, 400},
         {WindowEdge::up, WindowEdge::right, WindowEdge::bottom, WindowEdge::left, WindowEdge::fullScreen}},
    };
    ControlView overlay;
    // Qt holds back the resize event of a hidden widget until it is shown. The overlay is
    // therefore shown first, so that each resize in the loop updates the targets at once.
    overlay.show();
    overlay.installTargetTracking();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        overlay.resize(c.size);
        Edges enabled;
        for (ControlView::Target* target : overlay.targets()) {
            const WindowEdge answered = overlay.edgeAt(target->geometry().center());
            if (target->isEnabled()) {
                enabled.push_back(target->edge());
                EXPECT_EQ(answered, target->edge());
            } else {
                EXPECT_EQ(answered, WindowEdge::exit) << "a point only inside a disabled target";
                // Trackings are installed, so an Enter event is what would normally light a
                // target. Sent to a disabled one it must change neither the target nor the shaded
                // area behind it.
                QEvent enter(QEvent::Enter);
                QApplication::sendEvent(target, &enter);
                EXPECT_FALSE(target->highlighted);
                EXPECT_EQ(overlay.subview->type, WindowEdge::exit);
            }
        }
        EXPECT_EQ(enabled, c.enabled);
    }
}

// The shaded area and the line along its inner edge, in Qt's downward y.
TEST(FilledViewTest, EachEdgeShadesItsHalfWithTheLineWhereThePaneSplits) {
    test::workspaceApplication();
    struct Case {
        WindowEdge type;
        QRect area;
        QRect line;
    };
    // The line lies inside the shaded half, on the side facing the other half. With a height of
    // 100, up covers rows 0 to 49 and its line is row 49, while bottom covers rows 50 to 99 and
    // its line is row 50. Fullscreen has an area but no split, so its line is the null rectangle;
    // exit has neither.
    const Case cases[] = {
        {WindowEdge::fullScreen, {0, 0, 200, 100}, {}},
        {WindowEdge::up, {0, 0, 200, 50}, {0, 49, 200, 1}},
        {WindowEdge::bottom, {0, 50, 200, 50}, {0, 50, 200, 1}},
        {WindowEdge::left, {0, 0, 100, 100}, {99, 0, 1, 100}},
        {WindowEdge::right, {100, 0, 100, 100}, {100, 0, 1, 100}},
        {WindowEdge::exit, {}, {}},
    };
    FilledView view;
    view.resize(200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        view.type = c.type;
        EXPECT_EQ(view.filledRect(), c.area);
        EXPECT_EQ(view.lineRect(), c.line);
    }

    // Drawn in the theme's split colours: the half in the blur colour, its
    // inner edge in the divider colour, the other half left clear.
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        SCOPED_TRACE(theme == ColorTheme::light ? "light" : "dark");
        ColorManager::applyTheme(theme);
        // With the right edge in a 200-point view, x = 150 is inside the shaded half, x = 100 is
        // on the dividing line and x = 50 is in the half left clear.
        view.type = WindowEdge::right;
        const QImage picture = view.grab().toImage();
        EXPECT_EQ(picture.pixelColor(150, 50), Colors::shared().splitViewBlurColor());
        EXPECT_EQ(picture.pixelColor(100, 50), Colors::shared().dividerColor());
        EXPECT_NE(picture.pixelColor(50, 50), Colors::shared().splitViewBlurColor());
    }
    ColorManager::applyTheme(ColorTheme::dark);
}

// Two tab containers side by side, a chart kind the chooser can make, and
// the limit message recorded.
class TabDockingTest : public ::testing::Test {
protected:
    test::ScopedManualMainQueue mainQueue_;

    TabDockingTest() {
        PanelFactory factory;
        // The chooser's panel is made through decode, which is given the JSON template written
        // into the bundle folder below. Both the registration and that file belong to the set-up
        // of a kind that can be chosen.
        factory.decode = [](const PanelContext&,
                            const nlohmann::json& json) -> std::unique_ptr<BaseViewController> {
            return std::make_unique<test::ChartPanelViewController>(json);
        };
        folders_.registry.registerPanel("ChartPanelViewController", std::move(factory));
        auto context = std::make_shared<PanelContext>();
        context->settings = settings_;
        // The containers and the panels' context must share one centre, or a notification posted
        // by a test would not reach both. The centre is read here, before the context is moved
        // into the registry.
        open_.notifications = context->notifications;
        folders_.registry.setContext(std::move(context));
        open_.registry = &folders_.registry;
        test::writeTextFile(folders_.bundle() / "ChartPanelViewController.json", R"({"from": "template"})");
        open_.limitAlert = [this](const QString& name) { alerts_.push_back(name.toStdString()); };
        // The shared pointer has a deleter that does nothing, because main_ is a member of the
        // fixture. It points at main_ itself and not at a copy, so a limit changed in the middle
        // of a test counts from the next placement on.
        open_.mainAccount = [this] { return std::shared_ptr<const Account>(&main_, [](const Account*) {}); };
        // With -1 charts can be placed freely; the tests set 1 to have the second chart refused.
        main_.rules.chartPanelCount = {-1};
        // Room for every target in both containers.
        root_.resize(1000, 600);
        left_ = new TabViewController(open_);
        left_->appendTab(new TabItem(new test::WatchListTableViewController()));
        root_.insertController(left_, WindowEdge::left);
        // Docking at the right edge splits the pane and creates the second container. A null
        // result means that the panel was taken; a refused one would come back to the caller.
        EXPECT_EQ(left_->dockPanel(std::make_unique<test::ReportViewController>(), WindowEdge::right),
                  nullptr);
        // This must follow the docking above, since the right container does not exist before it.
        // The new container is the last in the list.
        right_ = static_cast<TabViewController*>(root_.tabControllers().back());
        root_.show();
        // Building the two panes went through docking, so the flag is reset to give each test the
        // same starting point.
        settings_->dockingActive = false;
    }

    // Where the preview's pointer is, then its move.
    void movePreviewTo(const QPoint& global) {
        // The position must be set before the post: the notification carries only its name, so the
        // containers have to read the pointer from the shared preview.
        PreviewWindow::shared().mouseLocation = global;
        open_.notifications->post(Notification(PreviewWindow::didMoveNotification));
    }

    static QPoint centreOnScreen(const QWidget& widget) { return widget.mapToGlobal(widget.rect().center()); }

    // The dark palette, read from the application's own bundle.
    QApplication& application_ = []() -> QApplication& {
        QApplication& application = test::workspaceApplication();
        ColorManager::applyTheme(ColorTheme::dark);
        return application;
    }();
    // Members are built from top to bottom and destroyed in reverse. The application thus exists
    // before root_, which is a widget, and folders_ outlives open_, which holds a pointer to its
    // registry.
    test::WorkspaceFolders folders_;
    // The docking switch the containers set, in the registry's context.
    std::shared_ptr<Settings> settings_ = Settings::makeForTesting();
    OpenPanels open_;
    SplitViewController root_;
    Account main_;
    std::vector<std::string> alerts_;
    // Plain pointers to containers that live inside root_; the fixture does not delete them.
    TabViewController* left_ = nullptr;
    TabViewController* right_ = nullptr;
};

TEST_F(TabDockingTest, AChosenPanelWaitsOnTheTargetsUntilOneIsClicked) {
    CollectionViewController chooser(&folders_.registry, open_.mainAccount());
    EXPECT_EQ(chooser.classNames(), std::vector<std::string>{"ChartPanelViewController"})
        << "only kinds with a package are offered";

    // A kind that makes no panel changes nothing.
    left_->didChoosePanel("MarketDepthTableViewController");
    // A choice that yields no panel must not open the overlay, as there would be nothing to place.
    EXPECT_FALSE(left_->controlView()->isVisible());
    EXPECT_FALSE(settings_->dockingActive);

    // Goes the way a user does: the action opens the chooser, and choosing in it closes the
    // chooser and puts the new panel into the overlay's vc. The other choices in this test skip
    // the chooser and call didChoosePanel directly.
    left_->showControlAction();
    ASSERT_NE(left_->popover(), nullptr);
    left_->popover()->choose("ChartPanelViewController");
    EXPECT_EQ(left_->popover(), nullptr) << "the chooser closes";
    ControlView& overlay = *left_->controlView();
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_TRUE(left_->dockButton()->isChecked());
    EXPECT_TRUE(settings_->dockingActive);
    ASSERT_NE(overlay.vc, nullptr);
    EXPECT_TRUE(overlay.vc->isNewController);
    EXPECT_EQ(overlay.trackingsAreas.size(), 5U);
    EXPECT_EQ(overlay.geometry(), left_->container()->geometry()) << "the overlay covers the content";

    // The fullscreen target does not split the pane: the panel joins this container's strip, which
    // grows from one tab to two.
    clickDockTarget(*overlay.fullscreenButton);
    const auto& strip = left_->collectionTabsView()->tabItems;
    ASSERT_EQ(strip.size(), 2U);
    EXPECT_EQ(strip.back()->tabController->holderClassName(), "ChartPanelViewController");
    EXPECT_TRUE(strip.back()->active) << "the placed panel is the selected last tab";
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(left_->dockButton()->isChecked());
    EXPECT_FALSE(settings_->dockingActive);
    EXPECT_TRUE(overlay.trackingsAreas.empty());

    // Over the limit the placement is refused with the message, and the
    // overlay goes all the same.
    main_.rules.chartPanelCount = {1};
    // One chart is already open from the click above, so a limit of 1 is used up and this second
    // chart must be refused. The pane count below stays at two, which shows that the refusal came
    // before any split.
    left_->didChoosePanel("ChartPanelViewController");
    clickDockTarget(*overlay.rightButton);
    EXPECT_EQ(alerts_, std::vector<std::string>{localized("panel.chart")});
    EXPECT_EQ(root_.tabControllers().size(), 2U);
    EXPECT_FALSE(overlay.isVisible());

    // "closeAllNotification" takes a shown overlay away.
    main_.rules.chartPanelCount = {-1};
    left_->didChoosePanel("ChartPanelViewController");
    ASSERT_TRUE(overlay.isVisible());
    open_.notifications->post(Notification("closeAllNotification"));
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(settings_->dockingActive);
}

// After a kind was chosen the pane turned blank grey with five targets and
// no word: the overlay says what it waits for, and Escape or a press on a
// tab gives the chosen panel up.
TEST_F(TabDockingTest, TheOverlaySaysWhatItWaitsForAndEscapeOrATabLeavesIt) {
    // The application's own English texts, for this test only.
    struct EnglishTexts {
        EnglishTexts() { LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources"); }
    } english;
    ControlView& overlay = *left_->controlView();
    // An ASSERT inside a lambda leaves only the lambda, so the calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the whole test when the overlay did not open.
    const auto choose = [&] {
        left_->showControlAction();
        ASSERT_NE(left_->popover(), nullptr);
        left_->popover()->choose("ChartPanelViewController");
        ASSERT_TRUE(overlay.isVisible());
        ASSERT_NE(overlay.vc, nullptr);
    };
    // Checks everything a cancelled choice must undo: overlay, waiting panel, trackings, dock
    // button and docking flag. The counts are those of the fixture, one tab on the left and two
    // containers, so a panel placed by mistake would show up here.
    const auto left = [&](const char* how) {
        EXPECT_FALSE(overlay.isVisible()) << how;
        EXPECT_EQ(overlay.vc, nullptr) << how;
        EXPECT_TRUE(overlay.trackingsAreas.empty()) << how;
        EXPECT_FALSE(left_->dockButton()->isChecked()) << how;
        EXPECT_FALSE(settings_->dockingActive) << how;
        EXPECT_EQ(left_->collectionTabsView()->tabItems.size(), 1U) << how << ": nothing placed";
        EXPECT_EQ(root_.tabControllers().size(), 2U) << how;
    };

    ASSERT_NO_FATAL_FAILURE(choose());
    ASSERT_NE(overlay.hintLabel, nullptr);
    EXPECT_EQ(overlay.hintLabel->text().toStdString(), "Drop the panel where it should go; Esc cancels");
    EXPECT_TRUE(overlay.hintLabel->isVisible());
    // In the picture the words stand whole above the cross, readable.
    const QImage picture = overlay.grab().toImage();
    const QRect hint = overlay.hintLabel->geometry();
    EXPECT_LE(hint.bottom(), overlay.upButton->geometry().top());
    // heightForWidth gives the height the wrapped words need at the label's present width. If that
    // were more than the label's height, the text would be cut off.
    EXPECT_LE(overlay.hintLabel->heightForWidth(hint.width()), hint.height()) << "the words fit";
    const test::PaintedColours colours = test::paintedColours(picture, hint);
    EXPECT_EQ(colours.background, Colors::shared().darkBackgroundColor().rgb());
    EXPECT_GE(colours.ratio(), 4.5) << "the words are painted and readable";

    // Escape, wherever the focus is.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the tab strip and not to the overlay, so cancelling must not depend on the
    // overlay having the focus.
    QApplication::sendEvent(left_->collectionTabsView(), &escape);
    left("Escape");

    // A press on a tab, of this pane or of the one beside it: the tab is
    // selected and the chosen panel goes.
    for (TabViewController* pane : {left_, right_}) {
        // Each way out drops the waiting panel, so a new one has to be chosen before the next can
        // be tried. The choice is made in the left pane both times, even when the tab pressed
        // belongs to the right one.
        ASSERT_NO_FATAL_FAILURE(choose());
        TabItem& tab = *pane->collectionTabsView()->tabItems.front();
        clickDockTarget(tab);
        left(pane == left_ ? "a tab of the pane" : "a tab beside it");
        EXPECT_TRUE(tab.active);
    }
    // A press elsewhere in a pane's content does not: the user may still
    // aim at a target.
    ASSERT_NO_FATAL_FAILURE(choose());
    clickDockTarget(*right_->container());
    // The press landed in the right pane while the left one waits. The panel must still be there,
    // and the fullscreen click after it proves that it can still be placed.
    EXPECT_TRUE(overlay.isVisible());
    ASSERT_NE(overlay.vc, nullptr);
    clickDockTarget(*overlay.fullscreenButton);
    EXPECT_EQ(left_->collectionTabsView()->tabItems.size(), 2U);
}

TEST_F(TabDockingTest, ADraggedPreviewShowsTheOverlayOfTheContainerUnderIt) {
    ControlView& leftOverlay = *left_->controlView();
    ControlView& rightOverlay = *right_->controlView();

    movePreviewTo(centreOnScreen(*left_->container()));
    EXPECT_TRUE(leftOverlay.isVisible());
    EXPECT_FALSE(rightOverlay.isVisible());
    // With no trackings installed, Enter events play no part; the highlight comes from the
    // position the preview reports. The fullscreen target is lit because it sits in the middle of
    // the pane, where the pointer was put.
    EXPECT_TRUE(leftOverlay.trackingsAreas.empty()) << "the preview, not hovering, drives the highlight";
    EXPECT_TRUE(leftOverlay.fullscreenButton->highlighted);
    EXPECT_TRUE(settings_->dockingActive);

    movePreviewTo(centreOnScreen(*right_->container()));
    EXPECT_FALSE(leftOverlay.isVisible()) << "the container the pointer left hides its overlay";
    EXPECT_TRUE(rightOverlay.isVisible());

    // Over a side target: that edge is highlighted and its area shaded.
    movePreviewTo(centreOnScreen(*rightOverlay.rightButton));
    // The pointer stays in the same pane, so its overlay remains open and only the highlight moves
    // from the fullscreen target to the right one.
    EXPECT_TRUE(rightOverlay.rightButton->highlighted);
    EXPECT_FALSE(rightOverlay.fullscreenButton->highlighted);
    EXPECT_EQ(rightOverlay.subview->type, WindowEdge::right);
    test::saveWorkspacePicture(root_, "docking-overlay-right-edge.png");

    // Between targets nothing is highlighted.
    movePreviewTo(right_->container()->mapToGlobal(QPoint(4, 4)));
    // The point (4, 4) is still inside the container but on none of its targets, so the shading
    // goes back to exit.
    EXPECT_FALSE(rightOverlay.rightButton->highlighted);
    EXPECT_EQ(rightOverlay.subview->type, WindowEdge::exit);

    // Closing the last tab hides the overlay and ends docking.
    right_->collectionTabsView()->tabItems.front()->actionDelete();
    EXPECT_FALSE(rightOverlay.isVisible());
    EXPECT_FALSE(settings_->dockingActive);
    // Objects passed to deleteLater normally wait for the event loop, which does not run here.
    // Delivering those deletions now destroys them while the fixture is still whole; right_ should
    // not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TabDockingTest, ThePreviewFollowsThePointerAndHandsItsPanelOverOnRelease) {
    std::vector<std::string> posted;
    PreviewWindow& preview = PreviewWindow::shared();
    auto panel = std::make_unique<test::ChartPanelViewController>();
    const BaseViewController* carried = panel.get();
    // The preview posts on the centre it is handed with the panel.
    const auto center = std::make_shared<NotificationCenter>();
    // The centre belongs to this test and is not the fixture's, so the two containers do not react
    // to the preview's notifications. The registrations are held in named locals so that they last
    // until the test ends.
    const auto record = [&posted, &center](const char* name) {
        return observe(center, name, [&posted](const Notification& note) { posted.push_back(note.name); });
    };
    const ObserverRegistration shown = record(PreviewWindow::didShowNotification);
    const ObserverRegistration moved = record(PreviewWindow::didMoveNotification);
    const ObserverRegistration attach = record(PreviewWindow::shouldAttachWindowNotification);

    preview.present(std::move(panel), QPoint(300, 200), center);
    EXPECT_TRUE(preview.isShown);
    EXPECT_TRUE(preview.needKeepMouse);
    EXPECT_EQ(preview.geometry().center(), QPoint(300, 200)) << "centred under the pointer";
    // The second argument says whether the button is still held. The preview was opened by a drag,
    // so passing false here counts as the release and ends it.
    preview.track(QPoint(320, 210), true);
    EXPECT_EQ(preview.mouseLocation, QPoint(320, 210));
    preview.track(QPoint(320, 210), false);
    // The order matters to whoever listens: the preview is announced first, its moves follow, and
    // the request to attach comes last and once.
    EXPECT_EQ(posted, (std::vector<std::string>{"didShowNotification", "didMoveNotification",
                                                "didMoveNotification", "shouldAttachWindowNotification"}));
    EXPECT_FALSE(preview.isShown);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.tabViewController, nullptr);
    // Ownership moves to the caller here. The address is compared with the one noted at the start
    // to show that the very same panel came through.
    const std::unique_ptr<BaseViewController> dropped = preview.takeDroppedPanel();
    EXPECT_EQ(dropped.get(), carried) << "whoever places the panel takes it";
}

// A panel window asking to be attached: no button is held, so moves only
// move the preview and the panel drops where the user clicks; after the
// drop nothing follows the pointer any more.
TEST_F(TabDockingTest, ACarriedPanelDropsOnlyWhereTheUserClicks) {
    std::vector<std::string> posted;
    PreviewWindow& preview = PreviewWindow::shared();
    const auto center = std::make_shared<NotificationCenter>();
    const auto record = [&posted, &center](const char* name) {
        return observe(center, name, [&posted](const Notification& note) { posted.push_back(note.name); });
    };
    const ObserverRegistration moved = record(PreviewWindow::didMoveNotification);
    const ObserverRegistration attach = record(PreviewWindow::shouldAttachWindowNotification);

    preview.carry(std::make_unique<test::ChartPanelViewController>(), QPoint(200, 150), center);
    EXPECT_FALSE(preview.needKeepMouse);
    // Cleared after carry(), so that the lists below hold just what the following moves and the
    // click cause.
    posted.clear();
    // The same call with false ended the drag in the test before. Here needKeepMouse is off, so an
    // unpressed button is the normal state and the call is merely a move.
    preview.track(QPoint(210, 160), false);
    preview.track(QPoint(230, 170), false);
    EXPECT_EQ(posted, (std::vector<std::string>{"didMoveNotification", "didMoveNotification"}));
    EXPECT_EQ(preview.mouseLocation, QPoint(230, 170)) << "the pointer, not the window's corner";
    EXPECT_TRUE(preview.isShown);

    posted.clear();
    const QPoint click(240, 180);
    QWidget target;
    target.show();
    // The release goes to a widget that has nothing to do with the preview, which must notice it
    // all the same. The local position (1, 1) and the global one (240, 180) differ on purpose: the
    // drop has to use the global one.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(click), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
    EXPECT_EQ(posted, std::vector<std::string>{"shouldAttachWindowNotification"});
    EXPECT_EQ(preview.mouseLocation, click);
    EXPECT_FALSE(preview.isShown);
    EXPECT_EQ(preview.tabViewController, nullptr);
    // Taking the panel also empties the shared preview, so that nothing is left in it for later
    // tests.
    EXPECT_NE(preview.takeDroppedPanel(), nullptr);

    posted.clear();
    // Both ways of hearing about the pointer are tried, the direct call and a real mouse event.
    // Neither may post anything, and the position must stay at the click, (240, 180).
    preview.track(QPoint(300, 300), false);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(300, 300), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    EXPECT_TRUE(posted.empty()) << "the carry is over";
    EXPECT_EQ(preview.mouseLocation, click);
}

// The picker names each kind as the user reads it, never by its class.
TEST(PanelChooserTest, EveryKindIsOfferedByItsEnglishName) {
    test::workspaceApplication();
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    test::WorkspaceFolders folders;
    // Registers the names known to the registry and allows each kind below, so that neither a
    // missing package nor a rule hides a tile from the check of its title.
    for (std::string_view name : PanelRegistry::panelRegistryNames()) {
        folders.registerFakeKind(std::string(name));
    }
    auto everything = std::make_shared<Account>();
    AccountRules& rules = everything->rules;
    rules.allowChart = rules.allowMarketDepth = rules.allowWatchlist = rules.allowTimeSales = true;
    rules.allowAggressorBalance = rules.allowPositions = rules.allowWorkingOrders = true;
    rules.allowFilledOrders = rules.allowOrdersHistory = rules.allowAssets = rules.allowSuperDOM = true;
    rules.allowMarketConsensus = true;
    CollectionViewController chooser(&folders.registry, everything);
    for (const std::string& kind : chooser.classNames()) {
        // tile() is used through a general widget pointer, while the title belongs to
        // MenuCellView. The cast gives null for another type or a missing tile, and the assertion
        // then names the kind.
        auto* tile = dynamic_cast<MenuCellView*>(chooser.tile(kind));
        ASSERT_NE(tile, nullptr) << kind;
        const QString title = tile->itemTitle->text();
        EXPECT_FALSE(title.isEmpty()) << kind;
        EXPECT_FALSE(title.contains(QStringLiteral("ViewController"))) << title.toStdString();
        // Text keys look like "panel.chart", so a title containing "panel." means that the key was
        // shown because no text was found for it.
        EXPECT_FALSE(title.contains(QStringLiteral("panel."))) << title.toStdString();
    }
    EXPECT_EQ(dynamic_cast<MenuCellView*>(chooser.tile("ChartPanelViewController"))->itemTitle->text(),
              QStringLiteral("Chart"));
}

} // namespace
} // namespace quantelo
