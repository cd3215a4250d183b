// End to end over the demo scenario, with GBP/USD quoted by snapshot only and
// five snapshot requests per login: the order entry's snapshot button, over
// the session's panel context, opens the snapshot window with the quote
// node's prices and the requests left; the window asks again until none is
// left, then its button is disabled and nothing more is sent.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/snapshot/SnapshotViewController.h"
#include "platform/BundleResources.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "shell/PanelContextRoad.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/quote/OEInfoView.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// Plays a session against the simulator in the test's own process, with no main window. SetUp
// composes the session, logs on and builds a panel context whose snapshot opener is replaced by
// one that records who asked and which window came up. The test then builds an order entry on that
// context, clicks through all the requests and compares button titles, prices and the simulator's
// count of received requests. Answers arrive through queues, so each click is followed by settle,
// which runs Qt's events until the expected state shows.
constexpr std::int64_t kSnapshotAccount = 1001;
constexpr std::int64_t kSnapshotGbpUsd = 1002;
// Fed to the scenario and to the final count, but the titles with 4 and 3 and the loop from 2 in
// the test are written for five: another limit needs them changed too.
constexpr int kSnapshotLimit = 5;

class SnapshotWindowSimulatorTest : public test::SimulatorFixture {
protected:
    // The order matters: the QApplication comes before any widget, the simulator before the logon,
    // and the logon before the context. A failed logon returns here with context_ still null, and
    // GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kSnapshotAccount);
            json["quotes"]["snapshotLimit"] = kSnapshotLimit;
            for (auto& instrument : json["quotes"]["instruments"]) {
                if (instrument["tradableId"] == kSnapshotGbpUsd) {
                    instrument["snapshotOnly"] = true;
                }
            }
        }));
        composeSession(test::session());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "snapshot-window-test"));
        PanelContextParts parts;
        parts.settings = Settings::makeForTesting();
        // Held as non-const first, so that the opener can be put in before context_ takes it as
        // const. The opener captures the raw pointer: a shared one stored inside the context would
        // make it own itself and never be freed.
        auto context = std::make_shared<PanelContext>(makePanelContext(test::session(), parts));
        // The shell's opener: over the window that asked (no main window here).
        context->snapshots.show = [this, raw = context.get()](const SnapshotQuote& quote, QWidget* over) {
            asking_.push_back(over);
            windows_.push_back(openSnapshotWindow(*raw, quote, over));
        };
        context_ = context;
    }
    // Windows go first, while the session they were opened on is still there. The deferred deletes
    // are sent explicitly because processEvents, called outside a running event loop, can leave
    // them waiting.
    void TearDown() override {
        for (const QPointer<SnapshotViewController>& window : windows_) {
            if (window) {
                window->window()->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // Answers false if the condition does not hold within 10 seconds. The condition may run many
    // times, so it should only look, not click or send.
    bool settle(const std::function<bool()>& condition) {
        return waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QApplication::processEvents();
                return condition();
            },
            10s);
    }

    // With 4 left this gives the localized title followed by " (4)", the text the window's button
    // must show exactly.
    std::string buttonTitle(std::int64_t left) const {
        return localized("snapshot.btn.title.getSnapshot") + " (" + std::to_string(left) + ")";
    }

    std::shared_ptr<const PanelContext> context_;
    // The entries stay when their widgets are destroyed and merely turn null, so the size counts
    // the windows ever opened.
    std::vector<QPointer<SnapshotViewController>> windows_;
    std::vector<QPointer<QWidget>> asking_;
};

TEST_F(SnapshotWindowSimulatorTest, TheOrderEntryOpensTheWindowWhichAsksUntilNoneIsLeft) {
    auto order =
        std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(*context_));
    // Account and instrument are set before the order entry is built, so it starts on the
    // snapshot-only instrument.
    order->accountID = kSnapshotAccount;
    order->symbolID = SymbolID(1, kSnapshotGbpUsd);
    auto entry = std::make_unique<OrderEntryViewController>(*context_, order,
                                                            OrderEntryViewController::servicesOf(*context_));
    entry->loadViewIfNeeded();
    entry->show();
    OEInfoView* block = entry->oeInfoView;
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(settle([&] {
        return block->snapshotView->isVisibleTo(block) && block->snapshotBtn->isEnabled() &&
               test::session().snapshotBox() &&
               test::session().snapshotBox()->availableQuantity() == kSnapshotLimit;
    })) << "a snapshot-only instrument with requests left";

    // The quote is set before the click, so that the answer carries these prices.
    sim_->setQuote(1, kSnapshotGbpUsd, 1.2701, 1.2704);
    block->snapshotBtn->click();
    ASSERT_TRUE(settle([&] { return windows_.size() == 1u && windows_[0]; }));
    SnapshotViewController* window = windows_[0];
    // Five requests less the one just answered leaves 4.
    ASSERT_TRUE(settle([&] { return window->snapshotBtn->text().toStdString() == buttonTitle(4); }))
        << window->snapshotBtn->text().toStdString();
    EXPECT_NE(window->bidPriceTf->text().toStdString().find("1.2701"), std::string::npos)
        << window->bidPriceTf->text().toStdString();
    EXPECT_NE(window->askPriceTf->text().toStdString().find("1.2704"), std::string::npos)
        << window->askPriceTf->text().toStdString();
    EXPECT_EQ(window->window()->objectName().toStdString(), "panel.newOrderEntry.snapshot.title_windowID");
    // The window opens over the order entry that asked, not over the main window.
    ASSERT_EQ(asking_.size(), 1u);
    EXPECT_EQ(asking_[0].data(), entry.get());
    EXPECT_EQ(window->window()->parentWidget(), entry->window());
    EXPECT_EQ(window->window()->windowModality(), Qt::WindowModal);

    // Asked again from the window: the new prices, one request fewer.
    sim_->setQuote(1, kSnapshotGbpUsd, 1.2711, 1.2714);
    window->snapshotBtn->click();
    // Title and price are waited for separately, so the test does not depend on which is updated
    // first.
    ASSERT_TRUE(settle([&] { return window->snapshotBtn->text().toStdString() == buttonTitle(3); }));
    ASSERT_TRUE(settle([&] { return window->bidPriceTf->text().contains(QStringLiteral("1.2711")); }))
        << window->bidPriceTf->text().toStdString();
    EXPECT_EQ(windows_.size(), 1u) << "the window's own answers open nothing";

    // Three more clicks, for 2, 1 and 0 left: with the two before, 1 + 1 + 3 = 5. Waiting for each
    // title keeps a click from overtaking the previous answer.
    for (std::int64_t left = 2; left >= 0; --left) {
        window->snapshotBtn->click();
        ASSERT_TRUE(settle([&] { return window->snapshotBtn->text().toStdString() == buttonTitle(left); }))
            << left;
    }
    EXPECT_FALSE(window->snapshotBtn->isEnabled());
    EXPECT_EQ(window->snapshotBtn->toolTip().toStdString(), localized("snapshot.btn.tooltipMaxReached"));
    // A click on a disabled button does nothing in Qt, so the handler is called directly to show
    // that it holds the limit by itself.
    window->snapshotClick();
    // The condition is true at once; the call is there to run a round of events before the count
    // is read.
    settle([] { return true; });
    EXPECT_EQ(receivedCount(MessageID::snapshotRequest), static_cast<std::size_t>(kSnapshotLimit))
        << "nothing sent past the limit";
    // Destroyed while the session and context_ it was built on still exist; TearDown comes after.
    entry.reset();
    QApplication::processEvents();
}

} // namespace
} // namespace quantelo
