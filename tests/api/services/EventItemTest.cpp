#include "services/EventItem.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

namespace quantelo {
namespace {

using Rows = std::vector<std::optional<EventKeyValue>>;

EventItem makeItem(std::optional<Rows> rows = std::nullopt) {
    EventItem::Fields fields;
    fields.eventType = EventType::filled;
    fields.title = "Filled";
    fields.informationText = "Buy 1 @ 1.2";
    fields.date = Date(std::chrono::milliseconds(1'700'000'000'123));
    fields.rows = std::move(rows);
    fields.eventObject = std::make_shared<int>(7);
    fields.openDealTicket = true;
    fields.notificationAction = NotificationAction::positions;
    return EventItem(std::move(fields));
}

TEST(EventItemTest, EntriesAreNumberedInOrderAndRestoredOnesKeepTheirNumber) {
    const auto first = makeItem();
    const auto second = makeItem();
    EXPECT_EQ(second.id, first.id + 1);

    const auto restored = EventItem::unarchive(first.archive());
    EXPECT_EQ(restored.id, first.id);
    EXPECT_EQ(makeItem().id, second.id + 1) << "restoring must not advance the counter";
}

TEST(EventItemTest, RowsKeepOnlyLinesWithAValue) {
    const auto item = makeItem(Rows{eventRow("event_Account", "A1"), std::nullopt,
                                    eventRow("event_Route", ""), eventRow("event_PositionID", std::nullopt)});
    ASSERT_TRUE(item.rows);
    ASSERT_EQ(item.rows->size(), 1u);
    EXPECT_EQ(item.rows->front().key, "event_Account");

    EXPECT_FALSE(makeItem().rows) << "no list stays no list";
    const auto empty = makeItem(Rows{});
    ASSERT_TRUE(empty.rows);
    EXPECT_TRUE(empty.rows->empty());
}

TEST(EventItemTest, ArchiveWritesTheFixedKeysAndReadsThemBack) {
    auto item = makeItem(Rows{eventRow("event_Account", "A1"), eventRow("event_Quantity", "2")});
    // A line without a value can only come from an archive; add one by hand.
    item.rows->push_back(EventKeyValue{"event_Comment", std::nullopt, std::nullopt, false});
    item.subTitle = std::nullopt;
    item.eventContent = "content";

    const auto archive = nlohmann::json::parse(item.archive());
    EXPECT_EQ(archive.at("rowsCount"), 3);
    EXPECT_EQ(archive.at("key0"), "event_Account");
    EXPECT_EQ(archive.at("key2"), "event_Comment");
    EXPECT_EQ(archive.at("value1"), "2");
    EXPECT_FALSE(archive.contains("value2"));
    EXPECT_EQ(archive.at("allowedInBranding2"), false);
    EXPECT_EQ(archive.at("eventType"), 8);

    const auto restored = EventItem::unarchive(item.archive());
    EXPECT_EQ(restored.title, "Filled");
    EXPECT_FALSE(restored.subTitle);
    EXPECT_EQ(restored.informationText, "Buy 1 @ 1.2");
    EXPECT_EQ(restored.eventContent, "content");
    EXPECT_EQ(restored.date, item.date);
    EXPECT_EQ(restored.eventType, EventType::filled);
    ASSERT_TRUE(restored.rows);
    ASSERT_EQ(restored.rows->size(), 3u);
    EXPECT_EQ((*restored.rows)[1].value, "2");
    EXPECT_TRUE((*restored.rows)[1].allowedInBranding);
    EXPECT_FALSE((*restored.rows)[2].value);
    // What is kept in memory only is gone.
    EXPECT_FALSE(restored.eventObject.has_value());
    EXPECT_FALSE(restored.openDealTicket);
    EXPECT_FALSE(restored.notificationAction);
}

TEST(EventItemTest, DecodingFallsBackToDefaults) {
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(1);
    const auto item = EventItem::unarchive(R"({"eventType": 25, "id": 9, "title": 4})");
    EXPECT_EQ(item.eventType, EventType::null);
    EXPECT_EQ(item.title, "");
    EXPECT_EQ(item.id, 9);
    EXPECT_GE(item.date, before) << "a missing date decodes as now";
    ASSERT_TRUE(item.rows);
    EXPECT_TRUE(item.rows->empty());

    EXPECT_TRUE(EventItem::unarchive(R"({"rowsCount": -3})").rows->empty());
    EXPECT_TRUE(EventItem::unarchive("not an archive").title.empty());
}

TEST(EventItemTest, AnOversizedRowCountDoesNotInventLines) {
    const auto item = EventItem::unarchive(R"({"rowsCount": 4000000000000, "key0": "event_Account"})");
    ASSERT_TRUE(item.rows);
    EXPECT_LE(item.rows->size(), 2u);
}

} // namespace
} // namespace quantelo
