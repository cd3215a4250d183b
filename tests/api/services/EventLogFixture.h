#pragma once

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "services/EventLogBox.h"
#include "session/settings/PlugSettings.h"
#include "support/DecimalLiteral.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace quantelo::test {

// A box over its own cache and settings, a hand-driven main queue and a small
// English string table whose title formats show their argument in brackets.
class EventLogFixture : public testing::Test {
protected:
    void SetUp() override {
        root_ = makeTempDir("quantelo-eventlog-strings");
        std::filesystem::create_directories(root_ / "en.lproj");
        std::ofstream(root_ / "en.lproj" / "Localizable.strings") << strings();
        LanguageSwitch::setResourceRoot(root_);
        settings_ = std::make_shared<PlugSettings>();
        settings_->setDisableRegionalFormattingNumbers(true);
        // The entries' texts are checked in units; the lots cases set it back.
        settings_->setShowQuantityInLots(false);

        EventLogBox::Environment environment;
        environment.notifications = NotificationCenter::defaultCenter();
        environment.dataCache = [this] { return cache_; };
        environment.settings = [this] { return std::shared_ptr<const ICommonSettings>(settings_); };
        environment.settingsRules = [this] { return rules_; };
        environment.disconnectWithReason = [this](const std::string& reason) { closes_.push_back(reason); };
        environment.finishLoading = [this] { return finishLoading_; };
        environment.reportError = [this](const std::string& text) { errors_.push_back(text); };
        box_ = std::make_unique<EventLogBox>(environment);
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    virtual std::string strings() const {
        return "\"event_order_placing_request\" = \"Placing [%@]\";\n"
               "\"event_order_replace_request\" = \"Replacing [%@]\";\n"
               "\"event_order_cancel_request\" = \"Cancelling [%@]\";\n"
               "\"event_order_created\" = \"Created [%@]\";\n"
               "\"event_order_accepted\" = \"Accepted [%@]\";\n"
               "\"event_filled_order\" = \"Filled [%@]\";\n"
               "\"event_partially_reject_order\" = \"Partly rejected [%@]\";\n"
               "\"event_unknown_message\" = \"Unknown [%@]\";\n"
               "\"event_Quantity_filled\" = \"Filled quantity\";\n"
               "\"event_positionclosed\" = \"Position closed\";\n"
               "\"event_positionopened\" = \"Position opened\";\n"
               "\"Event_product_type\" = \"Product type\";\n"
               "\"event_Operation\" = \"Side\";\n"
               "\"event_Account\" = \"Account\";\n"
               "\"event_created_at\" = \"created at\";\n";
    }

    // An equities symbol with exchange "NYSE", two price decimals and a lot of 10.
    static SymbolBuilder acmeSymbol(KXInstrumentType type = KXInstrumentType::equities,
                                    bool routeAppendix = false) {
        auto instrument = std::make_shared<Instrument>();
        instrument->name = "ACME";
        instrument->type = type;
        instrument->tradingEx = "NYSE";
        auto route = std::make_shared<Route>();
        route->routeID = 7;
        route->name = "SMART";
        SymbolBuilder symbol;
        symbol.id(SymbolID(7, 1001))
            .name("ACME")
            .instrument(instrument)
            .route(route)
            .tickSize(0.01, 2)
            .lotSize(dec("10"))
            .lotStepPrecision(2);
        if (routeAppendix) {
            symbol.with([](SymbolInfo::Fields& fields) { fields.routeAppendix = "SMART"; });
        }
        return symbol;
    }
    static std::shared_ptr<const SymbolInfo> makeSymbol(KXInstrumentType type = KXInstrumentType::equities,
                                                        bool routeAppendix = false) {
        return acmeSymbol(type, routeAppendix).shared();
    }

    static std::shared_ptr<const Account> makeAccount() {
        auto account = std::make_shared<Account>();
        account->accountID = 3;
        account->name = "Main";
        account->userLogin = "trader";
        return account;
    }

    std::vector<std::shared_ptr<const EventItem>> list() const { return cache_->eventItems.get(); }

    std::shared_ptr<const EventItem> onlyEntry() const {
        auto items = list();
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? nullptr : items.back();
    }

    static std::vector<std::string> keys(const EventItem& item) {
        std::vector<std::string> result;
        for (const auto& row : item.rows.value_or(std::vector<EventKeyValue>{})) {
            result.push_back(row.key);
        }
        return result;
    }

    // The values under a key, in order.
    static std::vector<std::string> values(const EventItem& item, const std::string& key) {
        std::vector<std::string> result;
        for (const auto& row : item.rows.value_or(std::vector<EventKeyValue>{})) {
            if (row.key == key) {
                result.push_back(row.value.value_or(""));
            }
        }
        return result;
    }

    std::vector<std::string> drainNames() {
        queue_->drain();
        return recorder_.names();
    }

    ScopedManualMainQueue queue_;
    NotificationRecorder recorder_{
        StoreNotification::eventsUpdated(),         StoreNotification::userNotification(),
        StoreNotification::businessMessageReject(), StoreNotification::passwordChangeResponseReject(),
        StoreNotification::soundReject(),           StoreNotification::soundAlort()};
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<PlugSettings> settings_;
    SettingsRules rules_;
    std::vector<std::string> closes_;
    // The session's error report, and whether its transfer has ended.
    std::vector<std::string> errors_;
    bool finishLoading_ = true;
    std::unique_ptr<EventLogBox> box_;
    std::filesystem::path root_;
};

} // namespace quantelo::test
