#include "RootWindowTestSupport.h"

#include "../PanelTestSupport.h"

#include "controls/buttons/Alert.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/TransientPopover.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "login/TradingPasswordViewController.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionStatus.h"
#include "session/connection/TimeoutUtil.h"
#include "settings/HotKeyManager.h"
#include "settings/HotKeyTradingPolicy.h"
#include "settings/ISoundPlayer.h"
#include "settings/PreferencesOpener.h"
#include "settings/SoundManager.h"
#include "support/PaintedColours.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ThemeNotification.h"
#include "workspace/containers/CollectionViewController.h"
#include "workspace/containers/ControlView.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/PreviewWindow.h"
#include "workspace/containers/SplitViewController.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabViewController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/main/TimeZoneController.h"

#include "workspace/containers/CollectionViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// Keeps the resource names in the order they were asked for, so a test can count sounds without
// playing them.
class RecordingSoundPlayer final : public ISoundPlayer {
public:
    void play(const std::string& resource) override { played.push_back(resource); }
    std::vector<std::string> played;
};

// A context of the test's own over the fixture's, with a registry holding
// only the kinds a test registers.
struct RootOwnPanels {
    // The context is copied, so callbacks and managers replaced on it leave the fixture's context
    // alone, while members held by pointer still lead to the same objects. That is why a
    // notification posted through this context reaches the fixture's notification centre. The
    // object must stay where it was built, because panels.registry holds the address of the
    // registry member. Members are destroyed in reverse order, so panels goes before the registry
    // it points at.
    explicit RootOwnPanels(const PanelContext& base) : context(std::make_shared<PanelContext>(base)) {
        registry.setContext(context);
        panels.registry = &registry;
        panels.notifications = context->notifications;
    }
    std::shared_ptr<PanelContext> context;
    PanelRegistry registry;
    OpenPanels panels;
};

// Answers every question at once as told; records the questions and the
// information boxes.
class RootViewAnsweringPresenter : public ConfirmationPresenter {
public:
    // The answer runs inside the call, before it returns, so a test can check the outcome straight
    // after the key press. The question is recorded first and therefore stays in the list whatever
    // the callback does. The chosen callback must be set, since calling an empty std::function
    // throws. No Alert exists here, hence the null result.
    std::shared_ptr<Alert> showConfirmation(const std::string&, const std::string& messageKey,
                                            std::optional<std::string>, std::optional<std::string>,
                                            std::optional<std::string>, std::function<void()> onConfirm,
                                            std::function<void()> onCancel, bool, QWidget*) override {
        questions.push_back(messageKey);
        (yes ? onConfirm : onCancel)();
        return nullptr;
    }
    void showInformation(const std::string& messageKey, QWidget*) override { messages.push_back(messageKey); }

    // True runs onConfirm, false runs onCancel.
    bool yes = true;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

// A field that counts the presses that reach it.
class CountingField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Stays at 0 when an event filter takes the press before the widget sees it, which is how a
    // test tells a swallowed key from a delivered one.
    int presses = 0;

protected:
    // Counts first and then lets QLineEdit handle the key, so the typed text still appears in the
    // field and can be checked along with the count.
    void keyPressEvent(QKeyEvent* event) override {
        ++presses;
        QLineEdit::keyPressEvent(event);
    }
};

// Sends a press and its release of the key to the widget, as typing does.
void typeKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // sendEvent delivers at once, passes through the application's event filters and does not take
    // ownership, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release);
}

// Qt's codes for Latin letters are those of the capitals, so 'a' is sent as Qt::Key_A with the
// text "a". The text keeps its own case, and no Shift is reported even for a capital.
void typeText(QWidget& widget, const QString& text) {
    for (const QChar character : text) {
        typeKey(widget, character.toUpper().unicode(), Qt::NoModifier, QString(character));
    }
}

// GoogleTest builds a new instance for each test, so no test sees another's openPanels. The
// fixture is declared first and so outlives openPanels, which points at its registry.
class RootViewControllerTest : public ::testing::Test {
protected:
    test::RootWindowFixture fixture;
    OpenPanels openPanels;

    RootViewControllerTest() { openPanels.registry = &fixture.registry(); }

    // Writes the text as it is, without encoding it, so a test can also store JSON that does not
    // parse.
    void writeZone(const std::string& json) {
        test::writeTextFile(fs::path(generalPropertiesFolder()) / "SelectedTimeZone.json", json);
    }
};

TEST_F(RootViewControllerTest, AnEmptyWorkspaceOffersTheAddButtonWhichAddsOnePanelOnly) {
    // A null record leaves the view without panes. It is written before the view is built, so the
    // view never meets an earlier workspace.
    fixture.writeWorkspace(nullptr);
    RootViewController view(openPanels);
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(view.isWorkspaceEmpty());
    QWidget* hint = view.findChild<QWidget*>(QStringLiteral("addNewPanelHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    test::saveWorkspacePicture(view, "root-empty-workspace.png");

    view.addNewPanel(view.addNewPanelButton);
    ASSERT_TRUE(view.popover);
    EXPECT_TRUE(view.addNewPanelButton->isChecked());
    // Kept to compare identity: a second call that built a new list would leave a different object
    // in view.popover.
    CollectionViewController* first = view.popover;
    // A second click while the list is open does nothing.
    view.addNewPanel(view.addNewPanelButton);
    EXPECT_EQ(view.popover.data(), first);
    view.popover->close();

    // The panel is handed over with its ownership, and true means that it was placed. The button's
    // check mark and the open count are expected to be right at once, without running events.
    ASSERT_TRUE(view.addPanelToEmptyWorkspace(std::make_unique<test::ChartPanelViewController>()));
    EXPECT_FALSE(view.isWorkspaceEmpty());
    EXPECT_FALSE(view.addNewPanelButton->isChecked());
    EXPECT_EQ(openPanels.countOpen("ChartPanelViewController"), 1);
    // The hint is only expected to be gone after pending events have run, not directly after the
    // call.
    QApplication::processEvents();
    EXPECT_FALSE(hint->isVisible());
    // With a pane the button offers nothing.
    delete view.popover.data();
    // The old list has just been deleted, which leaves the tracked pointer null. Anything found in
    // it now could only come from this call.
    view.addNewPanel(view.addNewPanelButton);
    EXPECT_FALSE(view.popover);
}

// A panel carried by the attach preview: the add-panel button follows the
// pointer over the empty workspace, and a drop on it places the panel there;
// a drop elsewhere hands it to a window of its own.
TEST_F(RootViewControllerTest, APanelDroppedOnTheEmptyWorkspacesButtonIsPlacedThere) {
    fixture.writeWorkspace(nullptr);
    RootViewController view(openPanels);
    view.resize(900, 600);
    view.show();
    // Lets the layout settle first, because the global positions below are computed once and
    // reused for every later move.
    QApplication::processEvents();
    ASSERT_TRUE(view.isWorkspaceEmpty());
    PreviewWindow& preview = PreviewWindow::shared();
    const QPoint onButton = view.addNewPanelButton->mapToGlobal(view.addNewPanelButton->rect().center());
    const QPoint away = view.mapToGlobal(QPoint(20, 20));

    // Declared before the observer, whose callback writes to it by reference, so that it is
    // destroyed after the observer's result.
    std::vector<BaseViewController*> toWindows;
    const auto windows = observe(view.openPanels().notifications, TabItem::shouldOpenTabInWindowNotification,
                                 [&toWindows](const Notification& notification) {
                                     // objectAs gives a pointer to the payload, so the panel
                                     // itself is one dereference further. The notification carries
                                     // a raw pointer, and here the receiver has to delete the
                                     // panel.
                                     if (const auto* panel = notification.objectAs<BaseViewController*>()) {
                                         toWindows.push_back(*panel);
                                     }
                                 });
    // Dropped away from the button: nothing placed, a window asked for.
    preview.present(std::make_unique<test::ChartPanelViewController>(), away, openPanels.notifications);
    EXPECT_FALSE(view.addNewPanelButton->isChecked());
    // After present, the second argument tells whether the button is still held: true is a move,
    // false is the drop. After carry, used in the next test, false is an ordinary move and the
    // drop comes from a mouse release.
    preview.track(away, false);
    EXPECT_TRUE(view.isWorkspaceEmpty());
    ASSERT_EQ(toWindows.size(), 1u);
    delete toWindows.front();

    // Over the button it lights; dropped there, the panel fills the workspace.
    auto carried = std::make_unique<test::ChartPanelViewController>();
    // Taken before the move, which leaves carried empty. It is used at the end to show that this
    // very object got a tab item.
    BaseViewController* panel = carried.get();
    preview.present(std::move(carried), away, openPanels.notifications);
    preview.track(onButton, true);
    EXPECT_TRUE(view.addNewPanelButton->isChecked());
    // Leaving the button has to put its light out again, so the drop below starts from a fresh
    // entry over it.
    preview.track(away, true);
    EXPECT_FALSE(view.addNewPanelButton->isChecked());
    preview.track(onButton, true);
    preview.track(onButton, false);
    EXPECT_FALSE(view.isWorkspaceEmpty());
    EXPECT_FALSE(view.addNewPanelButton->isChecked());
    EXPECT_EQ(openPanels.countOpen("ChartPanelViewController"), 1);
    EXPECT_NE(panel->tabItem, nullptr);
    // Still the one request from the first drop. Only the count is read, since the panel behind
    // the entry has been deleted.
    EXPECT_EQ(toWindows.size(), 1u);
}

// A detached panel carried back to the main window (no button held): the
// overlay of the container under the pointer shows, and goes again on the
// drop, on Escape and on a click that places nothing; the preview follows the
// pointer by itself, since widgets report no moves without a held button.
TEST_F(RootViewControllerTest, TheDockOverlayGoesOnDropEscapeAndAClickAndThePreviewFollowsThePointer) {
    // One container with one report panel, so there is exactly one overlay to watch.
    fixture.writeWorkspace(fixture.tabsRecord({"ReportViewController"}));
    RootViewController view(openPanels);
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    ASSERT_TRUE(view.splitVC);
    ASSERT_EQ(view.splitVC->tabControllers().size(), 1u);
    // tabControllers hands out a more general type, and the cast gives null if the container is of
    // another kind. The assertion below stops the test before the overlay is reached through it.
    auto* tabs = dynamic_cast<TabViewController*>(view.splitVC->tabControllers().front());
    ASSERT_NE(tabs, nullptr);
    ControlView& overlay = *tabs->controlView();
    PreviewWindow& preview = PreviewWindow::shared();
    // Computed anew at each call, so it follows the button's present position. The first call
    // comes only after the overlay has been seen visible.
    const auto onTarget = [&] {
        return overlay.fullscreenButton->mapToGlobal(overlay.fullscreenButton->rect().center());
    };
    std::vector<BaseViewController*> toWindows;
    const auto windows = observe(openPanels.notifications, TabItem::shouldOpenTabInWindowNotification,
                                 [&toWindows](const Notification& notification) {
                                     if (const auto* panel = notification.objectAs<BaseViewController*>()) {
                                         toWindows.push_back(*panel);
                                     }
                                 });
    // A release for Qt lists the left button as the one that changed and none as still held. It is
    // sent to the root view, not to the target, so the drop has to be resolved from the global
    // position. The local position is derived from that one, which keeps the two in agreement.
    const auto release = [&](const QPoint& global) {
        const QPointF local = view.mapFromGlobal(QPointF(global));
        QMouseEvent up(QEvent::MouseButtonRelease, local, QPointF(global), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(&view, &up);
    };

    // Dropped on the container's middle target: placed as a tab, overlay gone.
    preview.carry(std::make_unique<test::ChartPanelViewController>(), view.mapToGlobal(QPoint(5, 5)),
                  openPanels.notifications);
    // The steps must come in this order: moving over the container shows the overlay, then the
    // pointer goes on to a target of that overlay, and only the release places the panel.
    preview.track(tabs->container()->mapToGlobal(tabs->container()->rect().center()), false);
    ASSERT_TRUE(overlay.isVisible());
    preview.track(onTarget(), false);
    release(onTarget());
    EXPECT_FALSE(preview.isShown);
    EXPECT_EQ(openPanels.countOpen("ChartPanelViewController"), 1);
    EXPECT_FALSE(overlay.isVisible()) << "the overlay goes with the drop";

    // Escape while carrying: the overlay goes and the panel opens in a window.
    preview.carry(std::make_unique<test::ChartPanelViewController>(), onTarget(), openPanels.notifications);
    // No track call is needed here, because the carry starts at a point that already lies over the
    // container.
    ASSERT_TRUE(overlay.isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &escape);
    EXPECT_FALSE(preview.isShown);
    EXPECT_FALSE(overlay.isVisible()) << "Escape lets the overlay go";
    // A carry broken off by Escape hands its panel over as a window request instead of destroying
    // it. The test receives the pointer and deletes the panel.
    ASSERT_EQ(toWindows.size(), 1u) << "nothing carried is lost";
    delete toWindows.front();

    // A chosen panel waiting on the targets: Escape drops it and the overlay goes;
    // an overlay with nothing to place goes on a click.
    overlay.vc = std::make_unique<test::ChartPanelViewController>();
    // This panel sits in the overlay itself and was never carried by the preview. Escape must
    // therefore destroy it, leaving vc null, and must not ask for a window. The count of 2 at the
    // end of the test confirms it: it would be 3 if this step had posted a request as well.
    tabs->showControlView();
    ASSERT_TRUE(overlay.isVisible());
    QApplication::sendEvent(&view, &escape);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.vc, nullptr);
    tabs->showControlView();
    ASSERT_TRUE(overlay.isVisible());
    // The point lies near the overlay's corner. Both the press and the release are sent, so the
    // overlay gets a complete click.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), overlay.mapToGlobal(QPointF(3, 3)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(3, 3), overlay.mapToGlobal(QPointF(3, 3)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&overlay, &press);
    QApplication::sendEvent(&overlay, &up);
    EXPECT_FALSE(overlay.isVisible()) << "a click lets an overlay with nothing to place go";

    // The preview reads the pointer while it carries.
    QCursor::setPos(view.mapToGlobal(QPoint(40, 40)));
    preview.carry(std::make_unique<test::ChartPanelViewController>(), view.mapToGlobal(QPoint(40, 40)),
                  openPanels.notifications);
    const QPoint target = view.mapToGlobal(QPoint(300, 200));
    QCursor::setPos(target);
    // No track call is made here: the preview has to notice the moved pointer by itself while
    // events are processed. The loop gives it up to 50 rounds of 5 ms, about a quarter of a
    // second, and stops as soon as the position matches.
    for (int i = 0; i < 50 && preview.mouseLocation != target; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QApplication::processEvents();
    }
    EXPECT_EQ(preview.mouseLocation, target);
    EXPECT_EQ(preview.geometry().center(), target) << "centred under the pointer";
    // Cancelling hands the carried panel over just as Escape does, so the list grows from 1 to 2.
    // Only the last entry is deleted below, because the first was deleted earlier.
    preview.cancel();
    ASSERT_EQ(toWindows.size(), 2u);
    delete toWindows.back();
}

TEST_F(RootViewControllerTest, AKindTheRulesRefuseIsNotAddedToTheEmptyWorkspace) {
    // With an allowance of 0 even the first chart is refused.
    fixture.account().rules.chartPanelCount = {0};
    // Set before the view is built. The refusal reports the name through this hook instead of a
    // message box, and the test expects exactly one report.
    openPanels.limitAlert = [this](const QString& name) { fixture.limitMessages().push_back(name); };
    fixture.writeWorkspace(nullptr);
    RootViewController view(openPanels);
    EXPECT_FALSE(view.addPanelToEmptyWorkspace(std::make_unique<test::ChartPanelViewController>()));
    EXPECT_TRUE(view.isWorkspaceEmpty());
    EXPECT_EQ(fixture.limitMessages().size(), 1u);
}

TEST_F(RootViewControllerTest, TheClockShowsTheChosenZoneAndTheChoiceIsKeptAsAJsonString) {
    struct Case {
        const char* stored;
        const char* zone;
        bool keptAside; // a file that does not decode, moved to ".bad"
    };
    // The order of the rows matters, since each one starts from the zone the previous one left.
    // The first moves Berlin to Tokyo, the next three must leave Tokyo in place, and the last sets
    // UTC, which the clock text below relies on. "Not/AZone" is a proper JSON string that names no
    // zone, so its file stays. 42 is valid JSON but no string, and "UTC without its closing quote
    // does not parse, so both of those files are moved aside.
    const Case cases[] = {
        {"\"Asia/Tokyo\"", "Asia/Tokyo", false},
        {"\"Not/AZone\"", "Asia/Tokyo", false},
        {"42", "Asia/Tokyo", true},
        {"\"UTC", "Asia/Tokyo", true},
        {"\"UTC\"", "UTC", false},
    };
    const fs::path file = fs::path(generalPropertiesFolder()) / "SelectedTimeZone.json";
    // A zone no row expects, so the first row passes only if the stored choice is really applied.
    FormatType::setGlobalTimeZone("Europe/Berlin");
    for (const Case& c : cases) {
        // Without this, the last row would find the ".bad" file left by the row before it and
        // fail.
        fs::remove(file.string() + ".bad");
        writeZone(c.stored);
        // Whatever the restore prints is caught and dropped, which keeps the test's own output
        // readable. Each capture must be ended by GetCapturedStdout before the next one starts.
        testing::internal::CaptureStdout();
        RootViewController::restoreSelectedTimeZone();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(FormatType::globalTimeZone(), c.zone) << c.stored;
        EXPECT_EQ(fs::exists(file), !c.keptAside) << c.stored;
        EXPECT_EQ(fs::exists(file.string() + ".bad"), c.keptAside) << c.stored;
    }
    // 12:34:56 UTC.
    const Date instant{std::chrono::milliseconds(45296000)};
    // The text depends on the global zone, which is UTC here because of the table's last row. Only
    // the beginning and the end are checked, leaving whatever stands between them free.
    const QString text = RootViewController::clockText(instant);
    EXPECT_TRUE(text.startsWith(QStringLiteral("12:34:56"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" UTC"))) << text.toStdString();

    FormatType::setGlobalTimeZone("Asia/Tokyo");
    ASSERT_TRUE(RootViewController::saveSelectedTimeZone());
    std::ifstream in(fs::path(generalPropertiesFolder()) / "SelectedTimeZone.json");
    // parse throws on malformed text. The comparison holds only if the whole document is a bare
    // string, the same form that the restore reads.
    EXPECT_EQ(nlohmann::json::parse(in), "Asia/Tokyo");

    fixture.writeWorkspace(nullptr);
    RootViewController view(openPanels);
    EXPECT_TRUE(view.clockTimer().isActive());
    EXPECT_EQ(view.clockTimer().interval(), 1000);
    // No events have been run since the view was built, so the timer cannot have ticked yet: the
    // text must be filled in at construction.
    EXPECT_FALSE(view.timeBtn->text().isEmpty());
}

// Every text of the footer is readable (4.5:1) in both themes, measured in
// the picture with the shipped palette and string table.
TEST_F(RootViewControllerTest, TheFootersTextsAreReadableInBothThemes) {
    fixture.writeWorkspace(nullptr);
    // The shipped palette and strings, not the fixture's bundle.
    const std::filesystem::path shipped = test::sourceRoot() / "app" / "resources";
    const ScopedBundleResourceFolder bundle(shipped);
    LanguageSwitch::setResourceRoot(shipped);
    AppLocale::setLanguage(AppLocale::English);
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const char* name = theme == ColorTheme::dark ? "dark" : "light";
        // The theme is applied before the view exists, so this test measures a view painted in its
        // theme from the start.
        ColorManager::applyTheme(theme);
        RootViewController view(openPanels);
        view.resize(900, 600);
        view.show();
        // Texts are set by hand so that the measurement does not depend on what the session would
        // put there.
        view.eventLogBtn->setText(QStringLiteral("Event log"));
        view.tradingPasswordBtn->setText(QStringLiteral("Trading locked"));
        view.updateButton->show();
        QApplication::processEvents();
        // All buttons are measured in this one picture, which is taken after events have run so
        // that the texts and the shown button are laid out.
        const QImage picture = view.grab().toImage();
        picture.copy(QRect(view.footerView->mapTo(&view, QPoint()), view.footerView->size()))
            .save(QString::fromStdString(
                (test::artefactFolder("workspace") / (std::string("footer-") + name + ".png")).string()));
        for (QPushButton* button : {view.eventLogBtn.data(), view.updateButton.data(),
                                    view.tradingPasswordBtn.data(), view.timeBtn.data()}) {
            // A hidden or empty button paints no text, so there would be no contrast to measure.
            if (!button->isVisible() || button->text().isEmpty()) {
                continue;
            }
            const test::PaintedColours colours =
                test::paintedColours(picture, test::areaInWindow(*button, view, 2));
            // A failure names the theme, the button and both colours, so the palette entry can be
            // found without opening the picture.
            EXPECT_GE(colours.ratio(), 4.5) << name << " " << button->objectName().toStdString() << " paints "
                                            << QColor(colours.text).name().toStdString() << " on "
                                            << QColor(colours.background).name().toStdString();
        }
    }
}

// The lock's mark reads on the footer (3:1, a mark) in both themes, locked
// and unlocked, and after a switch of theme either way.
TEST_F(RootViewControllerTest, TheLockMarkReadsOnTheFooterLockedAndUnlockedInBothThemes) {
    fixture.writeWorkspace(nullptr);
    const std::filesystem::path shipped = test::sourceRoot() / "app" / "resources";
    const ScopedBundleResourceFolder bundle(shipped);
    LanguageSwitch::setResourceRoot(shipped);
    AppLocale::setLanguage(AppLocale::English);
    // Stands for the session's lock state. The callbacks read and write it by reference, so it is
    // declared before the view and outlives it.
    bool unlocked = true;
    auto context = std::make_shared<PanelContext>(fixture.registry().context());
    context->connection.isTradingUnlocked = [&unlocked] { return unlocked; };
    context->connection.setTradingUnlocked = [&unlocked](bool value) { unlocked = value; };
    context->connection.tradingUnlockLogic = [] { return TradingUnlockLogic::unlockPassword; };
    PanelRegistry registry;
    registry.setContext(context);
    OpenPanels panels;
    panels.registry = &registry;
    panels.notifications = context->notifications;
    // Two ways of reaching the theme, two themes and two lock states give eight measurements.
    for (const bool switched : {false, true}) {
        for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
            const ColorTheme other = theme == ColorTheme::dark ? ColorTheme::light : ColorTheme::dark;
            // For the switched rounds the view is built in the opposite theme. For example, "dark
            // after a switch" starts as a light view and is changed below, which shows whether the
            // mark follows the change or keeps its old colour.
            ColorManager::applyTheme(switched ? other : theme);
            RootViewController view(panels);
            view.resize(900, 600);
            view.show();
            if (switched) {
                // A live switch, as the View menu makes it.
                ColorManager::applyTheme(theme);
                // The theme is already changed at this point. The announcement tells the living
                // view about it, and the two calls after it let queued notifications and repaints
                // finish before the picture is taken.
                announceColorThemeChange();
                fixture.drain();
                QApplication::processEvents();
            }
            for (const bool locked : {false, true}) {
                if (view.isTradingLocked != locked) {
                    // Locking never asks; the mark then shows its state.
                    unlocked = !locked;
                    // The state was changed without any notification, so the view has to be told
                    // to read it again.
                    view.updateTradingLockButton();
                }
                ASSERT_EQ(view.isTradingLocked, locked);
                QApplication::processEvents();
                const QImage picture = view.grab().toImage();
                const test::PaintedColours colours =
                    test::paintedColours(picture, test::areaInWindow(*view.tradingPasswordBtn, view, 2));
                const std::string what = std::string(theme == ColorTheme::dark ? "dark" : "light") +
                                         (switched ? " after a switch" : "") +
                                         (locked ? ", locked" : ", unlocked");
                EXPECT_GE(colours.ratio(), 3.0)
                    << what << ": the mark paints " << QColor(colours.text).name().toStdString() << " on "
                    << QColor(colours.background).name().toStdString();
                // The pictures are for looking at only. One for each theme is saved, from the view
                // that was not switched.
                if (locked && !switched) {
                    picture
                        .copy(QRect(view.tradingPasswordBtn->mapTo(&view, QPoint()),
                                    view.tradingPasswordBtn->size()))
                        .save(QString::fromStdString(
                            (test::artefactFolder("workspace") /
                             ("footer-locked-" + std::string(theme == ColorTheme::dark ? "dark" : "light") +
                              ".png"))
                                .string()));
                }
            }
            // The locked round left this false, so it is put back for the next view to start
            // unlocked.
            unlocked = true;
        }
    }
    // The theme is global and the loop ends on dark, so light is put back for the tests that
    // follow.
    ColorManager::applyTheme(ColorTheme::light);
}

// "Event Log", "Check for updates" and "Lock trading" did nothing when
// clicked: the footer shows no button without an action behind it.
TEST_F(RootViewControllerTest, TheFooterShowsNoButtonThatDoesNothing) {
    fixture.writeWorkspace(nullptr);
    RootViewController view(openPanels);
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    EXPECT_TRUE(view.timeBtn->isVisible());
    // The fixture's registry has no event log panel and no services were given to the view, so
    // these three have nothing to act on.
    for (QPushButton* button :
         {view.eventLogBtn.data(), view.updateButton.data(), view.tradingPasswordBtn.data()}) {
        EXPECT_FALSE(button->isVisible()) << button->objectName().toStdString();
    }
}

// Once the registry makes the event log panel, the footer's button opens one
// in a popover above it; pressing it again, or the popover closing, leaves
// the button ready to open a new one.
TEST_F(RootViewControllerTest, TheEventLogButtonOpensTheEventLogPanelInAPopover) {
    fixture.writeWorkspace(nullptr);
    // Counts the panels built, which tells a newly made event log from a reused one.
    int made = 0;
    PanelFactory factory;
    factory.decode = [&made](const PanelContext&,
                             const nlohmann::json&) -> std::unique_ptr<BaseViewController> {
        ++made;
        auto panel = std::make_unique<test::FakePanel>("EventLogTableViewController");
        panel->resize(719, 367);
        return panel;
    };
    // Registered before the view is built: this is what makes the event log button visible, unlike
    // in the previous test.
    fixture.registry().registerPanel("EventLogTableViewController", std::move(factory));
    // An empty object is enough, because the factory above ignores the JSON it is given.
    test::writeTextFile(fixture.folders().bundle() / "EventLogTableViewController.json", "{}");
    RootViewController view(openPanels);
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    ASSERT_TRUE(view.eventLogBtn->isVisible());

    view.eventLogBtn->click();
    ASSERT_EQ(made, 1);
    ASSERT_TRUE(view.popoverEventLog);
    EXPECT_TRUE(view.isEventLogOpened);
    TransientPopover* popover = view.popoverEventLog;
    EXPECT_TRUE(popover->isVisible());
    ASSERT_NE(popover->content(), nullptr);
    // The cast gives null if the popover holds something other than a panel, and the name check
    // then guards against the wrong panel.
    EXPECT_EQ(registryName(dynamic_cast<BaseViewController*>(popover->content())),
              std::optional<std::string>("EventLogTableViewController"));
    // The popover may be wider than the panel's 719 but not narrower, which would squeeze the
    // table.
    EXPECT_GE(popover->width(), 719);
    // Above the button, not over it.
    EXPECT_LE(popover->geometry().bottom(), view.eventLogBtn->mapToGlobal(QPoint(0, 0)).y());

    // Pressed again: closed, and the next press opens a new panel.
    view.toggleEventLog(view.eventLogBtn);
    // After a toggle the popover is only expected to be gone once events have run.
    QApplication::processEvents();
    EXPECT_FALSE(view.isEventLogOpened);
    EXPECT_FALSE(view.popoverEventLog);
    view.eventLogBtn->click();
    // A count of 2 shows that the closed panel was not kept and shown again.
    EXPECT_EQ(made, 2);
    ASSERT_TRUE(view.popoverEventLog);
    // Here the popover closes by itself, without the button. The flag and the pointer must be
    // reset within this call, since no events are run before the checks; otherwise the next press
    // would take the log for open.
    view.popoverEventLog->close();
    EXPECT_FALSE(view.isEventLogOpened);
    EXPECT_FALSE(view.popoverEventLog);
}

TEST_F(RootViewControllerTest, AFallOrAReconnectionKeepsTheSessionsEvents) {
    RootViewController view(openPanels);
    // The checks follow each post directly, so the view has to handle these notifications within
    // the call. The counts add up through the test: 0 after reconnecting and ready, then 1, 2 and
    // 3.
    const auto post = [&](const Notification& notification) { openPanels.notifications->post(notification); };
    post(Notification(SessionNotification::connectionStatusDidChanged(), SessionStatus::reconnecting));
    post(Notification(SessionNotification::connectionStatusDidChanged(), SessionStatus::ready));
    EXPECT_TRUE(fixture.eventLog().appended.empty());
    post(Notification(SessionNotification::connectionStatusDidChanged(), SessionStatus::empty));
    EXPECT_EQ(fixture.eventLog().appended.size(), 1u);
    post(Notification(SessionNotification::connectionStartReconnect()));
    EXPECT_EQ(fixture.eventLog().appended.size(), 2u);
    post(Notification(SessionNotification::connectionPostpondedReconnect()));
    EXPECT_EQ(fixture.eventLog().appended.size(), 3u);

    // The end of a reconnection plays its one sound and keeps nothing.
    auto player = std::make_shared<RecordingSoundPlayer>();
    // The manager is shared by the whole process, so the recorder is installed for this one post
    // and removed straight after it. The test's own pointer keeps the recording readable.
    SoundManager::shared().setPlayer(player);
    post(Notification(SessionNotification::endOfReconnect()));
    SoundManager::shared().setPlayer(nullptr);
    EXPECT_EQ(player->played.size(), 1u);
    EXPECT_EQ(fixture.eventLog().appended.size(), 3u);
}

TEST_F(RootViewControllerTest, TheLockButtonLocksAtOnceAndUnlocksWithThePasswordUnlessNoneIsAsked) {
    bool unlocked = true;
    // Every write to the lock state in order. It shows that opening or closing the password form
    // changes nothing by itself.
    std::vector<bool> written;
    TradingUnlockLogic logic = TradingUnlockLogic::unlockPassword;
    auto context = std::make_shared<PanelContext>(fixture.registry().context());
    context->connection.isTradingUnlocked = [&unlocked] { return unlocked; };
    context->connection.setTradingUnlocked = [&](bool value) {
        unlocked = value;
        written.push_back(value);
    };
    // Read by reference at each call, so the test can change the unlock rule later without
    // building another view.
    context->connection.tradingUnlockLogic = [&logic] { return logic; };
    PanelRegistry registry;
    registry.setContext(context);
    OpenPanels panels;
    panels.registry = &registry;
    panels.notifications = context->notifications;
    RootViewController view(panels);
    int forms = 0;
    RootViewServices services;
    // A plain widget takes the place of the password form. Its parent owns it, and the counter
    // shows whether a password was asked for.
    services.makeUnlockView = [&forms](QWidget* parent) -> QWidget* {
        ++forms;
        return new QWidget(parent);
    };
    view.setServices(std::move(services));
    // isHidden is used because this window is never shown. isVisible would be false for every
    // child, whatever the button's own state.
    EXPECT_FALSE(view.tradingPasswordBtn->isHidden());
    EXPECT_FALSE(view.isTradingLocked);

    // Locking never asks.
    view.toggleTradingLock(view.tradingPasswordBtn);
    // The state changes within the call, while the tooltip is only expected to follow after the
    // queued notifications have been drained.
    EXPECT_TRUE(view.isTradingLocked);
    EXPECT_EQ(written, std::vector<bool>{false});
    EXPECT_EQ(forms, 0);
    fixture.drain();
    EXPECT_EQ(view.tradingPasswordBtn->toolTip(), "Unlock trading");

    // Unlocking asks for the password; a press while the form is open only
    // clears the flag.
    view.toggleTradingLock(view.tradingPasswordBtn);
    EXPECT_EQ(forms, 1);
    ASSERT_TRUE(view.popoverTradingPassword);
    EXPECT_TRUE(view.isTradingPasswordOpened);
    view.toggleTradingLock(view.tradingPasswordBtn);
    EXPECT_FALSE(view.isTradingPasswordOpened);
    // Neither opening the form nor pressing again has written an unlock, so the list still holds
    // only the earlier lock.
    EXPECT_EQ(written, std::vector<bool>{false});
    // Closed and cleaned up before the next press, so that the press is not taken as one made
    // while the form is open.
    view.closeTradingPasswordPopover();
    QCoreApplication::processEvents();

    // Without a password the lock opens at once.
    logic = TradingUnlockLogic::withoutPassword;
    view.toggleTradingLock(view.tradingPasswordBtn);
    EXPECT_FALSE(view.isTradingLocked);
    EXPECT_EQ(written, (std::vector<bool>{false, true}));
    EXPECT_EQ(forms, 1);
    fixture.drain();
    EXPECT_EQ(view.tradingPasswordBtn->toolTip(), "Lock trading");
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

TEST_F(RootViewControllerTest, AnIdleUserIsWarnedAndLoggedOutWithOneEventOnlyWhenNobodyAnswers) {
    enum class Answer { none, cancel, logout, sessionEnded };
    struct Case {
        const char* what;
        Answer answer;
        std::vector<std::string> events; // information texts of the system entries
        // An empty list means that logout was not called. A list holding nullopt means that it was
        // called without a reason.
        std::vector<std::optional<std::string>> logouts;
    };
    const Case cases[] = {
        {"30 seconds without an answer",
         Answer::none,
         {"Logged out after a period of inactivity"},
         {std::string("You were logged out after a period of inactivity")}},
        {"Cancel only closes the warning", Answer::cancel, {}, {}},
        {"Logout logs out without a reason or an entry", Answer::logout, {}, {std::nullopt}},
        {"the session ended meanwhile", Answer::sessionEnded, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh context for each case, so the callbacks installed for one case are not carried
        // over to the next.
        RootOwnPanels own(fixture.registry().context());
        std::vector<std::string> events;
        std::vector<std::optional<std::string>> logouts;
        own.context->connection.addSystemEvent = [&](const std::string& title, const std::string& text) {
            EXPECT_EQ(title, "System");
            // The entry comes before the logout.
            EXPECT_TRUE(logouts.empty());
            events.push_back(text);
        };
        // Only records the call and ends nothing, so the later checks see the view's own behaviour
        // and not the results of a real logout.
        own.context->connection.logout = [&](std::optional<std::string> reason) {
            logouts.push_back(reason);
        };
        RootViewController view(own.panels);
        view.show();
        const std::shared_ptr<TimeoutUtil> countdown =
            TimeoutUtil::create(own.context->notifications, [] { return std::int64_t{1}; });
        RootViewServices services;
        services.sessionTimeout = countdown;
        view.setServices(std::move(services));

        // The countdown runs out off the main thread; the warning waits for it.
        std::thread([countdown] { countdown->timeHasExceeded(); }).join();
        // The thread has been joined, so its call is over and this check is no race. The warning
        // has been queued for the main thread, where drain delivers it.
        EXPECT_FALSE(view.timeoutAlert);
        fixture.drain();
        ASSERT_TRUE(view.timeoutAlert);
        Alert* alert = view.timeoutAlert;
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->windowTitle, QStringLiteral("Inactivity"));
        EXPECT_EQ(alert->timeoutInSeconds, 30);
        ASSERT_NE(alert->yesButton, nullptr);
        EXPECT_EQ(alert->yesButton->toolTip(), QStringLiteral("Log out now"));
        switch (c.answer) {
        // The ticks are called by hand, so the test does not wait half a minute. The first belongs
        // to the warning's appearance and 29 more follow in the loop, after which nothing may have
        // happened yet. The 31st call marks the end of the 30 seconds and logs out.
        case Answer::none:
            // One tick when it appears, then one a second.
            for (int tick = 0; tick < 30; ++tick) {
                alert->delayedAction();
            }
            EXPECT_TRUE(events.empty());
            alert->delayedAction();
            break;
        case Answer::cancel: alert->cancelAction(); break;
        case Answer::logout: alert->okAction(); break;
        case Answer::sessionEnded:
            // The session ends for another reason while the warning is open. The warning must go
            // without calling logout or adding an entry. The payload is an empty optional, meaning
            // no reason text.
            own.context->notifications->post(
                Notification(SessionNotification::connectionStop(), std::optional<std::string>()));
            break;
        }
        // Objects released with deleteLater are destroyed only when this event is delivered, which
        // no running event loop does here. The tracked pointer can then read null, and the raw
        // alert pointer must not be used any more.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(view.timeoutAlert);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(logouts, c.logouts);
    }
}

TEST_F(RootViewControllerTest, InputIsActivityAndTheTypedSequenceOpensTheMessageLogInAWindow) {
    RootOwnPanels own(fixture.registry().context());
    own.context->hotKeys = std::make_shared<HotKeyManager>();
    PanelFactory factory;
    factory.decode = [](const PanelContext&, const nlohmann::json&) -> std::unique_ptr<BaseViewController> {
        return std::make_unique<test::FakePanel>("FullLoggingTableViewController");
    };
    own.registry.registerPanel("FullLoggingTableViewController", std::move(factory));
    test::writeTextFile(fixture.folders().bundle() / "FullLoggingTableViewController.json", "{}");
    int activity = 0;
    // The observer below puts each announced panel into a unique_ptr, so the test owns the opened
    // panels and frees them.
    std::vector<std::unique_ptr<BaseViewController>> opened;
    const auto watchActivity = observe(own.context->notifications, SessionNotification::eventApplication(),
                                       [&activity](const Notification&) { ++activity; });
    const auto watchWindows =
        observe(own.context->notifications, TabItem::shouldOpenTabInWindowNotification,
                [&opened](const Notification& notification) {
                    if (const auto* panel = notification.objectAs<BaseViewController*>()) {
                        opened.emplace_back(*panel);
                    }
                });
    // The view is never shown, and the keys go to a field that is not its child, so it has to
    // watch input across the whole application.
    RootViewController view(own.panels);
    // Typed into a field of another window, which has the focus.
    QLineEdit field;
    field.show();
    const QString sequence = RootViewController::fullMessageLogSequence();
    // The counts below depend on this length.
    ASSERT_EQ(sequence.size(), 10);

    // A wrong character restarts the match; one short of the end opens nothing.
    const QString broken = sequence.left(5) + QStringLiteral("#") + sequence.left(9) + QStringLiteral("#");
    typeText(field, broken);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.empty());
    // One for each press. The 16 releases are sent as well but do not count, or this would be 32.
    EXPECT_EQ(activity, 16);
    // Watching for the sequence must not take characters away from the field.
    EXPECT_EQ(field.text(), broken);

    // Clears only the field's text. The matcher needs no reset, because the last "#" has already
    // broken its run.
    field.clear();
    typeText(field, sequence);
    QCoreApplication::processEvents();
    // Exactly one window, opened only after the complete sequence and once events have run.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(registryName(opened.front().get()),
              std::optional<std::string>("FullLoggingTableViewController"));
    EXPECT_EQ(opened.front()->geometry(), QRect(0, 0, 800, 600));
    // The keys still typed into the field.
    EXPECT_EQ(field.text(), sequence);

    // Left and right presses are activity; the middle button is not.
    activity = 0;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(&field, &press);
    }
    // Three presses were sent, and the middle one adds nothing.
    EXPECT_EQ(activity, 2);
}

TEST_F(RootViewControllerTest, WithoutAPanelTheRootViewAnswersTheMainWindowsHotKeysAndSwallowsThem) {
    struct Case {
        const char* what;
        int key; // with Shift+Control (Shift+Meta for P)
        bool loggedIn;
        std::vector<std::string> questions;
        std::vector<std::string> messages;
        std::vector<std::string> calls;
    };
    // Each row names the question asked, the message shown and the order commands that follow.
    // Closing and cancelling together asks once but runs two commands, and there the cancellation
    // goes out by filter instead of for all orders. Without an account the user gets a message and
    // no question, and no command is sent.
    const Case cases[] = {
        {"cancel all", Qt::Key_O, true, {"panel.bulk.cancelAllOrders"}, {}, {"cancelOrders(all)"}},
        {"close all", Qt::Key_P, true, {"panel.bulk.closeAllPositions"}, {}, {"closePositions(all)"}},
        {"both: positions first",
         Qt::Key_X,
         true,
         {"panel.bulk.closeAllAndCancel"},
         {},
         {"closePositions(all)", "cancelOrders(filter)"}},
        {"refused without an account", Qt::Key_X, false, {}, {HotKeyTradingPolicy::noAccountKey}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The account state is set before the context is copied on the next line, so the copy is
        // taken in the state under test.
        c.loggedIn ? fixture.logIn() : fixture.logOut();
        RootOwnPanels own(fixture.registry().context());
        own.context->hotKeys = std::make_shared<HotKeyManager>();
        auto orders = std::make_shared<test::RecordingOrderCommands>();
        own.context->orders = orders;
        RootViewAnsweringPresenter presenter;
        // The presenter lives on the stack, so the shared pointer gets a deleter that does
        // nothing. It is declared before the view and therefore outlives it.
        own.context->confirmations =
            std::shared_ptr<ConfirmationPresenter>(&presenter, [](ConfirmationPresenter*) {});
        RootViewController view(own.panels);
        // Placed inside the root view's own window and owned by its parent. A press that is not
        // swallowed would reach this field and be counted.
        auto* field = new CountingField(view.toolBarContainer);
        view.show();
        // No panel has been used yet, so the hot key has no panel to go to and falls to the root
        // view.
        ASSERT_EQ(own.context->hotKeys->lastResponder(), nullptr);
        // Close all positions stays apart from the preferences' Shift+Ctrl+P.
        const Qt::KeyboardModifiers held = c.key == Qt::Key_P ? Qt::ShiftModifier | Qt::MetaModifier
                                                              : Qt::ShiftModifier | Qt::ControlModifier;
        typeKey(*field, c.key, held, QString());
        EXPECT_EQ(field->presses, 0) << "the hot key's press is swallowed";
        // The presenter has already answered yes within the key press, so the question and the
        // resulting commands can be checked without running events.
        EXPECT_EQ(presenter.questions, c.questions);
        EXPECT_EQ(presenter.messages, c.messages);
        EXPECT_EQ(orders->calls, c.calls);
        // A plain letter is no hot key and reaches the field.
        typeKey(*field, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        EXPECT_EQ(field->presses, 1);
        EXPECT_EQ(field->text(), QStringLiteral("a"));
    }
    // The last row logged the account out, and the part below works on a logged-in one.
    fixture.logIn();

    // The hot-key preferences open at their tab; a press on the root view
    // leaves no panel the user works in.
    std::vector<EPropertyGroupID> tabs;
    RootOwnPanels own(fixture.registry().context());
    own.context->hotKeys = std::make_shared<HotKeyManager>();
    own.context->preferences = std::make_shared<PreferencesOpener>();
    // Records the tab that was asked for instead of opening a window.
    own.context->preferences->setOpener(
        [&tabs](EPropertyGroupID tab, std::optional<EPropertySubGroupID>) { tabs.push_back(tab); });
    RootViewController view(own.panels);
    EXPECT_TRUE(view.performHotKeyAction(HotKeyAction::showHotkeysPreferences, std::nullopt));
    // The result tells whether the root view handled the action. Fullscreen is not handled here,
    // with no panel to act on, and so gives false.
    EXPECT_FALSE(view.performHotKeyAction(HotKeyAction::toFullscreen, std::nullopt));
    // One entry only: the refused action opened no preferences.
    EXPECT_EQ(tabs, std::vector<EPropertyGroupID>{EPropertyGroupID::hotkeys});
    view.show();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.footerView, &click);
    EXPECT_EQ(own.context->hotKeys->lastResponder(), nullptr);
}

// The lock button's unlock form and the clock's zone list, as they open over
// the footer, with the shipped strings and palette.
TEST_F(RootViewControllerTest, PicturesOfTheLockPopoverAndTheZoneListInBothThemes) {
    // The shipped colour tables, strings and zone list.
    const ScopedBundleResourceFolder shipped(test::sourceRoot() / "app" / "resources");
    // Reads the bundle folder after the line above has replaced it, so the strings come from the
    // same shipped folder as the colours.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const std::string name = theme == ColorTheme::dark ? "dark" : "light";
        SCOPED_TRACE(name);
        ColorManager::applyTheme(theme);
        RootOwnPanels own(fixture.registry().context());
        // Starts locked, so that pressing the lock button opens the password form instead of
        // locking.
        bool unlocked = false;
        own.context->connection.isTradingUnlocked = [&unlocked] { return unlocked; };
        own.context->connection.setTradingUnlocked = [&unlocked](bool value) { unlocked = value; };
        own.context->connection.tradingUnlockLogic = [] { return TradingUnlockLogic::unlockPassword; };
        RootViewController view(own.panels);
        RootViewServices services;
        // Uses the real form, since the picture is meant to show what the user sees. It takes its
        // connection and notifications from the test's own context.
        services.makeUnlockView = [&own](QWidget* parent) -> QWidget* {
            return new TradingPasswordViewController(own.context->connection, own.context->notifications,
                                                     parent);
        };
        view.setServices(std::move(services));
        view.resize(900, 500);
        view.show();
        QCoreApplication::processEvents();
        const std::filesystem::path folder = test::artefactFolder("workspace");

        view.toggleTradingLock(view.tradingPasswordBtn);
        ASSERT_TRUE(view.popoverTradingPassword);
        // The popover is laid out and painted before it is grabbed.
        QCoreApplication::processEvents();
        const QImage lock = view.popoverTradingPassword->grab().toImage();
        lock.save(QString::fromStdString((folder / ("lock-popover-" + name + ".png")).string()));
        // Looks for the form inside the popover and gives null if it was built with another
        // parent.
        const auto* form = view.popoverTradingPassword->findChild<TradingPasswordViewController*>();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        // Closed, and its events run, before the zone list opens, so the two popovers are not open
        // together.
        view.closeTradingPasswordPopover();
        QCoreApplication::processEvents();

        view.showTimeZones(view.timeBtn);
        ASSERT_TRUE(view.timeZonePopover);
        QCoreApplication::processEvents();
        const QImage zones = view.timeZonePopover->grab().toImage();
        zones.save(QString::fromStdString((folder / ("zone-list-" + name + ".png")).string()));
        ASSERT_NE(view.timeZoneController(), nullptr);
        // At least two rows, so that there is a choice to make.
        EXPECT_GE(view.timeZoneController()->tableView->count(), 2);
        view.timeZonePopover->close();
        QCoreApplication::processEvents();
    }
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
