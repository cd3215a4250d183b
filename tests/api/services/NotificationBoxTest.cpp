// The broker-message store over one cache: the feeds and the pop-up queue of
// live messages, a history answer, the unread set, marking read, and the plain
// text of a message.

#include "services/NotificationBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "messages/ChatMessages.h"
#include "services/NotificationEntry.h"
#include "services/NotificationsFeed.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <optional>

namespace quantelo {
namespace {

// Hands chat messages, counters and history answers to a NotificationBox on the trade queue and
// reads the outcome from the cache they share. A live broker message joins the pop-up queue and,
// depending on its type, its product's feed and the set of unread ids. nextPopUpMessage then takes
// entries off that queue, while markAsRead lowers the feed's count and removes the id from the
// set. Notifications pass through the default center and are checked once the manual main queue is
// drained. A separate table test covers how an entry turns its markup into plain text.
class NotificationBoxTest : public ::testing::Test {
protected:
    // The defaults give an unread pop-up of product 3. Subject and text are built from the id, and
    // brokerMessageID stays unset unless a test fills it.
    ChatMessage chat(std::int64_t id, ChatMessageType type, std::int32_t productID = 3, bool unread = true,
                     bool popUp = true) const {
        ChatMessage message;
        message.id = id;
        message.type = type;
        message.productID = productID;
        message.isUnread = unread;
        message.showPopUp = popUp;
        message.subject = "subject " + std::to_string(id);
        message.text = "text " + std::to_string(id);
        return message;
    }

    // Null means the product has no feed, which is different from a feed without entries; the
    // tests check for both.
    std::shared_ptr<const NotificationsFeed> feed(std::int32_t productID) const {
        const auto feeds = cache_->notifsFeedByID.get();
        const auto found = feeds.find(productID);
        return found == feeds.end() ? nullptr : found->second;
    }

    // As the session hands them over: on "trade_queue".
    void receive(const ChatMessage& message, bool notify) {
        test::runOnTradeQueue([&] { box_.processChatMessage(message, notify); });
    }

    // Each call takes the entry it returns off the queue, so repeated calls walk through the
    // pop-ups. With the defaults no particular id is asked for; nullopt means no pop-up is left.
    std::optional<std::int64_t> nextID(std::int64_t id = 0, bool any = true) {
        const auto entry = box_.nextPopUpMessage(id, any);
        return entry ? std::optional<std::int64_t>(entry->notifID) : std::nullopt;
    }

    test::ScopedManualMainQueue main_;
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    // Built on cache_, which is declared before it, so tests can look at the feeds, the queue and
    // the unread set without going through the box.
    NotificationBox box_{
        StoreContext::standalone(cache_, test::storeTradeQueue(), NotificationCenter::defaultCenter())};
};

TEST_F(NotificationBoxTest, PopUpsComeWelcomeFirstThenNewestFirst) {
    receive(chat(1, ChatMessageType::brokerPeriodic), true); // A
    receive(chat(2, ChatMessageType::brokerWelcome), true);  // B
    receive(chat(3, ChatMessageType::brokerUrgent), true);   // C
    // Urgent and newest, but with showPopUp off, so it must never be handed out.
    receive(chat(4, ChatMessageType::brokerUrgent, 3, true, false), true);
    // Id 2 comes first as the welcome message although 3 is newer; then 3 before 1 by age.
    EXPECT_EQ(nextID(), 2);
    EXPECT_EQ(nextID(), 3);
    EXPECT_EQ(nextID(), 1);
    EXPECT_EQ(nextID(), std::nullopt);
    // The message that is no pop-up stays queued.
    ASSERT_EQ(cache_->brokerMessages.get().size(), 1u);
    EXPECT_EQ(cache_->brokerMessages.get()[0]->notifID, 4);

    // By id: A, although a welcome message is queued.
    receive(chat(1, ChatMessageType::brokerPeriodic), true);
    receive(chat(2, ChatMessageType::brokerWelcome), true);
    EXPECT_EQ(nextID(1, false), 1);
    // Id 99 is not queued, so the box falls back to its usual order and hands out the welcome
    // message.
    EXPECT_EQ(nextID(99, false), 2);
}

TEST_F(NotificationBoxTest, LiveMessagesFillFeedsAndTheUnreadSet) {
    test::NotificationRecorder notes({"BROKER_MAIL"});
    // An ordinary chat message gets no feed and no place in the queue, and it posts nothing even
    // though notify is true.
    receive(chat(1, ChatMessageType::usual), true);
    EXPECT_EQ(feed(3), nullptr);
    EXPECT_TRUE(cache_->brokerMessages.get().empty());

    // A welcome message makes its product's feed but is not filed in it.
    receive(chat(2, ChatMessageType::brokerWelcome, 4), true);
    ASSERT_NE(feed(4), nullptr);
    EXPECT_TRUE(feed(4)->allNotifications().empty());

    // An update of a filed message is not counted again and is queued again.
    auto urgent = chat(3, ChatMessageType::brokerUrgent);
    urgent.brokerMessageID = 77;
    receive(urgent, false);
    // The update comes without a broker message id. The stored entry must keep 77 from the first
    // message while its title follows the new subject.
    urgent.brokerMessageID.reset();
    urgent.subject = "changed";
    receive(urgent, true);
    ASSERT_NE(feed(3), nullptr);
    EXPECT_EQ(feed(3)->unreadCount(), 1);
    const auto stored = feed(3)->notificationEntry(3);
    EXPECT_EQ(stored->title, "changed");
    EXPECT_EQ(stored->brokerMessageID, 77);
    // Welcome message 2 is unread as well, but since it is not filed in a feed its id is not in
    // the set.
    EXPECT_EQ(cache_->unreadNotificationIDs.get(), (std::set<std::int64_t>{3}));
    const auto queue = cache_->brokerMessages.get();
    // The welcome message plus id 3 twice. Both places of id 3 hold the updated entry, so the one
    // queued first does not show the old title.
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[1], stored);
    EXPECT_EQ(queue[2], stored);

    main_->drain();
    // One from the welcome message and one from the second urgent message; the first urgent one
    // was received with notify off.
    EXPECT_EQ(notes.names(), (std::vector<std::string>{"BROKER_MAIL", "BROKER_MAIL"}));
}

TEST_F(NotificationBoxTest, HistoryReplacesFeedsAndTheUnreadSet) {
    test::NotificationRecorder notes({"BROKER_HISTORY_RESPONSE"});
    receive(chat(1, ChatMessageType::brokerUrgent, 7), false);
    BrokerMessageCounterMessage counter;
    // Id 1 is already unread from the live message and counts once, which makes 3 and not 4.
    counter.unreadIDs = {1, 50, 51};
    test::runOnTradeQueue([&] { box_.processCounterMessage(counter); });
    EXPECT_EQ(box_.unreadCount(), 3u);

    BrokerMessageHistoryResponseMessage history;
    const auto group = [](std::int64_t id, std::int32_t productID, bool unread) {
        HistoryBrokerMessageGroup g;
        g.id = id;
        g.productID = productID;
        g.isUnread = unread;
        g.subjectName = "history " + std::to_string(id);
        return g;
    };
    // Product 7 is not named, so its feed must be gone afterwards. Product 3 gets two entries, of
    // which only id 10 is unread.
    history.historyGroups = {group(10, 3, true), group(11, 3, false), group(12, 5, true)};
    test::runOnTradeQueue([&] { box_.processHistoryResponse(history); });

    EXPECT_EQ(feed(7), nullptr);
    ASSERT_NE(feed(3), nullptr);
    ASSERT_NE(feed(5), nullptr);
    EXPECT_EQ(feed(3)->allNotifications().size(), 2u);
    EXPECT_EQ(feed(3)->unreadCount(), 1);
    EXPECT_EQ(feed(5)->unreadCount(), 1);
    // Entries from history are filed as plain notifications that never pop up, whatever their
    // unread state.
    for (const auto& [id, entry] : feed(3)->allNotifications()) {
        EXPECT_EQ(entry->type, ChatMessageType::brokerNotification);
        EXPECT_FALSE(entry->showPopUp);
    }
    // The earlier ids 1, 50 and 51 are gone: the set is rebuilt from the unread groups of the
    // answer and not merged with them.
    EXPECT_EQ(cache_->unreadNotificationIDs.get(), (std::set<std::int64_t>{10, 12}));
    main_->drain();
    EXPECT_EQ(notes.names(), std::vector<std::string>{"BROKER_HISTORY_RESPONSE"});
}

TEST_F(NotificationBoxTest, MarkingReadNeverTakesACountBelowZero) {
    test::NotificationRecorder notes({"READ_NOTIFICATIONS"});
    receive(chat(1, ChatMessageType::brokerWelcome, 4), false);
    receive(chat(2, ChatMessageType::brokerUrgent, 4), false);
    ASSERT_EQ(feed(4)->unreadCount(), 1);
    // The queue keeps the order of arrival, so the welcome message is at its front.
    const auto welcome = cache_->brokerMessages.get()[0];
    const auto urgent = feed(4)->notificationEntry(2);

    // The welcome message is no entry of the feed: its count stays.
    const auto readWelcome = box_.markAsRead(welcome);
    EXPECT_FALSE(readWelcome->isUnread);
    EXPECT_EQ(feed(4)->unreadCount(), 1);

    // This one is filed in the feed, so the count goes from 1 to 0 and the feed's own entry
    // changes to read, along with the returned one.
    EXPECT_FALSE(box_.markAsRead(urgent)->isUnread);
    EXPECT_EQ(feed(4)->unreadCount(), 0);
    EXPECT_FALSE(feed(4)->notificationEntry(2)->isUnread);
    EXPECT_TRUE(cache_->unreadNotificationIDs.get().empty());
    // Marking the stale unread record again changes no count.
    box_.markAsRead(urgent);
    EXPECT_EQ(feed(4)->unreadCount(), 0);
    main_->drain();
    // Every call posts, including the repeated one that changed no count.
    EXPECT_EQ(notes.received.size(), 3u);
}

TEST_F(NotificationBoxTest, RequestHistoryWithoutServerEndsAtOnceWithAnError) {
    std::optional<RequestError> failure;
    bool called = false;
    // The callback runs before requestHistory returns, which is why it can fill local variables by
    // reference and be checked on the next lines.
    box_.requestHistory(7,
                        [&](const std::shared_ptr<Message>& reply, const std::optional<RequestError>& error) {
                            called = true;
                            EXPECT_EQ(reply, nullptr);
                            failure = error;
                        });
    ASSERT_TRUE(called);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, RequestError::Kind::noConnection);
}

TEST(NotificationEntryTest, PlainTextDropsFrameTagsAndKeepsTheText) {
    // An iframe loses its tags but keeps the text inside, while a script goes with its content.
    // Outer white space is trimmed in every case, even for the bytes that are not UTF-8, whose
    // tags stay as they are.
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"Before <IFRAME src=\"https://example.invalid/x\">inside</IFRAME> after", "Before inside after"},
        {"  <p>One <b>bold</b> word</p><script>alert(1)</script> ", "One bold word"},
        {"a &lt; b &amp;&amp; c", "a < b && c"},
        {"plain text, no markup\n", "plain text, no markup"},
        {"", ""},
        // Not UTF-8, so no HTML to read: shown as it stands.
        {" caf\xE9 <b>menu</b>", "caf\xE9 <b>menu</b>"},
    };
    for (const auto& c : cases) {
        NotificationEntry entry(1);
        entry.setText(c.html);
        EXPECT_EQ(entry.plainText(), c.text) << c.html;
    }
    NotificationEntry entry(2);
    entry.setText("<i>first</i>");
    EXPECT_EQ(entry.plainText(), "first");
    // The same entry gets a second text after its plain text was read, so a result kept from
    // "first" would show here.
    entry.setText("<i>second</i>");
    EXPECT_EQ(entry.plainText(), "second");
}

} // namespace
} // namespace quantelo
