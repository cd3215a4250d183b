/*
 * Builds messages field by field with a factory, runs the instrument decoders on them and compares
 * the decoded structs with the values put in. The full messages pass through throughWire first,
 * while most default and odd-value cases hand the built message straight to the decoder. Two fill
 * helpers supply the same option contract and expiration fields to several tests, so their
 * expected values must change together with the helpers. Much of the checking is about what a
 * missing field, an unknown raw number or an empty group turns into, since this differs from
 * decoder to decoder and even from field to field.
 */
#include "codec/wire/Group.h"
#include "decoders/general/ReplyMessageDecoders.h"
#include "decoders/instruments/InstrumentGroupDecoders.h"
#include "decoders/instruments/InstrumentMessageDecoder.h"
#include "decoders/instruments/OptionChainDecoders.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

// Appends a group holder that has a type but no elements. This differs from calling group() with
// an empty callback, which adds one element without fields, and from leaving the group out. The
// message passed in is itself changed and then returned, so the call can sit inside a decode
// expression.
std::shared_ptr<Message> withEmptyHolders(std::shared_ptr<Message> message,
                                          std::initializer_list<GroupType> types) {
    // auto makes this a separate copy of the holder list, so the appended holders reach the
    // message only through the setGroupByID call below.
    auto holders = message->groupByID();
    for (GroupType type : types)
        holders.emplace_back(static_cast<std::int32_t>(type));
    message->setGroupByID(std::move(holders));
    return message;
}

// Adds an int32 array field to the message the factory is still building. It relies on build()
// handing out the same message at later calls: the instrument test adds its routes this way, then
// calls build() again and expects to find them.
void addArray(MessageFactory& m, FieldID id, std::vector<std::int32_t> values) {
    m.build()->addField(Field(id, std::move(values)));
}

// Fills one option contract. The tradable id is derived from the strike, so strike 4500 gives 5000
// + 4500 = 9500; the cast drops any fraction, and two contracts with the same strike share an id.
// The type is passed as a raw number so that callers can also send values that do not name an
// ordinary call or put.
void fillOptionContract(MessageFactory& c, double strike, std::int8_t type, std::int64_t contract) {
    c.int8(FieldID::tradeMode, 1)
        .int64(FieldID::tradableInstrumentId, 5'000 + static_cast<std::int64_t>(strike))
        .text(FieldID::name, "OPT")
        .float64(FieldID::strikePrice, strike)
        .int8(FieldID::optionType, type)
        .int64(FieldID::contractID, contract)
        .int32(FieldID::tradeSessionStatusId, -3)
        .int64(FieldID::optionContractId, 42)
        .text(FieldID::exchangeSessionName, "Main")
        .float64(FieldID::minimalLot, 1)
        .int32(FieldID::maxLot, 500)
        .text(FieldID::iSIN, "US0000000001")
        .text(FieldID::description, "An option")
        .int8(FieldID::priceLimitMesure, 1)
        .float64(FieldID::priceHighLimit, 9)
        .float64(FieldID::priceLowLimit, 0.1)
        .text(FieldID::assetName, "USD")
        .boolean(FieldID::priceHighLimitEnabled, true)
        .boolean(FieldID::priceLowLimitEnabled, false)
        .group(GroupType::keyValueBean,
               [](MessageFactory& kv) { kv.text(FieldID::key, "LOT SIZE").text(FieldID::value, "100"); })
        .group(GroupType::keyValueBean, [](MessageFactory& kv) {
            // This key differs from the one before it just in letter case and a trailing space. It
            // is there to collide with the earlier entry, and its value must not show up in the
            // decoded fields.
            kv.text(FieldID::key, "Lot size ").text(FieldID::value, "dropped");
        });
}

// Fills one expiration. The tradable id is 7000 plus the contract id, so contract 901 gives 7901.
// The eight dates all differ, which makes a decoder that mixes up two date fields fail. No option
// expiration date is sent, so that the instrument test can check its default.
void fillExpiration(MessageFactory& e, std::int64_t contract) {
    e.int64(FieldID::tradableInstrumentId, 7'000 + contract)
        .boolean(FieldID::useExpiredDateOnTicker, true)
        .int8(FieldID::tradeMode, 2)
        .date(FieldID::contractMonthDate, 1'701'000'000'000)
        .date(FieldID::lastTradeDate, 1'702'000'000'000)
        .date(FieldID::settlementDate, 1'703'000'000'000)
        .date(FieldID::noticeDate, 1'704'000'000'000)
        .date(FieldID::firstTradeDate, 1'690'000'000'000)
        .date(FieldID::autoCloseDate, 1'705'000'000'000)
        .date(FieldID::underlierDate, 1'706'000'000'000)
        .date(FieldID::maturityDate, 1'707'000'000'000)
        .int32(FieldID::deliveryStatus, 2)
        .int64(FieldID::contractID, contract)
        .int8(FieldID::priceLimitMesure, 8)
        .float64(FieldID::priceHighLimit, 120)
        .float64(FieldID::priceLowLimit, 80)
        .text(FieldID::name, "DEC24")
        .int64(FieldID::lotSize, 100)
        .float64(FieldID::lotStep, 1)
        .float64(FieldID::pointSize, 0.25)
        .float64(FieldID::tickCost, 12.5)
        .boolean(FieldID::isContiniousContract, false)
        .int32(FieldID::tradeSessionStatusId, 4)
        .text(FieldID::exchangeSessionName, "Main")
        .float64(FieldID::minimalLot, 1)
        .int32(FieldID::maxLot, 50)
        .text(FieldID::iSIN, "US0000000002")
        .text(FieldID::description, "December")
        .int64(FieldID::underlierContractTradableInstrumentID, 6'000)
        .text(FieldID::underlier, "ES")
        .text(FieldID::assetName, "USD")
        .boolean(FieldID::priceHighLimitEnabled, true)
        .boolean(FieldID::priceLowLimitEnabled, true)
        .group(GroupType::keyValueBean,
               [](MessageFactory& kv) { kv.text(FieldID::key, "Symbol").text(FieldID::value, "ESZ4"); })
        .group(GroupType::variableTickGroup, [](MessageFactory& t) {
            // A tick group nested inside the expiration belongs to that expiration and is separate
            // from the tick groups placed directly on the instrument.
            t.float64(FieldID::priceLowLimit, 0)
                .float64(FieldID::pointSize, 0.25)
                .float64(FieldID::tickCost, 12.5);
        });
}

// Sends one instrument with nearly every field and group filled and checks the result member by
// member. Enum fields go in as raw numbers and are expected as named cases, so this test also pins
// the number-to-case mapping. A new field needs both a line in the chain and a matching
// expectation.
TEST(InstrumentMessageDecoder, InstrumentWithExpirationsOptionContractsAndTicksThroughTheWire) {
    MessageFactory m(MessageID::instrument);
    m.int8(FieldID::type, 4)
        .float64(FieldID::minimalLot, 1)
        .int32(FieldID::maxLot, 1'000)
        .int32(FieldID::instrumentId, 321)
        .int64(FieldID::tradableInstrumentId, 654)
        .int32(FieldID::instrumentTypeId, 12)
        .text(FieldID::name, "ES")
        .text(FieldID::description, "E-mini S&P 500")
        .float64(FieldID::pointSize, 0.25)
        .int64(FieldID::lotSize, 50)
        .float64(FieldID::lotStep, 1)
        .int8(FieldID::barsType, 1)
        .int8(FieldID::barsTypeChart, 3)
        .int32(FieldID::baseInstrumentID, 300)
        .float64(FieldID::tickCost, 12.5)
        .int8(FieldID::valuedDateBasis, 2)
        .int8(FieldID::tradeMode, 1)
        .text(FieldID::nameExp1, "Z")
        .text(FieldID::nameExp2, "24")
        .float64(FieldID::swapBuy, -0.5)
        .float64(FieldID::swapSell, 0.25)
        .int32(FieldID::swapMeasure, 2)
        .int32(FieldID::tradeSessionId, 8)
        .float64(FieldID::priceHighLimit, 5'000)
        .float64(FieldID::priceLowLimit, 4'000)
        .int8(FieldID::priceLimitMesure, -1)
        .int32(FieldID::derivativeExpirationTemplate, 3)
        .int8(FieldID::deliveryMethodId, 1)
        .text(FieldID::tradingExchange, "CME")
        .text(FieldID::marketDataExchange, "CME MD")
        .int8(FieldID::tradingPositionType, 3)
        .int8(FieldID::priceTypeForRisk, 2)
        .int8(FieldID::quotingType, 1)
        .int8(FieldID::optionTradingStyle, 1)
        .date(FieldID::maturityDateValue, 1'800'000'000'000)
        .int64(FieldID::faceValue, 1'000)
        .float32(FieldID::couponRateValue, 2.5f)
        .int32(FieldID::couponCycleValue, 3)
        .float32(FieldID::yieldRateValue, 1.5f)
        .float64(FieldID::accruedInterest, 0.75)
        .date(FieldID::issueDate, 1'500'000'000'000)
        .int32(FieldID::tradeSessionStatusId, 6)
        .text(FieldID::exchangeSessionName, "Regular")
        .date(FieldID::lastTradeDateValue, 1'734'000'000'000)
        .text(FieldID::iSIN, "US0000000003")
        .text(FieldID::instrumentIndustry, "Finance")
        .int32(FieldID::valueInstrumentIndustryCustomListId, 17)
        .text(FieldID::instrumentSector, "Index")
        .int32(FieldID::valueInstrumentSectorCustomListId, -2)
        .int32(FieldID::countryId, 840)
        .text(FieldID::instrumentLogoAddress, "https://logo.test/es.svg")
        .int8(FieldID::exerciseStyle, 1)
        .float64(FieldID::shortPositionInterest, 0.05)
        .float64(FieldID::dailyAvailableForShort, 1e6)
        .boolean(FieldID::useSessionPeriod, true)
        .int64(FieldID::dataSourceTrInstrId, 655)
        .int32(FieldID::dataSourceRouteId, 3)
        .boolean(FieldID::allowFractionalTrading, false)
        .float64(FieldID::marketCap, 4.2e10)
        .text(FieldID::assetName, "USD")
        .boolean(FieldID::allowCustomSlTpTriggerPrice, true)
        .boolean(FieldID::priceHighLimitEnabled, true)
        .boolean(FieldID::priceLowLimitEnabled, false)
        .boolean(FieldID::allowExerciseForItmOption, true)
        .group(GroupType::keyValueBean,
               [](MessageFactory& kv) { kv.text(FieldID::key, "series").text(FieldID::value, "EQ"); })
        .group(GroupType::expiration, [](MessageFactory& e) { fillExpiration(e, 901); })
        .group(GroupType::expiration, [](MessageFactory& e) { e.int64(FieldID::contractID, 902); })
        .group(GroupType::i18N,
               [](MessageFactory& l) {
                   // The language code becomes the key of the localization map, and the
                   // description is what the check further down reads back.
                   l.text(FieldID::lang, "de")
                       .text(FieldID::name, "ES")
                       .text(FieldID::description, "Terminkontrakt");
               })
        .group(GroupType::optionContract, [](MessageFactory& c) { fillOptionContract(c, 4'500, 0, 901); })
        .group(GroupType::optionContract,
               [](MessageFactory& c) { c.float64(FieldID::strikePrice, 4'500).int8(FieldID::optionType, 1); })
        .group(GroupType::optionContract, [](MessageFactory& c) { c.int8(FieldID::optionType, 4); })
        .group(GroupType::variableTickGroup,
               [](MessageFactory& t) { t.float64(FieldID::priceLowLimit, 0).float64(FieldID::pointSize, 0); })
        .group(GroupType::variableTickGroup,
               [](MessageFactory& t) {
                   // Here size and cost are both sent, in contrast to the group before it, which
                   // has a zero size and no cost. The pair shows that the fallback touches just
                   // the unusable values.
                   t.float64(FieldID::priceLowLimit, 10)
                       .float64(FieldID::pointSize, 0.5)
                       .float64(FieldID::tickCost, 2);
               })
        .group(
            GroupType::warningForChangeFromLastPriceGroup,
            [](MessageFactory& w) { w.float64(FieldID::priceLowLimit, 100).float64(FieldID::lastChange, 5); })
        .group(
            GroupType::optionsForUnderlierGroup,
            [](MessageFactory& o) { o.int32(FieldID::instrumentId, 322).text(FieldID::name, "ES options"); })
        .group(GroupType::optionsForUnderlierGroup, [](MessageFactory&) {});
    // The route lists are array fields and go in through addArray. This has to happen before the
    // message is sent through the wire below, or the decoder would find no routes.
    addArray(m, FieldID::routeIDs, {1, 2});
    addArray(m, FieldID::tradeRouteIDs, {2});

    const auto instrument = InstrumentMessageDecoder::decode(*throughWire(*m.build()));
    // The reference points into the object held by instrument, which therefore has to stay alive
    // until the end of the test.
    const InstrumentMessage& i = *instrument;
    // Raw type 4 reads as options.
    EXPECT_EQ(i.type, KXInstrumentType::options);
    EXPECT_EQ(i.minimalLot, 1);
    EXPECT_EQ(i.maxLot, 1'000);
    EXPECT_EQ(i.instrumentID, 321);
    EXPECT_EQ(i.tradableID, 654);
    EXPECT_EQ(i.groupId, 12);
    EXPECT_EQ(i.name, "ES");
    EXPECT_EQ(i.overview, "E-mini S&P 500");
    EXPECT_EQ(i.infoRouteIDs, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(i.tradeRouteIDs, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(i.tickSize, 0.25);
    EXPECT_EQ(i.lotSize, 50);
    EXPECT_EQ(i.lotStep, 1);
    // The two bar fields share one mapping: raw 1 is trade and raw 3 is askBid.
    EXPECT_EQ(i.barType, QuoteBarType::trade);
    EXPECT_EQ(i.chartBarType, QuoteBarType::askBid);
    EXPECT_EQ(i.baseInstrumentID, 300);
    EXPECT_EQ(i.tickCost, 12.5);
    EXPECT_EQ(i.valueDateBasis, 2);
    EXPECT_EQ(i.tradeMode, TradeMode::tradingAllowed);
    EXPECT_EQ(i.exp1, "Z");
    EXPECT_EQ(i.exp2, "24");
    EXPECT_EQ(i.swapBuy, -0.5);
    EXPECT_EQ(i.swapSell, 0.25);
    // Raw 2, sent as an int32, reads as ticks. The width matters, because the same field sent as
    // an int8 is ignored, as the raw value table shows.
    EXPECT_EQ(i.swapMeasure, SwapMeasureType::ticks);
    EXPECT_EQ(i.tradeSessionId, 8);
    EXPECT_EQ(i.highLimitPrice, 5'000);
    EXPECT_EQ(i.lowLimitPrice, 4'000);
    // For the limit measure -1 is a real value meaning disable, and not a sign that the field is
    // missing.
    EXPECT_EQ(i.limitMeasure, PriceLimitMeasure::disable);
    EXPECT_EQ(i.expirationTemplate, 3);
    EXPECT_EQ(i.deliveryMethodId, DeliveryMethod::cash);
    EXPECT_EQ(i.tradingEx, "CME");
    EXPECT_EQ(i.marketDataEx, "CME MD");
    EXPECT_EQ(i.tradingPositionType, TradingPositionType::netPositionFIFO);
    EXPECT_EQ(i.priceTypeForRisk, PriceForRiskType::latestBidAskTrade);
    EXPECT_EQ(i.quotingType, InstrumentQuotingType::lotSize);
    EXPECT_EQ(i.optionTradingStyle, OptionTradingStyle::future);
    EXPECT_EQ(i.maturityDateValue, 1'800'000'000'000);
    EXPECT_EQ(i.faceValue, 1'000);
    // The rate is sent as a 32-bit float and compared with a double. Exact equality holds because
    // 2.5, like the yield of 1.5, has an exact binary form; a rate such as 0.1 would fail here.
    EXPECT_EQ(i.couponRateValue, 2.5);
    EXPECT_EQ(i.couponCycleValue, CouponCycle::cycle1Year);
    EXPECT_EQ(i.yieldRateValue, 1.5);
    EXPECT_EQ(i.accruedInterest, 0.75);
    EXPECT_EQ(i.issueDate, 1'500'000'000'000);
    EXPECT_EQ(i.tradeSessionStatusId, 6);
    EXPECT_EQ(i.exchangeSessionName, "Regular");
    EXPECT_EQ(i.lastTradeDateValue, 1'734'000'000'000);
    EXPECT_EQ(i.ISIN, "US0000000003");
    EXPECT_EQ(i.oldSupportIndustry, "Finance");
    EXPECT_EQ(i.industryID, 17);
    EXPECT_EQ(i.oldSupportSector, "Index");
    // A negative list id comes through unchanged and is not taken for a missing one.
    EXPECT_EQ(i.sectorID, -2);
    EXPECT_EQ(i.countryID, 840);
    EXPECT_EQ(i.instrumentLogoAddress, "https://logo.test/es.svg");
    EXPECT_EQ(i.exerciseStyle, ExerciseStyle::american);
    EXPECT_EQ(i.shortPositionInterest, 0.05);
    EXPECT_EQ(i.dailyAvalilableForShort, 1e6);
    EXPECT_EQ(i.useSessionPeriod, true);
    EXPECT_EQ(i.dataSourceTrInstrId, 655);
    EXPECT_EQ(i.dataSourceRouteId, 3);
    EXPECT_EQ(i.isFractionTrading, false);
    EXPECT_EQ(i.marketCap, 4.2e10);
    EXPECT_EQ(i.assetName, "USD");
    EXPECT_EQ(i.allowCustomSlTpTriggerPrice, true);
    EXPECT_EQ(i.enablePriceHighLimit, true);
    EXPECT_EQ(i.enablePriceLowLimit, false);
    EXPECT_EQ(i.allowExerciseForITMOption, true);
    // The entry was sent under the lower-case key "series" and is looked up here by its enum case.
    EXPECT_EQ(externalFieldText(i.extendedFields, InstrumentExternalFieldType::series), "EQ");

    // ASSERT ends the test when the list is absent. With EXPECT the test would carry on and read
    // through an empty value on the next lines.
    ASSERT_TRUE(i.expirationGroups);
    ASSERT_EQ(i.expirationGroups->size(), 2u);
    const ExpirationDateGroup& december = i.expirationGroups->at(0);
    // 7000 + 901, as derived in fillExpiration.
    EXPECT_EQ(december.tradableID, 7'901);
    EXPECT_TRUE(december.isUseExpireDateOnTicker);
    EXPECT_EQ(december.tradingMode, TradeMode::tradingHalt);
    EXPECT_EQ(december.contractMonthDate, 1'701'000'000'000);
    EXPECT_EQ(december.lastTradeDate, 1'702'000'000'000);
    EXPECT_EQ(december.settlementDate, 1'703'000'000'000);
    EXPECT_EQ(december.noticeDate, 1'704'000'000'000);
    EXPECT_EQ(december.firstTradeDate, 1'690'000'000'000);
    EXPECT_EQ(december.autoCloseDate, 1'705'000'000'000);
    EXPECT_EQ(december.underlierDate, 1'706'000'000'000);
    EXPECT_EQ(december.maturityDate, 1'707'000'000'000);
    // Not among the fields sent; the member keeps -1, the same mark for a missing date that the
    // other dates use.
    EXPECT_EQ(december.optionExpirationDate, -1);
    EXPECT_EQ(december.deliveryStatus, DeliveryStatus::ready);
    EXPECT_EQ(december.contractID, 901);
    // Raw 8 is valid although 7 is not, so the accepted numbers have a gap and a plain range check
    // would not do.
    EXPECT_EQ(december.limitMeasure, PriceLimitMeasure::validationOnFrontEnds);
    EXPECT_EQ(december.highLimitPrice, 120);
    EXPECT_EQ(december.lowLimitPrice, 80);
    EXPECT_EQ(december.name, "DEC24");
    EXPECT_EQ(december.lotSize, 100);
    EXPECT_EQ(december.lotStep, 1);
    EXPECT_EQ(december.tickSize, 0.25);
    EXPECT_EQ(december.tickCost, 12.5);
    EXPECT_FALSE(december.isContinious);
    EXPECT_EQ(december.tradeSessionStatusId, 4);
    EXPECT_EQ(december.exchangeSessionName, "Main");
    EXPECT_EQ(december.minimalLot, 1);
    EXPECT_EQ(december.maxLot, 50);
    EXPECT_EQ(december.ISIN, "US0000000002");
    EXPECT_EQ(december.overview, "December");
    EXPECT_EQ(december.underlierContractTradableID, 6'000);
    EXPECT_EQ(december.underlier, "ES");
    EXPECT_EQ(december.assetName, "USD");
    EXPECT_EQ(december.enablePriceHighLimit, true);
    EXPECT_EQ(december.enablePriceLowLimit, true);
    EXPECT_EQ(externalFieldText(december.extendedFields, InstrumentExternalFieldType::symbol), "ESZ4");
    ASSERT_EQ(december.variableTickSizes.size(), 1u);
    EXPECT_EQ(december.variableTickSizes[0].tickSize, 0.25);
    // The message does hold an option contract with contract id 901, the id of this expiration,
    // yet decoding does not file it here. Contracts stay in the instrument's own list, and this
    // dictionary starts out empty.
    EXPECT_TRUE(december.optionContractDictionary.empty());
    EXPECT_EQ(december.previousContractDictionaryCount(), -1);

    ASSERT_TRUE(i.localizationMap);
    // The map is keyed by language code, and owerview() returns the text sent as the description.
    EXPECT_EQ(i.localizationMap->at("de").owerview(), "Terminkontrakt");

    ASSERT_TRUE(i.optionContracts);
    // Contracts keep the order in which they were sent, and the third one counts although it has
    // neither a strike nor a known call or put type.
    ASSERT_EQ(i.optionContracts->size(), 3u);
    const OptionContractGroup& call = *i.optionContracts->at(0);
    EXPECT_EQ(call.tradingMode, TradeMode::tradingAllowed);
    // 5000 + 4500, as derived from the strike in fillOptionContract.
    EXPECT_EQ(call.tradableID, 9'500);
    EXPECT_EQ(call.name, "OPT");
    EXPECT_EQ(call.strikePrice, 4'500);
    EXPECT_EQ(call.optionType, SymbolOptionType::callVanilla);
    EXPECT_EQ(call.contractID, 901);
    // A negative status id is kept as it is.
    EXPECT_EQ(call.tradeSessionStatusId, -3);
    EXPECT_EQ(call.optionContractId, 42);
    EXPECT_EQ(call.exchangeSessionName, "Main");
    EXPECT_EQ(call.minimalLot, 1);
    EXPECT_EQ(call.maxLot, 500);
    EXPECT_EQ(call.ISIN, "US0000000001");
    EXPECT_EQ(call.overview, "An option");
    EXPECT_EQ(call.limitMeasure, PriceLimitMeasure::offset);
    EXPECT_EQ(call.highLimitPrice, 9);
    EXPECT_EQ(call.lowLimitPrice, 0.1);
    EXPECT_EQ(call.assetName, "USD");
    EXPECT_EQ(call.enablePriceHighLimit, true);
    EXPECT_EQ(call.enablePriceLowLimit, false);
    // Two entries went in and one comes out. "LOT SIZE" and "Lot size " are taken as the same
    // field, which is stored under the spelling "Lot size", and the first value, 100, wins over
    // the later "dropped". InstrumentGroupDecoder treats repeated keys the other way round.
    EXPECT_EQ(call.extendedFields, (ExtendedFields{{"Lot size", "100"}}));
    EXPECT_EQ(i.optionContracts->at(1)->optionType, SymbolOptionType::putVanilla);
    // Raw 4 still gives a case, undefined, so the contract has an option type even though it names
    // neither a call nor a put.
    EXPECT_EQ(i.optionContracts->at(2)->optionType, SymbolOptionType::undefined);

    // A tick size of 0 and a missing tick cost read as 1.
    ASSERT_TRUE(i.variableTickSizes);
    ASSERT_EQ(i.variableTickSizes->size(), 2u);
    EXPECT_EQ(i.variableTickSizes->at(0).tickSize, 1);
    EXPECT_EQ(i.variableTickSizes->at(0).tickCost, 1);
    EXPECT_EQ(i.variableTickSizes->at(1).lowLimit, 10);
    EXPECT_EQ(i.variableTickSizes->at(1).tickSize, 0.5);
    EXPECT_EQ(i.variableTickSizes->at(1).tickCost, 2);

    ASSERT_TRUE(i.warningForChangeFromLastPriceGroups);
    ASSERT_EQ(i.warningForChangeFromLastPriceGroups->size(), 1u);
    // The wire fields have other names than the members: priceLowLimit, sent as 100, becomes
    // lastPriceRange, and lastChange, sent as 5, becomes lastChangePercent.
    EXPECT_EQ(i.warningForChangeFromLastPriceGroups->at(0).lastPriceRange, 100);
    EXPECT_EQ(i.warningForChangeFromLastPriceGroups->at(0).lastChangePercent, 5);

    ASSERT_TRUE(i.optionsForUnderlier);
    // The second element was added without fields. It still yields an entry, whose members are
    // absent, so the size is 2 and not 1.
    ASSERT_EQ(i.optionsForUnderlier->size(), 2u);
    EXPECT_EQ(i.optionsForUnderlier->at(0).instrumentID, 322);
    EXPECT_EQ(i.optionsForUnderlier->at(0).instrumentName, "ES options");
    EXPECT_FALSE(i.optionsForUnderlier->at(1).instrumentID || i.optionsForUnderlier->at(1).instrumentName);
}

// Pins what a message without fields decodes to. Most members match a newly made
// InstrumentMessage, but the id does not: the constructor leaves 0 and the decoder writes -1, so
// code that looks for a missing id must know where the object came from.
TEST(InstrumentMessageDecoder, NoFieldIsANewInstrumentButForItsId) {
    EXPECT_EQ(InstrumentMessage().instrumentID, 0);
    const auto i = InstrumentMessageDecoder::decode(*MessageFactory(MessageID::instrument).build());
    EXPECT_EQ(i->instrumentID, -1);
    EXPECT_EQ(i->lastTradeDateValue, -1);
    // A missing coupon rate is NaN, while the yield rate below is simply absent. NaN is not equal
    // to itself, so it has to be tested with isnan; a comparison with == would fail even for the
    // right result.
    EXPECT_TRUE(std::isnan(i->couponRateValue));
    EXPECT_TRUE(i->extendedFields.empty());
    // One expectation covers many members: the chain is false just when none of them holds a
    // value. If it fails, the message does not tell which member was set.
    EXPECT_FALSE(i->type || i->limitMeasure || i->barType || i->tradeMode || i->swapMeasure ||
                 i->couponCycleValue || i->exerciseStyle || i->tradableID || i->name || i->tickSize ||
                 i->infoRouteIDs || i->yieldRateValue || i->industryID || i->sectorID ||
                 i->expirationGroups || i->optionContracts || i->variableTickSizes ||
                 i->warningForChangeFromLastPriceGroups || i->optionsForUnderlier || i->localizationMap);
}

// Checks single raw values that sit at the edges of the enum mappings or arrive with another field
// type than expected. The fallback depends on the field: some unknown numbers give a special case,
// others leave the member absent.
TEST(InstrumentMessageDecoder, RawValues) {
    struct Row {
        // Printed when the row fails, since the predicate alone gives no hint of which value was
        // tried.
        const char* what;
        MessageFactory message;
        // Gets the decoded message and returns whether the expected outcome holds; a predicate
        // lets rows check different members and also absence or NaN.
        std::function<bool(const InstrumentMessage&)> holds;
    };
    // Makes a new factory at each call, so a row's message carries just the one field that the row
    // sets.
    auto instrument = [] { return MessageFactory(MessageID::instrument); };
    // Unknown types such as 17, 100 and -1 become the case unknown, whereas a missing type is
    // absent. Limit measures 2 and 7 leave the member absent. For bars, -1 is the case null but 4
    // is absent. The last rows show that the field type counts: a swap measure sent as int8 or a
    // coupon rate sent as double is treated as if it were missing, though the number itself would
    // be valid.
    const std::vector<Row> rows = {
        {"type 17", instrument().int8(FieldID::type, 17),
         [](const InstrumentMessage& i) { return i.type == KXInstrumentType::unknown; }},
        {"type 100", instrument().int8(FieldID::type, 100),
         [](const InstrumentMessage& i) { return i.type == KXInstrumentType::unknown; }},
        {"type -1", instrument().int8(FieldID::type, -1),
         [](const InstrumentMessage& i) { return i.type == KXInstrumentType::unknown; }},
        {"type 12", instrument().int8(FieldID::type, 12),
         [](const InstrumentMessage& i) { return i.type == KXInstrumentType::bond; }},
        {"limit measure 2", instrument().int8(FieldID::priceLimitMesure, 2),
         [](const InstrumentMessage& i) { return !i.limitMeasure; }},
        {"limit measure 7", instrument().int8(FieldID::priceLimitMesure, 7),
         [](const InstrumentMessage& i) { return !i.limitMeasure; }},
        {"limit measure 8", instrument().int8(FieldID::priceLimitMesure, 8),
         [](const InstrumentMessage& i) {
             return i.limitMeasure == PriceLimitMeasure::validationOnFrontEnds;
         }},
        {"bars -1", instrument().int8(FieldID::barsType, -1),
         [](const InstrumentMessage& i) { return i.barType == QuoteBarType::null; }},
        {"bars 4", instrument().int8(FieldID::barsType, 4),
         [](const InstrumentMessage& i) { return !i.barType; }},
        {"risk price -1", instrument().int8(FieldID::priceTypeForRisk, -1),
         [](const InstrumentMessage& i) { return !i.priceTypeForRisk; }},
        {"swap measure as Int8", instrument().int8(FieldID::swapMeasure, 1),
         [](const InstrumentMessage& i) { return !i.swapMeasure; }},
        {"coupon cycle 4", instrument().int32(FieldID::couponCycleValue, 4),
         [](const InstrumentMessage& i) { return !i.couponCycleValue; }},
        {"coupon rate as Double", instrument().float64(FieldID::couponRateValue, 2.5),
         [](const InstrumentMessage& i) { return std::isnan(i.couponRateValue); }},
    };
    // EXPECT lets the remaining rows run after a failure. The decoded message is a temporary that
    // lives until the end of this full expression, which is long enough for the predicate to use
    // it by reference.
    for (const Row& row : rows)
        EXPECT_TRUE(row.holds(*InstrumentMessageDecoder::decode(*row.message.build()))) << row.what;
}

// A holder without elements must look the same as no holder, so callers need not tell an absent
// list from an empty one. This covers the six group types named below, with the localization map
// among them.
TEST(InstrumentMessageDecoder, EmptyGroupHoldersLeaveListsAbsent) {
    const auto message =
        withEmptyHolders(MessageFactory(MessageID::instrument).build(),
                         {GroupType::expiration, GroupType::optionContract, GroupType::variableTickGroup,
                          GroupType::warningForChangeFromLastPriceGroup, GroupType::optionsForUnderlierGroup,
                          GroupType::i18N});
    const auto i = InstrumentMessageDecoder::decode(*message);
    EXPECT_FALSE(i->expirationGroups || i->optionContracts || i->variableTickSizes ||
                 i->warningForChangeFromLastPriceGroups || i->optionsForUnderlier || i->localizationMap);
}

// The group decoder is run directly on a message without fields. Missing values take three forms
// here: -1 for the ids and dates, NaN for the lot step and tick values, and absent for members
// such as the trade mode.
TEST(ExpirationDateGroupDecoder, WithoutFieldsDatesAreMinusOneAndTicksNotANumber) {
    const ExpirationDateGroup fresh;
    // A newly made group has lot size -1, but the decoder turns a missing lot size into 0, as
    // checked below. The two kinds of default must not be treated as the same.
    EXPECT_EQ(fresh.lotSize, -1);

    const auto e = ExpirationDateGroupDecoder::decode(*MessageFactory().build());
    EXPECT_EQ(e.tradableID, -1);
    // The list copies the eight dates so that one check serves them all; it names the values and
    // not the members, so a failure does not show which date was wrong.
    for (std::int64_t date : {e.contractMonthDate, e.lastTradeDate, e.settlementDate, e.noticeDate,
                              e.firstTradeDate, e.autoCloseDate, e.underlierDate, e.maturityDate})
        EXPECT_EQ(date, -1);
    EXPECT_TRUE(std::isnan(e.lotStep));
    EXPECT_TRUE(std::isnan(e.tickSize));
    EXPECT_TRUE(std::isnan(e.tickCost));
    EXPECT_EQ(e.lotSize, 0);
    EXPECT_EQ(e.tradeSessionStatusId, 0);
    // A missing status means waitForPrice, while a number without a case gives null, as the next
    // test shows. The decoder has to keep these two situations apart.
    EXPECT_EQ(e.deliveryStatus, DeliveryStatus::waitForPrice);
    // Here a missing limit measure is disable. In the instrument message the same missing field
    // leaves the member absent.
    EXPECT_EQ(e.limitMeasure, PriceLimitMeasure::disable);
    EXPECT_FALSE(e.tradingMode || e.highLimitPrice || e.minimalLot || e.ISIN || e.underlier);
    EXPECT_TRUE(e.variableTickSizes.empty());
}

// Sends raw numbers that have no case, together with some valid neighbours, to the expiration and
// option contract decoders. Their fallbacks differ from those of the instrument decoder, so a
// shared conversion cannot replace them without changing results.
TEST(OptionChainDecoders, RawValuesWithoutACase) {
    // Takes a callback that sets the fields, then decodes the group on its own, without an
    // instrument message around it. The result is returned by value, unlike the contract helper
    // below, whose result is reached through a pointer.
    auto expiration = [](const std::function<void(MessageFactory&)>& fill) {
        MessageFactory m;
        fill(m);
        return ExpirationDateGroupDecoder::decode(*m.build());
    };
    auto contract = [](const std::function<void(MessageFactory&)>& fill) {
        MessageFactory m;
        fill(m);
        return OptionContractGroupDecoder::decode(*m.build());
    };
    // Delivery status has a null case for numbers outside its range, tried on both sides with 5
    // and -1; the valid 1 reads as delivered.
    EXPECT_EQ(expiration([](MessageFactory& m) { m.int32(FieldID::deliveryStatus, 5); }).deliveryStatus,
              DeliveryStatus::null);
    EXPECT_EQ(expiration([](MessageFactory& m) { m.int32(FieldID::deliveryStatus, -1); }).deliveryStatus,
              DeliveryStatus::null);
    EXPECT_EQ(expiration([](MessageFactory& m) { m.int32(FieldID::deliveryStatus, 1); }).deliveryStatus,
              DeliveryStatus::delivered);
    // The numbers 2, 7 and 9 lie around the gaps in the limit measure and fall back to disable
    // here, whereas the instrument decoder leaves its member absent for 2 and 7. The inner
    // callback captures raw by value.
    for (std::int8_t raw : {2, 7, 9})
        EXPECT_EQ(
            expiration([raw](MessageFactory& m) { m.int8(FieldID::priceLimitMesure, raw); }).limitMeasure,
            PriceLimitMeasure::disable);
    // Trade mode has two outcomes for odd numbers: 4 has no case and leaves the member absent,
    // while -1 is the case null, which counts as a present value.
    EXPECT_EQ(expiration([](MessageFactory& m) { m.int8(FieldID::tradeMode, 4); }).tradingMode, std::nullopt);
    EXPECT_EQ(expiration([](MessageFactory& m) { m.int8(FieldID::tradeMode, -1); }).tradingMode,
              TradeMode::null);

    EXPECT_EQ(contract([](MessageFactory& m) { m.int8(FieldID::optionType, 4); })->optionType,
              SymbolOptionType::undefined);
    // Raw 5 is a case of its own, so option types go on after the undefined 4.
    EXPECT_EQ(contract([](MessageFactory& m) { m.int8(FieldID::optionType, 5); })->optionType,
              SymbolOptionType::futures);
    // Contracts follow the expiration rule for limit measures: 7 falls back to disable and 8 is
    // valid.
    EXPECT_EQ(contract([](MessageFactory& m) { m.int8(FieldID::priceLimitMesure, 7); })->limitMeasure,
              PriceLimitMeasure::disable);
    EXPECT_EQ(contract([](MessageFactory& m) { m.int8(FieldID::priceLimitMesure, 8); })->limitMeasure,
              PriceLimitMeasure::validationOnFrontEnds);
    EXPECT_EQ(contract([](MessageFactory& m) { m.int8(FieldID::tradeMode, 4); })->tradingMode, std::nullopt);

    // Without fields a contract still has a strike of 0 and a status of 0, so neither zero proves
    // that the value was sent. The tradable id is the one to test for absence.
    const auto bare = contract([](MessageFactory&) {});
    EXPECT_FALSE(bare->tradableID);
    EXPECT_EQ(bare->tradeSessionStatusId, 0);
    EXPECT_EQ(bare->strikePrice, 0);
}

// Decodes a reply with two lists side by side: instruments with their nested groups, and option
// contracts at the top level of the message. Contracts and expirations are linked just by the
// contract id they carry, 77 here.
TEST(InstrumentListResponseMessageDecoder, InstrumentsWithRoutesExpirationsAndContracts) {
    MessageFactory m(MessageID::instrumentListResponse);
    // The two contracts share strike 10, contract 77 and therefore the tradable id 5010, and
    // differ in type alone. Both must survive, so the decoder may not merge contracts by any of
    // those shared values.
    m.group(GroupType::optionContract, [](MessageFactory& c) { fillOptionContract(c, 10, 0, 77); })
        .group(GroupType::optionContract, [](MessageFactory& c) { fillOptionContract(c, 10, 1, 77); })
        .group(GroupType::instrumentInfoGroup,
               [](MessageFactory& i) {
                   i.int64(FieldID::tradableInstrumentId, 100)
                       .int32(FieldID::instrumentId, 10)
                       .int32(FieldID::instrumentTypeId, -4)
                       .int8(FieldID::type, 4)
                       .text(FieldID::tradingExchange, "CBOE")
                       .text(FieldID::marketDataExchange, "OPRA")
                       .text(FieldID::name, "SPX")
                       .text(FieldID::description, "S&P 500 options")
                       .float64(FieldID::pointSize, 0.05)
                       .int32(FieldID::baseInstrumentID, 9)
                       .text(FieldID::underlier, "SPX index")
                       .int32(FieldID::underlierCountryID, 840)
                       .text(FieldID::underlierDescription, "Index")
                       .text(FieldID::underlierTradingExchange, "CBOE")
                       .int32(FieldID::countryId, 840)
                       .group(GroupType::expiration, [](MessageFactory& e) { fillExpiration(e, 77); })
                       .group(GroupType::routeId, [](MessageFactory& r) { r.int32(FieldID::routeId, 5); })
                       .group(GroupType::routeId, [](MessageFactory& r) { r.int32(FieldID::routeId, 7); })
                       .group(GroupType::routeId, [](MessageFactory& r) { r.int32(FieldID::routeId, 5); })
                       .group(GroupType::routeId, [](MessageFactory&) {})
                       .group(GroupType::i18N,
                              [](MessageFactory& l) {
                                  l.text(FieldID::lang, "fr").text(FieldID::name, "premier");
                              })
                       .group(GroupType::i18N, [](MessageFactory& l) {
                           // The same language is sent twice to show which text wins.
                           l.text(FieldID::lang, "fr").text(FieldID::name, "second");
                       });
               })
        .group(GroupType::instrumentInfoGroup, [](MessageFactory& i) { i.int8(FieldID::type, 18); });

    const auto response = InstrumentListResponseMessageDecoder::decode(*throughWire(*m.build()));
    ASSERT_EQ(response->optionContracts.size(), 2u);
    EXPECT_EQ(response->optionContracts[1]->optionType, SymbolOptionType::putVanilla);
    ASSERT_EQ(response->instrumentInfoGroups.size(), 2u);

    const InstrumentInfoGroup& spx = response->instrumentInfoGroups[0];
    EXPECT_EQ(spx.tradableID, 100);
    EXPECT_EQ(spx.instrumentID, 10);
    // The group id is sent as -4 and stays negative; it is not replaced by a default.
    EXPECT_EQ(spx.instrumentGroupID, -4);
    EXPECT_EQ(spx.type, KXInstrumentType::options);
    EXPECT_EQ(spx.tradingEx, "CBOE");
    EXPECT_EQ(spx.marketDataEx, "OPRA");
    EXPECT_EQ(spx.name, "SPX");
    EXPECT_EQ(spx.overview, "S&P 500 options");
    EXPECT_EQ(spx.tickSize, 0.05);
    EXPECT_EQ(spx.baseInstrumentID, 9);
    EXPECT_EQ(spx.underlier, "SPX index");
    EXPECT_EQ(spx.underlierCountryID, 840);
    EXPECT_EQ(spx.underlierDescription, "Index");
    EXPECT_EQ(spx.underlierTradingExchange, "CBOE");
    EXPECT_EQ(spx.countryID, 840);
    ASSERT_EQ(spx.expirationGroupBeans.size(), 1u);
    EXPECT_EQ(spx.expirationGroupBeans[0].contractID, 77);
    // An element without a route id adds none.
    EXPECT_EQ(spx.routeIDs, (std::vector<std::int32_t>{5, 7, 5}));
    ASSERT_TRUE(spx.localizationMap);
    // Two texts for "fr" make one entry, and the later one replaces the earlier, so the name is
    // "second" and not "premier".
    ASSERT_EQ(spx.localizationMap->size(), 1u);
    EXPECT_EQ(spx.localizationMap->at("fr").name(), "second");

    const InstrumentInfoGroup& bare = response->instrumentInfoGroups[1];
    // A missing instrument id is 0 in this list, but -1 when a single instrument message is
    // decoded.
    EXPECT_EQ(bare.instrumentID, 0);
    // Raw 18 has no case. As in the instrument message, this gives unknown and not an absent type.
    EXPECT_EQ(bare.type, KXInstrumentType::unknown);
    EXPECT_TRUE(bare.routeIDs.empty());
    EXPECT_FALSE(bare.localizationMap || bare.baseInstrumentID || bare.underlierDescription);

    const auto none = InstrumentListResponseMessageDecoder::decode(
        *MessageFactory(MessageID::instrumentListResponse).build());
    // Both lists are plain and empty when the reply has no groups, so they can be looped over
    // without a check. The lists of the instrument message are absent instead and have to be
    // tested first.
    EXPECT_TRUE(none->instrumentInfoGroups.empty());
    EXPECT_TRUE(none->optionContracts.empty());
}

// Checks the reply that holds the option contracts of a single contract id. It uses the binary
// option types 2 and 3, which the other tests leave out.
TEST(InstrumentStrikeResponseDecoder, ContractsOfOneContract) {
    const auto response = InstrumentStrikeResponseDecoder::decode(*throughWire(
        *MessageFactory(MessageID::instrumentStrikesResponse)
             .int64(FieldID::contractID, 77)
             .group(GroupType::optionContract, [](MessageFactory& c) { fillOptionContract(c, 10, 2, 77); })
             .group(GroupType::optionContract, [](MessageFactory& c) { fillOptionContract(c, 15, 3, 77); })
             .build()));
    EXPECT_EQ(response->contractID, 77);
    ASSERT_EQ(response->optionContracts.size(), 2u);
    // Raw 2 reads as callBinary, following the vanilla call at 0 and the vanilla put at 1.
    EXPECT_EQ(response->optionContracts[0]->optionType, SymbolOptionType::callBinary);
    EXPECT_EQ(response->optionContracts[1]->strikePrice, 15);

    // Run on any reply: a reject gives a response of defaults.
    const auto reject = InstrumentStrikeResponseDecoder::decode(
        *MessageFactory(MessageID::businessReject).text(FieldID::comment, "no").build());
    // The decoder does not check the message id; the reject just lacks the fields it looks for. A
    // contract id of 0 with no contracts can therefore mean a refused request, and the result
    // itself does not say so.
    EXPECT_EQ(reject->contractID, 0);
    EXPECT_TRUE(reject->optionContracts.empty());
}

// Extra fields of an instrument group land in an ordinary string map, with the keys as sent. They
// do not go through the key matching and first-value rule that the fields of an option contract
// follow.
TEST(InstrumentGroupDecoder, ExtraFieldsKeepEveryName) {
    const auto group = InstrumentGroupDecoder::decode(*throughWire(
        *MessageFactory(MessageID::instrumentGroup)
             .int32(FieldID::instrumentTypeId, 12)
             .int32(FieldID::superId, 1)
             .text(FieldID::description, "Futures on indices")
             .text(FieldID::name, "Index futures")
             .group(GroupType::keyValueBean,
                    [](MessageFactory& kv) { kv.text(FieldID::key, "a").text(FieldID::value, "1"); })
             .group(GroupType::keyValueBean,
                    [](MessageFactory& kv) { kv.text(FieldID::key, "a").text(FieldID::value, "2"); })
             .group(GroupType::keyValueBean, [](MessageFactory& kv) { kv.text(FieldID::value, "unnamed"); })
             .build()));
    EXPECT_EQ(group->groupID, 12);
    EXPECT_EQ(group->superID, 1);
    EXPECT_EQ(group->overview, "Futures on indices");
    EXPECT_EQ(group->name, "Index futures");
    // Three elements give two entries. Key "a" is sent with 1 and then 2, and the last value
    // stays; the element without a key is kept as well, under an empty name.
    EXPECT_EQ(group->externalFields,
              (std::unordered_map<std::string, std::string>{{"a", "2"}, {"", "unnamed"}}));

    const auto bare = InstrumentGroupDecoder::decode(*MessageFactory(MessageID::instrumentGroup).build());
    EXPECT_EQ(bare->groupID, 0);
    EXPECT_EQ(bare->name, "");
    // With no holder the map is absent, in contrast to the empty holder checked next.
    EXPECT_FALSE(bare->externalFields);
    const auto emptyHolder = InstrumentGroupDecoder::decode(
        *withEmptyHolders(MessageFactory(MessageID::instrumentGroup).build(), {GroupType::keyValueBean}));
    // A holder without elements gives a map that is present but empty. The groups of the
    // instrument message behave differently, as their empty holders leave the member absent.
    ASSERT_TRUE(emptyHolder->externalFields);
    EXPECT_TRUE(emptyHolder->externalFields->empty());
}

// Covers two small decoders and how they report missing fields. The trade instrument decoder fills
// in plain defaults, while the price limits decoder leaves the members absent, so for limits a
// missing value can be told from a zero.
TEST(TradeInstrumentAndPriceLimitsDecoders, MissingFields) {
    // The constructor sets -1, yet decoding a message without the id gives 0, as checked below. A
    // test for -1 would miss a decoded message that lacks its id.
    EXPECT_EQ(TradeInstrumentMessage().tradableInstrumentID, -1);
    const auto bare =
        TradeInstrumentMessageDecoder::decode(*MessageFactory(MessageID::tradeInstrumentMessage).build());
    EXPECT_EQ(bare->tradableInstrumentID, 0);
    EXPECT_EQ(bare->tradeSessionStatusId, 0);
    EXPECT_EQ(bare->exchangeSessionName, "");

    const auto state =
        TradeInstrumentMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::tradeInstrumentMessage)
                                                                .int64(FieldID::tradableInstrumentId, 88)
                                                                .int32(FieldID::tradeSessionStatusId, -2)
                                                                .text(FieldID::exchangeSessionName, "Auction")
                                                                .build()));
    EXPECT_EQ(state->tradableInstrumentID, 88);
    EXPECT_EQ(state->tradeSessionStatusId, -2);
    EXPECT_EQ(state->exchangeSessionName, "Auction");

    const auto limits = PriceLimitsMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::priceLimits).float64(FieldID::priceHighLimit, 1.5).build()));
    EXPECT_EQ(limits->high, 1.5);
    // One limit may come without the other: high is set from its own field and does not cause low
    // to be filled in.
    EXPECT_FALSE(limits->tradableID || limits->low);
}

// Decodes a custom list with its picture bytes, member ids and translated name, then tries unknown
// list types and a message without fields.
TEST(CustomListMessageDecoder, ListWithMembersAndTexts) {
    MessageFactory m(MessageID::customListMessage);
    m.int64(FieldID::id, 55)
        .text(FieldID::name, "Tech")
        .text(FieldID::description, "Technology shares")
        .data(FieldID::rawBytes, Bytes{0x89, 0x50})
        .int32(FieldID::listType, 2)
        .group(GroupType::i18N,
               [](MessageFactory& l) { l.text(FieldID::lang, "es").text(FieldID::name, "Tecnología"); });
    // addArray takes int32 values, so this 64-bit id list is added to the message directly. Like
    // the routes, it has to be in place before the build() call that feeds the decoder.
    m.build()->addField(Field(FieldID::tradableInstrumentIDs, std::vector<std::int64_t>{3, 1, 2}));
    const auto list = CustomListMessageDecoder::decode(*throughWire(*m.build()));
    EXPECT_EQ(list->id, 55);
    EXPECT_EQ(list->name, "Tech");
    EXPECT_EQ(list->overview, "Technology shares");
    EXPECT_EQ(list->imageData, (Bytes{0x89, 0x50}));
    // The ids are sent out of numeric order on purpose of the check: they must come back as 3, 1,
    // 2, so the decoder may not sort them.
    EXPECT_EQ(list->tradableIDs, (std::vector<std::int64_t>{3, 1, 2}));
    // Raw 2 reads as industryDefenition.
    EXPECT_EQ(list->type, CustomInstrumentListType::industryDefenition);
    ASSERT_TRUE(list->localizationMap);
    EXPECT_EQ(list->localizationMap->at("es").name(), "Tecnología");

    // One number above the known types and one below zero. Both leave the type absent, so there is
    // no unknown case here as there is for the instrument type.
    for (std::int32_t raw : {5, -1}) {
        const auto unknown = CustomListMessageDecoder::decode(
            *MessageFactory(MessageID::customListMessage).int32(FieldID::listType, raw).build());
        EXPECT_FALSE(unknown->type) << raw;
    }
    const auto bare = CustomListMessageDecoder::decode(*MessageFactory(MessageID::customListMessage).build());
    // Every member in the chain is absent without its field, the id included, which sets this
    // decoder apart from those that fall back to 0 or -1.
    EXPECT_FALSE(bare->id || bare->name || bare->imageData || bare->tradableIDs || bare->type ||
                 bare->localizationMap);
}

} // namespace
} // namespace quantelo
