#include "decoders/rules/RuleDecoders.h"
#include "codec/wire/Group.h"
#include "decoders/shared/CustomButtonsGroupDecoder.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

TEST(RuleMessageDecoder, NameBeforeTheFirstEqualsSignValueEverythingAfter) {
    struct Row {
        std::optional<std::string> text;
        const char* name;
        const char* value;
    };
    const Row rows[] = {
        {"FUNCTION_TRADING=1", "FUNCTION_TRADING", "1"},
        {"VALUE_X=a=b", "VALUE_X", "a=b"},
        {"NAME=", "NAME", ""},
        {"=x", "", "x"},
        {"INSTRUMENT_TYPE_LIMITS={\"a\":\"b=c\"}", "INSTRUMENT_TYPE_LIMITS", "{\"a\":\"b=c\"}"},
        {"LOGO=aGk=", "LOGO", "aGk="},
        {"HELP_URL=https://x.test/?a=1&b=2", "HELP_URL", "https://x.test/?a=1&b=2"},
        {"NO_VALUE", "NO_VALUE", ""},
        {"", "", ""},
        {std::nullopt, "", ""},
    };
    for (const Row& row : rows) {
        MessageFactory m(MessageID::property);
        m.text(FieldID::name, "RULE");
        if (row.text)
            m.text(FieldID::value, *row.text);
        const auto rule = RuleMessageDecoder::decode(*throughWire(*m.build()));
        EXPECT_EQ(rule->name, row.name) << row.text.value_or("(none)");
        EXPECT_EQ(rule->value, row.value) << row.text.value_or("(none)");
    }
}

TEST(RuleMessageDecoder, OwnerTypeAndId) {
    auto decode = [](MessageFactory m) { return RuleMessageDecoder::decode(*m.build()); };
    auto property = [] { return MessageFactory(MessageID::property); };

    // A rule without an owner type belongs to the settings, not to the account
    // of a newly created rule.
    EXPECT_EQ(RuleMessage().ownerType, OwnerType::OWNER_ACCOUNT);
    EXPECT_EQ(decode(property())->ownerType, OwnerType::OWNER_SETTINGS);
    EXPECT_EQ(decode(property())->ownerId, 0);

    const auto owned = decode(property().int32(FieldID::ownerType, 2).int64(FieldID::id, 77));
    EXPECT_EQ(owned->ownerType, OwnerType::OWNER_USER);
    EXPECT_EQ(owned->ownerId, 77);
    EXPECT_EQ(decode(property().int32(FieldID::ownerType, 47))->ownerType, OwnerType::OWNER_AUTOBROKER);
    EXPECT_EQ(decode(property().int32(FieldID::ownerType, 48))->ownerType, OwnerType::OWNER_SETTINGS);
    EXPECT_EQ(decode(property().int32(FieldID::ownerType, -1))->ownerType, OwnerType::OWNER_SETTINGS);
    EXPECT_EQ(decode(property().int8(FieldID::ownerType, 2))->ownerType, OwnerType::OWNER_SETTINGS);
}

TEST(RuleMessageDecoder, OnlyPropertiesNamedRuleCarryRules) {
    EXPECT_TRUE(RuleMessageDecoder::carriesRule(
        *MessageFactory(MessageID::property).text(FieldID::name, "RULE").build()));
    EXPECT_FALSE(RuleMessageDecoder::carriesRule(
        *MessageFactory(MessageID::property).text(FieldID::name, "rule").build()));
    EXPECT_FALSE(RuleMessageDecoder::carriesRule(
        *MessageFactory(MessageID::property).text(FieldID::name, "BRANDING").build()));
    EXPECT_FALSE(RuleMessageDecoder::carriesRule(*MessageFactory(MessageID::property).build()));
}

// One margin group of a check, every field given.
void fillMargin(MessageFactory& g, std::int8_t side, std::int8_t marginMode) {
    g.int64(FieldID::tradableInstrumentId, 9001)
        .int32(FieldID::routeId, 4)
        .int64(FieldID::id, 12)
        .int32(FieldID::accountId, 31)
        .int32(FieldID::assetId, 840)
        .float64(FieldID::amount, 2)
        .float64(FieldID::buyInit, 100)
        .float64(FieldID::sellInit, 110)
        .float64(FieldID::buySupp, 50)
        .float64(FieldID::sellSupp, 55)
        .float64(FieldID::warnMarginSize, 80)
        .float64(FieldID::warnMarginSizeShort, 88)
        .float64(FieldID::trOffset, 0.5)
        .float64(FieldID::stopPrice, 1.05)
        .float64(FieldID::price, 1.1)
        .float64(FieldID::availableMargin, 5000)
        .int8(FieldID::orderType, 3)
        .int8(FieldID::operationMode, side)
        .int8(FieldID::marginMode, marginMode)
        .int8(FieldID::operationType, side == 1 ? 0 : 1)
        .float64(FieldID::swapBuy, -1.5)
        .float64(FieldID::swapSell, 0.7)
        .text(FieldID::name, "Reg T")
        .group(
            GroupType::commissionResponse,
            [](MessageFactory& c) {
                c.int8(FieldID::commissionType, 0).float64(FieldID::amount, 3.5).int32(FieldID::assetId, 840);
            })
        .group(GroupType::commissionResponse, [](MessageFactory& c) { c.int8(FieldID::commissionType, 11); })
        .group(GroupType::commissionResponse, [](MessageFactory& c) { c.float64(FieldID::amount, 1); });
}

TEST(CheckMarginResponseDecoder, BothSidesThroughTheWire) {
    MessageFactory m(MessageID::checkMarginResp);
    m.group(GroupType::margin, [](MessageFactory& g) {
         fillMargin(g, 1, 0);
     }).group(GroupType::margin, [](MessageFactory& g) { fillMargin(g, 2, 2); });
    const auto response = CheckMarginResponseDecoder::decode(*throughWire(*m.build()));
    ASSERT_EQ(response->marginGroups.size(), 2u);

    const MarginGroup& buy = response->marginGroups[0];
    EXPECT_EQ(buy.symbolID, SymbolID(4, 9001));
    EXPECT_EQ(buy.symbolID.instrumentID(), -1);
    EXPECT_EQ(buy.marginID, 12);
    EXPECT_EQ(buy.accountID, 31);
    EXPECT_EQ(buy.assetID, 840);
    EXPECT_EQ(buy.amount, 2);
    EXPECT_EQ(buy.buyInitMargin, 100);
    EXPECT_EQ(buy.sellInitMargin, 110);
    EXPECT_EQ(buy.buySuppMargin, 50);
    EXPECT_EQ(buy.sellSuppMargin, 55);
    EXPECT_EQ(buy.buyWarnMargin, 80);
    EXPECT_EQ(buy.sellWarnMargin, 88);
    EXPECT_EQ(buy.trailingOffset, 0.5);
    EXPECT_EQ(buy.stopPrice, 1.05);
    EXPECT_EQ(buy.price, 1.1);
    EXPECT_EQ(buy.availableMargin, 5000);
    EXPECT_EQ(buy.orderType, OrderType::limit);
    EXPECT_EQ(buy.operationMode, OperationMode::buy);
    // The group's own margin mode, not its side read again.
    EXPECT_EQ(buy.marginMode, MarginMode::doNotUseProfit);
    EXPECT_EQ(buy.operationType, MarketOperationType::buy);
    EXPECT_EQ(buy.swapBuy, -1.5);
    EXPECT_EQ(buy.swapSell, 0.7);
    EXPECT_EQ(buy.buyingPowerName, "Reg T");
    ASSERT_EQ(buy.commissionResponses.size(), 3u);
    EXPECT_EQ(buy.commissionResponses[0].commissionType, KXCommissionType::perLot);
    EXPECT_EQ(buy.commissionResponses[0].amount, 3.5);
    EXPECT_EQ(buy.commissionResponses[0].assetID, 840);
    EXPECT_EQ(buy.commissionResponses[1].commissionType, KXCommissionType::null);
    EXPECT_FALSE(buy.commissionResponses[1].amount || buy.commissionResponses[1].assetID);
    EXPECT_FALSE(buy.commissionResponses[2].commissionType);

    const MarginGroup& sell = response->marginGroups[1];
    EXPECT_EQ(sell.operationMode, OperationMode::sell);
    EXPECT_EQ(sell.marginMode, MarginMode::useProfitInMarginAvailable);
    EXPECT_EQ(sell.operationType, MarketOperationType::sell);
}

TEST(CheckMarginResponseDecoder, NoGroupIsNoMarginGroup) {
    EXPECT_TRUE(CheckMarginResponseDecoder::decode(*MessageFactory(MessageID::checkMarginResp).build())
                    ->marginGroups.empty());
}

TEST(MarginGroupDecoder, MissingFieldsAndRawValuesWithoutACase) {
    auto decode = [](const std::function<void(MessageFactory&)>& fill) {
        MessageFactory m(MessageID::checkMarginResp);
        m.group(GroupType::margin, fill);
        return CheckMarginResponseDecoder::decode(*m.build())->marginGroups.at(0);
    };
    const MarginGroup empty = decode([](MessageFactory&) {});
    EXPECT_EQ(empty.symbolID, SymbolID(0, 0));
    EXPECT_EQ(empty.accountID, 0);
    EXPECT_FALSE(empty.amount || empty.buyInitMargin || empty.price || empty.buyingPowerName);
    EXPECT_EQ(empty.orderType, OrderType::manual);
    EXPECT_EQ(empty.operationMode, OperationMode::buy);
    EXPECT_EQ(empty.marginMode, MarginMode::doNotUseProfit);
    EXPECT_EQ(empty.operationType, MarketOperationType::buy);
    EXPECT_TRUE(empty.commissionResponses.empty());

    EXPECT_EQ(decode([](MessageFactory& g) { g.int8(FieldID::orderType, 100); }).orderType,
              OrderType::stopLimitInsteadStop);
    EXPECT_EQ(decode([](MessageFactory& g) { g.int8(FieldID::orderType, 7); }).orderType, OrderType::null);
    EXPECT_EQ(decode([](MessageFactory& g) { g.int8(FieldID::operationType, 5); }).operationType,
              MarketOperationType::null);
    EXPECT_EQ(decode([](MessageFactory& g) { g.int8(FieldID::operationMode, 3); }).operationMode,
              OperationMode::buy);
    EXPECT_EQ(decode([](MessageFactory& g) { g.int8(FieldID::marginMode, 1); }).marginMode,
              MarginMode::useProfitLoss);
    EXPECT_EQ(decode([](MessageFactory& g) { g.int8(FieldID::marginMode, 5); }).marginMode,
              MarginMode::doNotUseProfit);
    // A side alone says nothing of the margin mode.
    EXPECT_EQ(decode([](MessageFactory& g) { g.int8(FieldID::operationMode, 2); }).marginMode,
              MarginMode::doNotUseProfit);
}

TEST(CustomButtonsGroupDecoder, TitleAndNumberMakeAButton) {
    auto decode = [](const std::function<void(MessageFactory&)>& fill) {
        MessageFactory m(MessageID::chat);
        m.group(GroupType::customButtonsGroup, fill);
        const auto message = throughWire(*m.build());
        return CustomButtonsGroupDecoder::decode(
            *message->groupsForType(GroupType::customButtonsGroup)->at(0));
    };
    EXPECT_FALSE(decode([](MessageFactory& b) { b.text(FieldID::title, "Open"); }));
    EXPECT_FALSE(decode([](MessageFactory& b) { b.int32(FieldID::number, 1); }));

    const auto bare =
        decode([](MessageFactory& b) { b.text(FieldID::title, "Open").int32(FieldID::number, 0); });
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->number, 0);
    EXPECT_FALSE(bare->tooltip || bare->url);
    EXPECT_TRUE(bare->localizationMap.empty());

    const auto full = decode([](MessageFactory& b) {
        b.text(FieldID::title, "Open")
            .int32(FieldID::number, 3)
            .text(FieldID::tooltip, "Open an account")
            .text(FieldID::url, "https://broker.test/open")
            .group(GroupType::i18N,
                   [](MessageFactory& l) { l.text(FieldID::lang, "de").text(FieldID::name, "Erste"); })
            .group(GroupType::i18N, [](MessageFactory& l) {
                l.text(FieldID::lang, "de").text(FieldID::name, "Öffnen").text(FieldID::description, "Konto");
            });
    });
    ASSERT_TRUE(full);
    EXPECT_EQ(full->title, "Open");
    EXPECT_EQ(full->number, 3);
    EXPECT_EQ(full->tooltip, "Open an account");
    EXPECT_EQ(full->url, "https://broker.test/open");
    ASSERT_EQ(full->localizationMap.size(), 1u);
    EXPECT_EQ(full->localizationMap.at("de").name(), "Öffnen");
    EXPECT_EQ(full->localizationMap.at("de").owerview(), "Konto");
}

} // namespace
} // namespace quantelo
