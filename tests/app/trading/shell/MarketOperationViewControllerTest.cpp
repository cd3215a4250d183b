/*
 * Tests the order form's base controller through a subclass that takes its rows from the form
 * builder and counts rebuilds and profit updates. The fixture puts one notification centre into
 * the context that makeForm passes to the form, so a test can reach the form by direct calls or by
 * posting on that centre. The tests cover the swap between error box and trade button,
 * notifications while shown and hidden, and what a rebuild does to the order's price marks.
 */
#include "../OrderEntryTestSupport.h"

#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "session/connection/SessionNotification.h"
#include "support/DecimalLiteral.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/shell/MarketOperationViewController.h"
#include "workspace/PanelContext.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quantelo {
namespace {

using test::OrderEntryWorld;

// A form over the shell: its rows are the order entry's, it counts what
// it is told.
class TestOrderForm : public MarketOperationViewController {
public:
    using MarketOperationViewController::MarketOperationViewController;
    QUANTELO_PROPERTY_HOLDER(TestOrderForm)
    void buildProperties() override {
        ++builds;
        // Emptied first, because one form is rebuilt many times and its rows would otherwise pile
        // up.
        marketOperationsDynProperties.clear();
        for (auto& row : dpBuilder()->orderEntryProperties().list) {
            marketOperationsDynProperties.push_back(row);
        }
    }
    void profitsUpdated() override { ++profits; }
    int builds = 0;
    int profits = 0;
};

class MarketOperationViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
        // Set before makeForm hands the context to a form, so that what a test posts on center can
        // reach it.
        context.notifications = center;
        world.extraAccounts.clear();
    }

    std::unique_ptr<TestOrderForm> makeForm() {
        auto order = std::make_shared<MarketOperationsBuilder>(world.environment());
        // Starts as a limit order, which has a price; the rebuild test turns it into a market
        // order itself.
        order->orderType = OrderType::limit;
        auto form = std::make_unique<TestOrderForm>(context, order);
        form->resize(240, 400);
        form->marketOperationContainerView->resize(230, 300);
        return form;
    }

    OrderEntryWorld world;
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    PanelContext context;
};

TEST_F(MarketOperationViewControllerTest, OneErrorAtATimeInPlaceOfTheTradeButton) {
    auto form = makeForm();
    form->setError(std::string("set before the button"));
    form->setupTradeButton();
    EXPECT_FALSE(form->error()) << "dropped once the button is made";
    EXPECT_FALSE(form->tradeButton->isHidden());
    EXPECT_TRUE(form->errorBox->isHidden());
    EXPECT_EQ(form->tradeButton->height(), 20);
    EXPECT_EQ(form->tradeButton->objectName(), "MarketOperationTradeBtn");
    EXPECT_EQ(form->errorBox->objectName(), "MarketOperationErrorField");

    // One call of setError and whether the error box should show after it; std::nullopt takes the
    // error away.
    struct Step {
        std::optional<std::string> error;
        bool boxShown;
    };
    const std::string shortText = "Quantity must be at least 1";
    std::string longText;
    // Forty times eight characters make 320, far too many for one line in a container 230 wide, so
    // the box has to wrap.
    for (int i = 0; i < 40; ++i) {
        longText += "refused ";
    }
    // The order matters: the short text comes before the long one, so that shortHeight is known
    // when the heights are compared, and the last step checks that the button returns after an
    // error.
    const Step steps[] = {
        {std::nullopt, false}, {std::nullopt, false}, // none twice: nothing
        {shortText, true},     {shortText, true},     // the same twice: unchanged
        {longText, true},      {std::nullopt, false},
    };
    int shortHeight = 0;
    for (const Step& step : steps) {
        form->setError(step.error);
        // Box and button share one place: after each step exactly one of them may be hidden.
        EXPECT_EQ(!form->errorBox->isHidden(), step.boxShown);
        EXPECT_EQ(form->tradeButton->isHidden(), step.boxShown);
        if (step.error == shortText) {
            shortHeight = form->errorBox->height();
            EXPECT_EQ(form->errorBox->text().toStdString(), shortText);
            // Loads the view and builds the rows before the grab, so that the picture shows the
            // error within a filled form. The short text comes twice in the steps, and its second
            // picture is saved under the same name.
            form->loadViewIfNeeded();
            form->rebuildProperties(false);
            const QImage picture = form->marketOperationContainerView->grab().toImage();
            ASSERT_FALSE(picture.isNull());
            picture.save(
                QString::fromStdString((test::artefactFolder("trading") / "order-form-error.png").string()));
        }
        if (step.error == longText) {
            // Works out the expected height on its own: the text wraps at the container's width
            // less 10, which is 220 for a width of 230, and INT_MAX leaves the height unbounded,
            // so no line is cut off.
            const QRect wrapped = form->errorBox->fontMetrics().boundingRect(
                QRect(0, 0, form->marketOperationContainerView->width() - 10, INT_MAX),
                Qt::TextWordWrap | Qt::AlignCenter, QString::fromStdString(longText));
            EXPECT_EQ(form->errorBox->height(), wrapped.height());
            EXPECT_GT(form->errorBox->height(), shortHeight) << "grows to the wrapped text";
        }
    }
}

TEST_F(MarketOperationViewControllerTest, ProfitsReachTheFormOnlyWhileShown) {
    auto form = makeForm();
    form->show();
    // The count is checked right after the post, without running the event loop, so the form has
    // to be told before post returns.
    center->post(SessionNotification::profitsUpdated());
    EXPECT_EQ(form->profits, 1);
    form->hide();
    center->post(SessionNotification::profitsUpdated());
    EXPECT_EQ(form->profits, 1) << "not after it disappeared";
    form->show();
    // Shown for the second time, the form must hear each post once: the count goes from 1 to 2,
    // where a registration left over from the first showing would make it 3.
    center->post(SessionNotification::profitsUpdated());
    EXPECT_EQ(form->profits, 2);
    // Showing the form may rebuild its rows too, so the test compares with the count reached so
    // far instead of a fixed number.
    const int builds = form->builds;
    center->post(Settings::showQuantityDidChangedNotification());
    EXPECT_EQ(form->builds, builds + 1) << "quantities shown again in the new unit";
    form->hide();
}

TEST_F(MarketOperationViewControllerTest, RebuildWithResetMarksBothPricesAndKeepsRows) {
    auto form = makeForm();
    form->loadViewIfNeeded();
    ASSERT_NE(form->tabViewController, nullptr);
    const auto order = form->builder();
    order->orderType = OrderType::market; // no price row at all
    // Both marks are taken down first, so that one found set afterwards comes from the rebuild
    // with reset.
    order->needUpdatePriceToCurrentPrice = false;
    order->needUpdatePrice2ToCurrentPrice = false;
    form->rebuildProperties(true);
    EXPECT_TRUE(order->needUpdatePrice2ToCurrentPrice) << "even without a second price row";
    // Taken down again, to show that a rebuild without reset leaves the mark alone.
    order->needUpdatePrice2ToCurrentPrice = false;
    form->rebuildProperties(false);
    EXPECT_FALSE(order->needUpdatePrice2ToCurrentPrice);
    EXPECT_FALSE(form->marketOperationsDynProperties.empty());

    // The rows' requests reach the form through its form builder.
    const int builds = form->builds;
    // Takes the way a row takes: the form builder's delegate must lead back to this form, or
    // builds stays as it was.
    form->dpBuilder()->delegate()->rebuildProperties(false);
    EXPECT_EQ(form->builds, builds + 1);
    // Vectors compare in order, so level 1 has to come before level 3.
    EXPECT_EQ(form->subscriptionTypes(), (std::vector<KXSubscriptionType>{KXSubscriptionType::quoteLevel1,
                                                                          KXSubscriptionType::quoteLevel3}));
}

} // namespace
} // namespace quantelo
