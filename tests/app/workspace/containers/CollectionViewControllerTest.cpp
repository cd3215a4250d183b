/*
 * Exercises the picker grid from outside: which tiles it offers, how large it becomes, whom it
 * tells about a click and where it opens. An account's rules and a registry of panel kinds
 * together decide the tiles, so a test prepares both before it builds the picker, and a kind
 * missing from either one is left out. The helpers at the top turn a list of class names into such
 * an account. The grid is made of widgets, so workspaceApplication() has to run before a picker is
 * built.
 */
#include "workspace/containers/CollectionViewController.h"

#include "../WorkspaceTestSupport.h"
#include "accounts/Account.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "theme/ColorManager.h"
#include "workspace/containers/CollectionViewControllerDelegate.h"
#include "workspace/panel/PanelRegistry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Kinds = std::vector<std::string>;

// Builds an account that permits exactly the kinds in the list. The flags are cleared first, so
// the result does not depend on the defaults of AccountRules.
std::shared_ptr<Account> pickerAccount(const Kinds& allowed) {
    auto account = std::make_shared<Account>();
    AccountRules& rules = account->rules;
    rules.allowChart = rules.allowMarketDepth = rules.allowWatchlist = rules.allowTimeSales = false;
    rules.allowAggressorBalance = rules.allowPositions = rules.allowWorkingOrders = false;
    rules.allowFilledOrders = rules.allowOrdersHistory = rules.allowAssets = rules.allowSuperDOM = false;
    rules.allowMarketConsensus = false;
    // Takes a pointer to member so that one lambda can set whichever flag belongs to a kind. A
    // name in the list that matches none of the calls below is ignored without an error.
    const auto allow = [&](const char* kind, bool AccountRules::*flag) {
        if (std::find(allowed.begin(), allowed.end(), kind) != allowed.end()) {
            rules.*flag = true;
        }
    };
    allow("ChartPanelViewController", &AccountRules::allowChart);
    allow("MarketDepthTableViewController", &AccountRules::allowMarketDepth);
    allow("WatchListTableViewController", &AccountRules::allowWatchlist);
    allow("TimeSalesTableViewController", &AccountRules::allowTimeSales);
    allow("AggressorBalanceViewController", &AccountRules::allowAggressorBalance);
    allow("PositionsTableViewController", &AccountRules::allowPositions);
    allow("WorkingOrdersTableViewController", &AccountRules::allowWorkingOrders);
    allow("FilledOrdersTableViewController", &AccountRules::allowFilledOrders);
    allow("OrdersHistoryTableViewController", &AccountRules::allowOrdersHistory);
    allow("AssetsPanelViewController", &AccountRules::allowAssets);
    allow("SuperDOMViewController", &AccountRules::allowSuperDOM);
    allow("MarketConsensusViewController", &AccountRules::allowMarketConsensus);
    return account;
}

// Takes the leading kinds of the picker's own table, so the row tests follow a change of its
// order. The count must not exceed the table's size, or the end iterator would run past it.
Kinds firstPickerKinds(std::size_t count) {
    const Kinds& all = CollectionViewController::pickerClassNames();
    return Kinds(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
}

TEST(CollectionViewControllerTest, ThePickerShowsTheAllowedKindsInTableOrder) {
    test::workspaceApplication();
    test::WorkspaceFolders folders;
    // The assets kind is deliberately not registered: the last case permits it by the account's
    // rules and still expects no tile for it.
    for (const std::string& kind : CollectionViewController::pickerClassNames()) {
        if (kind != "AssetsPanelViewController") {
            folders.registerFakeKind(kind);
        }
    }
    struct Case {
        const char* name;
        bool mainAccount;
        Kinds allowed;
        Kinds shown;
        int height;
    };
    const Kinds all = CollectionViewController::pickerClassNames();
    Kinds allButAssets = all;
    allButAssets.erase(std::find(allButAssets.begin(), allButAssets.end(), "AssetsPanelViewController"));
    // The heights are 24 plus 66 for each started row of seven: no tile gives 24, seven give 24 +
    // 66 = 90, eight give 24 + 132 = 156. The rows for seven and eight tiles expect the same list
    // back, so they need the unregistered assets kind to stand later than eighth in the table.
    const Case cases[] = {
        {"none allowed", true, {}, {}, 24},
        {"no main account", false, all, {}, 24},
        {"one", true, {"SuperDOMViewController"}, {"SuperDOMViewController"}, 90},
        {"seven: one row", true, firstPickerKinds(7), firstPickerKinds(7), 90},
        {"eight: two rows", true, firstPickerKinds(8), firstPickerKinds(8), 156},
        {"order kept",
         true,
         {"SuperDOMViewController", "PositionsTableViewController", "ChartPanelViewController"},
         {"ChartPanelViewController", "PositionsTableViewController", "SuperDOMViewController"},
         90},
        {"all, an empty slot left out", true, all, allButAssets, 156},
    };
    for (const Case& c : cases) {
        // A null account stands for having no main account; the picker must then offer nothing,
        // even though the kinds are registered.
        CollectionViewController picker(&folders.registry,
                                        c.mainAccount ? pickerAccount(c.allowed) : nullptr);
        EXPECT_EQ(picker.classNames(), c.shown) << c.name;
        EXPECT_EQ(picker.height(), c.height) << c.name;
        EXPECT_EQ(picker.width(), 7 * 80) << c.name;
    }
    // Fourteen tiles fill two rows exactly, so a full second row must not start a third: 24 + 2 *
    // 66 = 156.
    EXPECT_EQ(CollectionViewController::heightForItems(14), 156);
}

struct PickerChoices : CollectionViewControllerDelegate {
    void didSelectPanel(CollectionViewController&, const std::string& className) override {
        chosen.push_back(className);
    }
    Kinds chosen;
};

TEST(CollectionViewControllerTest, AClickOnATileTellsTheDelegateItsKind) {
    test::workspaceApplication();
    test::WorkspaceFolders folders;
    folders.registerFakeKind("ChartPanelViewController");
    folders.registerFakeKind("PositionsTableViewController");
    CollectionViewController picker(
        &folders.registry, pickerAccount({"ChartPanelViewController", "PositionsTableViewController"}));
    QWidget* tile = picker.tile("PositionsTableViewController");
    ASSERT_NE(tile, nullptr);
    // sendEvent delivers at once, so the delegate has been told by the time this returns. The
    // release reports no held buttons, as Qt leaves the button that caused the event out of that
    // set.
    const auto click = [&] {
        const QPointF centre = QRectF(tile->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, tile->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tile, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, tile->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tile, &release);
    };
    click(); // without a delegate: nothing
    PickerChoices choices;
    picker.delegate = &choices;
    click();
    // A single entry also shows that the click made before the delegate was set was dropped and
    // not kept for later.
    EXPECT_EQ(choices.chosen, Kinds{"PositionsTableViewController"});
}

// The grid is seven tiles wide, far wider than the button it opens from: it
// must come up beside its button and wholly on the button's screen, wherever
// the button sits.
TEST(CollectionViewControllerTest, ThePickerOpensNextToItsButtonAndOnTheScreen) {
    test::workspaceApplication();
    test::WorkspaceFolders folders;
    for (const std::string& kind : CollectionViewController::pickerClassNames()) {
        folders.registerFakeKind(kind);
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    enum class Side { below, above };
    struct Case {
        const char* where;
        QPoint buttonAt; // global top left of the 48-point button
        Side side;
    };
    // In the first case the button ends about 76 points above the screen's middle, which leaves
    // room for a 156-point grid below. At the right edge a centred grid would run some 240 points
    // off the screen, so it has to shift left. Near the foot about 32 points remain under the
    // button, so the grid must open above it.
    const Case cases[] = {
        {"middle of the screen", area.center() - QPoint(24, 124), Side::below},
        {"at the right edge", QPoint(area.right() - 60, area.top() + 100), Side::below},
        {"at the left edge", QPoint(area.left() + 4, area.top() + 100), Side::below},
        {"near the foot", QPoint(area.center().x(), area.bottom() - 80), Side::above},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QWidget window;
        // The window starts 10 points up and left of the wanted spot because the button sits at
        // (10, 10) inside it. The assertion on buttonFrame stops the test if the window was placed
        // elsewhere.
        window.setGeometry(QRect(c.buttonAt - QPoint(10, 10), QSize(68, 68)));
        auto* button = new QWidget(&window);
        button->setGeometry(10, 10, 48, 48);
        window.show();
        const QRect buttonFrame(button->mapToGlobal(QPoint(0, 0)), button->size());
        ASSERT_EQ(buttonFrame.topLeft(), c.buttonAt);

        auto* picker = new CollectionViewController(
            &folders.registry, pickerAccount(CollectionViewController::pickerClassNames()), &window);
        picker->showUnder(*button);
        const QRect shown = picker->geometry();
        EXPECT_EQ(shown.size(), QSize(560, 156));
        EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y();
        // Beside the button: just under or just over it, across its middle.
        const int gap = c.side == Side::below ? shown.top() - (buttonFrame.bottom() + 1)
                                              : buttonFrame.top() - (shown.bottom() + 1);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 in both gaps:
        // touching frames give 0, and an overlap gives a negative gap.
        EXPECT_GE(gap, 0);
        EXPECT_LE(gap, 2);
        EXPECT_LE(shown.left(), buttonFrame.center().x());
        EXPECT_GE(shown.right(), buttonFrame.center().x());
        // Centring is required only where a centred grid fits on the screen. One point of slack
        // covers the rounding of QRect::center() for even widths.
        if (area.contains(QRect(buttonFrame.center().x() - 280, shown.top(), 560, 156))) {
            EXPECT_LE(std::abs(shown.center().x() - buttonFrame.center().x()), 1);
        }
        picker->close();
        // The picker is a child of the window, which would delete it too; deleting it here first
        // takes it off the window's list of children, so it is destroyed once.
        delete picker;
    }
}

TEST(CollectionViewControllerPictures, ThePickerUnderBothThemes) {
    test::workspaceApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    // The shipped bundle's icons and colours: a registry of its own.
    PanelRegistry registry;
    for (const std::string& kind : CollectionViewController::pickerClassNames()) {
        PanelFactory factory;
        // The picker needs a kind to be registered but makes no panel to draw its tile, so a
        // factory that returns null is enough here.
        factory.makeNew = [](const PanelContext&) { return std::unique_ptr<BaseViewController>(); };
        registry.registerPanel(kind, std::move(factory));
    }
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The reader holds its own copy of the loop's theme and is installed before applyTheme, so
        // both agree when the picker is built and painted.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        CollectionViewController picker(&registry,
                                        pickerAccount(CollectionViewController::pickerClassNames()));
        ASSERT_EQ(picker.classNames().size(), 12u);
        const QImage picture = test::saveWorkspacePicture(
            picker, theme == ColorTheme::light ? "panel-picker-light.png" : "panel-picker-dark.png");
        EXPECT_EQ(picture.height(), 156);
    }
    // An empty reader replaces the loop's one, so that the last theme is not reported to tests
    // that run afterwards.
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
