#pragma once

#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/Decimal.h"
#include "protocol/AlortEnums.h"
#include "protocol/KXPanelId.h"
#include "protocol/SymbolID.h"
#include "trading/Order.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// The localized name of an alert type (keys "alort.type.*").
inline std::string localizedName(AlortType type) {
    switch (type) {
    case AlortType::ask: return localized("alort.type.ask");
    case AlortType::bid: return localized("alort.type.bid");
    case AlortType::last: return localized("alort.type.last");
    case AlortType::change: return localized("alort.type.change");
    case AlortType::volume: return localized("alort.type.volume");
    }
    return {};
}

// One price alert.
struct AlortModel {
    std::optional<SymbolID> symbolID;
    std::int64_t alortID = -1;
    std::int64_t accountID = -1;
    AlortType type = AlortType::last;
    AlortCondition condition = AlortCondition::more;
    Decimal value;
    AlortImportance importance = AlortImportance::medium;
    std::int64_t date = 0; // milliseconds since 1970
    AlortAfterEx afterEx = AlortAfterEx::stop;
    AlortAction action = AlortAction::notify;
    std::int32_t notifyTypes = 0; // bit mask: 1 pop-up, 2 sound, 4 e-mail, 8 push
    std::string message;
    std::optional<Order> orderParametrs;
    KXPanelId clientPanelID = KXPanelId::desktop_Other;
    // What the server last reported about the alert, and whether it is active.
    std::optional<AlortEvent> event;
    std::optional<AlortStatus> status;
};

} // namespace quantelo
