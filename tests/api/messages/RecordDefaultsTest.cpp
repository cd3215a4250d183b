// Fresh records carry exactly the defaults that the decoders rely on: a field
// the server does not send must keep its listed default (-1, NaN, absent, a
// particular case), never a zero that could pass for real data.

#include "messages/AccountGroups.h"
#include "messages/CommissionGroups.h"
#include "messages/ExpirationDateGroup.h"
#include "messages/InformationGroups.h"
#include "messages/InstrumentInfoGroup.h"
#include "messages/MarginGroups.h"
#include "messages/MarketAnalyticsGroups.h"
#include "messages/PortfolioStatisticsGroups.h"
#include "messages/ProductDefinitionGroups.h"
#include "messages/QuoteGroups.h"
#include "messages/TradeSessionGroups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace quantelo {
namespace {

struct Default {
    const char* field;
    bool holds;
};

void expectDefaults(std::initializer_list<Default> table) {
    for (const auto& row : table) {
        EXPECT_TRUE(row.holds) << row.field;
    }
}

bool isPlaceholder(const SymbolID& id) {
    return id.tradableID() == 0 && id.instrumentID() == -1 && id.routeID() == 0 && !id.isContinuous();
}

TEST(RecordDefaults, MarketAnalytics) {
    const AlgorithmHighLowGroup hl;
    const AlgorithmGainersLosersInstrumentGroup gl;
    const AlgorithmGainersLosersExchangeGroup exchange;
    const AlgorithmHistoricalGainerLoserTimeRangeGroup range;
    const AlgorithmMostTradedInstrumentGroup mostTraded;
    const AlgorithmTopVolumeInstrumentGroup topVolume;
    const AlgorithmHeatmapGroup heatmap;
    const AlgorithmTopLongShortRTDataGroup longShort;
    expectDefaults({
        {"highLow prices", hl.high == -1.0 && hl.low == -1.0 && hl.lastPrice == -1.0 && hl.lastSize == -1.0},
        {"highLow volume and changes",
         hl.volumeTotal == -1.0 && hl.interestChange == -1.0 && hl.absoluteChange == -1.0},
        {"highLow ids", hl.lastTradeDate == -1 && hl.instrumentID == -1 && hl.instrumentGroupID == -1},
        {"highLow event none", hl.highLowEvent == HighLowType::none},
        {"highLow texts",
         hl.mdExchangeName.empty() && hl.tradingExchange.empty() && hl.instrumentName.empty()},
        {"highLow symbol absent", !hl.symbolID && !hl.isDelayed},
        {"gainerLoser numbers",
         gl.lastPrice == -1.0 && gl.interestChange == -1.0 && gl.tradableInstrumentId == -1},
        {"gainerLoser behavior none", gl.behavior == GainerLoserBehavior::none},
        {"gainerLoser ids", gl.instrumentID == -1 && gl.instrumentGroupID == -1 && !gl.symbolID},
        {"exchange block empty",
         exchange.algorithmGainersLosersInstrumentGroups.empty() && !exchange.isDelayed},
        {"time range unset", range.type == -1 && range.number == -1},
        {"mostTraded", mostTraded.routeId == -1 && mostTraded.tradableId == -1 && mostTraded.ticks == -1 &&
                           mostTraded.changeInPercent == -1.0 && mostTraded.lastPrice == -1.0},
        {"topVolume lastPrice absent, volume -1", !topVolume.lastPrice && topVolume.volumeTotal == -1.0},
        {"heatmap names the placeholder", isPlaceholder(heatmap.symbolID) && !heatmap.lastPrice},
        {"longShort all absent", !longShort.tradableId && !longShort.tradableRouteId && !longShort.percent &&
                                     !longShort.percentType && !longShort.instrumentName &&
                                     !longShort.instrumentGroupId && !longShort.expertChoice},
    });
}

TEST(RecordDefaults, AccountsAndAssets) {
    const AssetAccountGroup account;
    const AssetBalanceGroup balance;
    const StatisticGroup statistic;
    const AccountOperationStatisticGroup operation;
    const PammInvestorGroup investor;
    const MamSubAccountGroup mam;
    expectDefaults({
        {"assetId 0", account.assetId == 0},
        {"amounts absent", !account.balance && !account.maintanceMargin && !account.casheBalance &&
                               !account.withdrowableUnsettledPnL && !account.withdrawalAvailable &&
                               !account.unsettledDeposit},
        {"tradesCount absent", !account.tradesCount},
        {"collections empty", account.customAccInfoDictionary.empty() &&
                                  account.buyingPowerAvailableFundsForEquities.empty() &&
                                  account.buyingPowerAvailableFundsForOptionsBuy.empty()},
        {"balance calculationMethod last", balance.calculationMethod == CalculationMethod::last},
        {"balance tradingMode general", balance.tradingMode == AssetTradingMode::general},
        {"statistics absent", !statistic.type && !statistic.beginProjectedBalance &&
                                  statistic.accountOperations.empty() && !operation.operationType &&
                                  !operation.amount},
        {"investor dates -1", investor.joinDate == -1 && investor.exitDate == -1},
        {"investor amounts 0", investor.joinPrice == 0.0 && investor.joinAmount == 0.0 &&
                                   investor.exitPrice == 0.0 && investor.exitAmount == 0.0},
        {"mam zero", mam.managementFeeType == 0 && mam.accountID == 0 && mam.performanceFee == 0.0},
    });
}

TEST(RecordDefaults, CommissionAndFeePlans) {
    const CommissionValueGroup value;
    const CommissionGroup commission;
    const CommissionLevelGroup level;
    const CommissionResponseGroup response;
    const SpreadLevelGroup spread;
    const MarkupEntryGroup markup;
    const FundingRateMarkupEntryGroup funding;
    const CustodialGroup custodial;
    expectDefaults({
        {"min and max NaN", std::isnan(value.minValue) && std::isnan(value.maxValue)},
        {"operationType null", value.operationType == OperationType::null},
        {"other value fields 0", value.fromAmount == 0 && value.toAmount == 0 && value.minTradeValue == 0.0 &&
                                     value.finalValue == 0.0 && value.value == 0.0},
        {"commission perLot absolute", commission.type == KXCommissionType::perLot &&
                                           commission.paymentType == CommissionPaymentType::absolute},
        {"level", level.instrumentTypeId == -1 && !level.instrumentId &&
                      level.type == AccountOperationType::ACC_OP_NULL && level.assetID == 0},
        {"response all absent", !response.commissionType && !response.amount && !response.assetID},
        {"spread notFixed pips",
         spread.spreadMode == SpreadMode::notFixed && spread.spreadMeasure == SpreadMeasure::pips},
        {"markup onOpenOnClose", markup.markupFormulaType == MarkupFormulaType::onOpenOnClose},
        {"funding unset", funding.markupType == -1 && funding.markupValue == -1.0 &&
                              !funding.instrumentTypeID && !funding.instrumentID},
        {"custodial none", custodial.measureType == CustodialMeasureType::none && custodial.fee == 0.0},
    });
}

TEST(RecordDefaults, PortfolioStatistics) {
    const PercentDayTypeEntryGroup dayType;
    const PercentDayEntryGroup day;
    const PercentAbsoluteDayTypeGroup absoluteDayType;
    const PercentInstrumentRouteDayEntryGroup routeDay;
    const PortfolioMonthlyStatisticGroup monthly;
    const PortfolioMonthlyInstrumentReturnStatisticEntryGroup instrumentReturn;
    const PortfolioModelInstrumentEntryGroup model;
    expectDefaults({
        {"day type all absent", !dayType.percent && !dayType.date && !dayType.type},
        {"day percent and date 0", day.percent == 0.0 && day.date == 0},
        {"absolute day type all absent", !absoluteDayType.percent && !absoluteDayType.amount &&
                                             !absoluteDayType.date && !absoluteDayType.type},
        {"route day names the placeholder", isPlaceholder(routeDay.symbolID)},
        {"monthly has no nested records", !monthly.percentAbsoluteEntryGroup &&
                                              !monthly.bestAbsoluteDayNameGroup &&
                                              !monthly.worstAbsoluteDayNameGroup},
        {"instrument return empty",
         !instrumentReturn.symbolID && !instrumentReturn.worstGroup && !instrumentReturn.bestGroup},
        {"model absent", !model.symbolID && !model.percent},
    });
}

TEST(RecordDefaults, Information) {
    const HistoryBrokerMessageGroup message;
    const CustomButtonsGroup button;
    const NewsGroup news;
    const DocumentGroup document;
    const ReportParamGroup report;
    expectDefaults({
        {"message ids -1", message.id == -1 && message.timestamp == -1 && message.productID == -1},
        {"message brokerMessageID absent", !message.brokerMessageID},
        {"message plain text", message.displayMethod == DisplayMethod::text && !message.isUnread},
        {"button", button.number == -1 && button.localizationMap.empty() && !button.tooltip && !button.url},
        {"news absent", !news.newsID && !news.time && !news.content},
        {"document", !document.documentID && !document.name && !document.allowNext},
        {"report params absent", !report.params && report.type == 0},
    });
}

TEST(RecordDefaults, InstrumentsAndExpirations) {
    const InstrumentInfoGroup info;
    ExpirationDateGroup expiration;
    const OptionContractGroup option;
    expectDefaults({
        {"info type unknown", info.type == KXInstrumentType::unknown},
        {"info texts empty", info.tradingEx.empty() && info.marketDataEx.empty() && info.name.empty()},
        {"info lists empty", info.expirationGroupBeans.empty() && info.routeIDs.empty()},
        {"info ids absent", !info.instrumentID && !info.countryID && !info.baseInstrumentID},
        {"info localizationMap absent, not empty", !info.localizationMap.has_value()},
        {"expiration dates -1", expiration.contractMonthDate == -1 && expiration.lastTradeDate == -1 &&
                                    expiration.optionExpirationDate == -1 && expiration.maturityDate == -1},
        {"expiration waitForPrice", expiration.deliveryStatus == DeliveryStatus::waitForPrice},
        {"expiration ids", expiration.tradableID == -1 && expiration.contractID == 0 &&
                               expiration.lotSize == -1 && expiration.tradeSessionStatusId == -1},
        {"expiration steps NaN", std::isnan(expiration.lotStep) && std::isnan(expiration.tickSize) &&
                                     std::isnan(expiration.tickCost)},
        {"expiration limits", expiration.limitMeasure == PriceLimitMeasure::disable &&
                                  !expiration.highLimitPrice && !expiration.tradingMode},
        {"expiration chain not built", expiration.previousContractDictionaryCount() == -1},
        {"option", option.optionType == SymbolOptionType::undefined && option.strikePrice == 0 &&
                       option.tradeSessionStatusId == -1 && !option.tradableID &&
                       option.limitMeasure == PriceLimitMeasure::disable},
    });
}

TEST(RecordDefaults, TradingSessionsQuotesAndProducts) {
    const TradeSessionPeriodGroup period;
    const HolidaysGroup holiday;
    const QuoteBarGroup bar;
    const SubscribeResponseGroup subscription;
    const ProductDefinitionGroup product;
    const FdProductDefinitionGroup fd;
    const MarginGroup margin;
    const RiskPlanEntryGroup risk;
    const MarginCoefficientGroup coefficient;
    expectDefaults({
        {"period kinds are the raw-0 cases",
         period.dayPeriodType == TradeSessionDayPeriodType::preOpen &&
             period.sessionPeriodType == TradeSessionPeriodType::auctionPreOpen &&
             period.subPeriodTyp == TradeSessionSubPeriodType::auctionPreCross},
        {"holiday periods absent, not empty", !holiday.tradeSessionPeriods.has_value()},
        {"holiday notWorking", holiday.dayType == HolidaysDayType::notWorking},
        {"bar all absent", !bar.timestamp && !bar.open && !bar.price && !bar.prevClose && !bar.ticks &&
                               !bar.barsType && !bar.sessionType},
        {"subscription ok", subscription.status == KXSubscriptionStatus::ok &&
                                subscription.subscriptionType == KXSubscriptionType::none},
        {"product flags false",
         !product.notFilled && !product.isDataSource && !product.isL1 && !product.isL3},
        {"product sets absent",
         !product.productBasisType && !product.instrumentIDs && !product.tradingExchanges},
        {"fd absent", !fd.dateType && !fd.tradingExchanges && !fd.countryID},
        {"margin names the placeholder", isPlaceholder(margin.symbolID)},
        {"margin kinds", margin.orderType == OrderType::null && margin.operationMode == OperationMode::buy &&
                             margin.marginMode == MarginMode::doNotUseProfit &&
                             margin.operationType == MarketOperationType::null},
        {"margin amounts absent", !margin.amount && !margin.buyInitMargin && !margin.swapSell &&
                                      margin.commissionResponses.empty() && !margin.buyingPowerName},
        {"risk ids -1", risk.routeID == -1 && risk.instrumentTypeID == -1 && risk.tradableID == -1 &&
                            risk.instrumentID == -1 && risk.contractID == -1},
        {"risk optionals absent", !risk.marginCoef && !risk.marginType && !risk.marginMode &&
                                      risk.marginCoefficients.empty() && risk.marginLeverageGroups.empty()},
        {"coefficient absent", !coefficient.expDay && !coefficient.expYear &&
                                   !coefficient.initMarginCallSize &&
                                   !coefficient.holdMarginCallSizeOvernightShort},
    });
}

TEST(RecordDefaults, TheTwoGroupRecordsThatAreMessageRecords) {
    static_assert(std::is_base_of_v<IMessage, FundingRateMarkupEntryGroup>);
    static_assert(std::is_base_of_v<IMessage, HistoryBrokerMessageGroup>);
    const FundingRateMarkupEntryGroup funding;
    const HistoryBrokerMessageGroup message;
    // Held as message records, both keep their own fields.
    const std::vector<std::shared_ptr<const IMessage>> records{
        std::make_shared<FundingRateMarkupEntryGroup>(funding),
        std::make_shared<HistoryBrokerMessageGroup>(message)};
    for (const auto& record : records) {
        EXPECT_EQ(record->messageID, 0);
    }
    EXPECT_EQ(std::dynamic_pointer_cast<const FundingRateMarkupEntryGroup>(records[0])->markupType, -1);
    EXPECT_EQ(std::dynamic_pointer_cast<const HistoryBrokerMessageGroup>(records[1])->id, -1);
}

} // namespace
} // namespace quantelo
