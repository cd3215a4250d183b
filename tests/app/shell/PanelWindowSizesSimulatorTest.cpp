// End to end over the demo platform, as the executable runs the terminal, on
// a screen lower than the trade columns: a window of every panel kind the
// Terminal menu opens keeps the size and place the user gave it through Log
// out and the next logon, and the panels with a trade column (the chart's,
// the SuperDOM's) scroll it where the window is lower than the column,
// within the screen. At each window's least width every toolbar shows its
// fields whole and apart, the chart's giving the rest to its overflow. The
// offscreen screen is made small for the run, so the
// test runs in a child of this program started with that screen.

#include "TerminalRunFixture.h"
#include "support/ChildRun.h"
#include "support/Patience.h"
#include "support/ProcessDataHome.h"
#include "support/TestPaths.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/SettablePopupButton.h"
#include "controls/views/OverflowRow.h"
#include "controls/views/TradeColumnHolder.h"
#include "controls/views/TransientPopover.h"
#include "foundation/locale/LanguageSwitch.h"
#include "market/superdom/panel/SuperDOMViewController.h"
#include "shell/MainWindow.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/ToolBarView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace quantelo::panel_window_sizes_sim {
namespace {

using terminal_run::mainWindow;
using terminal_run::shownWindows;
using terminal_run::Step;

// Set in the child run: the screen is the small one.
constexpr const char* kSmallScreenChild = "QUANTELO_TEST_SMALL_SCREEN_CHILD";
// The small screen: lower than the chart's column (about 476) and the
// SuperDOM's (about 520).
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 460;

std::string text(const QRect& frame) {
    return std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " at " +
           std::to_string(frame.x()) + "," + std::to_string(frame.y());
}

class PanelWindowSizesSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    void runTheSizes();
};

// The Terminal menu's panel items the user can choose now.
std::vector<QAction*> terminalItems() {
    std::vector<QAction*> items;
    MainWindow* window = mainWindow();
    if (window == nullptr) {
        return items;
    }
    const QString title = QString::fromStdString(localized("MainMenu.Item.Terminal"));
    for (QAction* entry : window->menuBar()->actions()) {
        if (entry->menu() == nullptr || QString(entry->text()).remove(QLatin1Char('&')) != title) {
            continue;
        }
        for (QAction* item : entry->menu()->actions()) {
            if (!item->isSeparator() && item->menu() == nullptr && terminal_run::choosable(item)) {
                items.push_back(item);
            }
        }
    }
    return items;
}

// The panel's kind: its class.
std::string kindOf(const BaseViewController& panel) { return typeid(panel).name(); }

// Each shown panel window by the kind of its panel.
std::map<std::string, QRect> framesByKind() {
    std::map<std::string, QRect> frames;
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (BaseViewController* panel = window->contentPanel(); panel != nullptr && panel->isVisible()) {
            frames[kindOf(*panel)] = window->geometry();
        }
    }
    return frames;
}

// Whether the panel's trade column is shown, held or not.
bool columnShown(QWidget* panel) {
    for (ChartTradingController* column : panel->findChildren<ChartTradingController*>()) {
        if (column->isVisible()) {
            return true;
        }
    }
    return false;
}

bool hasTradeColumn(QWidget* panel) {
    return dynamic_cast<ChartPanelViewController*>(panel) != nullptr ||
           dynamic_cast<SuperDOMViewController*>(panel) != nullptr;
}

// The trade column's holder of a panel that has one, shown.
TradeColumnHolder* shownHolderOf(QWidget* panel) {
    for (TradeColumnHolder* holder : panel->findChildren<TradeColumnHolder*>()) {
        if (holder->isVisible() && holder->widget() != nullptr && holder->widget()->isVisible()) {
            return holder;
        }
    }
    return nullptr;
}

// The fields and buttons a panel's toolbars show now: those of each
// toolbar's strip, of each overflowing row and of the chart's strip.
std::vector<QWidget*> toolbarItems(QWidget& panel) {
    std::vector<QWidget*> items;
    const auto shownChildren = [&items](QWidget& parent, const QWidget* except) {
        for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != except && child->isVisible()) {
                items.push_back(child);
            }
        }
    };
    for (ToolBarView* bar : panel.findChildren<ToolBarView*>()) {
        if (bar->isVisible()) {
            shownChildren(*bar->stackView(), nullptr);
            for (QWidget* fixed :
                 {static_cast<QWidget*>(bar->menuButton()), static_cast<QWidget*>(bar->filterView())}) {
                if (fixed != nullptr && fixed->isVisible()) {
                    items.push_back(fixed);
                }
            }
        }
    }
    for (OverflowRow* row : panel.findChildren<OverflowRow*>()) {
        if (row->isVisible()) {
            shownChildren(*row, nullptr);
            // The strip the row stands in, beside the row.
            if (QWidget* strip = row->parentWidget(); strip != nullptr) {
                shownChildren(*strip, row);
            }
        }
    }
    return items;
}

// Each field a toolbar of the panel shows is whole (no narrower than it
// needs), within the panel and clear of every other.
// Answers whether the panel has a toolbar.
bool expectToolbarFieldsWhole(QWidget& panel) {
    const std::vector<QWidget*> items = toolbarItems(panel);
    std::vector<QRect> frames;
    for (QWidget* item : items) {
        const QString name = item->objectName().isEmpty()
                                 ? QString::fromLatin1(item->metaObject()->className())
                                 : item->objectName();
        const QRect frame(item->mapTo(&panel, QPoint(0, 0)), item->size());
        EXPECT_GE(frame.left(), 0) << name.toStdString();
        EXPECT_LE(frame.right(), panel.rect().right()) << name.toStdString() << " " << text(frame);
        EXPECT_GE(item->width(), std::max(item->minimumWidth(), item->minimumSizeHint().width()))
            << name.toStdString() << " squeezed";
        for (std::size_t other = 0; other < frames.size(); ++other) {
            EXPECT_FALSE(frame.intersects(frames[other]))
                << name.toStdString() << " " << text(frame) << " over "
                << items[other]->objectName().toStdString() << " " << text(frames[other]);
        }
        frames.push_back(frame);
    }
    return !items.empty();
}

// The chart's toolbar at its least width: the instrument field stays, the
// overflow button opens a popover with the aggregation and the rest, each
// shown and enabled, and Escape gives them back to the toolbar.
void expectOverflowOffersTheRest(ChartPanelViewController& chart) {
    auto* row = chart.findChild<OverflowRow*>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(chart.selectInstrumentView->isVisible()) << "the instrument field stays";
    QToolButton* more = row->overflowButton();
    ASSERT_TRUE(more->isVisible() && more->isEnabled()) << "the overflow";
    ASSERT_FALSE(chart.timeSelector->isVisible()) << "the aggregation went to the overflow";
    QTest::mouseClick(more, Qt::LeftButton);
    QPointer<TransientPopover> popover = row->popover();
    ASSERT_TRUE(popover && popover->isVisible());
    EXPECT_EQ(chart.timeSelector->window(), popover.data());
    EXPECT_TRUE(chart.timeSelector->isVisible() && chart.timeSelector->isEnabled());
    EXPECT_TRUE(chart.addIndicatorButton->isVisible());
    QTest::keyClick(popover.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popover.isNull()) << "Escape closed it";
    EXPECT_EQ(chart.timeSelector->parentWidget(), row);
    EXPECT_FALSE(chart.timeSelector->isVisible());
}

// Every Terminal-menu panel opened in a window of its own and given a frame
// within the small screen, lower than the trade columns; the chart's and the
// SuperDOM's columns shown. Each window keeps its frame (the one it took,
// for a panel whose least size is larger), the columns scroll within the
// screen; after Log out and the next logon the windows built again have
// the same frames.
void PanelWindowSizesSimulatorTest::runTheSizes() {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.height(), kScreenHeight) << "the small screen";
    std::vector<Step> steps = logOn();
    auto items = std::make_shared<std::vector<QPointer<QAction>>>();
    auto kept = std::make_shared<std::map<std::string, QRect>>();
    steps.push_back({"the Terminal menu's items", [] { return !terminalItems().empty(); },
                     [items] {
                         for (QAction* item : terminalItems()) {
                             items->emplace_back(item);
                         }
                     }});
    // At most as many items as the menu has; each opens its panel and sizes
    // its window: 520 wide, 320 high, stepped down the screen below where a
    // window manager's title bar would be.
    constexpr std::size_t kMostItems = 40;
    for (std::size_t at = 0; at < kMostItems; ++at) {
        auto before = std::make_shared<std::vector<QPointer<TabWindowController>>>();
        const auto isNew = [before](TabWindowController* window) {
            return std::find(before->begin(), before->end(), window) == before->end();
        };
        steps.push_back({"item " + std::to_string(at) + " chosen", [] { return true; },
                         [items, at, before] {
                             for (TabWindowController* window : shownWindows<TabWindowController>()) {
                                 before->emplace_back(window);
                             }
                             if (at < items->size() && (*items)[at]) {
                                 (*items)[at]->trigger();
                             }
                         }});
        steps.push_back({"item " + std::to_string(at) + "'s window sized",
                         [items, at, isNew] {
                             if (at >= items->size()) {
                                 return true;
                             }
                             for (TabWindowController* window : shownWindows<TabWindowController>()) {
                                 if (isNew(window) && window->contentPanel() != nullptr) {
                                     return true;
                                 }
                             }
                             return false;
                         },
                         [items, at, isNew, screen] {
                             for (TabWindowController* window : shownWindows<TabWindowController>()) {
                                 if (isNew(window) && window->contentPanel() != nullptr) {
                                     const int offset = static_cast<int>(at % 8) * 10;
                                     window->setGeometry(
                                         QRect(screen.x() + 20 + offset, screen.y() + 40 + offset, 520, 320));
                                 }
                             }
                         }});
    }
    // The columns shown, as their buttons show them.
    steps.push_back({"the trade columns' buttons", [] { return true; },
                     [] {
                         for (TabWindowController* window : shownWindows<TabWindowController>()) {
                             if (auto* chart =
                                     dynamic_cast<ChartPanelViewController*>(window->contentPanel());
                                 chart && chart->oeTradingButton && chart->oeTradingButton->isVisible() &&
                                 !chart->oeTradingButton->isChecked()) {
                                 chart->oeTradingButton->click();
                             }
                         }
                     }});
    steps.push_back(
        {"every window settled, the columns shown",
         [] {
             for (TabWindowController* window : shownWindows<TabWindowController>()) {
                 QWidget* panel = window->contentPanel();
                 if (hasTradeColumn(panel) && !columnShown(panel)) {
                     return false;
                 }
             }
             return true;
         },
         [kept, screen] {
             *kept = framesByKind();
             EXPECT_GE(kept->size(), 8u) << "the Terminal menu's panels";
             for (TabWindowController* window : shownWindows<TabWindowController>()) {
                 const std::string kind = kindOf(*window->contentPanel());
                 EXPECT_TRUE(screen.contains(window->frameGeometry()))
                     << kind << ": " << text(window->frameGeometry()) << " within " << text(screen);
                 if (hasTradeColumn(window->contentPanel())) {
                     TradeColumnHolder* holder = shownHolderOf(window->contentPanel());
                     ASSERT_NE(holder, nullptr) << kind << ": its column in a holder that scrolls it";
                     // Lower than its column: the column scrolls, whole in width.
                     QWidget* column = holder->widget();
                     EXPECT_LT(holder->height(), column->minimumSizeHint().height()) << kind;
                     EXPECT_TRUE(holder->verticalScrollBar()->isVisible()) << kind << ": the column scrolls";
                     EXPECT_EQ(column->width(), column->minimumWidth()) << kind << ": its width";
                     window->grab().save(QString::fromStdString(
                         (test::artefactFolder("shell") / ("small-screen-" + kind + ".png")).string()));
                 }
             }
         }});
    // Each window at its least width: every toolbar keeps each field it
    // shows whole, clear of the others and within the panel; the chart's
    // give the rest to its overflow, whose popover offers them.
    steps.push_back({"each window narrowed to its least width", [] { return true; },
                     [] {
                         for (TabWindowController* window : shownWindows<TabWindowController>()) {
                             window->resize(1, window->height());
                         }
                     }});
    steps.push_back(
        {"every window at its least width",
         [kept] {
             for (TabWindowController* window : shownWindows<TabWindowController>()) {
                 const auto frame = kept->find(kindOf(*window->contentPanel()));
                 if (frame != kept->end() && window->width() >= frame->second.width()) {
                     return false;
                 }
             }
             return true;
         },
         [kept] {
             QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
             std::size_t charts = 0;
             std::size_t withToolbars = 0;
             for (TabWindowController* window : shownWindows<TabWindowController>()) {
                 BaseViewController* panel = window->contentPanel();
                 const std::string kind = kindOf(*panel);
                 SCOPED_TRACE(kind + " at " + std::to_string(window->width()) + " wide");
                 withToolbars += expectToolbarFieldsWhole(*panel) ? 1 : 0;
                 if (auto* chart = dynamic_cast<ChartPanelViewController*>(panel)) {
                     ++charts;
                     expectOverflowOffersTheRest(*chart);
                 }
                 window->grab().save(QString::fromStdString(
                     (test::artefactFolder("shell") / ("least-width-" + kind + ".png")).string()));
             }
             EXPECT_GE(charts, 1u);
             EXPECT_GE(withToolbars, 8u) << "the panels' toolbars were found";
             for (TabWindowController* window : shownWindows<TabWindowController>()) {
                 const auto frame = kept->find(kindOf(*window->contentPanel()));
                 if (frame != kept->end()) {
                     window->setGeometry(frame->second);
                 }
             }
         }});
    steps.push_back({"the windows at their sizes again", [kept] { return framesByKind() == *kept; },
                     [] { terminal_run::menuItemTitled("MainMenu.Item.Connections")->trigger(); }});
    auto before = std::make_shared<std::vector<QPointer<TabWindowController>>>();
    steps.push_back({"the login window", [] { return terminal_run::loginForm() != nullptr; },
                     [before] {
                         for (TabWindowController* window : shownWindows<TabWindowController>()) {
                             before->emplace_back(window);
                         }
                     }});
    std::vector<Step> again = logOn();
    steps.push_back(again[0]);
    steps.push_back(again[1]);
    steps.push_back({"the windows built again for the new session",
                     [before, kept] {
                         const std::vector<TabWindowController*> shown = shownWindows<TabWindowController>();
                         if (shown.size() != kept->size()) {
                             return false;
                         }
                         for (TabWindowController* window : shown) {
                             if (std::find(before->begin(), before->end(), window) != before->end()) {
                                 return false;
                             }
                             QWidget* panel = window->contentPanel();
                             if (hasTradeColumn(panel) && !columnShown(panel)) {
                                 return false;
                             }
                         }
                         return true;
                     },
                     [kept] {
                         const std::map<std::string, QRect> now = framesByKind();
                         for (const auto& [kind, frame] : *kept) {
                             const auto found = now.find(kind);
                             ASSERT_NE(found, now.end()) << kind;
                             EXPECT_EQ(text(found->second), text(frame)) << kind << " after the new logon";
                         }
                     }});
    steps.push_back({"the quit", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

TEST_F(PanelWindowSizesSimulatorTest, EveryPanelsWindowKeepsItsSizeThroughANewLogonOnASmallScreen) {
    if (std::getenv(kSmallScreenChild) != nullptr) {
        ASSERT_NO_FATAL_FAILURE(runTheSizes());
        return;
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString config = folder.filePath("screen.json");
    {
        std::ofstream out(config.toStdString());
        out << R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": )" << kScreenWidth
            << R"(, "height": )" << kScreenHeight << R"(, "logicalDpi": 96}]})";
    }
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view held(*entry);
        if (held.rfind("QT_QPA_PLATFORM=", 0) != 0 && held.rfind(kSmallScreenChild, 0) != 0 &&
            held.rfind(std::string(test::kProcessHomeVariable) + "=", 0) != 0) {
            environment.emplace_back(held);
        }
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + config.toStdString());
    environment.push_back(std::string(kSmallScreenChild) + "=1");
    const test::ChildRun run = test::runChild(
        QCoreApplication::applicationFilePath().toStdString(), {test::currentTestFilter()}, environment,
        folder.filePath("output.txt").toStdString(), test::patience(std::chrono::minutes(4)));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

} // namespace
} // namespace quantelo::panel_window_sizes_sim
