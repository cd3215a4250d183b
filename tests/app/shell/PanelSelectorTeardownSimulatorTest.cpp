// Every panel with an instrument selector, closed while the selector holds
// the focus: the focus-out that ~QWidget's close sends the selector must not
// reach the panel, whose own parts are gone by then.

#include "PanelSimulatorFixture.h"
#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "lookup/SelectInstrumentView.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "session/SessionComposition.h"
#include "shell/PanelContextRoad.h"
#include "shell/PanelKinds.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class PanelSelectorTeardownSimulatorTest : public test::PanelSimulatorFixture {
protected:
    void SetUp() override { startWithPanels(test::scenario("demo.json"), "panel-teardown-test"); }
};

TEST_F(PanelSelectorTeardownSimulatorTest, APanelClosesWhileItsSelectorHasTheFocus) {
    for (const char* name :
         {"ChartPanelViewController", "MarketDepthTableViewController", "WatchListTableViewController",
          "TimeSalesTableViewController", "FullLoggingTableViewController", "AggressorBalanceViewController",
          "SuperDOMViewController", "HighLowListViewController"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<BaseViewController> panel = makePanelController(registry_, name);
        ASSERT_NE(panel, nullptr);
        panel->resize(800, 500);
        panel->loadViewIfNeeded();
        panel->show();
        panel->activateWindow();
        // The watch list's selector is its add-symbol entry, made when asked for.
        if (auto* watchList = dynamic_cast<WatchListTableViewController*>(panel.get())) {
            watchList->showSymbolEntry();
        }
        QApplication::processEvents();
        auto* selector = panel->findChild<SelectInstrumentView*>();
        ASSERT_NE(selector, nullptr);
        selector->textEdit->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(selector->isAncestorOf(QApplication::focusWidget()));
        panel.reset();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace quantelo
