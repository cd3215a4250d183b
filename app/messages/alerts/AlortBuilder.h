#pragma once

#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/Decimal.h"
#include "properties/model/SessionLookups.h"
#include "protocol/AlortEnums.h"
#include "protocol/SymbolID.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/model/OrderEntryEnvironment.h"
#include "workspace/records/ToolbarPreferences.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class MarketAlertSettings;
class MarketOperationsBuilder;
struct PanelContext;

// The values of one price alert while the user creates or edits it. The
// alert form owns one and its rows write into it directly; it turns them into
// the model the alert store sends, describes the alert's order and gives the
// alert's one-line text. A builder of a stored alert works on a copy: the
// alert the store publishes never changes. Main thread only.
class AlortBuilder {
public:
    // What the builder reads of the session and the application: the cache
    // its instrument and accounts are looked up in, what the alert's order
    // is described with, and the toolbar account of the current workspace
    // for the kinds given in order (none: no toolbar account).
    struct Environment {
        SessionLookups lookups;
        OrderEntryEnvironment orders;
        std::function<std::shared_ptr<const Account>(const std::vector<LocalAccountType>& kinds)>
            toolbarAccount;

        // Over the panel context: its look-ups, its order environment and the
        // toolbar preferences of its workspace list.
        static Environment of(const PanelContext& context);
        std::shared_ptr<DataCache> dataCache() const { return lookups.dataCache(); }
    };

    // A builder of a stored alert: its values, with the notify types the
    // user may not choose dropped, and notify in place of notify-and-place
    // while the main account's rules forbid alerts that place orders.
    static std::shared_ptr<AlortBuilder> initWithAlortModel(Environment environment, const AlortModel& model);
    // A builder of a new alert on the symbol (none: no symbol yet) with the
    // defaults of `settings`, expiring at 23:59:59 thirty days ahead.
    static std::shared_ptr<AlortBuilder> initWithSymbolAndSettings(Environment environment,
                                                                   std::optional<SymbolID> symbolID,
                                                                   const MarketAlertSettings& settings);

    std::optional<SymbolID> symbolID;
    // -1 for an alert the server does not know yet.
    std::int64_t alortID = -1;
    std::int64_t accountID = 0;
    // The threshold; none until the user or the value row sets it.
    std::optional<Decimal> amount;
    // Set while the value row found no current value to start from.
    bool needUpdatePriceToCurrentPrice = false;
    AlortAction action = AlortAction::notify;
    AlortNotifyType notifyTypes{3};
    AlortType type = AlortType::ask;
    AlortCondition condition = AlortCondition::more;
    AlortImportance importance = AlortImportance::low;
    Date expDate = dateFromMilliseconds(0);
    AlortAfterEx afterEx = AlortAfterEx::remove;
    std::optional<Order> orderParametrs;
    std::optional<std::string> message;
    // The stored alert being edited; none for a new one.
    std::optional<AlortModel> initAlortModel;

    // The model to send; none without a symbol the cache knows.
    std::optional<AlortModel> makeAlortModel() const;
    // The order builder of the alert's order; none without an order.
    std::optional<MarketOperationsBuilder> makeOrderBuilder() const;
    // The confirmation text of the alert's order without its question marks;
    // none without an order, or when its symbol or account is unknown.
    std::optional<std::string> orderDescription() const;
    // The alert's text: for a fired alert its message (and the order it
    // placed), else its description; "" without a known symbol.
    std::string orderMessage() const;

    const Environment& environment() const { return environment_; }

private:
    explicit AlortBuilder(Environment environment);

    Environment environment_;
};

} // namespace quantelo
