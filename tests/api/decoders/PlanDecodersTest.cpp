/*
 * Builds plan messages for commissions, cross rates, custody, risk, spreads, funding markups and
 * balance interest, decodes them and compares the results with literal values. Plans hold repeated
 * groups, nested up to three deep, and each depth is filled by its own callback. Alongside the
 * full messages, sparse ones pin down what a missing field, an unknown kind or an empty group
 * turns into. Those rules differ from decoder to decoder: absent, 0, -1, a default kind or a null
 * kind. Message decoders are also joined by direct calls to some group decoders, and the tests
 * share no state.
 */
#include "decoders/plans/CommissionPlanDecoders.h"
#include "decoders/plans/RiskPlanDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

// Nests value tiers in a commission, and the commission in a level. The plan's own numbers all
// differ, so two of its fields swapped in the decoder would show up.
TEST(CommissionPlanMessageDecoder, ThreeLevelsThroughTheWire) {
    const auto plan = CommissionPlanMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::commisionPlan)
             .int32(FieldID::commissionPlanId, 17)
             .text(FieldID::name, "Standard")
             .text(FieldID::description, "equities and FX")
             .int32(FieldID::counterAccountId, 900)
             .float64(FieldID::commissionForTransferValue, 2.5)
             .int8(FieldID::comissionTypeForWithdrawal, 3)
             .float64(FieldID::withdrawalCommissionPercentage, 0.5)
             .float64(FieldID::withdrawalCommissionFixedFee, 10)
             .float64(FieldID::withdrawalCommissionMinFee, 5)
             .float64(FieldID::withdrawalCommissionMaxFee, 50)
             .int32(FieldID::withdrawalCommissionCurrencyId, 1)
             .int32(FieldID::withdrawalCommissionCounterAccountId, 901)
             .group(GroupType::commissionLevel,
                    [](MessageFactory& level) {
                        // A level has a description of its own, under the same field id as the
                        // plan's. The two must not mix: "stocks" belongs to the level and
                        // "equities and FX" to the plan.
                        level.int32(FieldID::instrumentTypeId, 2)
                            .int32(FieldID::instrumentId, 55)
                            .text(FieldID::currency, "USD")
                            .text(FieldID::description, "stocks")
                            .int8(FieldID::type, 4)
                            .int32(FieldID::assetId, 3)
                            .group(GroupType::commission, [](MessageFactory& commission) {
                                // The counter account id also occurs twice, as 900 on the plan and
                                // as 12 here. Reading it from the wrong depth would give the other
                                // number.
                                commission.int8(FieldID::commissionType, 5)
                                    .int8(FieldID::commissionPaymentType, 1)
                                    .int32(FieldID::counterAccountId, 12)
                                    .boolean(FieldID::commissionActivateIb, true)
                                    .text(FieldID::applyOpertionType, "1,3")
                                    .group(GroupType::commissionValue,
                                           [](MessageFactory& value) {
                                               // A tier with every field set; the tier after it has
                                               // none, so the two together show the sent values and
                                               // the defaults.
                                               value.int8(FieldID::operationType, 3)
                                                   .int32(FieldID::fromAmount, 1)
                                                   .int32(FieldID::toAmount, 100)
                                                   .float64(FieldID::commissionMinValue, 1)
                                                   .float64(FieldID::commissionMaxValue, 9)
                                                   .float64(FieldID::comissionMinTradedValue, 0.5)
                                                   .float64(FieldID::comissionFinalValue, 2)
                                                   .float64(FieldID::commissionValue, 0.1);
                                           })
                                    .group(GroupType::commissionValue, [](MessageFactory&) {});
                            });
                    })
             .group(GroupType::commissionLevel,
                    [](MessageFactory& level) { level.int32(FieldID::instrumentId, -1); })
             .group(GroupType::commissionLevel,
                    [](MessageFactory& level) { level.int32(FieldID::instrumentId, 0); })
             .build()));
    EXPECT_EQ(plan->planId, 17);
    EXPECT_EQ(plan->name, "Standard");
    EXPECT_EQ(plan->info, "equities and FX");
    EXPECT_EQ(plan->counterAccountId, 900);
    EXPECT_EQ(plan->commissionForTransfer, 2.5);
    // Raw 3 was sent as a single byte and becomes a named kind. The field is optional, so a plan
    // without it has no kind at all.
    EXPECT_EQ(plan->comissionTypeForWithdrawal, TransferCommissionType::fixedAndPercentage);
    EXPECT_EQ(plan->withdrawalCommissionPercentage, 0.5);
    EXPECT_EQ(plan->withdrawalCommissionFixedFee, 10);
    EXPECT_EQ(plan->withdrawalCommissionMinFee, 5);
    EXPECT_EQ(plan->withdrawalCommissionMaxFee, 50);
    EXPECT_EQ(plan->withdrawalCommissionCurrencyId, 1);
    EXPECT_EQ(plan->withdrawalCommissionCounterAccountId, 901);

    // The three levels differ in their instrument id: 55, -1 and 0. The size is asserted first
    // because each of them is read by index below.
    ASSERT_EQ(plan->commissionLevels.size(), 3u);
    const CommissionLevelGroup& level = plan->commissionLevels[0];
    EXPECT_EQ(level.instrumentTypeId, 2);
    EXPECT_EQ(level.instrumentId, 55);
    EXPECT_EQ(level.specifiedCurrency, "USD");
    EXPECT_EQ(level.shortDescription, "stocks");
    // Raw 4 on the level. The type field names an account operation here, not a kind of
    // commission, which has a field of its own one depth further in.
    EXPECT_EQ(level.type, AccountOperationType::ACC_OP_BROKERAGE);
    EXPECT_EQ(level.assetID, 3);
    ASSERT_EQ(level.commissionGroups.size(), 1u);
    const CommissionGroup& commission = level.commissionGroups[0];
    // Raw 5 selects percent, and the payment type's raw 1 selects volumePercent. Both differ from
    // the kinds used when the fields are missing, so ignoring them would be noticed.
    EXPECT_EQ(commission.type, KXCommissionType::percent);
    EXPECT_EQ(commission.paymentType, CommissionPaymentType::volumePercent);
    EXPECT_EQ(commission.counterAccountID, 12);
    EXPECT_TRUE(commission.isActivateIb);
    // Stays one text with its comma; the decoder does not split it into operation numbers.
    EXPECT_EQ(commission.applyOperationType, "1,3");
    // The level was sent with asset 3 but the commission with none. The result is 0, so a
    // commission does not inherit the asset of the level around it.
    EXPECT_EQ(commission.assetID, 0);
    ASSERT_EQ(commission.values.size(), 2u);
    const CommissionValueGroup& tier = commission.values[0];
    // Raw 3 in the tier becomes sell. A tier without the field gets the null operation instead, as
    // the next tier shows.
    EXPECT_EQ(tier.operationType, OperationType::sell);
    EXPECT_EQ(tier.fromAmount, 1);
    EXPECT_EQ(tier.toAmount, 100);
    EXPECT_EQ(tier.minValue, 1);
    EXPECT_EQ(tier.maxValue, 9);
    EXPECT_EQ(tier.minTradeValue, 0.5);
    EXPECT_EQ(tier.finalValue, 2);
    // 0.1 has no exact binary form, yet an exact comparison holds because the same double comes
    // back without any arithmetic. Storing it as a float on the way would break this.
    EXPECT_EQ(tier.value, 0.1);
    // A tier without fields: no limits (NaN) and a zero value.
    const CommissionValueGroup& bare = commission.values[1];
    EXPECT_EQ(bare.operationType, OperationType::null);
    // isnan is needed because NaN is not equal even to itself, so an equality check could not
    // succeed. Code that applies the limits has to test for it in the same way.
    EXPECT_TRUE(std::isnan(bare.minValue));
    EXPECT_TRUE(std::isnan(bare.maxValue));
    EXPECT_EQ(bare.value, 0);

    // Instrument id -1 covers the whole type, as a missing one does; 0 is an instrument.
    EXPECT_FALSE(plan->commissionLevels[1].instrumentId);
    // An absent id would not compare equal to 0, so this also proves that the id is present.
    EXPECT_EQ(plan->commissionLevels[2].instrumentId, 0);
}

// The fallbacks are mixed within one struct: 0 for the plan id, -1 for the counter account, empty
// texts, and no value at all for the withdrawal settings.
TEST(CommissionPlanMessageDecoder, NothingSent) {
    const auto plan = CommissionPlanMessageDecoder::decode(*MessageFactory(MessageID::commisionPlan).build());
    EXPECT_EQ(plan->planId, 0);
    EXPECT_EQ(plan->counterAccountId, -1);
    EXPECT_EQ(plan->name, "");
    EXPECT_EQ(plan->info, "");
    // The transfer commission becomes 0 when it is missing, unlike the withdrawal fees below,
    // which keep the difference between not sent and zero.
    EXPECT_EQ(plan->commissionForTransfer, 0);
    // Tests presence, so a withdrawal fee of 0 would count as sent and fail here. A failure does
    // not tell which of the fields was set.
    EXPECT_FALSE(plan->comissionTypeForWithdrawal || plan->withdrawalCommissionPercentage ||
                 plan->withdrawalCommissionFixedFee || plan->withdrawalCommissionMinFee ||
                 plan->withdrawalCommissionMaxFee || plan->withdrawalCommissionCurrencyId ||
                 plan->withdrawalCommissionCounterAccountId);
    EXPECT_TRUE(plan->commissionLevels.empty());

    // The withdrawal kind's byte is unsigned: a negative byte names no kind.
    EXPECT_FALSE(
        CommissionPlanMessageDecoder::decode(
            *MessageFactory(MessageID::commisionPlan).int8(FieldID::comissionTypeForWithdrawal, -1).build())
            ->comissionTypeForWithdrawal);
}

// Calls the group decoders directly on factories without a message id. Missing and unknown kinds
// are separate cases and must lead to different results.
TEST(CommissionGroupDecoders, KindsKeepOrFallBack) {
    // Fields that were not sent give the default kinds, perLot and absolute.
    const auto bare = CommissionGroupDecoder::decode(*MessageFactory().build());
    EXPECT_EQ(bare.type, KXCommissionType::perLot);
    EXPECT_EQ(bare.paymentType, CommissionPaymentType::absolute);
    // Fields that were sent with numbers outside the known kinds, 42 and 5, give null. Falling
    // back to the defaults here would hide that a kind was named but not recognised.
    const auto unknown = CommissionGroupDecoder::decode(
        *MessageFactory().int8(FieldID::commissionType, 42).int8(FieldID::commissionPaymentType, 5).build());
    EXPECT_EQ(unknown.type, KXCommissionType::null);
    EXPECT_EQ(unknown.paymentType, CommissionPaymentType::null);

    // Type 11 gives the null operation, while the level's other fields keep their own fallbacks: 0
    // for the instrument type and no description.
    const auto level = CommissionLevelGroupDecoder::decode(*MessageFactory().int8(FieldID::type, 11).build());
    EXPECT_EQ(level.type, AccountOperationType::ACC_OP_NULL);
    EXPECT_EQ(level.instrumentTypeId, 0);
    EXPECT_FALSE(level.shortDescription);
}

// Sends two entries, the first with two crosses, and leaves the last element at each depth bare,
// so the fallbacks are covered together with the order.
TEST(CrossRatePlanMessageDecoder, EntriesAndTheirCrossesInOrder) {
    const auto plan = CrossRatePlanMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::crossRatesPlanMessage)
                          .int64(FieldID::id, 6)
                          .text(FieldID::name, "Markups")
                          .text(FieldID::description, "retail")
                          .int32(FieldID::counterAccountId, 44)
                          .group(GroupType::markupEntry,
                                 [](MessageFactory& entry) {
                                     // The formula type is raw 2 here. The second entry leaves it
                                     // out, and a direct decode further down tries the unknown 9.
                                     entry.int32(FieldID::instrumentTypeId, 1)
                                         .int8(FieldID::markupFormulaType, 2)
                                         .group(GroupType::crossMarkupGroup,
                                                [](MessageFactory& cross) {
                                                    // The two sides of the cross travel as separate
                                                    // texts and stay in their order, EUR first and USD
                                                    // second.
                                                    cross.float64(FieldID::crossMarkup, 0.3)
                                                        .text(FieldID::nameExp1, "EUR")
                                                        .text(FieldID::nameExp2, "USD");
                                                })
                                         .group(GroupType::crossMarkupGroup, [](MessageFactory&) {});
                                 })
                          .group(GroupType::markupEntry, [](MessageFactory&) {})
                          .build()));
    EXPECT_EQ(plan->planId, 6);
    // The general name field ends up in accountName, so a search for the member's name will not
    // lead to the field id it comes from.
    EXPECT_EQ(plan->accountName, "Markups");
    EXPECT_EQ(plan->info, "retail");
    EXPECT_EQ(plan->counterAccountID, 44);
    ASSERT_EQ(plan->markupEntryGroups.size(), 2u);
    const MarkupEntryGroup& entry = plan->markupEntryGroups[0];
    EXPECT_EQ(entry.instrumentTypeID, 1);
    EXPECT_EQ(entry.markupFormulaType, MarkupFormulaType::marginOnOpenMarginOnClose);
    ASSERT_EQ(entry.crossPlans.size(), 2u);
    EXPECT_EQ(entry.crossPlans[0].markup, 0.3);
    EXPECT_EQ(entry.crossPlans[0].exp1, "EUR");
    EXPECT_EQ(entry.crossPlans[0].exp2, "USD");
    // A cross without fields is kept with a markup of 0, so the number of crosses matches what was
    // sent.
    EXPECT_EQ(entry.crossPlans[1].markup, 0);
    // A formula not sent is none, not a new entry's onOpenOnClose.
    EXPECT_EQ(plan->markupEntryGroups[1].markupFormulaType, MarkupFormulaType::none);
    // An unknown formula gives none, the same as a missing one. Commission kinds behave
    // differently, since they separate the two cases.
    EXPECT_EQ(MarkupEntryGroupDecoder::decode(*MessageFactory().int8(FieldID::markupFormulaType, 9).build())
                  .markupFormulaType,
              MarkupFormulaType::none);
}

// Two ids here differ only in the case of their last letter: the field custodialPlanID holds the
// plan's id, while the group custodialPlanId holds its entries.
TEST(CustodialPlanMessageDecoder, PlanIdAndMeasures) {
    const auto plan = CustodialPlanMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::custodialPlan)
                          .int64(FieldID::custodialPlanID, 3)
                          .text(FieldID::name, "Custody")
                          .group(GroupType::custodialPlanId,
                                 [](MessageFactory& e) {
                                     // Measure 0 is sent explicitly, because 0 names a real
                                     // measure. The next entry sends 1 and the last sends nothing.
                                     e.int32(FieldID::instrumentTypeId, 2)
                                         .int32(FieldID::instrumentId, 8)
                                         .float64(FieldID::custodialFee, 1.5)
                                         .int32(FieldID::custodialMeasure, 0);
                                 })
                          .group(GroupType::custodialPlanId,
                                 [](MessageFactory& e) { e.int32(FieldID::custodialMeasure, 1); })
                          .group(GroupType::custodialPlanId, [](MessageFactory&) {})
                          .build()));
    EXPECT_EQ(plan->planID, 3);
    EXPECT_EQ(plan->name, "Custody");
    ASSERT_EQ(plan->groups.size(), 3u);
    EXPECT_EQ(plan->groups[0].instrumentTypeId, 2);
    EXPECT_EQ(plan->groups[0].instrumentId, 8);
    EXPECT_EQ(plan->groups[0].fee, 1.5);
    // Raw 0 gives basicPoint while a missing measure gives none. The decoder must therefore check
    // whether the field is there; reading a missing one as 0 would turn the last entry into
    // basicPoint.
    EXPECT_EQ(plan->groups[0].measureType, CustodialMeasureType::basicPoint);
    EXPECT_EQ(plan->groups[1].measureType, CustodialMeasureType::none);
    EXPECT_EQ(plan->groups[2].measureType, CustodialMeasureType::none);
    // Both ids are absent, not 0, so an entry can leave its instrument type and instrument open.
    EXPECT_FALSE(plan->groups[2].instrumentTypeId || plan->groups[2].instrumentId);

    // Without an id the plan's id is 0, not a new plan's -1.
    EXPECT_EQ(CustodialPlanMessageDecoder::decode(*MessageFactory(MessageID::custodialPlan).build())->planID,
              0);
    // Made without the decoder, this pins the struct's own default. If that changed to 0, the
    // check above could no longer show that the decoder sets the id itself.
    EXPECT_EQ(CustodialPlanMessage().planID, -1);
}

// Covers the plan's own fields, one entry with its many settings, and the two kinds of groups
// nested in that entry.
TEST(RiskPlanMessageDecoder, EveryFieldThroughTheWire) {
    // The factory is a named variable here, so it can be filled in one statement and built in a
    // later one.
    MessageFactory m(MessageID::riskPlan);
    // The value of this chain is dropped: each call changes m itself and hands the factory back
    // for the next call.
    m.int64(FieldID::riskPlanID, 70)
        .text(FieldID::name, "Risk")
        .text(FieldID::description, "default")
        .boolean(FieldID::allowDeliveryMonthSpreadChange, true)
        .boolean(FieldID::allowInterMonthSpread, true)
        .boolean(FieldID::allowInterCommoditySpreadChange, false)
        .group(GroupType::riskPlanEntryGroup, [](MessageFactory& e) {
            // The field widths differ from line to line, with ids in 32 or 64 bits and several
            // kinds in a single byte. A decoder has to read each field with the width it was
            // written in.
            e.int32(FieldID::maxPositionQtyPerSymbol, 1000)
                .int32(FieldID::routeId, 3)
                .int32(FieldID::instrumentTypeId, 4)
                .int32(FieldID::instrumentId, 5)
                .int64(FieldID::tradableInstrumentId, 6)
                .int64(FieldID::contractID, 7)
                .float64(FieldID::marginCoef, 0.2)
                .boolean(FieldID::isShortable, true)
                .boolean(FieldID::allowOvernightTrading, false)
                .int32(FieldID::marginType, 16)
                .int32(FieldID::currencyID, 840)
                .int8(FieldID::hedgedMargin, 2)
                .float64(FieldID::hedgedMarginCallCoefficient, 0.5)
                .int8(FieldID::marginMode, 1)
                .boolean(FieldID::positionCloseOnly, true)
                .boolean(FieldID::useOvernightMargin, true)
                .boolean(FieldID::useLongShortMargin, false)
                .boolean(FieldID::isOpenPriceInMargin, true)
                .float64(FieldID::minimalLot, 0.1)
                .int32(FieldID::maxLot, 500)
                .boolean(FieldID::useSameCrosspriceForOpenClose, true)
                .int8(FieldID::productType, 2)
                .boolean(FieldID::unsettledCollateralInMa, true)
                .boolean(FieldID::unsettledCollateralInWa, false)
                .boolean(FieldID::allowWithdrawalUnrealizedProfit, true)
                .boolean(FieldID::useSettledCashForStocksForOpenedPositionsInMA, false)
                .boolean(FieldID::useSettledCollateralForOpenedPositionsInMA, true)
                .group(GroupType::marginCoefficient,
                       [](MessageFactory& c) {
                           // The twelve sizes are three stages (init, warn, hold) for each mix of
                           // long or short and day or overnight, 3 x 2 x 2. They are numbered 1 to
                           // 12, so a value landing in the wrong member names the field it came
                           // from. The year is 16 bits wide because 2026 does not fit in a signed
                           // byte.
                           c.int8(FieldID::expDay, 15)
                               .int8(FieldID::expMonth, 6)
                               .int16(FieldID::expYear, 2026)
                               .float64(FieldID::initMarginSize, 1)
                               .float64(FieldID::warnMarginSize, 2)
                               .float64(FieldID::holdMarginSize, 3)
                               .float64(FieldID::initMarginSizeShort, 4)
                               .float64(FieldID::warnMarginSizeShort, 5)
                               .float64(FieldID::holdMarginSizeShort, 6)
                               .float64(FieldID::initMarginSizeOvernight, 7)
                               .float64(FieldID::warnMarginSizeOvernight, 8)
                               .float64(FieldID::holdMarginSizeOvernight, 9)
                               .float64(FieldID::initMarginSizeOvernightShort, 10)
                               .float64(FieldID::warnMarginSizeOvernightShort, 11)
                               .float64(FieldID::holdMarginSizeOvernightShort, 12);
                       })
                .group(GroupType::marginPriceBasedMultipleLeverage,
                       [](MessageFactory& l) { l.int16(FieldID::leverageShort, 10); })
                .group(GroupType::marginPriceBasedMultipleLeverage, [](MessageFactory&) {})
                .group(GroupType::marginPriceBasedMultipleLeverage,
                       [](MessageFactory& l) { l.int16(FieldID::leverageShort, 20); });
        });
    // One message goes through throughWire and is decoded once; everything below reads this single
    // result.
    const auto plan = RiskPlanMessageDecoder::decode(*throughWire(*m.build()));
    EXPECT_EQ(plan->riskPlanID, 70);
    EXPECT_EQ(plan->name, "Risk");
    EXPECT_EQ(plan->overview, "default");
    EXPECT_TRUE(plan->isAllowDeliveryMonthSpreadChange);
    EXPECT_TRUE(plan->isAllowInterMonthSpread);
    EXPECT_FALSE(plan->isAllowInterCommoditySpreadChange);
    ASSERT_EQ(plan->riskPlanEntries.size(), 1u);
    // Binds to the only entry, which the assertion above has shown to exist.
    const RiskPlanEntryGroup& e = plan->riskPlanEntries[0];
    EXPECT_EQ(e.maxPositionQtyPerSymbol, 1000);
    EXPECT_EQ(e.routeID, 3);
    EXPECT_EQ(e.instrumentTypeID, 4);
    EXPECT_EQ(e.instrumentID, 5);
    EXPECT_EQ(e.tradableID, 6);
    EXPECT_EQ(e.contractID, 7);
    EXPECT_EQ(e.marginCoef, 0.2);
    EXPECT_EQ(e.isShortable, true);
    // Compared with false on purpose of presence: an absent optional does not equal false, so this
    // holds only if the flag was sent and decoded. A plain negation would accept a missing flag
    // too.
    EXPECT_EQ(e.allowOvernightTrading, false);
    // Raw 16 maps to the kind named none, which is a value in its own right. The next test shows
    // numbers that give no kind at all.
    EXPECT_EQ(e.marginType, InstrumentMarginType::none);
    EXPECT_EQ(e.marginCCY, 840);
    // Kept as the plain number that was sent, and so is productType, whereas marginMode is turned
    // into a named kind.
    EXPECT_EQ(e.hedgeMargin, 2);
    EXPECT_EQ(e.hedgedMarginCallCoef, 0.5);
    EXPECT_EQ(e.marginMode, MarginMode::useProfitLoss);
    EXPECT_EQ(e.positionCloseOnly, true);
    EXPECT_EQ(e.isUseOvernightMargin, true);
    EXPECT_EQ(e.isUseLongShortMargin, false);
    EXPECT_EQ(e.isOpenPriceInMargin, true);
    EXPECT_EQ(e.minimalLot, 0.1);
    EXPECT_EQ(e.maxLot, 500);
    // The member's name has the words in another order than the field id, so the two are best
    // matched by this pair of lines.
    EXPECT_EQ(e.isUseSameCrossPriceforCloseOpen, true);
    EXPECT_EQ(e.productType, 2);
    EXPECT_EQ(e.useUnsettledCollateralInMA, true);
    EXPECT_EQ(e.useUnsettledCollateralInWA, false);
    EXPECT_EQ(e.allowWithdrawalUnrealizedProfit, true);
    EXPECT_EQ(e.useSettledCashForStocksForOpenedPositionsInMA, false);
    EXPECT_EQ(e.useSettledCollateralForOpenedPositionsInMA, true);
    ASSERT_EQ(e.marginCoefficients.size(), 1u);
    const MarginCoefficientGroup& c = e.marginCoefficients[0];
    EXPECT_EQ(c.expDay, 15);
    EXPECT_EQ(c.expMonth, 6);
    EXPECT_EQ(c.expYear, 2026);
    // The sizes are checked in the order they were sent. An overnight or short size that was
    // copied from its plain counterpart would come back with a lower number than expected.
    EXPECT_EQ(c.initMarginCallSize, 1);
    EXPECT_EQ(c.warnMarginCallSize, 2);
    EXPECT_EQ(c.holdMarginCallSize, 3);
    EXPECT_EQ(c.initMarginCallSizeShort, 4);
    EXPECT_EQ(c.warnMarginCallSizeShort, 5);
    EXPECT_EQ(c.holdMarginCallSizeShort, 6);
    EXPECT_EQ(c.initMarginCallSizeOvernight, 7);
    EXPECT_EQ(c.warnMarginCallSizeOvernight, 8);
    EXPECT_EQ(c.holdMarginCallSizeOvernight, 9);
    EXPECT_EQ(c.initMarginCallSizeOvernightShort, 10);
    EXPECT_EQ(c.warnMarginCallSizeOvernightShort, 11);
    EXPECT_EQ(c.holdMarginCallSizeOvernightShort, 12);
    // The leverage element without a value adds nothing.
    ASSERT_EQ(e.marginLeverageGroups.size(), 2u);
    // Three leverage elements were sent: 10, one without a value, and 20. The empty one is skipped
    // instead of being stored as 0, so 20 sits at index 1.
    EXPECT_EQ(e.marginLeverageGroups[0].leverageShort, 10);
    EXPECT_EQ(e.marginLeverageGroups[1].leverageShort, 20);
}

// Separates two fallbacks in one entry: the ids that set its scope become -1, while kinds and
// coefficients stay absent.
TEST(RiskPlanEntryGroupDecoder, ScopesAndKindsWithoutAValue) {
    const auto bare = RiskPlanEntryGroupDecoder::decode(*MessageFactory().build());
    EXPECT_EQ(bare.routeID, -1);
    EXPECT_EQ(bare.instrumentTypeID, -1);
    EXPECT_EQ(bare.tradableID, -1);
    EXPECT_EQ(bare.instrumentID, -1);
    EXPECT_EQ(bare.contractID, -1);
    // Tests presence, so a margin coefficient of 0 would count as set. A missing coefficient must
    // not look like a margin of zero.
    EXPECT_FALSE(bare.marginType || bare.marginMode || bare.marginCoef || bare.productType);

    // None of these numbers gives a margin type, although 16, which lies between two of them, did
    // in the test above. A simple range check from lowest to highest would therefore accept too
    // much.
    for (std::int32_t raw : {9, 15, 23}) {
        EXPECT_FALSE(
            RiskPlanEntryGroupDecoder::decode(*MessageFactory().int32(FieldID::marginType, raw).build())
                .marginType)
            << raw;
    }
    // Covers a negative byte and a number above the known mode 1. The raw byte is widened to int
    // for the failure text, because a stream would print an int8_t as a character.
    for (std::int8_t raw : {std::int8_t{-1}, std::int8_t{3}}) {
        EXPECT_FALSE(
            RiskPlanEntryGroupDecoder::decode(*MessageFactory().int8(FieldID::marginMode, raw).build())
                .marginMode)
            << int{raw};
    }
}

// Distinguishes a plan without a level group from one whose group is empty. The list is optional
// for that reason, and code that reads it has to check it before use.
TEST(SpreadPlanMessageDecoder, LevelsAbsentWithoutTheirGroup) {
    const auto plan = SpreadPlanMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::spreadPlan)
             .int64(FieldID::id, 5)
             .text(FieldID::name, "Spreads")
             .text(FieldID::description, "wide")
             .int32(FieldID::counterAccountId, 31)
             .group(GroupType::spreadLevel,
                    [](MessageFactory& l) {
                        // Instrument -1 is sent explicitly and must read as absent, the same
                        // convention as in commission levels. The second level sends a mode only,
                        // to show the fallbacks for the rest.
                        l.int64(FieldID::id, 100)
                            .int32(FieldID::instrumentTypeId, 1)
                            .int32(FieldID::instrumentId, -1)
                            .float64(FieldID::spread, 2)
                            .float64(FieldID::bidShift, 0.5)
                            .float64(FieldID::askShift, 1.5)
                            .int32(FieldID::spreadMode, 3)
                            .int32(FieldID::spreadMeasure, 2);
                    })
             .group(GroupType::spreadLevel, [](MessageFactory& l) { l.int32(FieldID::spreadMode, 5); })
             .build()));
    EXPECT_EQ(plan->planID, 5);
    EXPECT_EQ(plan->name, "Spreads");
    EXPECT_EQ(plan->info, "wide");
    EXPECT_EQ(plan->counterAccountId, 31);
    // Must come before the next lines, since dereferencing an empty optional is undefined
    // behaviour.
    ASSERT_TRUE(plan->spreadLevels);
    ASSERT_EQ(plan->spreadLevels->size(), 2u);
    const SpreadLevelGroup& level = (*plan->spreadLevels)[0];
    EXPECT_EQ(level.spreadLevelId, 100);
    EXPECT_EQ(level.instrumentTypeId, 1);
    EXPECT_FALSE(level.instrumentId);
    EXPECT_EQ(level.spread, 2);
    EXPECT_EQ(level.bidShift, 0.5);
    EXPECT_EQ(level.askShift, 1.5);
    // Raw 3 is a known mode; the second level's 5 is not, and gives null.
    EXPECT_EQ(level.spreadMode, SpreadMode::bidAsk);
    EXPECT_EQ(level.spreadMeasure, SpreadMeasure::basisPoints);
    EXPECT_EQ((*plan->spreadLevels)[1].spreadMode, SpreadMode::null);
    // The second level sent no measure and gets pips, so a missing measure has a working default
    // while the unknown mode beside it becomes null.
    EXPECT_EQ((*plan->spreadLevels)[1].spreadMeasure, SpreadMeasure::pips);

    // With no spread level group in the message, there is no list at all.
    EXPECT_FALSE(
        SpreadPlanMessageDecoder::decode(*MessageFactory(MessageID::spreadPlan).build())->spreadLevels);
    // The group is there but holds no elements, so the result is a list of size 0. Treating both
    // cases alike would lose the difference between levels not mentioned and levels sent as none.
    const auto empty = SpreadPlanMessageDecoder::decode(
        *MessageFactory(MessageID::spreadPlan).emptyGroup(GroupType::spreadLevel).build());
    ASSERT_TRUE(empty->spreadLevels);
    EXPECT_TRUE(empty->spreadLevels->empty());
    // A missing mode gives notFixed, while an unknown one gave null above.
    EXPECT_EQ(SpreadLevelGroupDecoder::decode(*MessageFactory().build()).spreadMode, SpreadMode::notFixed);
}

// An entry needs both a markup type and a value to be kept; the instrument ids are optional. Four
// entries are sent and two of them lack one of the required fields.
TEST(FundingRateMarkupPlanMessageDecoder, EntriesWithoutTypeOrValueAreDropped) {
    const auto plan = FundingRateMarkupPlanMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::fundingRateMarkupPlan)
                          .int64(FieldID::fundingRateMarkupPlanID, 12)
                          .text(FieldID::name, "Funding")
                          .group(GroupType::fundingRateMarkupEntryGroup,
                                 [](MessageFactory& e) {
                                     // The complete entry, with both required fields and both ids.
                                     e.int32(FieldID::markupType, 1)
                                         .float64(FieldID::markupValue, 0.25)
                                         .int32(FieldID::instrumentTypeId, 10)
                                         .int32(FieldID::instrumentId, 20);
                                 })
                          .group(GroupType::fundingRateMarkupEntryGroup,
                                 [](MessageFactory& e) {
                                     // Has a type and an instrument but no value, so it is
                                     // dropped; the instrument id does not save it.
                                     e.int32(FieldID::markupType, 0).int32(FieldID::instrumentId, 21);
                                 })
                          .group(GroupType::fundingRateMarkupEntryGroup,
                                 [](MessageFactory& e) { e.float64(FieldID::markupValue, 0.5); })
                          .group(GroupType::fundingRateMarkupEntryGroup,
                                 [](MessageFactory& e) {
                                     // Type 0 still counts as a type. A decoder that tested for a
                                     // non-zero number would drop this entry as well.
                                     e.int32(FieldID::markupType, 0).float64(FieldID::markupValue, 0.1);
                                 })
                          .build()));
    EXPECT_EQ(plan->id, 12);
    EXPECT_EQ(plan->name, "Funding");
    // Of the four entries the first and the last remain, so the one with value 0.1 is found at
    // index 1.
    ASSERT_EQ(plan->entryGroup.size(), 2u);
    EXPECT_EQ(plan->entryGroup[0].markupType, 1);
    EXPECT_EQ(plan->entryGroup[0].markupValue, 0.25);
    EXPECT_EQ(plan->entryGroup[0].instrumentTypeID, 10);
    EXPECT_EQ(plan->entryGroup[0].instrumentID, 20);
    EXPECT_EQ(plan->entryGroup[1].markupValue, 0.1);
    // Entries without instrument ids are kept and the ids stay absent, not -1 as in a risk plan
    // entry.
    EXPECT_FALSE(plan->entryGroup[1].instrumentTypeID || plan->entryGroup[1].instrumentID);

    const auto empty = FundingRateMarkupPlanMessageDecoder::decode(
        *MessageFactory(MessageID::fundingRateMarkupPlan).build());
    // A missing plan id is -1 here, where a custodial plan gets 0, and the name is absent where a
    // commission plan gets an empty text. Code that handles several plans cannot rely on one
    // common marker.
    EXPECT_EQ(empty->id, -1);
    EXPECT_FALSE(empty->name);
}

// The opposite rule to funding markups: an entry without fields is kept, with 0 for both its asset
// and its interest.
TEST(InterestsOnBalancePlanMessageDecoder, EveryEntryIsKept) {
    const auto plan = InterestsOnBalancePlanMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::interestsOnBalancePlan)
             .text(FieldID::name, "Interest")
             .int64(FieldID::interestsOnBalancePlanID, 9)
             .int32(FieldID::counterAccountId, -2)
             .text(FieldID::description, "monthly")
             .group(GroupType::custodyList,
                    [](MessageFactory& e) { e.int32(FieldID::assetId, 3).float64(FieldID::interest, 1.25); })
             .group(GroupType::custodyList, [](MessageFactory&) {})
             .build()));
    EXPECT_EQ(plan->name, "Interest");
    EXPECT_EQ(plan->interestsOnBalanceId, 9);
    // A negative account number is passed on as sent; the decoder does not treat it as missing.
    EXPECT_EQ(plan->counterAccountID, -2);
    EXPECT_EQ(plan->overview, "monthly");
    ASSERT_EQ(plan->listInterestsOnBalancePlan.size(), 2u);
    EXPECT_EQ(plan->listInterestsOnBalancePlan[0].assetID, 3);
    EXPECT_EQ(plan->listInterestsOnBalancePlan[0].interest, 1.25);
    // A bare entry cannot be told from one that sent asset 0 with interest 0, because both members
    // are plain fallbacks.
    EXPECT_EQ(plan->listInterestsOnBalancePlan[1].assetID, 0);
    EXPECT_EQ(plan->listInterestsOnBalancePlan[1].interest, 0);
}

} // namespace
} // namespace quantelo
