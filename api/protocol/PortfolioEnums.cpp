/*
 * Pairs the enumerations for portfolios, products, strategy subscriptions, trading unlock and
 * commissions with their case texts, and gives product requests their display texts. The tables
 * are compile-time constants private to this source, and each is passed with its type to a macro
 * line further down. Only the state and the kind of a product request have localization keys. For
 * those, `localizedName` gets the key from the `localizationKey` overload of the same type and
 * passes it to `localized`.
 */
#include "protocol/PortfolioEnums.h"

#include "foundation/locale/LanguageSwitch.h"
#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<PortfolioInvestorStatus> kPortfolioInvestorStatusCases[] = {
    {PortfolioInvestorStatus::assigned, "assigned"},
    {PortfolioInvestorStatus::unassigned, "unassigned"},
};

// The rows follow the numeric values, from 0 for `portfolioGrowth` to 14 for `totalReturn`. Each
// text repeats its enumerator letter for letter, `montylyBestWorstCashReturn` included. The texts
// are separate literals, so renaming an enumerator does not change its text.
constexpr EnumCase<PortfolioRequestType> kPortfolioRequestTypeCases[] = {
    {PortfolioRequestType::portfolioGrowth, "portfolioGrowth"},
    {PortfolioRequestType::dailyPortfolioReturn, "dailyPortfolioReturn"},
    {PortfolioRequestType::monthlyPortfolioReturn, "monthlyPortfolioReturn"},
    {PortfolioRequestType::monthlyStatistics, "monthlyStatistics"},
    {PortfolioRequestType::dailyInstrumentReturn, "dailyInstrumentReturn"},
    {PortfolioRequestType::dailyCashReturn, "dailyCashReturn"},
    {PortfolioRequestType::monthlyInstrumentReturn, "monthlyInstrumentReturn"},
    {PortfolioRequestType::monthlyCashReturn, "monthlyCashReturn"},
    {PortfolioRequestType::drawdowns, "drawdowns"},
    {PortfolioRequestType::maxDrawdown, "maxDrawdown"},
    {PortfolioRequestType::monthlyBestWorstInstrumentReturn, "monthlyBestWorstInstrumentReturn"},
    {PortfolioRequestType::montylyBestWorstCashReturn, "montylyBestWorstCashReturn"},
    {PortfolioRequestType::investedAmount, "investedAmount"},
    {PortfolioRequestType::portfolioAllocation, "portfolioAllocation"},
    {PortfolioRequestType::totalReturn, "totalReturn"},
};

// `worst` is 0, so a value-initialized `PortfolioStatisticType{}` is `worst`, not an unset state;
// the type has no null case.
constexpr EnumCase<PortfolioStatisticType> kPortfolioStatisticTypeCases[] = {
    {PortfolioStatisticType::worst, "worst"},
    {PortfolioStatisticType::best, "best"},
};

// `new_` has the text "new"; the underscore only avoids the C++ keyword.
constexpr EnumCase<PortfolioSystemStatus> kPortfolioSystemStatusCases[] = {
    {PortfolioSystemStatus::new_, "new"},
    {PortfolioSystemStatus::update, "update"},
    {PortfolioSystemStatus::remove, "remove"},
};

constexpr EnumCase<ProductBasisType> kProductBasisTypeCases[] = {
    {ProductBasisType::tradingExchange, "tradingExchange"},
    {ProductBasisType::instrumentGroup, "instrumentGroup"},
    {ProductBasisType::instrument, "instrument"},
};

// These texts are not the localization keys: `approved` is "approved" here, while
// `localizationKey` gives "products.status.approved". A new state needs an entry in both places.
constexpr EnumCase<ProductRequestStatus> kProductRequestStatusCases[] = {
    {ProductRequestStatus::processing, "processing"},
    {ProductRequestStatus::approved, "approved"},
    {ProductRequestStatus::rejected, "rejected"},
    {ProductRequestStatus::canceled, "canceled"},
};

constexpr EnumCase<ProductRequestType> kProductRequestTypeCases[] = {
    {ProductRequestType::subscribe, "subscribe"},
    {ProductRequestType::unsubscribe, "unsubscribe"},
    {ProductRequestType::cancel, "cancel"},
};

constexpr EnumCase<TradingStrategySubscriptionStatus> kTradingStrategySubscriptionStatusCases[] = {
    {TradingStrategySubscriptionStatus::needConfirmation, "needConfirmation"},
    {TradingStrategySubscriptionStatus::needSubsribed, "needSubsribed"},
    {TradingStrategySubscriptionStatus::removed, "removed"},
};

constexpr EnumCase<TradingUnlockLogic> kTradingUnlockLogicCases[] = {
    {TradingUnlockLogic::withoutPassword, "withoutPassword"},
    {TradingUnlockLogic::unlockPassword, "unlockPassword"},
    {TradingUnlockLogic::oneTimePassword, "oneTimePassword"},
    {TradingUnlockLogic::externalOneTimePassword, "externalOneTimePassword"},
};

// `fixedAndPercentage` is a case of its own with the value 3. Code that compares only with
// `fixedFee` or only with `percentage` does not match it, so a test for either part must also name
// the combined case.
constexpr EnumCase<TransferCommissionType> kTransferCommissionTypeCases[] = {
    {TransferCommissionType::none, "none"},
    {TransferCommissionType::fixedFee, "fixedFee"},
    {TransferCommissionType::percentage, "percentage"},
    {TransferCommissionType::fixedAndPercentage, "fixedAndPercentage"},
};

} // namespace

// The type and the table in each line have to belong together, and the table must already be
// declared. These lines stand outside the unnamed namespace, in `quantelo`, where the header
// invokes its own macro for the same types.
QUANTELO_DEFINE_PROTOCOL_ENUM(PortfolioInvestorStatus, kPortfolioInvestorStatusCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(PortfolioRequestType, kPortfolioRequestTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(PortfolioStatisticType, kPortfolioStatisticTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(PortfolioSystemStatus, kPortfolioSystemStatusCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ProductBasisType, kProductBasisTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ProductRequestStatus, kProductRequestStatusCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ProductRequestType, kProductRequestTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(TradingStrategySubscriptionStatus, kTradingStrategySubscriptionStatusCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(TradingUnlockLogic, kTradingUnlockLogicCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(TransferCommissionType, kTransferCommissionTypeCases)

std::string_view localizationKey(ProductRequestStatus status) {
    // There is no `default`, so a compiler that warns about unhandled enumerators can point out a
    // state added without a key. The keys are string literals, so the returned views stay valid
    // for the whole run.
    switch (status) {
    case ProductRequestStatus::processing: return "products.status.processing";
    case ProductRequestStatus::approved: return "products.status.approved";
    case ProductRequestStatus::rejected: return "products.status.rejected";
    case ProductRequestStatus::canceled: return "products.status.canceled";
    }
    // Reached only by a number that is no enumerator, such as 4 cast to the type, which its fixed
    // underlying type allows. The result is then an empty view.
    return {};
}

// Kept apart from the state's keys by the prefix: the kind `cancel` gives "products.type.cancel",
// the state `canceled` gives "products.status.canceled".
std::string_view localizationKey(ProductRequestType type) {
    switch (type) {
    case ProductRequestType::subscribe: return "products.type.subscribe";
    case ProductRequestType::unsubscribe: return "products.type.unsubscribe";
    case ProductRequestType::cancel: return "products.type.cancel";
    }
    return {};
}

// The key goes to `localized` without a test for emptiness, so a number outside the enumerators
// leads to a lookup of the empty key. The overload for the kind below does the same.
std::string localizedName(ProductRequestStatus status) { return localized(localizationKey(status)); }
std::string localizedName(ProductRequestType type) { return localized(localizationKey(type)); }

} // namespace quantelo
