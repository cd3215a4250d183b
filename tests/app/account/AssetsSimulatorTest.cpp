// End to end over the demo scenario: the assets panel learns where EUR
// trades from the platform's instrument list and sells nothing when it opens
// the order entry; the withdrawal window sends one account operation; the
// close-account dialogs send the request, follow the pending answer, cancel
// it and offer the request again.

#include "account/AlertManager.h"
#include "account/AssetPanelRowItem.h"
#include "account/AssetPanelTableAdapter.h"
#include "account/AssetsPanelViewController.h"
#include "account/WithdrawalViewController.h"
#include "accounts/AssetType.h"
#include "accounts/CloseAccountResponse.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "cache/SymbolBox.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "properties/kinds/StringDynProperty.h"
#include "session/Session.h"
#include "session/requests/ServerRequests.h"
#include "settings/Settings.h"
#include "stores/AccountBox.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"
#include "tables/engine/model/ComboBoxCellItem.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/containers/TabItem.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quantelo {
namespace {

constexpr std::int64_t kAccount = 1001;

// Account 1001 may withdraw and has 5000 USD to withdraw; the platform
// takes a withdrawal and answers with the operation.
void allowWithdrawal(nlohmann::ordered_json& json) {
    json["rejects"] = nlohmann::ordered_json::array();
    json["replies"].push_back({{"request", "accountOperation"},
                               {"role", "trade"},
                               {"reply",
                                {{"type", "accountOperationMessage"},
                                 {"fields",
                                  {{"accauntOperationId", 7601},
                                   {"accountId", kAccount},
                                   {"amount", -100.0},
                                   {"operationType", 3},
                                   {"currency", "USD"},
                                   {"comment", "Withdrawal request received"}}}}}});
    auto& transfer = json.at("transfer");
    for (auto& message : transfer) {
        if (message["type"] != "accountStatus" || message["fields"]["accountId"] != kAccount) {
            continue;
        }
        for (auto& group : message["groups"]) {
            if (group["type"] == "assetAccount" && group["fields"]["assetId"] == 1) {
                group["fields"]["withdrawalAvailable"] = 5000.0;
            }
        }
    }
    transfer.push_back({{"type", "property"},
                        {"fields",
                         {{"name", "RULE"},
                          {"id", kAccount},
                          {"ownerType", 4},
                          {"value", "FUNCTION_RESERVER_WITHDRAWAL=1"}}}});
}

class AssetsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
    }
    // Qt's posted events (the answers' hop) run with the main queue.
    bool waitFor(const std::function<bool()>& condition) {
        return SimulatorFixture::waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, 0);
            return condition();
        });
    }
    // The panels' context over the logged-on session.
    PanelContext sessionContext() {
        Session& session = test::session();
        PanelContext context;
        context.lookups = SessionLookups([&session] { return session.dataCache(); });
        context.lookups.requests.requestInstrumentList =
            [&session](const InstrumentListRequestParams& params,
                       SessionLookups::SymbolRequests::ListCompletion done) {
                if (const auto box = std::dynamic_pointer_cast<SymbolBox>(session.symbolBox())) {
                    box->requestInstrumentList(params, std::move(done));
                }
            };
        context.requests = [&session] { return session.requests(); };
        context.trading.crossRate = [&session](const std::string& from, const std::string& to) {
            return session.quoteBox().crossRate(from, to);
        };
        context.accounts.setAssetTradeSymbols = [&session](const std::string& name,
                                                           const std::vector<SymbolID>& ids) {
            if (const auto accounts = session.accountBox()) {
                accounts->setAssetTradeSymbols(name, ids);
            }
        };
        context.settings = Settings::makeForTesting();
        auto workspaces = std::make_shared<WorkspaceManager>();
        workspaces->workspaces = {std::make_shared<Workspace>()};
        workspaces->workspaces.front()->toolbarPreferences.widgetAccountID = kAccount;
        context.workspaces = workspaces;
        return context;
    }
    std::size_t received(MessageID type) const { return receivedCount(type); }
    std::shared_ptr<const Message> lastReceived(MessageID type) const {
        std::shared_ptr<const Message> found;
        for (const auto& message : sim_->received()) {
            if (message.message->type() == static_cast<int16_t>(rawValue(type))) {
                found = message.message;
            }
        }
        return found;
    }
};

TEST_F(AssetsSimulatorTest, AssetsWithdrawalAndCloseAccountAgainstThePlatform) {
    startSimulator(test::scenario("demo.json", allowWithdrawal));
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "assets-test"));
    const auto cache = test::session().dataCache();
    ASSERT_TRUE(waitFor([&] {
        const auto account = cache->accountWithID(kAccount);
        return account && account->sharesBalances().size() == 2 && cache->assetTypeNamed("EUR");
    }));
    const PanelContext context = sessionContext();

    // ---- The assets panel: once the list came, the EUR row sells where the
    // platform's instruments of EUR trade: EUR/USD on SIM and the DAX index
    // on XETRA (the scenario files it under the asset EUR too).
    AssetsPanelViewController panel(context);
    panel.accountIDs = {kAccount};
    panel.loadViewIfNeeded();
    const auto eurRow = [&]() -> const AssetPanelRowItem* {
        for (const auto& row : panel.adapter()->arrayRowItems) {
            const auto* asset = dynamic_cast<const AssetPanelRowItem*>(row.get());
            if (asset != nullptr && asset->balance()->assetName == "EUR") {
                return asset;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] {
        return !panel.adapter()->isLoading && cache->assetTypeNamed("EUR")->tradeSymbolsID &&
               eurRow() != nullptr && eurRow()->sellExchange->items == eurRow()->balance()->exchanges(*cache);
    }));
    EXPECT_EQ(eurRow()->sellExchange->items, (std::vector<std::string>{"SIM", "XETRA"}));
    EXPECT_GE(received(MessageID::instrumentListRequest), 2u);

    std::vector<BaseViewController*> posted;
    const ObserverRegistration observer = observe(
        context.notifications, TabItem::shouldOpenTabInWindowNotification, [&](const Notification& note) {
            if (const auto* opened = note.objectAs<BaseViewController*>()) {
                posted.push_back(*opened);
            }
        });
    panel.sellAsset(*eurRow(), 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NE(dynamic_cast<OrderEntryViewController*>(posted.front()), nullptr);
    delete posted.front();
    EXPECT_EQ(received(MessageID::newOrder), 0u);

    // ---- The withdrawal: one account operation of -100 with its comment.
    WithdrawalViewController withdrawal(context);
    withdrawal.loadViewIfNeeded();
    ASSERT_EQ(withdrawal.currentAccountID, kAccount);
    withdrawal.editorChanged(WithdrawalViewController::UpdatingControls::amount, Decimal(100));
    ASSERT_EQ(withdrawal.checkWithdrawal(), std::nullopt);
    withdrawal.withdraw();
    ASSERT_TRUE(waitFor([&] { return received(MessageID::accountOperation) == 1; }));
    const auto operation = lastReceived(MessageID::accountOperation);
    EXPECT_EQ(getInt8(*operation, FieldID::operationType), 3);
    EXPECT_EQ(getDouble(*operation, FieldID::amount), -100.0);
    EXPECT_EQ(getString(*operation, FieldID::comment).value_or("").rfind("Withdrawal 100", 0), 0u);
    EXPECT_EQ(withdrawal.amount.doubleValue(), 0);

    // ---- Close account: request, pending with its cancel, then the request again.
    AlertManager alerts;
    alerts.setCloseAccountActions(AlertManager::actionsOver(context.requests));
    const auto stored = [&] {
        return cache->responceCloseAccountsDictionary.valueForKey(7).value_or(nullptr);
    };
    alerts.showCloseAccountDialog(nullptr, false);
    ASSERT_TRUE(alerts.lastCloseAccoutAlert);
    alerts.lastCloseAccoutAlert->noButton->click();
    ASSERT_TRUE(waitFor([&] { return stored() != nullptr; }));
    EXPECT_EQ(received(MessageID::closeAccountRequest), 1u);
    alerts.showCloseAccountDialog(stored(), true);
    EXPECT_EQ(alerts.lastCloseAccoutAlert->noButton->text(), QStringLiteral("Cancel request"));
    alerts.lastCloseAccoutAlert->noButton->click();
    ASSERT_TRUE(waitFor([&] { return stored() && stored()->status == CloseAccountStatus::cancelled; }));
    EXPECT_EQ(received(MessageID::closeAccountCancelRequest), 1u);
    EXPECT_EQ(getInt32(*lastReceived(MessageID::closeAccountCancelRequest), FieldID::closeAccountRequestID),
              41);
    alerts.showCloseAccountDialog(stored(), true);
    EXPECT_EQ(alerts.lastCloseAccoutAlert->noButton->text(), QStringLiteral("Send request"));
    alerts.lastCloseAccoutAlert->done(0);
}

// The demo's accounts tell what may be withdrawn: the withdrawal window of the
// demo account shows the 92,722.75 of the 100,000 balance that the margin the
// open positions use leaves (their open gain is not withdrawn), not 0.00.
TEST_F(AssetsSimulatorTest, TheWithdrawalShowsWhatTheDemoAccountMayWithdraw) {
    startSimulator(test::scenario("demo.json"));
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "withdrawal-available-test"));
    const auto cache = test::session().dataCache();
    ASSERT_TRUE(waitFor([&] {
        const auto account = cache->accountWithID(kAccount);
        return account && !account->sharesBalances().empty();
    }));
    // The window reads the figures again at each valuation pass the session posts.
    PanelContext context = sessionContext();
    context.notifications = test::session().notifications();
    WithdrawalViewController withdrawal(context);
    withdrawal.loadViewIfNeeded();
    ASSERT_EQ(withdrawal.currentAccountID, kAccount);
    const auto usd = cache->assetTypeNamed("USD");
    ASSERT_TRUE(usd);
    ASSERT_TRUE(withdrawal.availableDP);
    ASSERT_TRUE(waitFor([&] { return !withdrawal.availableDP->value().empty(); }));
    const std::string shown = withdrawal.availableDP->value();
    EXPECT_EQ(shown, usd->formattedText(92722.75, CurrencySymbolFormat::short_, true));
    EXPECT_NE(shown, usd->formattedText(0.0, CurrencySymbolFormat::short_, true));
    // What the window takes: an amount within it, not one above.
    withdrawal.editorChanged(WithdrawalViewController::UpdatingControls::amount, Decimal(1000));
    EXPECT_EQ(withdrawal.remains.doubleValue(), 91722.75);
}

// What may be withdrawn is the platform's own figure, not the available
// margin: with 90,000.50 to withdraw beside 92,722.75 available, the window
// shows the first, what remains of it, and takes no amount above it. The
// prices stand still: as they move, the demo tells its own figures again.
TEST_F(AssetsSimulatorTest, TheWithdrawalTakesItsOwnFigureNotTheAvailableMargin) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        allowWithdrawal(json);
        json["quotes"].erase("randomWalkMilliseconds");
        for (auto& message : json.at("transfer")) {
            if (message["type"] != "accountStatus" || message["fields"]["accountId"] != kAccount) {
                continue;
            }
            for (auto& group : message["groups"]) {
                if (group["type"] == "assetAccount" && group["fields"]["assetId"] == 1) {
                    group["fields"]["withdrawalAvailable"] = 90000.5;
                    group["fields"]["availableMargin"] = 92722.75;
                }
            }
        }
    }));
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "withdrawal-own-figure-test"));
    const auto cache = test::session().dataCache();
    ASSERT_TRUE(waitFor([&] {
        const auto account = cache->accountWithID(kAccount);
        return account && !account->sharesBalances().empty();
    }));
    PanelContext context = sessionContext();
    context.notifications = test::session().notifications();
    WithdrawalViewController withdrawal(context);
    withdrawal.loadViewIfNeeded();
    ASSERT_EQ(withdrawal.currentAccountID, kAccount);
    const auto usd = cache->assetTypeNamed("USD");
    ASSERT_TRUE(usd);
    ASSERT_TRUE(withdrawal.availableDP);
    ASSERT_TRUE(waitFor([&] { return !withdrawal.availableDP->value().empty(); }));
    EXPECT_EQ(withdrawal.availableDP->value(),
              usd->formattedText(90000.5, CurrencySymbolFormat::short_, true));

    withdrawal.editorChanged(WithdrawalViewController::UpdatingControls::amount, Decimal(1000));
    EXPECT_EQ(withdrawal.remains.doubleValue(), 89000.5);
    EXPECT_EQ(withdrawal.checkWithdrawal(), std::nullopt);
    // Within the available margin but above what may be withdrawn.
    withdrawal.editorChanged(WithdrawalViewController::UpdatingControls::amount, Decimal(91000));
    EXPECT_NE(withdrawal.checkWithdrawal(), std::nullopt);
}

} // namespace
} // namespace quantelo
