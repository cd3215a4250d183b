#pragma once

// The enumerations around positions: actions, position keeping, product types and corporate actions.

#include "protocol/EnumForm.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// The actions that can be requested on a position.
enum class PositionAction : std::int64_t {
    modify = 0,
    close = 1,
    reverse = 2,
    exercise = 3,
    cancelExercise = 4,
    productTypeRequest = 5,
    productTypeModified = 6,
    productTypeReject = 7,
};
QUANTELO_PROTOCOL_ENUM(PositionAction)

// How the platform keeps positions in an instrument.
enum class TradingPositionType : std::int64_t {
    null = -1,
    multiplePosition = 0,
    onePosition = 1,
    multiplePositionPerSide = 2,
    netPositionFIFO = 3,
};
QUANTELO_PROTOCOL_ENUM(TradingPositionType)

// The product type under which an operation or a position is held.
enum class ProductType : std::int64_t {
    null = -1,
    general = 0,
    intraday = 1,
    delivery = 2,
    intradayDelivery = 3,
    corporateAction = 4,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(ProductType)

// The product types a value stands for: `delivery`, `intraday`, `general` for
// `corporateAction`; the value alone for every other case.
std::vector<ProductType> expanded(ProductType type);

// The corporate action that created or changed a position.
enum class CorporateActionType : std::int8_t {
    none = 0,
    bonusIssue = 1,
    cashDividends = 2,
    stockDividends = 3,
    stockSplit = 4,
    spinOff = 5,
    rightIssue = 6,
};
QUANTELO_PROTOCOL_ENUM(CorporateActionType)

// The key of the action; empty for `none`, `cashDividends` and `stockSplit`.
std::string_view localizationKey(CorporateActionType type);
// The display text of the key, looked up for every case (the empty key too).
std::string localizedName(CorporateActionType type);
// The display text for the four actions that have a key; the empty text, with no
// lookup, for the other three.
std::string displayText(CorporateActionType type);
// A position's name with its corporate-action mark: "<name> (<action>)" for the
// four actions that have a key, the name unchanged otherwise.
std::string nameWithCorporateAction(std::string_view name, CorporateActionType type);

} // namespace quantelo
