/*
 * Pairs the position enumerations with their case texts, expands product types and builds the
 * display texts of corporate actions. The corporate-action functions all rest on
 * `localizationKey`: an empty key marks an action without a display text. `displayText` and
 * `nameWithCorporateAction` test for that before any lookup, while `localizedName` does not.
 */
#include "protocol/PositionEnums.h"

#include "protocol/EnumTable.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

constexpr EnumCase<PositionAction> kPositionActionCases[] = {
    {PositionAction::modify, "modify"},
    {PositionAction::close, "close"},
    {PositionAction::reverse, "reverse"},
    {PositionAction::exercise, "exercise"},
    {PositionAction::cancelExercise, "cancelExercise"},
    {PositionAction::productTypeRequest, "productTypeRequest"},
    {PositionAction::productTypeModified, "productTypeModified"},
    {PositionAction::productTypeReject, "productTypeReject"},
};

constexpr EnumCase<TradingPositionType> kTradingPositionTypeCases[] = {
    {TradingPositionType::null, "null"},
    {TradingPositionType::multiplePosition, "multiplePosition"},
    {TradingPositionType::onePosition, "onePosition"},
    {TradingPositionType::multiplePositionPerSide, "multiplePositionPerSide"},
    {TradingPositionType::netPositionFIFO, "netPositionFIFO"},
};

constexpr EnumCase<ProductType> kProductTypeCases[] = {
    {ProductType::null, "null"},
    {ProductType::general, "general"},
    {ProductType::intraday, "intraday"},
    {ProductType::delivery, "delivery"},
    {ProductType::intradayDelivery, "intradayDelivery"},
    {ProductType::corporateAction, "corporateAction"},
};

constexpr EnumCase<CorporateActionType> kCorporateActionTypeCases[] = {
    {CorporateActionType::none, "none"},
    {CorporateActionType::bonusIssue, "bonusIssue"},
    {CorporateActionType::cashDividends, "cashDividends"},
    {CorporateActionType::stockDividends, "stockDividends"},
    {CorporateActionType::stockSplit, "stockSplit"},
    {CorporateActionType::spinOff, "spinOff"},
    {CorporateActionType::rightIssue, "rightIssue"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(PositionAction, kPositionActionCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(TradingPositionType, kTradingPositionTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ProductType, kProductTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(CorporateActionType, kCorporateActionTypeCases)

std::vector<ProductType> expanded(ProductType type) {
    // `corporateAction` is replaced, not added to: the result holds neither that value nor
    // `intradayDelivery`. The result is never empty, as even `null` comes back as a list of one.
    if (type == ProductType::corporateAction)
        return {ProductType::delivery, ProductType::intraday, ProductType::general};
    return {type};
}

std::string_view localizationKey(CorporateActionType type) {
    switch (type) {
    case CorporateActionType::bonusIssue: return "position.ca.bonusIssue";
    case CorporateActionType::stockDividends: return "position.ca.stockDividends";
    case CorporateActionType::spinOff: return "position.ca.spinOff";
    // The key says "rightsIssue" while the enumerator and its table text say "rightIssue", so a
    // key cannot be derived from the case text.
    case CorporateActionType::rightIssue: return "position.ca.rightsIssue";
    // Giving one of these actions a key also makes `displayText` and `nameWithCorporateAction`
    // show it, with no change to either.
    default: return {};
    }
}

std::string localizedName(CorporateActionType type) { return localized(localizationKey(type)); }

std::string displayText(CorporateActionType type) {
    const auto key = localizationKey(type);
    return key.empty() ? std::string() : localized(key);
}

std::string nameWithCorporateAction(std::string_view name, CorporateActionType type) {
    std::string out(name);
    // The test comes first so that an action without a key leaves no empty " ()" behind. With
    // `spinOff` and the name "ABC", the result is "ABC (", the text found for
    // "position.ca.spinOff", then ")"; with `stockSplit` it stays "ABC".
    if (!localizationKey(type).empty())
        out.append(" (").append(localizedName(type)).append(")");
    return out;
}

} // namespace quantelo
