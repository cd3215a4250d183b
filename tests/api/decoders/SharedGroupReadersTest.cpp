#include "decoders/shared/SharedGroupReaders.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

#include <limits>

namespace quantelo {
namespace {

using test::MessageFactory;

using Rows = std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>;

// A message with one element of `type` per row, the row's texts under `first`
// and `second` (no value: no field).
std::shared_ptr<Message> withElements(GroupType type, FieldID first, FieldID second, const Rows& rows) {
    MessageFactory factory(MessageID::instrument);
    for (const auto& [a, b] : rows) {
        factory.group(type, [&, a = a, b = b](MessageFactory& element) {
            if (a)
                element.text(first, *a);
            if (b)
                element.text(second, *b);
        });
    }
    return factory.build();
}

TEST(ExtendedFieldsRule, NamesMatchWithoutLetterCaseAndLaterValuesWin) {
    const auto message = withElements(GroupType::keyValueBean, FieldID::key, FieldID::value,
                                      {{"Lot size", "100"},
                                       {"SERIES", "EQ"},
                                       {"series", "BE"},
                                       {"Lot  size", "7"},
                                       {"Unknown", "x"},
                                       {std::nullopt, "y"},
                                       {"gsm flag", std::nullopt}});
    ExtendedFields fields{{"stale", "1"}};
    readExtendedFields(*test::throughWire(*message), fields);
    EXPECT_EQ(fields, (ExtendedFields{{"Lot size", "100"}, {"Series", "BE"}, {"GSM flag", ""}}));
    EXPECT_EQ(externalFieldText(fields, InstrumentExternalFieldType::lotSize), "100");
}

TEST(ExtendedFieldsRule, MissingGroupLeavesTheFields) {
    ExtendedFields fields{{"Lot size", "5"}};
    readExtendedFields(*MessageFactory(MessageID::instrument).build(), fields);
    EXPECT_EQ(fields.size(), 1u);
}

TEST(LocalizedTextsRule, OneEntryPerLanguage) {
    const auto message =
        MessageFactory(MessageID::instrument)
            .group(GroupType::i18N,
                   [](MessageFactory& e) {
                       e.text(FieldID::lang, "en")
                           .text(FieldID::name, "Apple")
                           .text(FieldID::description, "first");
                   })
            .group(GroupType::i18N,
                   [](MessageFactory& e) {
                       e.text(FieldID::lang, "en")
                           .text(FieldID::name, "Apple Inc.")
                           .text(FieldID::description, "second");
                   })
            .group(GroupType::i18N, [](MessageFactory& e) { e.text(FieldID::name, "no language"); })
            .build();
    const auto map = readLocalizationMap(*test::throughWire(*message));
    ASSERT_TRUE(map);
    ASSERT_EQ(map->size(), 2u);
    const auto& english = map->at("en");
    EXPECT_EQ(english.name(), "Apple Inc.");
    EXPECT_EQ(english.owerview(), "second");
    EXPECT_EQ(english.key(), "en");
    const auto& unnamed = map->at("");
    EXPECT_EQ(unnamed.name(), "no language");
    EXPECT_EQ(unnamed.owerview(), "");
    EXPECT_EQ(unnamed.key(), "");

    EXPECT_FALSE(readLocalizationMap(*MessageFactory(MessageID::instrument).build()));
}

TEST(VariableTickGroupDecoder, UnusableSizesAndCostsReadAsOne) {
    struct Row {
        std::optional<double> lowLimit, tickSize, tickCost;
        double expectLow, expectSize, expectCost;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Row& row : {Row{10.0, 0.01, 2.5, 10.0, 0.01, 2.5},
                           Row{std::nullopt, 0.0, std::nullopt, 0, 1, 1}, Row{-3.0, -0.5, 0.0, -3.0, 1, 1},
                           Row{0.0, nan, -1.0, 0, 1, 1}, Row{std::nullopt, std::nullopt, nan, 0, 1, 1}}) {
        MessageFactory element;
        if (row.lowLimit)
            element.float64(FieldID::priceLowLimit, *row.lowLimit);
        if (row.tickSize)
            element.float64(FieldID::pointSize, *row.tickSize);
        if (row.tickCost)
            element.float64(FieldID::tickCost, *row.tickCost);
        const auto band = VariableTickGroupDecoder::decode(*element.build());
        EXPECT_EQ(band.lowLimit, row.expectLow);
        EXPECT_EQ(band.tickSize, row.expectSize);
        EXPECT_EQ(band.tickCost, row.expectCost);
    }
}

TEST(SupportedAggregationsGroupDecoder, OnlyWhatIsSent) {
    const auto aggregation =
        SupportedAggregationsGroupDecoder::decode(*MessageFactory().int32(FieldID::aggValue, 5).build());
    EXPECT_EQ(aggregation.value, 5);
    EXPECT_FALSE(aggregation.aggregationType || aggregation.period || aggregation.historyPeriodType);
}

} // namespace
} // namespace quantelo
