// The terminal as its executable runs it, over the demo platform with EUR/USD
// quoted by snapshot only: the order entry opened from the Terminal menu asks
// for a snapshot, and the shell's own opener shows the snapshot window over
// that order entry's window, modal to it alone.

#include "TerminalRunFixture.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredView.h"
#include "info/snapshot/SnapshotViewController.h"
#include "shell/MainWindow.h"
#include "support/SimulatorFixture.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/quote/OEInfoView.h"
#include "workspace/containers/TabWindowController.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo::snapshot_run {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

// Drives a whole terminal run through a list of steps, each a name, a condition to wait for and an
// action to take. The scenario is edited beforehand so that the order entry has a snapshot-only
// instrument to ask about; the steps then log on, open the order entry, click its snapshot button
// and check the window that appears. Two lookup helpers search the live widgets, since the shell,
// not the test, makes them. The last step closes the windows, and the run must answer 0.
constexpr std::int64_t kSnapshotAccount = 1001;
constexpr std::int64_t kSnapshotEurUsd = 1001;

class SnapshotWindowRunTest : public terminal_run::TerminalRunFixture {
protected:
    sim::Scenario platform() const override {
        return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kSnapshotAccount);
            json["quotes"]["snapshotLimit"] = 5;
            for (auto& instrument : json["quotes"]["instruments"]) {
                // Matched by tradable id, so the other instruments keep their own quoting. The
                // account constant is also 1001 but names a different thing.
                if (instrument["tradableId"] == kSnapshotEurUsd) {
                    instrument["snapshotOnly"] = true;
                }
            }
        });
    }
};

// The shown order entry, or null.
OrderEntryViewController* shownOrderEntry() {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        // The cast passes over tab windows that hold another kind of panel; the first match is
        // taken, so the steps count on a single order entry being shown.
        if (auto* entry = dynamic_cast<OrderEntryViewController*>(window->contentPanel())) {
            return entry;
        }
    }
    return nullptr;
}

// The shown snapshot window's panel, or null.
SnapshotViewController* shownSnapshot() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Qt lists hidden top-level widgets too, and one that is merely kept must not count as
        // shown.
        if (!widget->isVisible()) {
            continue;
        }
        if (auto* panel = widget->findChild<SnapshotViewController*>()) {
            return panel;
        }
    }
    return nullptr;
}

TEST_F(SnapshotWindowRunTest, TheShellOpensTheSnapshotOverTheOrderEntryThatAsked) {
    // The steps capture this by reference, so it has to live until runTerminal returns. As a
    // QPointer it turns null if the order entry is destroyed meanwhile.
    QPointer<OrderEntryViewController> entry;
    std::vector<Step> steps = logOn();
    steps.push_back({"the order entry's menu item",
                     [] { return choosable(menuItemTitled("panel.newOrderEntry.headerPanel")); },
                     [] { menuItemTitled("panel.newOrderEntry.headerPanel")->trigger(); }});
    steps.push_back({"the order entry",
                     [&entry] {
                         // The condition also stores what it finds: the later steps read entry, so
                         // they must stay behind this one.
                         entry = shownOrderEntry();
                         return entry != nullptr;
                     },
                     [&entry] {
                         if (entry->currentSymbolID() != SymbolID(1, kSnapshotEurUsd)) {
                             entry->updateSymbolSelector(SymbolID(1, kSnapshotEurUsd));
                         }
                     }});
    steps.push_back({"its snapshot button",
                     [&entry] {
                         OEInfoView* block = entry ? entry->oeInfoView : nullptr;
                         // Visibility is asked relative to the block, so it tells whether the form
                         // has hidden the snapshot part, whatever the state of the windows around
                         // it.
                         return block != nullptr && block->snapshotView->isVisibleTo(block) &&
                                block->snapshotBtn->isEnabled();
                     },
                     [&entry] { entry->oeInfoView->snapshotBtn->click(); }});
    steps.push_back({"the snapshot window", [] { return shownSnapshot() != nullptr; },
                     [&entry] {
                         QWidget* dialog = shownSnapshot()->window();
                         // Over the order entry's window, not the main window's.
                         EXPECT_EQ(dialog->parentWidget(), entry->window());
                         EXPECT_NE(dialog->parentWidget(), mainWindow());
                         EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
                         dialog->close();
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

} // namespace
} // namespace quantelo::snapshot_run
