#include "services/EventLogBox.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ReplyMessages.h"
#include "session/connection/SessionNotification.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A box over its own cache with a hand-driven main queue, an English string
// table and a recorder of the close requests.
class EventLogBoxTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = test::makeTempDir("quantelo-eventlog-strings");
        std::filesystem::create_directories(root_ / "en.lproj");
        std::ofstream(root_ / "en.lproj" / "Localizable.strings")
            << "\"br_Business_reject\" = \"Business reject\";\n"
               "\"br_title_OPTION_EXERCISE_ONLY_ITM\" = \"Exercise refused\";\n"
               "\"br_OLD_TRADING_PWD_NOT_VALID\" = \"Old trading password is not valid\";\n"
               "\"br_CANT_CANCEL_ORDER\" = \"Order cannot be cancelled: %@\";\n";
        LanguageSwitch::setResourceRoot(root_);

        EventLogBox::Environment environment;
        environment.notifications = NotificationCenter::defaultCenter();
        environment.dataCache = [this] { return cache_; };
        environment.disconnectWithReason = [this](const std::string& reason) { closes_.push_back(reason); };
        box_ = std::make_unique<EventLogBox>(environment);
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static std::shared_ptr<const EventItem> entry(const std::string& title) {
        EventItem::Fields fields;
        fields.eventType = EventType::event;
        fields.title = title;
        return std::make_shared<const EventItem>(std::move(fields));
    }

    std::vector<std::shared_ptr<const EventItem>> list() const { return cache_->eventItems.get(); }

    std::vector<std::string> drainNames() {
        queue_->drain();
        return recorder_.names();
    }

    static std::shared_ptr<const RejectMessage> reject(KXEBusinessReject code, std::string comment) {
        auto message = std::make_shared<RejectMessage>();
        message->errorCode = code;
        message->comment = std::move(comment);
        return message;
    }

    test::ScopedManualMainQueue queue_;
    test::NotificationRecorder recorder_{
        StoreNotification::eventsUpdated(), StoreNotification::userNotification(),
        StoreNotification::businessMessageReject(), StoreNotification::passwordChangeResponseReject(),
        StoreNotification::soundReject()};
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::vector<std::string> closes_;
    std::unique_ptr<EventLogBox> box_;
    std::filesystem::path root_;
};

TEST_F(EventLogBoxTest, TheFiveHundredAndFirstEntryDropsTheOldest) {
    std::vector<std::shared_ptr<const EventItem>> stored;
    for (int n = 0; n < 500; ++n) {
        stored.push_back(entry("e" + std::to_string(n)));
        box_->storeEvent(stored.back());
    }
    queue_->drain();
    recorder_.received.clear();

    const auto newest = entry("newest");
    box_->storeEvent(newest);
    const auto items = list();
    ASSERT_EQ(items.size(), 500u);
    EXPECT_EQ(items.front(), stored[1]);
    EXPECT_EQ(items.back(), newest);
    EXPECT_FALSE(box_->indexOfEvent(stored[0].get())) << "a trimmed entry has no index";
    EXPECT_EQ(box_->indexOfEvent(newest.get()), 499u);

    EXPECT_EQ(drainNames(), std::vector<std::string>{StoreNotification::eventsUpdated()});
    EXPECT_EQ(*recorder_.received[0].objectAs<std::shared_ptr<const EventItem>>(), newest);
}

TEST_F(EventLogBoxTest, NotificationsArriveOnlyOnTheMainQueue) {
    box_->addEvent(entry("x"), true);
    EXPECT_TRUE(recorder_.received.empty()) << "nothing is posted on the calling thread";
    EXPECT_EQ(drainNames(), (std::vector<std::string>{StoreNotification::eventsUpdated(),
                                                      StoreNotification::userNotification()}));

    recorder_.received.clear();
    box_->addEvent(entry("y"), false);
    EXPECT_EQ(drainNames(), std::vector<std::string>{StoreNotification::eventsUpdated()});
}

TEST_F(EventLogBoxTest, AnErrorIsAPopUpOnly) {
    box_->addErrorEvent("Market is closed");
    EXPECT_TRUE(list().empty());
    ASSERT_EQ(drainNames(), std::vector<std::string>{StoreNotification::userNotification()});
    const auto& item = *recorder_.received[0].objectAs<std::shared_ptr<const EventItem>>();
    EXPECT_EQ(item->eventType, EventType::error);
    EXPECT_EQ(item->title, "Error");
    EXPECT_EQ(item->informationText, "Market is closed");
    EXPECT_FALSE(item->rows);
}

TEST_F(EventLogBoxTest, AnEqualLookingEntryHasNoIndex) {
    const auto stored = entry("same");
    box_->storeEvent(stored);
    const auto twin = std::make_shared<EventItem>(*stored);
    EXPECT_EQ(box_->indexOfEvent(stored.get()), 0u);
    EXPECT_FALSE(box_->indexOfEvent(twin.get()));
}

TEST_F(EventLogBoxTest, SessionEntriesKeepTypeTitleAndText) {
    SessionEvent event;
    event.eventType = SessionEvent::kSystemUrgent;
    event.title = "Connection";
    event.information = "Connection lost";
    box_->addEvent(event, true);
    ASSERT_EQ(list().size(), 1u);
    EXPECT_EQ(list()[0]->eventType, EventType::systemUrgent);
    EXPECT_EQ(list()[0]->informationText, "Connection lost");
    EXPECT_EQ(drainNames(), (std::vector<std::string>{StoreNotification::eventsUpdated(),
                                                      StoreNotification::userNotification()}));
}

struct RejectCase {
    const char* name;
    KXEBusinessReject code;
    std::string comment;
    std::vector<std::string> notifications;
    std::optional<std::string> text; // the stored entry's text, none for no entry
    std::string title;
};

TEST_F(EventLogBoxTest, BusinessRejects) {
    const std::vector<std::string> logged = {
        StoreNotification::businessMessageReject(), StoreNotification::eventsUpdated(),
        StoreNotification::userNotification(), StoreNotification::soundReject()};
    const std::vector<RejectCase> cases = {
        {"password change",
         KXEBusinessReject::OLD_TRADING_PWD_NOT_VALID,
         "bad",
         {StoreNotification::businessMessageReject(), StoreNotification::passwordChangeResponseReject(),
          StoreNotification::eventsUpdated(), StoreNotification::userNotification(),
          StoreNotification::soundReject()},
         "Old trading password is not valid",
         "Business reject"},
        {"token expired", KXEBusinessReject::REFRESH_TOKEN_INVALIDATE, "token gone", logged, "token gone",
         "Business reject"},
        {"silent code",
         KXEBusinessReject::INSTRUMENT_NOT_FOUND,
         "no such instrument",
         {StoreNotification::businessMessageReject()},
         std::nullopt,
         ""},
        {"generic error is silent",
         KXEBusinessReject::ZANDOR_UNKNOWN_ERROR,
         "oops",
         {StoreNotification::businessMessageReject()},
         std::nullopt,
         ""},
        {"prefix stripped", KXEBusinessReject::ORDER_IN_WRONG_STATE, "Reason for rejection: Market closed",
         logged, "Market closed", "Business reject"},
        {"prefix only",
         KXEBusinessReject::ORDER_IN_WRONG_STATE,
         "Reason for rejection: ",
         {StoreNotification::businessMessageReject()},
         std::nullopt,
         ""},
        {"empty text",
         KXEBusinessReject::ORDER_IN_WRONG_STATE,
         "",
         {StoreNotification::businessMessageReject()},
         std::nullopt,
         ""},
        {"exercise title", KXEBusinessReject::OPTION_EXERCISE_ONLY_ITM, "only in the money", logged,
         "only in the money", "Exercise refused"},
        // The server's text fills the translation and is never read as a format.
        {"comment is an argument", KXEBusinessReject::CANT_CANCEL_ORDER, "100%d filled %@", logged,
         "Order cannot be cancelled: 100%d filled %@", "Business reject"},
        {"comment without translation is literal", KXEBusinessReject::ORDER_IN_WRONG_STATE, "at %s %@ %n",
         logged, "at %s %@ %n", "Business reject"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache_->eventItems.set({});
        recorder_.received.clear();
        const auto message = reject(c.code, c.comment);
        box_->handleBusinessReject(message);
        EXPECT_EQ(drainNames(), c.notifications);
        EXPECT_EQ(*recorder_.received[0].objectAs<std::shared_ptr<const RejectMessage>>(), message);
        const auto items = list();
        if (!c.text) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->eventType, EventType::businessReject);
        EXPECT_EQ(items[0]->informationText, *c.text);
        EXPECT_EQ(items[0]->title, c.title);
        ASSERT_TRUE(items[0]->rows) << "the rows are an empty list, not absent";
        EXPECT_TRUE(items[0]->rows->empty());
    }
}

TEST_F(EventLogBoxTest, OnlyTheTokenCodeClosesTheSession) {
    box_->handleBusinessReject(reject(KXEBusinessReject::OLD_TRADING_PWD_NOT_VALID, "x"));
    EXPECT_TRUE(closes_.empty());
    cache_->eventItems.set({});
    box_->handleBusinessReject(reject(KXEBusinessReject::REFRESH_TOKEN_INVALIDATE, ""));
    EXPECT_EQ(closes_, std::vector<std::string>{"Live time of token is expired"});
    queue_->drain();
    EXPECT_TRUE(list().empty()) << "an empty reject text gives no entry, the session still closes";
}

} // namespace
} // namespace quantelo
