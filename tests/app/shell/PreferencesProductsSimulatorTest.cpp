// End to end: the preferences window the terminal opens subscribes a
// notification product whose agreements must be signed: its documents come
// from the server, the signing dialog shows them over the window, and the
// subscription goes with the signed documents.

#include "shell/AppDelegate.h"

#include "ShellTestSupport.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "messages/ProductMessages.h"
#include "messages/products/ProductDocumentsViewController.h"
#include "properties/model/BoolDynProperty.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/Product.h"
#include "workspace/preferences/SettingsTabViewController.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// One number picks the scenario entry to change and checks the product that the subscription
// names.
constexpr std::int32_t kProductWithAgreements = 702;

class PreferencesProductsSimulatorTest : public test::SimulatorFixture {
protected:
    // The QApplication comes first, because the base set-up and the test body may build on it and
    // no QWidget can exist without one.
    void SetUp() override {
        test::shellApplication();
        SimulatorFixture::SetUp();
    }

    // Searches the descendants of each visible top-level window, so the dialog is found through
    // the window it was opened over. Null means not shown yet, which lets a wait poll this method.
    ProductDocumentsViewController* signingDialog() const {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = top->findChild<ProductDocumentsViewController*>(); found && top->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }

    // A fixture member, so it outlives the delegate, a local of the test body that is given its
    // defaults.
    test::ShellSandbox sandbox_;
};

TEST_F(PreferencesProductsSimulatorTest, AProductWithDocumentsIsSignedThenSubscribed) {
    AppDelegate delegate(test::session(), sandbox_.defaults());
    delegate.launch();
    // The demo's product with agreements, offered among the notifications.
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& scenario) {
        for (auto& entry : scenario["transfer"]) {
            // The type is compared first, so "fields" is read only on product messages: operator[]
            // on a non-const JSON object adds a key that is absent.
            if (entry["type"] == "productMessage" && entry["fields"]["productID"] == kProductWithAgreements) {
                entry["fields"]["productType"] = 2;
                entry["fields"]["showInSettigns"] = true;
            }
        }
    }));
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "preferences-products-test"));

    delegate.openPreferences(EPropertyGroupID::notifications);
    SettingsTabViewController* window = delegate.preferencesWindow();
    ASSERT_NE(window, nullptr);
    std::shared_ptr<BoolDynProperty> product;
    for (const auto& property : window->properties()) {
        if (property->groupID == EPropertyGroupID::notifications && property->key == "Level 2 Depth") {
            // The cast gives null for a property of another type, so the assertion below catches
            // both a missing row and a row that is no switch.
            product = std::dynamic_pointer_cast<BoolDynProperty>(property);
        }
    }
    ASSERT_NE(product, nullptr);
    product->tap(true);

    // The tap only starts the exchange: the documents must be requested and answered before the
    // dialog can open, hence a wait rather than a direct check.
    ASSERT_TRUE(waitFor([&] { return signingDialog() != nullptr; }, 10s)) << "the documents are shown";
    EXPECT_EQ(receivedCount(MessageID::productDocumentRequest), 1U);
    ProductDocumentsViewController* dialog = signingDialog();
    ASSERT_EQ(dialog->items().size(), 2U);
    // Next, then Done: the documents go on.
    dialog->rightButtonAcrion();
    dialog->rightButtonAcrion();
    // Gives the first subscription request received, or null while there is none, so the same
    // lambda serves as the wait's condition and as the access to the message.
    const auto subscribed = [&]() -> std::shared_ptr<const Message> {
        for (const auto& received : sim_->received()) {
            if (received.message &&
                received.message->type() ==
                    static_cast<std::int16_t>(rawValue(MessageID::productSubscriptionManagementRequest))) {
                return received.message;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return subscribed() != nullptr; }, 10s));
    EXPECT_EQ(subscribed()->getValue<std::int32_t>(FieldID::productID), kProductWithAgreements);
    // The group list is not owned here: the shared pointer returned by subscribed() is gone after
    // this statement, and the simulator's record keeps the message alive.
    const auto* documents = subscribed()->groupsForType(GroupType::productDefinitionGroup);
    ASSERT_NE(documents, nullptr);
    EXPECT_EQ(documents->size(), 2U) << "the subscription carries the signed documents";
    window->done(0);
}

} // namespace
} // namespace quantelo
