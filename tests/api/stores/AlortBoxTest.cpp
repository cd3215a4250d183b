/*
 * Feeds alert messages to an AlortBox and checks three results: the model in the cache, the
 * notifications posted and the lines written to the event log. Messages are applied on the trade
 * queue, and the main queue is then drained by hand so the notifications have arrived before they
 * are compared. Requests made without a server are checked separately, through their completions.
 */
#include "stores/AlortBox.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "messages/AlortMessage.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/SessionFakes.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::runOnTradeQueue;

const SymbolID kAlortSymbolID(3, 77);

// The message carries the two parts of the symbol id separately, and they must match the
// registered symbol for the alert to be accepted. An empty event leaves the stored event as it
// was.
std::shared_ptr<AlortMessage> alortMessage(std::int64_t id, std::optional<AlortEvent> event) {
    auto message = std::make_shared<AlortMessage>();
    message->alortID = id;
    message->tradableInstrumentId = kAlortSymbolID.tradableID();
    message->routeID = kAlortSymbolID.routeID();
    message->event = event;
    return message;
}

class AlortBoxTest : public ::testing::Test {
protected:
    AlortBoxTest() {
        cache_->symbolsDictionary.get()->setValue(
            test::SymbolBuilder().id(kAlortSymbolID).name("ACME").shared(), kAlortSymbolID);
        AlortBox::Dependencies deps;
        deps.notifications = NotificationCenter::defaultCenter();
        deps.setupCache = cache_;
        // The log is fetched through a callback that reads eventLog_ from the fixture, so the
        // fixture must outlive the box.
        deps.eventLog = [this]() -> std::shared_ptr<IEventLogBox> { return eventLog_; };
        box_ = std::make_unique<AlortBox>(std::move(deps));
    }

    std::vector<std::string> apply(const std::shared_ptr<AlortMessage>& message, bool notify = true) {
        // The recorder has to exist before the message is applied, or it would miss the
        // notifications. The names come back in posting order, which the comparisons depend on.
        test::NotificationRecorder recorder{StoreNotification::alortAdd(), StoreNotification::alortChange(),
                                            StoreNotification::alortRemove()};
        runOnTradeQueue([&] { box_->applyAlortMessage(message, notify); });
        mainQueue_->drain();
        return recorder.names();
    }
    // Gives null when no alert has this id. The shared pointer keeps the model readable after the
    // cache has replaced it.
    std::shared_ptr<const AlortModel> stored(std::int64_t id) const {
        const auto map = cache_->alortsDictionary.get();
        const auto found = map.find(id);
        return found == map.end() ? nullptr : found->second;
    }

    test::ScopedManualMainQueue mainQueue_;
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<test::StoreJournal> journal_ = std::make_shared<test::StoreJournal>();
    // Built from journal_, so it must be declared after it. Tests read the journal to see what was
    // logged.
    std::shared_ptr<test::RecordingEventLog> eventLog_ = std::make_shared<test::RecordingEventLog>(journal_);
    std::unique_ptr<AlortBox> box_;
};

using Names = std::vector<std::string>;

TEST_F(AlortBoxTest, NotificationsOfEachEvent) {
    EXPECT_EQ(apply(alortMessage(1, AlortEvent::created)), (Names{"ALORT_ADD", "ALORT_CHANGE"}));
    EXPECT_EQ(apply(alortMessage(1, AlortEvent::modified)), (Names{"ALORT_CHANGE"}));
    EXPECT_EQ(apply(alortMessage(1, AlortEvent::deleted)), (Names{"ALORT_REMOVE", "ALORT_CHANGE"}));
    EXPECT_FALSE(stored(1));
    // A deletion of an alert not held stores nothing and announces nothing new,
    // but is logged.
    EXPECT_EQ(apply(alortMessage(2, AlortEvent::deleted)), (Names{"ALORT_REMOVE", "ALORT_CHANGE"}));
    EXPECT_FALSE(stored(2));
    // Each line holds the alert id and the number of the event, in the order applied: created,
    // modified and deleted for alert 1, then the deletion of alert 2.
    EXPECT_EQ(journal_->lines(),
              (Names{"alortEvent 1 4", "alortEvent 1 5", "alortEvent 1 1", "alortEvent 2 1"}));

    // Unknown symbol: nothing stored, posted or logged.
    auto elsewhere = alortMessage(3, AlortEvent::created);
    // The tradable id still matches, but no symbol is registered on route 9. Clearing the journal
    // first means that the empty log speaks for this message alone.
    elsewhere->routeID = 9;
    journal_->clear();
    EXPECT_TRUE(apply(elsewhere).empty());
    EXPECT_FALSE(stored(3));
    EXPECT_TRUE(journal_->lines().empty());
}

TEST_F(AlortBoxTest, TransferAlertsAreNotLogged) {
    // Passing false silences only the event log: the alert is still stored and both notifications
    // still go out.
    EXPECT_EQ(apply(alortMessage(1, AlortEvent::created), false), (Names{"ALORT_ADD", "ALORT_CHANGE"}));
    EXPECT_TRUE(stored(1));
    EXPECT_TRUE(journal_->lines().empty());
}

TEST_F(AlortBoxTest, MessagesFillACopy) {
    auto created = alortMessage(1, AlortEvent::created);
    created->message = "breakout";
    created->value = 1.23456789012345;
    created->orderParametrs = OrderRecord{};
    created->orderParametrs->orderType = OrderType::limit;
    apply(created);
    const auto first = stored(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message, "breakout");
    // The stored value keeps ten decimals, so the message's 1.23456789012345 reads back as
    // 1.2345678901.
    EXPECT_EQ(first->value.stringValue(), "1.2345678901");
    EXPECT_EQ(first->symbolID, kAlortSymbolID);
    ASSERT_TRUE(first->orderParametrs);
    EXPECT_EQ(first->orderParametrs->orderType, OrderType::limit);

    // No text keeps the text; no order clears the order; the model a reader
    // holds does not change.
    auto modified = alortMessage(1, std::nullopt);
    modified->status = AlortStatus::deactivate;
    apply(modified);
    const auto second = stored(1);
    EXPECT_EQ(second->message, "breakout");
    EXPECT_FALSE(second->orderParametrs);
    EXPECT_EQ(second->status, AlortStatus::deactivate);
    EXPECT_EQ(second->event, AlortEvent::created);
    // first was taken before the second message and still has its order and status, so an update
    // must build a new model rather than edit the one readers hold.
    EXPECT_TRUE(first->orderParametrs);
    EXPECT_EQ(first->status, AlortStatus::activate);
}

// The box was given no connection, so each of the three requests must end in a noConnection error.
// No queue is drained before the count, so the completions have to run by the time the calls
// return.
TEST_F(AlortBoxTest, RequestWithoutAServerIsReported) {
    std::vector<std::optional<RequestError>> errors;
    const auto completion = [&errors](const std::shared_ptr<Message>&,
                                      const std::optional<RequestError>& error) { errors.push_back(error); };
    AlortModel alort;
    alort.symbolID = kAlortSymbolID;
    box_->createAlort(alort, completion);
    box_->replaceAlort(alort, completion);
    box_->commandAlort(5, AlortCommand::stop, completion);
    ASSERT_EQ(errors.size(), 3u);
    for (const auto& error : errors) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, RequestError::Kind::noConnection);
    }
}

} // namespace
} // namespace quantelo
