/*
 * Checks the decoders for single quotes, depth entries, depth packages and trades, using messages
 * built with MessageFactory, fullQuote, fillEntry or package. The decoders share one rule for
 * symbols, held in expectQuoteSymbol: a symbol exists even when the message names no instrument,
 * with ids of 0. Packages differ from single entries in that they sort entries into bids and asks
 * and put their own symbol on each. The table tests fix the raw codes, the packed buyer and seller
 * ids and the text form of the source id, including values that must decode to nothing.
 */
#include "decoders/quotes/QuoteMessageDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::fullQuote;
using test::MessageFactory;
using test::throughWire;

// Checks a symbol named by tradable id and route. ASSERT_TRUE leaves only this helper, not the
// calling test, and it guards the dereferences below.
void expectQuoteSymbol(const std::optional<SymbolID>& id, std::int64_t tradable, std::int32_t route) {
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->tradableID(), tradable);
    // The instrument id is expected to be -1 in every case, including messages without any id
    // field, where tradable and route are 0.
    EXPECT_EQ(id->instrumentID(), -1);
    EXPECT_EQ(id->routeID(), route);
    EXPECT_FALSE(id->isContinuous());
}

// Both message ids share one decoder and must give the same fields. The expected numbers below are
// those that fullQuote puts in, so the two have to change together.
TEST(QuoteMessageDecoder, EveryFieldThroughTheWireForBothQuoteTypes) {
    for (MessageID type : {MessageID::level1Quote, MessageID::level4Quote}) {
        // Adds the message type to each failure, since the same checks run once per type and the
        // line number alone would not tell them apart.
        SCOPED_TRACE(toString(type));
        const auto quote = QuoteMessageDecoder::decode(*throughWire(*fullQuote(type).build()));
        EXPECT_EQ(quote->bid, 1.1);
        EXPECT_EQ(quote->ask, 1.2);
        EXPECT_EQ(quote->bidSize, 1000);
        EXPECT_EQ(quote->askSize, 2000);
        EXPECT_EQ(quote->date, 1'700'000'000'123);
        // 65535 is the largest unsigned 16-bit value; read as signed 16-bit it would turn into -1.
        EXPECT_EQ(quote->subID, 65535);
        // The tradable id does not fit in 32 bits. Cut to 32 bits, 5000000001 would become
        // 705032705, so this catches a narrowing read.
        expectQuoteSymbol(quote->symbolId, 5'000'000'001, 3);
        EXPECT_EQ(quote->bidVenue, 11);
        EXPECT_EQ(quote->askVenue, -12);
    }
}

// A quote without fields still has a symbol and a subID of 0, so callers cannot tell a missing
// subID from a sent 0. The other members have no value.
TEST(QuoteMessageDecoder, NoFieldStillNamesAnInstrument) {
    const auto quote = QuoteMessageDecoder::decode(*MessageFactory(MessageID::level1Quote).build());
    expectQuoteSymbol(quote->symbolId, 0, 0);
    EXPECT_EQ(quote->subID, 0);
    EXPECT_FALSE(quote->bid || quote->ask || quote->bidSize || quote->askSize || quote->date ||
                 quote->bidVenue || quote->askVenue);
}

// Adds the fields of one depth entry to a factory owned by the caller. The numbers all differ, so
// a decoder that reads one field in place of another fails the test.
void fillEntry(MessageFactory& entry) {
    entry.float64(FieldID::price, 99.5)
        .float64(FieldID::volume, 7)
        .text(FieldID::source, "NYSE")
        .text(FieldID::quoteId, "q-1")
        .date(FieldID::date, 1'700'000'000'000)
        .boolean(FieldID::isClosed, true)
        .int16(FieldID::sourceId, 42)
        .int8(FieldID::side, 2)
        .int64(FieldID::tradableInstrumentId, 5)
        .int32(FieldID::routeId, 9)
        .int32(FieldID::numberOfOrders, 3)
        .int32(FieldID::mdOrderId, -8)
        .int32(FieldID::prevMdOrderId, 41)
        .int8(FieldID::quoteType, 1);
}

TEST(Level2QuoteMessageDecoder, EveryFieldThroughTheWire) {
    MessageFactory factory(MessageID::level2Quote);
    // The factory is filled in place, so this must come before build.
    fillEntry(factory);
    const auto entry = Level2QuoteMessageDecoder::decode(*throughWire(*factory.build()));
    EXPECT_EQ(entry->price, 99.5);
    // The volume field becomes size.
    EXPECT_EQ(entry->size, 7);
    EXPECT_EQ(entry->source, "NYSE");
    EXPECT_EQ(entry->quoteId, "q-1");
    EXPECT_EQ(entry->date, 1'700'000'000'000);
    EXPECT_EQ(entry->isClosed, true);
    EXPECT_EQ(entry->sourceID, 42);
    // Side 2 is ask, and quoteType 1 below is the indicative auction price.
    EXPECT_EQ(entry->side, Level2QuoteSide::ask);
    expectQuoteSymbol(entry->symbolId, 5, 9);
    EXPECT_EQ(entry->numberOfOrders, 3);
    EXPECT_EQ(entry->mdOrderId, -8);
    EXPECT_EQ(entry->prevMDOrderID, 41);
    EXPECT_EQ(entry->quoteType, MDQuoteType::indicativeAuctionPrice);
}

// Not every member signals absence with an empty optional. mdOrderId falls back to 0 but
// prevMDOrderID to -1, so the two need different checks.
TEST(Level2QuoteMessageDecoder, NoFieldGivesTheAbsentValues) {
    const auto entry = Level2QuoteMessageDecoder::decode(*MessageFactory(MessageID::level2Quote).build());
    EXPECT_EQ(entry->quoteId, "");
    EXPECT_EQ(entry->mdOrderId, 0);
    EXPECT_EQ(entry->prevMDOrderID, -1);
    expectQuoteSymbol(entry->symbolId, 0, 0);
    EXPECT_FALSE(entry->price || entry->size || entry->source || entry->date || entry->isClosed ||
                 entry->sourceID || entry->side || entry->numberOfOrders || entry->quoteType);
}

// One raw number is sent as both side and quoteType, as the two tables differ: 0 is no side but is
// a price kind, and -1 is the reverse.
TEST(Level2QuoteMessageDecoder, SideAndPriceKindTables) {
    struct Row {
        std::int8_t raw;
        std::optional<Level2QuoteSide> side;
        std::optional<MDQuoteType> quoteType;
    };
    // Level2QuoteSide::null is a value of its own, given for -1, and differs from std::nullopt,
    // given for raw 0 and 3. Code that tests only whether a side is present would let the null
    // side through.
    for (const Row& row :
         {Row{-1, Level2QuoteSide::null, std::nullopt}, Row{0, std::nullopt, MDQuoteType::none},
          Row{1, Level2QuoteSide::bid, MDQuoteType::indicativeAuctionPrice},
          Row{2, Level2QuoteSide::ask, MDQuoteType::forbiddenPrice}, Row{3, std::nullopt, std::nullopt}}) {
        const auto entry = Level2QuoteMessageDecoder::decode(*MessageFactory(MessageID::level2Quote)
                                                                  .int8(FieldID::side, row.raw)
                                                                  .int8(FieldID::quoteType, row.raw)
                                                                  .build());
        // The cast makes the failure text show a number, since std::int8_t prints as a character.
        EXPECT_EQ(entry->side, row.side) << int(row.raw);
        EXPECT_EQ(entry->quoteType, row.quoteType) << int(row.raw);
    }
}

// A package for tradable 7 on route 3 with one entry per side value (no value:
// no side field), each entry naming tradable 5 on route 9.
std::shared_ptr<Message> package(std::vector<std::optional<std::int8_t>> sides,
                                 std::optional<std::int8_t> type = std::nullopt) {
    MessageFactory factory(MessageID::level2QuoteAggregated);
    // Without a type the field is left out altogether, which lets PackageType check the default
    // apart from an explicit 0.
    if (type)
        factory.int8(FieldID::type, *type);
    factory.int64(FieldID::tradableInstrumentId, 7).int32(FieldID::routeId, 3);
    // Numbers every entry, including those without a side, so a quoteId such as e2 gives the
    // position in the sides argument even after entries were dropped or split.
    int number = 0;
    for (const auto& side : sides) {
        factory.group(GroupType::price, [&](MessageFactory& entry) {
            entry.text(FieldID::quoteId, "e" + std::to_string(number++))
                .int64(FieldID::tradableInstrumentId, 5)
                .int32(FieldID::routeId, 9);
            if (side)
                entry.int8(FieldID::side, *side);
        });
    }
    return factory.build();
}

TEST(Level2QuotePackageMessageDecoder, EntriesSplitBySideInArrivalOrder) {
    // Sides 1, 2, 1 name the entries e0, e1 and e2: e0 and e2 go to bids and e1 to asks, each list
    // keeping the order of arrival.
    const auto decoded = Level2QuotePackageMessageDecoder::decode(*throughWire(*package({1, 2, 1}, 1)));
    EXPECT_EQ(decoded->type, Level2GroupType::snapshot);
    expectQuoteSymbol(decoded->symbolId, 7, 3);
    ASSERT_EQ(decoded->bids.size(), 2u);
    ASSERT_EQ(decoded->asks.size(), 1u);
    EXPECT_EQ(decoded->bids[0].quoteId, "e0");
    EXPECT_EQ(decoded->bids[1].quoteId, "e2");
    EXPECT_EQ(decoded->asks[0].quoteId, "e1");
    // Every entry names the package's instrument, not its own.
    for (const auto* side : {&decoded->bids, &decoded->asks}) {
        for (const auto& entry : *side)
            expectQuoteSymbol(entry.symbolId, 7, 3);
    }
}

TEST(Level2QuotePackageMessageDecoder, EntriesWithoutABookSideAreDropped) {
    // Only the last entry, e4 with side 2, survives. Raw 0, 5 and a missing field give no side,
    // while -1 gives the null side, so the split has to match bid and ask explicitly and not just
    // check that a side exists.
    const auto decoded = Level2QuotePackageMessageDecoder::decode(*package({0, -1, std::nullopt, 5, 2}));
    EXPECT_TRUE(decoded->bids.empty());
    ASSERT_EQ(decoded->asks.size(), 1u);
    EXPECT_EQ(decoded->asks[0].quoteId, "e4");
}

// A missing type and 0 mean incremental; 7 and -1 mean snapshot, just like the 1 used above.
// Unlike the side codes, an odd type value does not lead to a missing one.
TEST(Level2QuotePackageMessageDecoder, PackageType) {
    EXPECT_EQ(Level2QuotePackageMessageDecoder::decode(*package({}))->type, Level2GroupType::incremental);
    EXPECT_EQ(Level2QuotePackageMessageDecoder::decode(*package({}, 0))->type, Level2GroupType::incremental);
    EXPECT_EQ(Level2QuotePackageMessageDecoder::decode(*package({}, 7))->type, Level2GroupType::snapshot);
    EXPECT_EQ(Level2QuotePackageMessageDecoder::decode(*package({}, -1))->type, Level2GroupType::snapshot);
}

TEST(Level2QuotePackageMessageDecoder, NoFieldGivesAnEmptyIncrementalPackage) {
    const auto decoded =
        Level2QuotePackageMessageDecoder::decode(*MessageFactory(MessageID::level2QuoteAggregated).build());
    EXPECT_EQ(decoded->type, Level2GroupType::incremental);
    expectQuoteSymbol(decoded->symbolId, 0, 0);
    EXPECT_TRUE(decoded->bids.empty());
    EXPECT_TRUE(decoded->asks.empty());
}

// The type field carries the trade side here, volume becomes size and venue becomes lastVenue.
// Buyer and seller share one 32-bit field: 131075 is 2 * 65536 + 3, so the buyer is 2 and the
// seller 3.
TEST(Level3QuoteMessageDecoder, EveryFieldThroughTheWire) {
    const auto trade =
        Level3QuoteMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::level3Quote)
                                                            .float64(FieldID::price, 10.25)
                                                            .float64(FieldID::volume, 300)
                                                            .text(FieldID::exchange, "XETRA")
                                                            .date(FieldID::date, 1'600'000'000'000)
                                                            .int8(FieldID::type, 4)
                                                            .int32(FieldID::sourceBuyerSellerId, 131075)
                                                            .int64(FieldID::tradableInstrumentId, 12)
                                                            .int32(FieldID::routeId, 6)
                                                            .uint16(FieldID::subID, 2)
                                                            .int16(FieldID::venue, 14)
                                                            .int64(FieldID::openInterest, 12345)
                                                            .text(FieldID::source, "27")
                                                            .build()));
    EXPECT_EQ(trade->price, 10.25);
    EXPECT_EQ(trade->size, 300);
    EXPECT_EQ(trade->exchange, "XETRA");
    EXPECT_EQ(trade->date, 1'600'000'000'000);
    EXPECT_EQ(trade->side, TradeOperation::RLP);
    EXPECT_EQ(trade->buyerID, 2);
    EXPECT_EQ(trade->sellerID, 3);
    expectQuoteSymbol(trade->symbolId, 12, 6);
    EXPECT_EQ(trade->subID, 2);
    EXPECT_EQ(trade->lastVenue, 14);
    EXPECT_EQ(trade->openInterest, 12345);
    // This id comes from the source text "27", not from a numeric field.
    EXPECT_EQ(trade->sourceID, 27);
}

// subID has no value here when it was not sent, while QuoteMessageDecoder gives 0 for the same
// case. Only the symbol is filled in.
TEST(Level3QuoteMessageDecoder, NoFieldGivesTheAbsentValues) {
    const auto trade = Level3QuoteMessageDecoder::decode(*MessageFactory(MessageID::level3Quote).build());
    expectQuoteSymbol(trade->symbolId, 0, 0);
    EXPECT_FALSE(trade->price || trade->size || trade->exchange || trade->date || trade->side ||
                 trade->buyerID || trade->sellerID || trade->sourceID || trade->subID || trade->lastVenue ||
                 trade->openInterest);
}

// Trade sides count from 0, so 1 is sell here but bid in the depth entries; the two tables cannot
// be shared. As there, -1 is an explicit null value, and codes outside the table, 5 and -2, give
// none.
TEST(Level3QuoteMessageDecoder, SideTable) {
    const std::vector<std::pair<std::int8_t, std::optional<TradeOperation>>> rows = {
        {-1, TradeOperation::null},
        {0, TradeOperation::buy},
        {1, TradeOperation::sell},
        {2, TradeOperation::crossTrade},
        {3, TradeOperation::auction},
        {4, TradeOperation::RLP},
        {5, std::nullopt},
        {-2, std::nullopt},
    };
    for (const auto& [raw, side] : rows) {
        const auto trade = Level3QuoteMessageDecoder::decode(
            *MessageFactory(MessageID::level3Quote).int8(FieldID::type, raw).build());
        EXPECT_EQ(trade->side, side) << int(raw);
    }
}

// The upper 16 bits hold the buyer and the lower 16 bits the seller, and each half is judged on
// its own. A packed 0 gives two ids of 0, not two missing ones.
TEST(Level3QuoteMessageDecoder, BuyerAndSellerHalves) {
    struct Row {
        std::int32_t packed;
        std::optional<std::int16_t> buyer;
        std::optional<std::int16_t> seller;
    };
    // 0x00018000 has 1 above and 32768 below, so only the buyer stands. -65536 + 5 is 0xFFFF0005,
    // whose upper half is 65535, so only the seller 5 stands.
    for (const Row& row : {Row{131075, 2, 3}, Row{0, 0, 0}, Row{0x7FFF7FFF, 32767, 32767},
                           // A half above 32767 is no id; the other half stands.
                           Row{0x00018000, 1, std::nullopt}, Row{-65536 + 5, std::nullopt, 5}}) {
        const auto trade = Level3QuoteMessageDecoder::decode(
            *MessageFactory(MessageID::level3Quote).int32(FieldID::sourceBuyerSellerId, row.packed).build());
        EXPECT_EQ(trade->buyerID, row.buyer) << row.packed;
        EXPECT_EQ(trade->sellerID, row.seller) << row.packed;
    }
}

// The whole text must be a decimal number that fits in 16 signed bits. A minus sign is accepted,
// but a plus sign, a leading space or trailing letters are not, which matches std::from_chars when
// it must consume all the text. 32768 gives no value instead of wrapping to -32768.
TEST(Level3QuoteMessageDecoder, SourceIdIsTheSourceTextAsANumber) {
    const std::vector<std::pair<std::string, std::optional<std::int16_t>>> rows = {
        {"27", 27},
        {"-3", -3},
        {"32767", 32767},
        {"32768", std::nullopt},
        {"", std::nullopt},
        {"NYSE", std::nullopt},
        {"12a", std::nullopt},
        {" 5", std::nullopt},
        {"+5", std::nullopt},
    };
    for (const auto& [text, number] : rows) {
        const auto trade = Level3QuoteMessageDecoder::decode(
            *MessageFactory(MessageID::level3Quote).text(FieldID::source, text).build());
        // The quotes in the failure text make an empty text or a leading space visible.
        EXPECT_EQ(trade->sourceID, number) << '"' << text << '"';
    }
    // The numeric source id field of the depth entries is not read for trades.
    const auto trade = Level3QuoteMessageDecoder::decode(
        *MessageFactory(MessageID::level3Quote).int16(FieldID::sourceId, 4).build());
    EXPECT_FALSE(trade->sourceID);
}

} // namespace
} // namespace quantelo
