// End to end over the demo scenario: the products panel, made by the
// registry over the session's panel context, subscribes to the product with
// documents through their signing, unsubscribes, cancels a pending request
// and shows the history of requests.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/FieldOwner.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/Alert.h"
#include "messages/ProductMessages.h"
#include "messages/products/ProductCollectionBlockViewController.h"
#include "messages/products/ProductCollectionView.h"
#include "messages/products/ProductDocumentsViewController.h"
#include "messages/products/ProductRequestViewController.h"
#include "messages/products/ProductView.h"
#include "messages/products/ProductsRequestRowItem.h"
#include "messages/products/ProductsRequestTableAdapter.h"
#include "messages/products/ProductsViewController.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "shell/PanelContextRoad.h"
#include "shell/PanelKinds.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/Product.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// Each step of the test works on a product of its own, so the request and the final state checked
// for one cannot come from another step.
constexpr std::int32_t kWithDocuments = 702;
constexpr std::int32_t kSubscribed = 703;
constexpr std::int32_t kPendingUnsubscribe = 704;

class ProductsPanelSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        // The session is composed before the logon, so its parts are in place when the server's
        // first messages arrive. A fatal failure in the logon ends SetUp, and the test body is
        // then not run.
        composeSession(test::session());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "products-panel-test"));
    }

    // The management requests of the kind the simulator received.
    std::vector<std::shared_ptr<const Message>> managed(ProductRequestType kind) const {
        std::vector<std::shared_ptr<const Message>> found;
        for (const auto& received : sim_->received()) {
            // Subscribe, unsubscribe and cancel share one message type and differ in the request
            // type field, so counting by message type alone would mix the three steps of the test.
            if (received.message &&
                received.message->type() ==
                    static_cast<std::int16_t>(rawValue(MessageID::productSubscriptionManagementRequest)) &&
                (received.message)->getValue<std::int8_t>(FieldID::productRequestType) ==
                    static_cast<std::int8_t>(kind)) {
                found.push_back(received.message);
            }
        }
        return found;
    }
    bool settle(const std::function<bool()>& condition) {
        return waitFor(
            [&] {
                // Qt's pending events run before each look at the condition, so that work queued
                // for the widgets is done by then. After ten seconds without success the result is
                // false.
                QApplication::processEvents();
                return condition();
            },
            10s);
    }
};

// Returns null when no shown group has a card for the product; a card without a product is passed
// over. The test looks the card up anew for each use instead of keeping a pointer while the page
// updates.
ProductView* cardOf(ProductCollectionBlockViewController& page, std::int32_t productID) {
    for (ProductCollectionView* group : page.shownGroups()) {
        for (ProductView* card : group->productViews()) {
            if (card->product() && card->product()->productID() == productID) {
                return card;
            }
        }
    }
    return nullptr;
}

TEST_F(ProductsPanelSimulatorTest, SubscribeUnsubscribeCancelAndHistory) {
    PanelRegistry registry;
    registerPanelKinds(registry);
    // The context is set before the panel is made, since the registry builds the panel over it.
    registry.setContext(std::make_shared<const PanelContext>(makePanelContext(test::session(), {})));
    auto made = makePanelController(registry, ProductsViewController::registryName);
    auto* panel = dynamic_cast<ProductsViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(900, 600);
    panel->loadViewIfNeeded();
    ProductCollectionBlockViewController& page = *panel->subscriptionsController();
    std::unique_ptr<Alert> asked;
    // The hook stands in for showing the alert and takes ownership of it: a later alert deletes
    // the one held here. The test then answers by calling the completion handler itself.
    page.presentConfirmation = [&](Alert& alert) { asked.reset(&alert); };
    std::unique_ptr<ProductDocumentsViewController> signing;
    page.presentDocuments = [&](ProductDocumentsViewController& dialog) { signing.reset(&dialog); };
    // Waits for the whole page, six products, before any card is looked up, because the steps
    // below use the cards without a null check.
    ASSERT_TRUE(settle([&] { return page.shownCount() == 6; })) << page.shownCount();

    // Subscribe with documents: the documents, then one request with both.
    cardOf(page, kWithDocuments)->subscribeAction();
    // No wait here: the confirmation is presented within subscribeAction itself.
    ASSERT_TRUE(asked);
    asked->completionHandler();
    ASSERT_TRUE(settle([&] { return signing != nullptr; }));
    EXPECT_EQ(receivedCount(MessageID::productDocumentRequest), 1U);
    ASSERT_EQ(signing->items().size(), 2U);
    ProductDocumentResponseMessage filledIn;
    // The documents go back just as they arrived, handed to the page directly, so the dialog's own
    // buttons play no part in this test.
    filledIn.documentGroups = signing->items();
    page.documentsSigned(filledIn, signing->productID());
    ASSERT_TRUE(settle([&] { return managed(ProductRequestType::subscribe).size() == 1; }));
    const auto* groups =
        managed(ProductRequestType::subscribe).front()->groupsForType(GroupType::productDefinitionGroup);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->size(), 2U);
    // Approved: the card shows the product subscribed.
    ASSERT_TRUE(settle([&] {
        const ProductView* card = cardOf(page, kWithDocuments);
        // The state is worked out from the card's product, so this holds only once the server's
        // approval has reached the product that the page shows.
        return card && ProductView::buttonState(*card->product()) == ProductView::ButtonState::subscribed;
    }));

    // Unsubscribe.
    asked.reset();
    // The last alert was dropped just before, so the check below can pass only on a confirmation
    // raised by this click.
    cardOf(page, kSubscribed)->subscribeAction();
    ASSERT_TRUE(asked);
    asked->completionHandler();
    ASSERT_TRUE(settle([&] { return managed(ProductRequestType::unsubscribe).size() == 1; }));
    EXPECT_EQ((managed(ProductRequestType::unsubscribe).front())->getValue<std::int32_t>(FieldID::productID),
              kSubscribed);

    // Cancel the pending unsubscribe, after its confirmation.
    asked.reset();
    // The same action as for subscribing: on a product whose unsubscribe is pending it leads to a
    // cancel request. The check that none is there yet proves that the click alone sends nothing.
    cardOf(page, kPendingUnsubscribe)->subscribeAction();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(managed(ProductRequestType::cancel).empty());
    asked->completionHandler();
    ASSERT_TRUE(settle([&] { return managed(ProductRequestType::cancel).size() == 1; }));
    EXPECT_EQ((managed(ProductRequestType::cancel).front())->getValue<std::int32_t>(FieldID::productID),
              kPendingUnsubscribe);
    // Cancelling the pending unsubscribe leaves the product subscribed, so that is the state to
    // wait for, not an unsubscribed one.
    EXPECT_TRUE(settle([&] {
        const ProductView* card = cardOf(page, kPendingUnsubscribe);
        return card && ProductView::buttonState(*card->product()) == ProductView::ButtonState::subscribed;
    }));

    // The history tab: the scenario's three records, newest first.
    panel->segmentedControl()->selectedIndex = 1;
    // The index above is a plain assignment, so the panel's handler is called by hand to make the
    // switch.
    panel->segmentedControlDidSelect(*panel->segmentedControl());
    ProductRequestViewController& requests = *panel->requestsController();
    // At least three, not exactly three: the requests made earlier in this test may appear beside
    // the scenario's records.
    ASSERT_TRUE(settle([&] { return requests.items().size() >= 3; }));
    EXPECT_EQ(receivedCount(MessageID::productSubscriptionHistoryRequest), 1U);
    // The adapter's filtered rows are read because they carry the order on display, which is what
    // the comparison below is about.
    const auto& shown = requests.quickTable()->adapter()->filteredArrayRowItems;
    ASSERT_GE(shown.size(), 3U);
    const auto time = [&](std::size_t row) {
        // A record without a time counts as -1, older than any real one: times of 30, none and 20
        // would give 30, -1, 20 and fail the second comparison.
        return ProductsRequestTableAdapter::responseOf(*shown[row])->productRequestTime.value_or(-1);
    };
    EXPECT_GE(time(0), time(1));
    EXPECT_GE(time(1), time(2));

    // The dialogs go before the panel that raised them. Once made is reset, panel, page, requests
    // and shown all dangle and must not be used. Events still posted run while the registry has
    // its context, which is dropped last.
    signing.reset();
    asked.reset();
    made.reset();
    QApplication::processEvents();
    registry.setContext(nullptr);
}

} // namespace
} // namespace quantelo
