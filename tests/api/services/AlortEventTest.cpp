// The event-log entries of price alerts and product subscription answers.

#include "EventLogFixture.h"

#include "messages/ProductMessages.h"
#include "trading/AlortModel.h"
#include "trading/Product.h"

namespace quantelo {
namespace {

// Adds alert and subscription texts to the shared event-log fixture, with builders for alerts,
// products and subscription answers.
class AlortEventTest : public test::EventLogFixture {
protected:
    // Each %@ takes one argument in order, so "Alert %@ fired: %@" becomes "Alert 501 fired: EUR
    // above 1.2".
    std::string strings() const override {
        return EventLogFixture::strings() +
               "\"event_alort_executed\" = \"Alert %@ fired: %@\";\n"
               "\"event_alort_created\" = \"Alert %@ created: %@\";\n"
               "\"br_PRODUCT_SUBSCRIPTION_NOT_ENOUGH_BALANCE\" = \"Not enough balance for %@\";\n"
               "\"products.subscriptionFailure\" = \"Subscription failed\";\n"
               "\"products.notification.subscription\" = \"Subscription changed\";\n";
    }

    // notifyTypes is a set of bits. The tests pass 3, which sets two of them and brings the pop-up
    // and the sound, or 0, which sets none.
    static AlortModel alort(AlortEvent event, std::int64_t notifyTypes) {
        AlortModel model;
        model.alortID = 501;
        model.message = "EUR above 1.2";
        model.event = event;
        model.notifyTypes = AlortNotifyType(static_cast<std::uint64_t>(notifyTypes));
        return model;
    }

    // The name reaches the product through update, before the product goes into the map. The map
    // key is the id that a subscription answer carries in productID.
    void addProduct(std::int32_t id, const std::string& name) {
        ProductMessage message;
        message.productID = id;
        message.name = name;
        auto product = std::make_shared<Product>(id);
        product->update(message);
        cache_->productByID.modify([&](auto& products) { products[id] = product; });
    }

    // An answer without an error code means success; with one it is a failure.
    static ProductSubscriptionManagementResponseMessage answer(std::optional<std::int64_t> errorCode,
                                                               std::int32_t productID) {
        ProductSubscriptionManagementResponseMessage message;
        message.errorCode = errorCode;
        message.productID = productID;
        return message;
    }
};

TEST_F(AlortEventTest, AFiredAlertPopsUpAndSoundsBeforeItsEntry) {
    auto fired = alort(AlortEvent::executed, 3);
    box_->addAlortEvent(fired);
    // The store changes its model afterwards: the pop-up keeps what fired.
    fired.message = "changed";
    // The message was changed before this drain, so an event object that merely referred to the
    // caller's model would read "changed" below.
    queue_->drain();
    EXPECT_EQ(recorder_.names(), (std::vector<std::string>{StoreNotification::userNotification(),
                                                           StoreNotification::soundAlort(),
                                                           StoreNotification::eventsUpdated()}));
    // Index 0 is the pop-up because the names checked above put userNotification first.
    const auto* popUp = std::any_cast<std::shared_ptr<const EventItem>>(&recorder_.received[0].object);
    ASSERT_TRUE(popUp && *popUp);
    EXPECT_EQ((*popUp)->eventType, EventType::alort);
    EXPECT_FALSE((*popUp)->informationText);
    const auto* copy = std::any_cast<std::shared_ptr<const AlortModel>>(&(*popUp)->eventObject);
    ASSERT_TRUE(copy && *copy);
    EXPECT_EQ((*copy)->message, "EUR above 1.2");
    EXPECT_EQ((*copy)->alortID, 501);
    // Only the log entry is stored.
    const auto entry = onlyEntry();
    EXPECT_EQ(entry->eventType, EventType::system);
    EXPECT_EQ(entry->informationText, "Alert 501 fired: EUR above 1.2");
    EXPECT_EQ(entry->title, "Alert 501 fired: EUR above 1.2") << "titled with what happened";
}

TEST_F(AlortEventTest, OtherEventsAndQuietAlertsOnlyLog) {
    // Both conditions are needed for a pop-up: this alert has notify types but has not fired, and
    // the next one has fired but has no notify types.
    box_->addAlortEvent(alort(AlortEvent::created, 3));
    box_->addAlortEvent(alort(AlortEvent::executed, 0));
    // A default model has no event to describe. It still makes an entry, with an empty text.
    AlortModel none;
    box_->addAlortEvent(none);
    // The parentheses build three copies of the name, one for each call above.
    EXPECT_EQ(drainNames(), std::vector<std::string>(3, StoreNotification::eventsUpdated()));
    ASSERT_EQ(list().size(), 3u);
    EXPECT_EQ(list()[0]->informationText, "Alert 501 created: EUR above 1.2");
    EXPECT_EQ(list()[2]->informationText, "");
}

TEST_F(AlortEventTest, ProductSubscriptionFailures) {
    addProduct(7, "Gold");
    struct Case {
        std::int64_t errorCode;
        std::int32_t productID;
        std::string text;
    };
    // An unknown product's failure is a failure too, named by its id.
    for (const auto& c : {Case{437, 7, "Not enough balance for Gold"}, Case{500, 7, ""},
                          Case{437, 8, "Not enough balance for 8"}}) {
        SCOPED_TRACE(c.text);
        box_->addProductSubscriptionEvent(answer(c.errorCode, c.productID));
        const auto item = list().back();
        EXPECT_EQ(item->title, "Subscription failed");
        EXPECT_EQ(item->informationText, c.text);
        EXPECT_EQ(item->notificationAction, NotificationAction::subscriptions);
    }
    EXPECT_EQ(list().size(), 3u);
}

TEST_F(AlortEventTest, ProductSubscriptionSuccessIsAPopUpAfterTheTransfer) {
    addProduct(7, "Gold");
    finishLoading_ = false;
    // A success that arrives while finishLoading_ is false is dropped, not held back: after the
    // flag turns true, only the second answer gives a pop-up.
    box_->addProductSubscriptionEvent(answer(std::nullopt, 7));
    EXPECT_TRUE(drainNames().empty());
    finishLoading_ = true;
    box_->addProductSubscriptionEvent(answer(std::nullopt, 7));
    EXPECT_EQ(drainNames(), std::vector<std::string>{StoreNotification::userNotification()});
    const auto* popUp = std::any_cast<std::shared_ptr<const EventItem>>(&recorder_.received[0].object);
    ASSERT_TRUE(popUp && *popUp);
    EXPECT_EQ((*popUp)->title, "Subscription changed");
    // A success leaves nothing in the log, whereas the failures above each add an entry.
    EXPECT_TRUE(list().empty());
}

} // namespace
} // namespace quantelo
