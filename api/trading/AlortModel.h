#pragma once

#include "foundation/numbers/Decimal.h"
#include "protocol/AlortEnums.h"
#include "protocol/KXPanelId.h"
#include "protocol/SymbolID.h"
#include "trading/Order.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

struct Account;
class SymbolInfo;

// The localization keys of the alert enumerations ("alort.type.ask"...), their
// localized texts, and the comparison of a condition written as text (">",
// "<", ">=", "<="). The pickers list the cases in allCases<E>() order.
std::string_view key(AlortType type);
std::string_view key(AlortCondition condition);
std::string_view key(AlortImportance importance);
std::string_view key(AlortAfterEx afterEx);
std::string_view key(AlortAction action);
std::string localizedName(AlortType type);
std::string localizedName(AlortCondition condition);
std::string localizedName(AlortImportance importance);
std::string localizedName(AlortAfterEx afterEx);
std::string localizedName(AlortAction action);
std::string_view sign(AlortCondition condition);

// One price alert: a condition on one quote value of one instrument, how the
// user is told when it fires and the order it may place then. The alert store
// publishes each model whole (shared_ptr<const AlortModel>); a change is a
// filled copy that replaces it. The alert form starts from the defaults below.
struct AlortModel {
    // The instrument and route of the alert, as the symbol of setSymbol gives
    // it; it may also be set on its own.
    std::optional<SymbolID> symbolID;
    // The server's id; -1 while the alert has none.
    std::int64_t alortID = -1;
    std::int64_t accountID = 0;
    AlortType type = AlortType::ask;
    AlortCondition condition = AlortCondition::more;
    Decimal value;
    AlortImportance importance = AlortImportance::medium;
    // Expiry in milliseconds since 1970 (UTC); -1 when not set.
    std::int64_t date = -1;
    AlortAfterEx afterEx = AlortAfterEx::remove;
    AlortAction action = AlortAction::notifyWithPO;
    // Pop-up and sound.
    AlortNotifyType notifyTypes{3};
    // The user's text shown when the alert fires.
    std::string message;
    // The order placed when the alert fires with action notifyWithPO.
    std::optional<Order> orderParametrs;
    // What the server last reported about the alert.
    std::optional<AlortEvent> event;
    AlortStatus status = AlortStatus::activate;
    // The panel the alert was made from; the alert form sets mac_Alort.
    KXPanelId clientPanelID = KXPanelId::server_Other;

    // The instrument of the alert; setting it sets symbolID to its id (none
    // for no instrument).
    const std::shared_ptr<const SymbolInfo>& symbol() const { return symbol_; }
    void setSymbol(std::shared_ptr<const SymbolInfo> symbol);

    // The account of accountID in the session of the alert's symbol; nullptr
    // when that session has none (or the alert has no symbol).
    std::shared_ptr<const Account> account() const;

    // A copy of every field, symbolID as the source holds it (not derived from
    // the symbol again). The event log and the chart's alert tool work on such
    // copies, which later changes of the source do not reach.
    static AlortModel initWithAlort(const AlortModel& alort) { return alort; }

private:
    std::shared_ptr<const SymbolInfo> symbol_;
};

} // namespace quantelo
