/*
 * Checks how portfolio messages become typed structs, from single status codes up to groups nested
 * in groups. A test builds a message with MessageFactory, often sends it through throughWire,
 * hands it to a static decode and compares the fields of the result. Three outcomes are kept apart
 * throughout: a value that was sent, a value that is absent, and a default such as 0 that replaces
 * a missing number. Lists follow the same idea, so a group that is present but has no elements
 * gives an empty list, while a missing group gives no list at all. The tests share no state and
 * can run in any order.
 */
#include "decoders/portfolio/PortfolioDecoders.h"
#include "decoders/portfolio/PortfolioStatisticsDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

// Adds a group holder that has a type but no elements, which is how a test gets a group that is
// present and empty. The holder list is copied, extended and set again, because a change to the
// local copy alone would not reach the message. The same message object is changed and returned,
// so the call can wrap build() directly.
std::shared_ptr<Message> withEmptyPortfolioHolder(std::shared_ptr<Message> message, GroupType type) {
    auto holders = message->groupByID();
    holders.emplace_back(static_cast<std::int32_t>(type));
    message->setGroupByID(std::move(holders));
    return message;
}

// A raw code with no enumerator must decode to nothing, just like a field that was never sent.
// Casting the number straight to the enum would break this, since 3 would then come back as a
// system status with no name.
TEST(PortfolioMessageDecoders, StatusesAndTypesWithoutACaseAreAbsent) {
    auto system = [](std::optional<std::int32_t> status) {
        MessageFactory m(MessageID::portfolioSystem);
        // Leaves the field out altogether for nullopt, so a missing status is tested apart from an
        // unknown one.
        if (status)
            m.int32(FieldID::status, *status);
        return PortfolioSystemMessageDecoder::decode(*m.build())->status;
    };
    EXPECT_EQ(system(2), PortfolioSystemStatus::remove);
    EXPECT_EQ(system(3), std::nullopt);
    EXPECT_EQ(system(std::nullopt), std::nullopt);

    auto investor = [](std::int32_t status) {
        return PortfolioInvestorMessageDecoder::decode(
                   *MessageFactory(MessageID::portfolioInvestor).int32(FieldID::status, status).build())
            ->status;
    };
    EXPECT_EQ(investor(1), PortfolioInvestorStatus::unassigned);
    // A negative code gets no special meaning here: it is one more value without a case.
    EXPECT_EQ(investor(-1), std::nullopt);

    // The type travels as an int8, whereas the two statuses above are int32, so the setter has to
    // match the width.
    auto realtime = [](std::int8_t type) {
        return PortfolioRealtimeStatisticsDecoder::decode(
                   *MessageFactory(MessageID::portfolioRealtimeStatistics).int8(FieldID::type, type).build())
            ->type;
    };
    // 14 and 15 sit on either side of a limit: 14 still maps to totalReturn, 15 is already absent.
    EXPECT_EQ(realtime(14), PortfolioRequestType::totalReturn);
    EXPECT_EQ(realtime(15), std::nullopt);
    EXPECT_EQ(realtime(-1), std::nullopt);
}

TEST(PortfolioMessageDecoders, EveryFieldThroughTheWire) {
    // The result is read after this statement has ended and its temporary messages are gone, so
    // the decoded struct must not point into the message it came from.
    const auto system =
        PortfolioSystemMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::portfolioSystem)
                                                                .int32(FieldID::portfolioSystemId, 4)
                                                                .int32(FieldID::status, 1)
                                                                .text(FieldID::login, "pm")
                                                                .text(FieldID::name, "Growth")
                                                                .build()));
    EXPECT_EQ(system->portfolioSystemID, 4);
    // Raw 1 is update here, while for an investor status raw 1 is unassigned. The two enums number
    // their cases independently, so one mapping cannot serve both.
    EXPECT_EQ(system->status, PortfolioSystemStatus::update);
    EXPECT_EQ(system->login, "pm");
    EXPECT_EQ(system->name, "Growth");

    const auto investor =
        PortfolioInvestorMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::portfolioInvestor)
                                                                  .int32(FieldID::portfolioSystemId, 4)
                                                                  .int32(FieldID::status, 0)
                                                                  .int32(FieldID::accountId, 501)
                                                                  .int32(FieldID::portfolioModelId, 8)
                                                                  .build()));
    EXPECT_EQ(investor->portfolioSystemID, 4);
    // Raw 0 is a real status, assigned, and must not be taken for a missing field.
    EXPECT_EQ(investor->status, PortfolioInvestorStatus::assigned);
    EXPECT_EQ(investor->accountID, 501);
    EXPECT_EQ(investor->modelID, 8);

    const auto model = PortfolioModelMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::portfolioModel)
                          .int32(FieldID::portfolioModelId, 8)
                          .int32(FieldID::portfolioSystemId, 4)
                          .text(FieldID::name, "Balanced")
                          .text(FieldID::description, "Half and half")
                          .float64(FieldID::percent, 100)
                          .group(GroupType::portfolioModelInstrumentEntry,
                                 [](MessageFactory& e) {
                                     // The ids are sent as two separate fields and come back
                                     // joined in one symbolID.
                                     e.int64(FieldID::tradableInstrumentId, 11)
                                         .int32(FieldID::routeId, 2)
                                         .float64(FieldID::percent, 60);
                                 })
                          .group(GroupType::portfolioModelInstrumentEntry, [](MessageFactory&) {})
                          .build()));
    EXPECT_EQ(model->portfolioModelID, 8);
    EXPECT_EQ(model->portfolioSystemID, 4);
    EXPECT_EQ(model->name, "Balanced");
    // The description field lands in the member named overview.
    EXPECT_EQ(model->overview, "Half and half");
    EXPECT_EQ(model->percent, 100);
    // ASSERT stops the test when the list is absent. With EXPECT the next lines would go on to
    // dereference an empty value.
    ASSERT_TRUE(model->modelGroups);
    ASSERT_EQ(model->modelGroups->size(), 2u);
    // SymbolID takes the route first and the tradable id second, so route 2 and tradable id 11
    // give SymbolID(2, 11).
    EXPECT_EQ(model->modelGroups->at(0).symbolID, SymbolID(2, 11));
    EXPECT_EQ(model->modelGroups->at(0).percent, 60);
    // An entry without ids still names an instrument.
    EXPECT_EQ(model->modelGroups->at(1).symbolID, SymbolID(0, 0));
    // A missing percent stays absent in a model entry. Day entries differ: there a missing number
    // becomes 0.
    EXPECT_FALSE(model->modelGroups->at(1).percent);

    const auto subscription = PortfolioModelSubscribeMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::portfolioModelSubscribe)
                          .int32(FieldID::status, 1)
                          .int32(FieldID::accountId, 501)
                          .int32(FieldID::portfolioModelId, 8)
                          .build()));
    // A subscription uses the investor status enum, so raw 1 means unassigned here too.
    EXPECT_EQ(subscription->status, PortfolioInvestorStatus::unassigned);
    EXPECT_EQ(subscription->accountID, 501);
    EXPECT_EQ(subscription->modelID, 8);

    const auto realtime = PortfolioRealtimeStatisticsDecoder::decode(
        *throughWire(*MessageFactory(MessageID::portfolioRealtimeStatistics)
                          .int32(FieldID::accountId, 501)
                          .int8(FieldID::type, 0)
                          .float64(FieldID::totalReturn, 7.5)
                          .group(GroupType::percentInstrumentRouteDayEntry,
                                 [](MessageFactory& e) {
                                     e.float64(FieldID::percent, 1.25)
                                         .date(FieldID::date, 1'700'000'000'000)
                                         .int64(FieldID::tradableInstrumentId, 11)
                                         .int32(FieldID::routeId, 2);
                                 })
                          .build()));
    EXPECT_EQ(realtime->accountID, 501);
    // Type 0 is a valid request type, so zero must survive decoding as a value.
    EXPECT_EQ(realtime->type, PortfolioRequestType::portfolioGrowth);
    EXPECT_EQ(realtime->totalReturn, 7.5);
    ASSERT_TRUE(realtime->percentInstrumentRouteDayEntryGroups);
    ASSERT_EQ(realtime->percentInstrumentRouteDayEntryGroups->size(), 1u);
    EXPECT_EQ(realtime->percentInstrumentRouteDayEntryGroups->at(0).percent, 1.25);
    // This date is too large for 32 bits, so narrowing it on the wire or in the struct would
    // change the number and fail here.
    EXPECT_EQ(realtime->percentInstrumentRouteDayEntryGroups->at(0).date, 1'700'000'000'000);
    EXPECT_EQ(realtime->percentInstrumentRouteDayEntryGroups->at(0).symbolID, SymbolID(2, 11));
}

// A caller can tell "no group sent" from "group sent with nothing in it": the first leaves the
// list unset, the second sets it to an empty list. Code that reads a list therefore has to check
// that it is set before looking at its size.
TEST(PortfolioMessageDecoders, PresentGroupsGiveListsMissingOnesNothing) {
    const auto without =
        PortfolioModelMessageDecoder::decode(*MessageFactory(MessageID::portfolioModel).build());
    EXPECT_FALSE(without->modelGroups);
    // Goes to the decoder straight from memory, so the result depends on the decoder's handling of
    // the empty holder and not on how such a holder is serialized.
    const auto empty = PortfolioModelMessageDecoder::decode(*withEmptyPortfolioHolder(
        MessageFactory(MessageID::portfolioModel).build(), GroupType::portfolioModelInstrumentEntry));
    ASSERT_TRUE(empty->modelGroups);
    EXPECT_TRUE(empty->modelGroups->empty());

    EXPECT_FALSE(InvestingStatisticsResponseMessageDecoder::decode(
                     *MessageFactory(MessageID::investingStatisticsResponse).build())
                     ->percentDayEntryGroup);
    const auto investing = InvestingStatisticsResponseMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::investingStatisticsResponse)
             .group(
                 GroupType::percentDayEntry,
                 [](MessageFactory& e) { e.float64(FieldID::percent, 0.5).date(FieldID::date, 86'400'000); })
             .group(GroupType::percentDayEntry, [](MessageFactory& e) { e.float64(FieldID::percent, -0.25); })
             .build()));
    ASSERT_TRUE(investing->percentDayEntryGroup);
    ASSERT_EQ(investing->percentDayEntryGroup->size(), 2u);
    // Entries keep the order in which they were added, so index 0 is the one with the date and
    // index 1 the one without.
    EXPECT_EQ(investing->percentDayEntryGroup->at(0).date, 86'400'000);
    EXPECT_EQ(investing->percentDayEntryGroup->at(1).percent, -0.25);
    // The second entry was sent without a date and holds 0, so 0 here cannot be told apart from a
    // date sent as 0.
    EXPECT_EQ(investing->percentDayEntryGroup->at(1).date, 0);
}

// requestID is an optional inside an optional. The outer level says whether the member was set at
// all, and decoding sets it every time in these cases; the inner level says whether the message
// carried an id. Flattening the two would lose the difference between a fresh struct and a decoded
// message without an id.
TEST(CancelPortfolioModelMessageDecoder, RequestIdIsAlwaysSet) {
    // A default-constructed message has even the outer level empty, which is the state that decode
    // changes.
    EXPECT_FALSE(CancelPortfolioModelMessage().requestID.has_value());

    const auto without = CancelPortfolioModelMessageDecoder::decode(
        *MessageFactory(MessageID::cancelPortfolioModel).int32(FieldID::portfolioModelId, 8).build());
    EXPECT_EQ(without->portfolioModelID, 8);
    ASSERT_TRUE(without->requestID.has_value());
    // Outer level set, inner level empty: the message was decoded and had no request id.
    EXPECT_FALSE(without->requestID->has_value());

    const auto with = CancelPortfolioModelMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::cancelPortfolioModel).int32(FieldID::requestId, 31).build()));
    ASSERT_TRUE(with->requestID.has_value());
    // One dereference removes the outer level; the inner optional is then compared with 31
    // directly.
    EXPECT_EQ(*with->requestID, 31);
}

// Each of the seven list members depends on its own group type. Without groups all are unset, and
// adding one holder must set that list and leave the others alone.
TEST(PortfolioStatisticsResponseMessageDecoder, ListsAreSetExactlyWhenTheirGroupIsPresent) {
    const auto none = PortfolioStatisticsResponseMessageDecoder::decode(
        *MessageFactory(MessageID::portfolioStatisticResponse).int32(FieldID::requestId, 12).build());
    EXPECT_EQ(none->requestID, 12);
    // Joined with ||, so a single list that is set by mistake makes the check fail.
    EXPECT_FALSE(none->absoluteDayEntryGroups || none->percentDayEntryGroups ||
                 none->percentAbsoluteDayEntryGroups || none->percentInstrumentRouteDayEntryGroups ||
                 none->portfolioMonthlyStatisticGroups || none->portfolioMonthlyInstrumentReturnStatistic ||
                 none->percentDayTypeEntryGroup);

    const auto one = PortfolioStatisticsResponseMessageDecoder::decode(*withEmptyPortfolioHolder(
        MessageFactory(MessageID::portfolioStatisticResponse).build(), GroupType::absoluteDayEntry));
    ASSERT_TRUE(one->absoluteDayEntryGroups);
    EXPECT_TRUE(one->absoluteDayEntryGroups->empty());
    EXPECT_FALSE(one->percentDayEntryGroups || one->percentDayTypeEntryGroup);
}

// Sends every list of the response in one message, with groups nested two levels deep. Besides
// copying values, the decoder has to reduce nested entries: from several candidates in a month or
// an instrument it keeps one total, one best and one worst.
TEST(PortfolioStatisticsResponseMessageDecoder, DayMonthAndInstrumentEntriesThroughTheWire) {
    // Returns a callback that fills one entry. It captures percent and type by value, because the
    // callback is used after this call has returned and its parameters are gone.
    auto dayType = [](double percent, std::int8_t type) {
        return [percent, type](MessageFactory& e) {
            e.float64(FieldID::percent, percent).date(FieldID::date, 1'000).int8(FieldID::type, type);
        };
    };
    // The percent is derived from the amount, so each entry can be recognised by either number: an
    // amount of 30 gives 0.3, and -5 gives -0.05.
    auto absoluteDayType = [](double amount, std::int8_t type) {
        return [amount, type](MessageFactory& e) {
            e.float64(FieldID::amount, amount)
                .float64(FieldID::percent, amount / 100)
                .date(FieldID::date, 2'000)
                .int8(FieldID::type, type);
        };
    };
    MessageFactory m(MessageID::portfolioStatisticResponse);
    m.int32(FieldID::requestId, 12)
        .group(GroupType::absoluteDayEntry,
               [](MessageFactory& e) { e.float64(FieldID::amount, 250).date(FieldID::date, 86'400'000); })
        .group(GroupType::percentDayEntry, [](MessageFactory& e) { e.float64(FieldID::percent, 1.5); })
        .group(GroupType::percentAbsoluteDayEntry,
               [](MessageFactory& e) {
                   e.float64(FieldID::percent, 2).float64(FieldID::amount, 20).date(FieldID::date, 3'000);
               })
        .group(GroupType::percentInstrumentRouteDayEntry,
               [](MessageFactory& e) { e.float64(FieldID::percent, 3); })
        .group(GroupType::portfolioMonthlyStatistic,
               [&](MessageFactory& month) {
                   // The month gets two totals, 4/40 and then 99/99, and four day entries. Type 1
                   // marks a best day and type 0 a worst day; the 77 with type 2 is neither, and
                   // must not win although it is the largest amount.
                   month
                       .group(GroupType::percentAbsoluteEntry,
                              [](MessageFactory& e) {
                                  e.float64(FieldID::percent, 4).float64(FieldID::amount, 40);
                              })
                       .group(GroupType::percentAbsoluteEntry,
                              [](MessageFactory& e) {
                                  e.float64(FieldID::percent, 99).float64(FieldID::amount, 99);
                              })
                       .group(GroupType::percentAbsoluteDayTypeEntry, absoluteDayType(10, 1))
                       .group(GroupType::percentAbsoluteDayTypeEntry, absoluteDayType(-5, 0))
                       .group(GroupType::percentAbsoluteDayTypeEntry, absoluteDayType(30, 1))
                       .group(GroupType::percentAbsoluteDayTypeEntry, absoluteDayType(77, 2));
               })
        .group(GroupType::portfolioMonthlyStatistic, [](MessageFactory&) {})
        .group(GroupType::portfolioMonthlyInstrumentReturnStatisticEntry,
               [&](MessageFactory& instrument) {
                   // The same pattern for an instrument: the worst candidates are -1 and -3, the
                   // best is 2, and 50 carries the unknown type 7 and must be ignored.
                   instrument.int64(FieldID::tradableInstrumentId, 11)
                       .int32(FieldID::routeId, 2)
                       .group(GroupType::percentDayTypeEntry, dayType(-1, 0))
                       .group(GroupType::percentDayTypeEntry, dayType(2, 1))
                       .group(GroupType::percentDayTypeEntry, dayType(-3, 0))
                       .group(GroupType::percentDayTypeEntry, dayType(50, 7));
               })
        .group(GroupType::portfolioMonthlyInstrumentReturnStatisticEntry, [](MessageFactory&) {})
        .group(GroupType::percentDayTypeEntry, dayType(6, 1))
        .group(GroupType::percentDayTypeEntry, [](MessageFactory& e) { e.int8(FieldID::type, 2); });

    const auto r = PortfolioStatisticsResponseMessageDecoder::decode(*throughWire(*m.build()));
    EXPECT_EQ(r->requestID, 12);
    // All seven lists must be set before any is dereferenced below, so one ASSERT guards the whole
    // rest of the test.
    ASSERT_TRUE(r->absoluteDayEntryGroups && r->percentDayEntryGroups && r->percentAbsoluteDayEntryGroups &&
                r->percentInstrumentRouteDayEntryGroups && r->portfolioMonthlyStatisticGroups &&
                r->portfolioMonthlyInstrumentReturnStatistic && r->percentDayTypeEntryGroup);
    EXPECT_EQ(r->absoluteDayEntryGroups->at(0).amount, 250);
    EXPECT_EQ(r->absoluteDayEntryGroups->at(0).date, 86'400'000);
    EXPECT_EQ(r->percentDayEntryGroups->at(0).percent, 1.5);
    EXPECT_EQ(r->percentAbsoluteDayEntryGroups->at(0).amount, 20);
    EXPECT_EQ(r->percentAbsoluteDayEntryGroups->at(0).date, 3'000);
    // The entry had a percent but no ids, and still gets a symbolID made of zeros.
    EXPECT_EQ(r->percentInstrumentRouteDayEntryGroups->at(0).symbolID, SymbolID(0, 0));

    ASSERT_EQ(r->portfolioMonthlyStatisticGroups->size(), 2u);
    const PortfolioMonthlyStatisticGroup& month = r->portfolioMonthlyStatisticGroups->at(0);
    ASSERT_TRUE(month.percentAbsoluteEntryGroup);
    // The first total is kept; the second would show up as 99 in both fields.
    EXPECT_EQ(month.percentAbsoluteEntryGroup->percent, 4);
    EXPECT_EQ(month.percentAbsoluteEntryGroup->amount, 40);
    ASSERT_TRUE(month.bestAbsoluteDayNameGroup && month.worstAbsoluteDayNameGroup);
    EXPECT_EQ(month.bestAbsoluteDayNameGroup->amount, 30);
    // Exact comparison works because 30.0 / 100 rounds to the same double as the literal 0.3.
    EXPECT_EQ(month.bestAbsoluteDayNameGroup->percent, 0.3);
    EXPECT_EQ(month.bestAbsoluteDayNameGroup->date, 2'000);
    EXPECT_EQ(month.worstAbsoluteDayNameGroup->amount, -5);
    // A month without content keeps its place in the list, with all three of its members absent.
    const PortfolioMonthlyStatisticGroup& quiet = r->portfolioMonthlyStatisticGroups->at(1);
    EXPECT_FALSE(quiet.percentAbsoluteEntryGroup || quiet.bestAbsoluteDayNameGroup ||
                 quiet.worstAbsoluteDayNameGroup);

    ASSERT_EQ(r->portfolioMonthlyInstrumentReturnStatistic->size(), 2u);
    const auto& instrument = r->portfolioMonthlyInstrumentReturnStatistic->at(0);
    EXPECT_EQ(instrument.symbolID, SymbolID(2, 11));
    ASSERT_TRUE(instrument.bestGroup && instrument.worstGroup);
    EXPECT_EQ(instrument.bestGroup->percent, 2);
    EXPECT_EQ(instrument.worstGroup->percent, -3);
    EXPECT_EQ(instrument.worstGroup->type, PortfolioStatisticType::worst);
    const auto& unnamed = r->portfolioMonthlyInstrumentReturnStatistic->at(1);
    ASSERT_TRUE(unnamed.symbolID);
    // With no ids sent, the tradable id and the route are 0 but the instrument id is -1, so code
    // that looks for an unset id must not test all three against the same value.
    EXPECT_EQ(unnamed.symbolID->tradableID(), 0);
    EXPECT_EQ(unnamed.symbolID->instrumentID(), -1);
    EXPECT_EQ(unnamed.symbolID->routeID(), 0);
    EXPECT_FALSE(unnamed.bestGroup || unnamed.worstGroup);

    // At the top level day type entries stay a plain list, with no choice of best and worst as
    // there is inside an instrument. Even the entry with an unknown type is kept.
    ASSERT_EQ(r->percentDayTypeEntryGroup->size(), 2u);
    EXPECT_EQ(r->percentDayTypeEntryGroup->at(0).type, PortfolioStatisticType::best);
    // A day entry without percent and date holds 0 in both; type 2 is no type.
    const PercentDayTypeEntryGroup& bare = r->percentDayTypeEntryGroup->at(1);
    EXPECT_EQ(bare.percent, 0.0);
    EXPECT_EQ(bare.date, 0);
    EXPECT_FALSE(bare.type);
}

} // namespace
} // namespace quantelo
