#include "messages/AccountMessages.h"
#include "messages/InstrumentMessages.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/PortfolioMessages.h"
#include "messages/RuleMessages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

// Defaults that a decoder does not always overwrite, or that differ from what a
// decoder stores for a missing field.
TEST(TypedMessageDefaults, AccountsAndManagedAccounts) {
    const AccountMessage account;
    EXPECT_EQ(account.accountId, -1);
    EXPECT_TRUE(account.extendedFields.empty());
    EXPECT_EQ(account.instrumentType, KXInstrumentType::unknown);
    EXPECT_FALSE(account.name || account.mode || account.state || account.assetAccounts ||
                 account.statistics);

    const AccountOperationMessage operation;
    EXPECT_EQ(operation.operationType, -1);
    EXPECT_EQ(operation.createdDate, -1);
    EXPECT_EQ(operation.settlementDate, -1);
    EXPECT_EQ(operation.valueDate, -1);
    EXPECT_EQ(operation.tradableID, -1);
    EXPECT_EQ(operation.quantity, -1.0);
    EXPECT_EQ(operation.openPrice, -1.0);
    EXPECT_EQ(operation.closePrice, -1.0);
    EXPECT_EQ(operation.productType, ProductType::general);
    EXPECT_FALSE(RiskWarnMessage().text || RiskWarnMessage().accountId || RiskWarnMessage().type);

    EXPECT_EQ(PammAccountStatusMessage().mode, PammStatusMode::initial);
    EXPECT_EQ(AssetTypeMessage().type, KXAssetType::none);
    EXPECT_FALSE(AssetTypeMessage().symbolId);
    EXPECT_EQ(RuleMessage().ownerType, OwnerType::OWNER_ACCOUNT);
}

TEST(TypedMessageDefaults, InstrumentsAndPortfolios) {
    const InstrumentMessage instrument;
    EXPECT_EQ(instrument.instrumentID, 0);
    EXPECT_TRUE(std::isnan(instrument.couponRateValue));
    EXPECT_EQ(instrument.lastTradeDateValue, -1);
    EXPECT_TRUE(instrument.extendedFields.empty());
    EXPECT_FALSE(instrument.type || instrument.tradableID || instrument.expirationGroups ||
                 instrument.localizationMap);

    EXPECT_EQ(TradeInstrumentMessage().tradableInstrumentID, -1);
    EXPECT_FALSE(CustomListMessage().type || CustomListMessage().id);
    EXPECT_FALSE(InstrumentGroupMessage().externalFields);

    EXPECT_FALSE(CancelPortfolioModelMessage().requestID.has_value());
    EXPECT_FALSE(PortfolioModelMessage().modelGroups);
    EXPECT_FALSE(PortfolioStatisticsResponseMessage().absoluteDayEntryGroups);
}

} // namespace
} // namespace quantelo
