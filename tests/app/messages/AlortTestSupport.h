/*
 * Builds the fixed surroundings in which alert forms and panels are tested, and records what they
 * ask of the outside. AlortWorld wraps the order entry world and hands out a PanelContext whose
 * quote store and alert callbacks write into shared recorders. A test takes a context, drives a
 * form or panel with it, then compares the recorded calls with those it expects. The alert
 * environment reuses the order environment that context() stores, so context() has to run first.
 */
#pragma once

#include "app/trading/OrderEntryTestSupport.h"

#include "cache/IQuoteListener.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/alerts/AlortBuilder.h"
#include "messages/alerts/MarketAlertSettings.h"
#include "platform/BundleResources.h"
#include "protocol/AlortEnums.h"
#include "trading/AlortModel.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::test {

// The subscriptions a form made, in order: "+1 100", "-3 100" (kind, tradable).
class RecordingQuoteStore final : public PanelQuoteStore {
public:
    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>& listener) override {
        calls.push_back("+" + name(kind) + " " + std::to_string(symbolID.tradableID()));
        last = listener;
    }
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                     const std::shared_ptr<IQuoteListener>&) override {
        calls.push_back("-" + name(kind) + " " + std::to_string(symbolID.tradableID()));
    }
    // Calls are recorded the moment they are made, so a scheduled update has nothing left to
    // flush.
    void scheduleSubscriptionUpdate() override {}

    std::vector<std::string> calls;
    // Held weakly so that the recorder does not prolong a listener's life: the pointer expires
    // once its other owners let go.
    std::weak_ptr<IQuoteListener> last;

private:
    static std::string name(KXSubscriptionType kind) {
        // Kinds other than level 1 and level 3 become "?", so dropping one of them for tradable
        // 100 reads "-? 100".
        return kind == KXSubscriptionType::quoteLevel1   ? "1"
               : kind == KXSubscriptionType::quoteLevel3 ? "3"
                                                         : "?";
    }
};

// The alert requests a panel or form sent.
struct AlortRequests {
    std::vector<AlortModel> created;
    std::vector<AlortModel> replaced;
    std::vector<std::pair<std::int64_t, AlortCommand>> commands;
    std::vector<std::pair<std::int64_t, PanelContext::Alorts::EditorType>> opened;
};

// The order entry's world (account 7, the main one, allowed alerts; ACME) as
// an alert form's context sees it, with the English texts.
class AlortWorld {
public:
    // The resource root is static state of LanguageSwitch, not part of this object, and it has to
    // be set before a localized text is looked up.
    AlortWorld() {
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        world.symbolBuilder().instrumentType(KXInstrumentType::equities).with([](SymbolInfo::Fields& fields) {
            fields.defaultFullSymbolName = "ACME";
        });
        world.account->name = "Main";
        world.account->rules.allowAlorts = true;
        world.account->rules.allowAlortsPlaceOrder = true;
    }
    // A copy would share the recorders and the notification center through their shared pointers,
    // mixing the records of two worlds.
    AlortWorld(const AlortWorld&) = delete;
    AlortWorld& operator=(const AlortWorld&) = delete;

    // The context over the world's cache as it stands now.
    PanelContext context() {
        environment = world.environment();
        PanelContext context;
        context.lookups = SessionLookups::over(world.cache);
        context.settings = world.settings;
        context.quotes = quotes;
        context.notifications = center;
        // The callbacks capture this shared pointer and not the world itself, so they stay valid
        // even if a panel calls them after the world is gone.
        const auto requests = this->requests;
        context.alorts.create = [requests](const AlortModel& alort) { requests->created.push_back(alort); };
        context.alorts.replace = [requests](const AlortModel& alort) { requests->replaced.push_back(alort); };
        context.alorts.command = [requests](std::int64_t id, AlortCommand command) {
            requests->commands.emplace_back(id, command);
        };
        context.alorts.openEditor = [requests](const AlortModel& alort,
                                               PanelContext::Alorts::EditorType type) {
            requests->opened.emplace_back(alort.alortID, type);
        };
        return context;
    }

    // Takes the order environment as the last context() call left it; before that call it is still
    // default constructed.
    AlortBuilder::Environment alortEnvironment() {
        AlortBuilder::Environment out;
        out.orders = environment;
        out.lookups = SessionLookups::over(world.cache);
        const auto account = world.account;
        // The requested account types are ignored: the answer is the world's one account whichever
        // types are asked for.
        out.toolbarAccount = [account](const std::vector<LocalAccountType>&) { return account; };
        return out;
    }

    std::shared_ptr<AlortBuilder> newAlort() {
        return AlortBuilder::initWithSymbolAndSettings(alortEnvironment(), world.symbolID,
                                                       MarketAlertSettings());
    }

    // Belongs to the world's own account, so a panel can find the name "Main" for it; tests change
    // accountID to get an alert without a known account.
    AlortModel storedAlort(std::int64_t id, AlortStatus status) {
        AlortModel model;
        model.setSymbol(world.symbol);
        model.alortID = id;
        model.accountID = OrderEntryWorld::kAccountID;
        model.type = AlortType::last;
        model.value = Decimal::fromString("50.50");
        model.date = 4'000'000'000'000;
        model.action = AlortAction::notify;
        model.message = "Watch it";
        model.status = status;
        return model;
    }

    OrderEntryWorld world;
    OrderEntryEnvironment environment;
    std::shared_ptr<RecordingQuoteStore> quotes = std::make_shared<RecordingQuoteStore>();
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::shared_ptr<AlortRequests> requests = std::make_shared<AlortRequests>();
};

} // namespace quantelo::test
