#include "protocol/MessageEnums.h"
#include "protocol/PortfolioEnums.h"

#include "EnumTestSupport.h"

namespace quantelo {
namespace {

TEST(MessageEnumsTest, Tables) {
    test::expectIntegerTable<BrokerMessageResponseType>(
        {{"none", 0}, {"radioButton", 1}, {"reaction", 2}, {"wasRead", 3}});
    test::expectIntegerTable<ChatMessageType>({{"usual", 1},
                                               {"confirmation", 3},
                                               {"brokerUrgent", 8},
                                               {"brokerWelcome", 9},
                                               {"brokerPeriodic", 10},
                                               {"brokerDailyWelcome", 11},
                                               {"brokerNotification", 12}});
    test::expectIntegerTable<DisplayMethod>({{"text", 0}, {"html", 1}});
    test::expectIntegerTable<InfoMessageTypeID>({{"loggingSettings", 2}, {"caLogin", 3}, {"caTrade", 4}});
    test::expectIntegerTable<NotificationAction>({{"orderHistory_filledOrders", 0},
                                                  {"workingOrders", 1},
                                                  {"accountWidget_operations", 2},
                                                  {"watchList_discover", 3},
                                                  {"notification", 4},
                                                  {"news", 5},
                                                  {"subscriptions", 6},
                                                  {"tradingIdeas", 7},
                                                  {"alert", 8},
                                                  {"accountWidget_portfolio", 9},
                                                  {"byDefault", 10},
                                                  {"closeAccount", 11},
                                                  {"positions", -1},
                                                  {"eventLog", -2}});
    EXPECT_EQ(description(InfoMessageType::errorReport), "error report");
    EXPECT_EQ(description(InfoMessageType::info), "info");
}

TEST(PortfolioEnumsTest, Tables) {
    test::expectIntegerTable<PortfolioInvestorStatus>({{"assigned", 0}, {"unassigned", 1}});
    test::expectIntegerTable<PortfolioRequestType>({{"portfolioGrowth", 0},
                                                    {"dailyPortfolioReturn", 1},
                                                    {"monthlyPortfolioReturn", 2},
                                                    {"monthlyStatistics", 3},
                                                    {"dailyInstrumentReturn", 4},
                                                    {"dailyCashReturn", 5},
                                                    {"monthlyInstrumentReturn", 6},
                                                    {"monthlyCashReturn", 7},
                                                    {"drawdowns", 8},
                                                    {"maxDrawdown", 9},
                                                    {"monthlyBestWorstInstrumentReturn", 10},
                                                    {"montylyBestWorstCashReturn", 11},
                                                    {"investedAmount", 12},
                                                    {"portfolioAllocation", 13},
                                                    {"totalReturn", 14}});
    test::expectIntegerTable<PortfolioStatisticType>({{"worst", 0}, {"best", 1}});
    test::expectIntegerTable<PortfolioSystemStatus>({{"new", 0}, {"update", 1}, {"remove", 2}});
    test::expectIntegerTable<ProductBasisType>(
        {{"tradingExchange", 0}, {"instrumentGroup", 1}, {"instrument", 2}});
    test::expectIntegerTable<ProductRequestStatus>(
        {{"processing", 0}, {"approved", 1}, {"rejected", 2}, {"canceled", 3}});
    test::expectIntegerTable<ProductRequestType>({{"subscribe", 0}, {"unsubscribe", 1}, {"cancel", 2}});
    test::expectIntegerTable<TradingStrategySubscriptionStatus>(
        {{"needConfirmation", 0}, {"needSubsribed", 1}, {"removed", 2}});
    test::expectIntegerTable<TradingUnlockLogic>({{"withoutPassword", 0},
                                                  {"unlockPassword", 1},
                                                  {"oneTimePassword", 2},
                                                  {"externalOneTimePassword", 3}});
    test::expectIntegerTable<TransferCommissionType>(
        {{"none", 0}, {"fixedFee", 1}, {"percentage", 2}, {"fixedAndPercentage", 3}});
    // A byte read as signed still names no case.
    EXPECT_FALSE(fromRaw<PortfolioRequestType>(static_cast<std::int8_t>(-1)));
}

TEST(PortfolioEnumsTest, ProductRequestTexts) {
    EXPECT_EQ(localizationKey(ProductRequestStatus::approved), "products.status.approved");
    EXPECT_EQ(localizationKey(ProductRequestType::unsubscribe), "products.type.unsubscribe");
    test::ScopedStringTable strings({{"products.status.canceled", "Cancelled"}});
    EXPECT_EQ(localizedName(ProductRequestStatus::canceled), "Cancelled");
    EXPECT_EQ(localizedName(ProductRequestType::cancel), "products.type.cancel");
}

} // namespace
} // namespace quantelo
