/*
 * Drives the products page and the panel around it on a test::ProductsWorld, from the filters to
 * the requests that its buttons send. SetUp stores five products in different subscription states;
 * a test builds the page with makePage, presses a card's button, answers the question caught in
 * the fixture and reads what reached world.sent. Answers and notifications take effect when the
 * manual main queue is drained, and they rebuild the cards. A card pointer from before a drain
 * must therefore not be used after it; cardOf finds the current one.
 */
#include "ProductsTestSupport.h"
#include "support/ManualMainQueue.h"
#include "support/TestPaths.h"

#include "controls/buttons/Alert.h"
#include "controls/buttons/QLSegment.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/numbers/FormattingSettings.h"
#include "messages/products/ProductCollectionBlockViewController.h"
#include "messages/products/ProductCollectionView.h"
#include "messages/products/ProductDocumentsViewController.h"
#include "messages/products/ProductRequestViewController.h"
#include "messages/products/ProductView.h"
#include "messages/products/ProductsViewController.h"
#include "platform/AppFolders.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/panel/LinkControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Keeps every count the page reports, in order. The tests read the last one, which needs at least
// one report before it: back() on an empty vector is undefined.
class ProductsCountRecorder : public QObject, public ProductCollectionBlockViewControllerDelegate {
public:
    void productsCountChanged(int count) override { counts.push_back(count); }
    std::vector<int> counts;
};

// Owns the dialogs that the page would present, so questions are answered from the test without a
// window.
class ProductCollectionBlockViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.context.settings = settings;
        // Three categories for three groups. Beta is subscribed, Gamma waits for its subscription
        // and Delta for the end of one, while Alpha and Epsilon have no request. Epsilon alone has
        // documents to sign.
        world.store({
            {.id = 1, .name = "Alpha", .category = "Market data"},
            {.id = 2,
             .name = "Beta",
             .category = "Market data",
             .type = test::kSubscribe,
             .status = test::kApproved},
            {.id = 3,
             .name = "Gamma",
             .category = "News",
             .type = test::kSubscribe,
             .status = test::kProcessing,
             .time = 7000},
            {.id = 4,
             .name = "Delta",
             .category = "News",
             .type = test::kUnsubscribe,
             .status = test::kProcessing,
             .time = 8000},
            {.id = 5, .name = "Epsilon", .category = "Research", .hasDocuments = true},
        });
    }
    void TearDown() override {
        // The question goes before the page, whose handlers it holds. The queue is drained after
        // the page is gone, so work still waiting for it must cope with that. The folder goes
        // last, when nothing here will save into it any more.
        delete asked;
        page.reset();
        queue->drain();
        std::filesystem::remove_all(root);
    }

    // Builds the page with the delegate and both presenters in place before the view is loaded, so
    // the count reported during loading is recorded as well.
    ProductCollectionBlockViewController& makePage() {
        page = std::make_unique<ProductCollectionBlockViewController>(world.context);
        page->resize(800, 600);
        page->setDelegate(&counts);
        // Catches the question instead of showing it. The fixture takes the alert over, and a new
        // question deletes the one before, so a pointer to an older alert is dead by then.
        page->presentConfirmation = [this](Alert& alert) {
            delete asked;
            asked = &alert;
        };
        page->presentDocuments = [this](ProductDocumentsViewController& dialog) { documents.reset(&dialog); };
        page->loadViewIfNeeded();
        return *page;
    }
    // Finds a card by its product's exact name among the groups of the current filter, and returns
    // null for a product the filter leaves out. The pointer holds until the next rebuild.
    ProductView* cardOf(const std::string& name) {
        for (ProductCollectionView* group : page->shownGroups()) {
            for (ProductView* card : group->productViews()) {
                if (card->product() && card->product()->name() == name) {
                    return card;
                }
            }
        }
        return nullptr;
    }
    // Gives the names in page order, category by category. It changes the page's filter and leaves
    // it so, which matters to the steps that follow.
    std::vector<std::string> namesUnder(ProductCategoriesType type) {
        page->selectFilter(type);
        std::vector<std::string> names;
        for (const auto& category : page->categories()) {
            for (const auto& product : category.products) {
                names.push_back(product->name());
            }
        }
        return names;
    }
    void press(const std::string& name) {
        ProductView* card = cardOf(name);
        // A failed ASSERT returns from press() alone; the test that called it goes on.
        ASSERT_NE(card, nullptr) << name;
        card->subscribeBtn()->click();
    }

    // The settings are saved into a folder of the test's own.
    std::filesystem::path root = test::makeTempDir("products");
    // Takes its path from root and so has to be declared after it.
    ScopedDataFolder dataGuard{root.string()};
    test::ScopedManualMainQueue queue;
    test::ProductsWorld world;
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    ProductsCountRecorder counts;
    std::unique_ptr<ProductCollectionBlockViewController> page;
    // Owned by the fixture although it is a raw pointer: makePage and TearDown delete it. Null
    // means that no question has been asked.
    Alert* asked = nullptr;
    std::unique_ptr<ProductDocumentsViewController> documents;
};

TEST_F(ProductCollectionBlockViewControllerTest, FiltersAndGroupStates) {
    makePage();
    // The products of SetUp, reported while the view was loaded.
    EXPECT_EQ(counts.counts.back(), 5);
    EXPECT_TRUE(page->emptyContentView()->isHidden());
    EXPECT_EQ(page->productPopup()->count(), 4);
    EXPECT_EQ(page->productPopup()->itemText(0).toStdString(), localized("products.popup.item.all"));
    // A pending subscribe is processing and available, not subscribed; a
    // pending unsubscribe is subscribed.
    struct Case {
        ProductCategoriesType type;
        std::vector<std::string> names;
    };
    // All comes last, so the page is left showing the three groups that the checks after the loop
    // need. Delta is both subscribed and processing, and Gamma both available and processing, so
    // the first three lists overlap.
    const std::vector<Case> cases = {
        {ProductCategoriesType::subscribed, {"Beta", "Delta"}},
        {ProductCategoriesType::availableForSubscription, {"Alpha", "Gamma", "Epsilon"}},
        {ProductCategoriesType::processing, {"Delta", "Gamma"}},
        {ProductCategoriesType::all, {"Alpha", "Beta", "Delta", "Gamma", "Epsilon"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(namesUnder(c.type), c.names);
        EXPECT_EQ(counts.counts.back(), static_cast<int>(c.names.size()));
    }
    // After a filter change only the first group is open.
    auto groups = page->shownGroups();
    ASSERT_EQ(groups.size(), 3U);
    EXPECT_TRUE(groups[0]->isOpened);
    EXPECT_FALSE(groups[1]->isOpened);
    EXPECT_FALSE(groups[2]->isOpened);
    // A reload with the same filter keeps the states the user chose.
    groups[0]->clickHeaderAction();
    // The first group is now closed and the third open, the opposite of what a filter change sets,
    // so the check after the reload cannot pass by chance.
    groups[2]->clickHeaderAction();
    page->reloadCollections();
    // Fetched again, because the reload may have replaced the groups.
    groups = page->shownGroups();
    EXPECT_FALSE(groups[0]->isOpened);
    EXPECT_TRUE(groups[2]->isOpened);
    // The pop-up's items change the filter; each change opens the first
    // group again and closes the rest, whatever the user had chosen.
    page->productPopup()->setCurrentIndex(1);
    // Here the filter is changed through the pop-up, where namesUnder called the page directly;
    // item 1 is the subscribed filter.
    EXPECT_EQ(page->type(), ProductCategoriesType::subscribed);
    EXPECT_EQ(counts.counts.back(), 2);
    page->productPopup()->setCurrentIndex(0);
    groups = page->shownGroups();
    ASSERT_EQ(groups.size(), 3U);
    EXPECT_TRUE(groups[0]->isOpened);
    EXPECT_FALSE(groups[1]->isOpened);
    EXPECT_FALSE(groups[2]->isOpened);

    // With no products left the placeholder appears, and the delegate is told 0 rather than
    // nothing.
    world.store({});
    page->reloadCollections();
    EXPECT_FALSE(page->emptyContentView()->isHidden());
    EXPECT_EQ(counts.counts.back(), 0);
}

TEST_F(ProductCollectionBlockViewControllerTest, EachButtonAsksItsQuestionAndSendsItsRequest) {
    makePage();
    // A null header marks the cancel questions, which have neither a header nor a check box.
    struct Case {
        const char* name;
        const char* header;
        ProductRequestType type;
        bool checkBox;
    };
    const std::vector<Case> cases = {
        // The processing test comes first: a pending unsubscribe is cancelled.
        {"Delta", nullptr, ProductRequestType::cancel, false},
        {"Gamma", nullptr, ProductRequestType::cancel, false},
        {"Beta", "products.alert.unsubscribe.header", ProductRequestType::unsubscribe, true},
        {"Alpha", "products.alert.subscribe.header", ProductRequestType::subscribe, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.sent.clear();
        press(c.name);
        // The button is blocked from the press on, before the question is answered, so a second
        // press cannot start a second request.
        EXPECT_FALSE(cardOf(c.name)->subscribeBtn()->isEnabled());
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->headerTitle.has_value(), c.header != nullptr);
        if (c.header != nullptr) {
            EXPECT_EQ(asked->headerTitle->toStdString(), localized(c.header));
        }
        EXPECT_TRUE(asked->message.value_or(QString()).contains(QString::fromLatin1(c.name)));
        // A question without the check box may have none or a hidden one; both count as not shown.
        EXPECT_EQ(asked->checkBox != nullptr && !asked->checkBox->isHidden(), c.checkBox);
        // Asking sends nothing. The request goes when the completion handler runs, on the next
        // line.
        EXPECT_TRUE(world.sent.empty());
        asked->completionHandler();
        ASSERT_EQ(world.sent.size(), 1U);
        EXPECT_EQ(world.sent[0].productID, world.products.at(world.sent[0].productID)->productID());
        EXPECT_EQ(world.sent[0].type, c.type);
        // The answer rebuilt the cards: the button is enabled again.
        queue->drain();
        // The card is looked up again, because the one that was pressed has been replaced.
        EXPECT_TRUE(cardOf(c.name)->subscribeBtn()->isEnabled());
    }
    // No: nothing is sent, the card is rebuilt.
    world.sent.clear();
    press("Alpha");
    // The No answer also needs the drain below before the button can be pressed again.
    asked->cancelHandler();
    queue->drain();
    EXPECT_TRUE(world.sent.empty());
    EXPECT_TRUE(cardOf("Alpha")->subscribeBtn()->isEnabled());
}

TEST_F(ProductCollectionBlockViewControllerTest, ShowNextTimeTurnsTheQuestionsOff) {
    makePage();
    press("Alpha");
    ASSERT_NE(asked, nullptr);
    // The box starts ticked, meaning that the question is shown next time too; the click below
    // takes the tick away.
    ASSERT_TRUE(asked->checkBox->isChecked());
    // Unticked, then No: the setting is off already.
    asked->checkBox->click();
    EXPECT_FALSE(settings->showInfoSubscribeUnsubscribe);
    // Saved at once: the next run reads it off too.
    Settings later;
    // Reads the file in the test's own folder into an object that shares nothing with the page's
    // settings, so the value can come only from what was saved.
    later.load();
    EXPECT_FALSE(later.showInfoSubscribeUnsubscribe);
    asked->cancelHandler();
    queue->drain();
    // Cleared by hand, so that the null check below proves that no new question was asked and does
    // not see the old one.
    delete asked;
    asked = nullptr;

    world.sent.clear();
    press("Alpha");
    press("Beta");
    EXPECT_EQ(asked, nullptr);
    // Without a question each press sends its request at once, before the queue is drained.
    ASSERT_EQ(world.sent.size(), 2U);
    EXPECT_EQ(world.sent[0].type, ProductRequestType::subscribe);
    EXPECT_EQ(world.sent[1].type, ProductRequestType::unsubscribe);
    queue->drain();
    // Cancelling is always asked.
    press("Gamma");
    // Gamma is pending, so its button cancels, and that question ignores the setting.
    EXPECT_NE(asked, nullptr);
}

TEST_F(ProductCollectionBlockViewControllerTest, SubscribingWithDocuments) {
    // Turns the questions off, so a press leads straight to the document request.
    settings->showInfoSubscribeUnsubscribe = false;
    makePage();
    // A reply without documents: subscribed at once, no dialog.
    press("Epsilon");
    // Epsilon has documents, so they are fetched first and no subscription goes out until the
    // reply is there.
    ASSERT_EQ(world.documentRequests, std::vector<std::int32_t>{5});
    EXPECT_TRUE(world.sent.empty());
    world.documentsCompletion(std::make_shared<ProductDocumentResponseMessage>(), std::nullopt);
    queue->drain();
    ASSERT_EQ(world.sent.size(), 1U);
    EXPECT_EQ(world.sent[0].type, ProductRequestType::subscribe);
    // The request carries no document list at all, which is different from an empty one.
    EXPECT_FALSE(world.sent[0].documents);
    EXPECT_FALSE(documents);
    EXPECT_TRUE(cardOf("Epsilon")->subscribeBtn()->isEnabled());

    // Two documents: the dialog, then the signed documents go.
    world.sent.clear();
    press("Epsilon");
    auto reply = std::make_shared<ProductDocumentResponseMessage>();
    // Each document gets texts made from its own id, so a mix-up between the two would show below.
    for (int id : {71, 72}) {
        DocumentGroup group;
        group.documentID = id;
        group.name = "Document " + std::to_string(id);
        group.documentContent = "<p>" + std::to_string(id) + "</p>";
        reply->documentGroups.push_back(group);
    }
    world.documentsCompletion(reply, std::nullopt);
    queue->drain();
    ASSERT_TRUE(documents);
    EXPECT_EQ(documents->productID(), 5);
    EXPECT_EQ(documents->items().size(), 2U);
    // The dialog is open and nothing has been sent: the subscription waits for the signatures.
    EXPECT_TRUE(world.sent.empty());
    // Called directly in place of signing in the dialog. The product id goes along because the
    // page needs to know which subscription the documents belong to.
    page->documentsSigned(*reply, 5);
    ASSERT_EQ(world.sent.size(), 1U);
    ASSERT_TRUE(world.sent[0].documents);
    ASSERT_EQ(world.sent[0].documents->size(), 2U);
    // The second document is checked, so the order and all three fields have to survive the way
    // into the request.
    EXPECT_EQ((*world.sent[0].documents)[1].documentID, 72);
    EXPECT_EQ((*world.sent[0].documents)[1].name, "Document 72");
    EXPECT_EQ((*world.sent[0].documents)[1].documentContent, "<p>72</p>");
}

TEST_F(ProductCollectionBlockViewControllerTest, ARequestThatCannotGoEnablesTheCardAgain) {
    settings->showInfoSubscribeUnsubscribe = false;
    // Refuses at once, inside the press itself.
    world.context.products.manage = [](std::int32_t, ProductRequestType, const auto&,
                                       std::function<void(bool)> done) { done(false); };
    makePage();
    press("Alpha");
    // The refusal has come already, but the card is enabled again one queue turn later, so the
    // button is still blocked here.
    EXPECT_FALSE(cardOf("Alpha")->subscribeBtn()->isEnabled());
    queue->drain();
    EXPECT_TRUE(cardOf("Alpha")->subscribeBtn()->isEnabled());
}

// Numbers printed in a chosen region.
class ProductsNumberRegion final : public FormattingSettings {
public:
    explicit ProductsNumberRegion(std::string locale) : locale_(std::move(locale)) {}
    // Regional formatting stays on, so that the locale given to the constructor takes effect on
    // the printed numbers.
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return locale_; }

private:
    std::string locale_;
};

// A store notification reloads the page, which configures every card again:
// a card sets only the texts whose sources changed (its price, its name and
// the accessible names), and each of those sources makes it set them.
TEST_F(ProductCollectionBlockViewControllerTest, AReloadSetsOnlyTheTextsWhoseSourcesChanged) {
    // Kept in the test because the steps change a spec and give it to the world again. Changes add
    // up: the price of 11.5 and the name Beta Two stay for the steps after them.
    std::vector<test::ProductSpec> specs = {
        {.id = 1, .name = "Alpha", .nonPro = 10.5, .pro = 25.25},
        {.id = 2, .name = "Beta", .nonPro = 3, .pro = 7.75},
        {.id = 3, .name = "Gamma", .category = "News", .nonPro = 1.25, .pro = 2},
    };
    // Replaces the five products of SetUp before the page is built.
    world.store(specs);
    makePage();
    // A text that no product, price or name would give. Where it is still there after a reload,
    // the card did not set that text.
    const QString mark = QStringLiteral("\u00b7 untouched");
    const auto partsOf = [](ProductView& card) {
        return std::vector<QWidget*>{card.subscribeBtn(), card.logoImage(), card.infoView(), card.nameLbl(),
                                     card.priceLbl()};
    };
    // Every text a reload could set, marked.
    const auto markCards = [&] {
        for (const auto& [id, product] : world.products) {
            ProductView* card = cardOf(product->name());
            ASSERT_NE(card, nullptr) << product->name();
            card->priceLbl()->setText(mark);
            card->priceLbl()->setToolTip(mark);
            card->nameLbl()->setText(mark);
            for (QWidget* part : partsOf(*card)) {
                part->setAccessibleName(mark);
            }
        }
    };
    // The page handles the notification on the main queue, so without the drain the cards would
    // still show the marks.
    const auto reload = [&] {
        world.context.notifications->post(Notification(SessionNotification::productUpdate()));
        queue->drain();
    };
    // A guard, because a failed ASSERT leaves the test early and the theme is global.
    const auto restoreTheme = qScopeGuard([] { ColorManager::applyTheme(ColorTheme::light); });
    std::shared_ptr<const FormattingSettings> formerSettings;
    // Declared after formerSettings, so it runs before that variable is destroyed and can still
    // install what it holds.
    const auto restoreSettings = qScopeGuard([&] { FormattingSettings::install(formerSettings); });
    // What a step changes, and the products whose price or name the cards must set again. The
    // lists use the names after the change.
    struct Step {
        const char* change;
        std::function<void()> make;
        std::vector<std::string> pricesSet;
        std::vector<std::string> namesSet;
    };
    // The two steps that change nothing check that a reload alone sets no text, once at the start
    // and once after real changes. A price or a name affects its own card; rounding, subscriber
    // status, theme and locale affect the price on all three cards but not the names.
    const std::vector<Step> steps = {
        {"nothing", [] {}, {}, {}},
        {"one price",
         [&] {
             specs[0].nonPro = 11.5;
             world.replace(specs[0]);
         },
         {"Alpha"},
         {}},
        {"one name",
         [&] {
             specs[1].name = "Beta Two";
             world.replace(specs[1]);
         },
         {},
         {"Beta Two"}},
        {"nothing again", [] {}, {}, {}},
        {"the currency's rounding",
         [&] {
             // With a precision of 0 and a smallest change of 1 the same amounts print
             // differently, so the prices have to be set again although no product changed.
             AssetType euro("EUR");
             euro.assetID = 2;
             euro.precision = 0;
             euro.minChange = 1;
             world.cache->assetTypeDictionary.setValue(euro, 2);
         },
         {"Alpha", "Beta Two", "Gamma"},
         {}},
        {"the subscriber status", [&] { world.setSubscriberStatus(3); }, {"Alpha", "Beta Two", "Gamma"}, {}},
        {"the theme", [] { ColorManager::applyTheme(ColorTheme::dark); }, {"Alpha", "Beta Two", "Gamma"}, {}},
        {"the number locale",
         [&] {
             // install() gives back the settings that were in force, which the guard above puts
             // back at the end.
             formerSettings = FormattingSettings::install(std::make_shared<ProductsNumberRegion>("de_DE"));
         },
         {"Alpha", "Beta Two", "Gamma"},
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        // The marks go on before the change. Put on after it, they would cover a text that the
        // change itself had set.
        markCards();
        step.make();
        reload();
        for (const auto& [id, product] : world.products) {
            SCOPED_TRACE(product->name());
            ProductView* card = cardOf(product->name());
            ASSERT_NE(card, nullptr);
            const auto listed = [&product = product](const std::vector<std::string>& names) {
                return std::find(names.begin(), names.end(), product->name()) != names.end();
            };
            // The expected price is worked out after the step from the current cache, so a card
            // that kept an older price fails even though it did set its text.
            const ProductView::PriceText price = ProductView::priceText(*product, world.cache);
            const auto shown = [&mark](bool set, const QString& text) {
                return (set ? text : mark).toStdString();
            };
            EXPECT_EQ(card->priceLbl()->text().toStdString(), shown(listed(step.pricesSet), price.html()));
            // A price without a tooltip must clear the mark and leave an empty one.
            EXPECT_EQ(card->priceLbl()->toolTip(),
                      listed(step.pricesSet) ? price.tooltip.value_or("") : mark);
            const QString name = QString::fromStdString(product->name());
            EXPECT_EQ(card->nameLbl()->text().toStdString(), shown(listed(step.namesSet), name));
            EXPECT_EQ(card->nameLbl()->accessibleName().toStdString(),
                      shown(listed(step.namesSet), name + "_nambLblID"));
            // The price label's accessible name is made from the product's name, so it follows
            // namesSet and not pricesSet: a new price leaves it alone.
            EXPECT_EQ(card->priceLbl()->accessibleName(),
                      listed(step.namesSet) ? name + "_priceLblID" : mark);
            EXPECT_EQ(card->subscribeBtn()->accessibleName().toStdString(),
                      shown(listed(step.namesSet), name + "_subscribeBtnID"));
        }
    }
}

TEST_F(ProductCollectionBlockViewControllerTest, PanelTabsCountAndProperties) {
    auto panel = std::make_unique<ProductsViewController>(world.context);
    panel->resize(800, 500);
    panel->loadViewIfNeeded();
    QLSegmentedControl* tabs = panel->segmentedControl();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->segments.size(), 2U);
    EXPECT_EQ(tabs->selectedIndex, 0);
    EXPECT_EQ(panel->subscriptionsController()->parentWidget(), panel->contentView());
    // The title carries the count of the subscriptions page, here the five products of SetUp.
    EXPECT_EQ(tabs->segments[0].title.toStdString(), localized("products.tab.subscriptions") + " (5)");
    EXPECT_EQ(tabs->segments[1].tooltip.value_or(QString()).toStdString(),
              localized("products.tab.requests.tooltip"));
    EXPECT_EQ(panel->linkControl()->styleMask.rawValue, LinkStyleMask::onTop);
    // The requests page is not loaded until its tab is chosen.
    EXPECT_FALSE(panel->requestsController()->isViewLoaded());
    // Zero is printed as well, and the title of the other tab stays without a number.
    panel->updateSubscriptionsCount(0);
    EXPECT_EQ(tabs->segments[0].title.toStdString(), localized("products.tab.subscriptions") + " (0)");
    EXPECT_EQ(tabs->segments[1].title.toStdString(), localized("products.tab.requests"));

    // Each choice of the requests tab fetches the default period again.
    for (int time = 1; time <= 2; ++time) {
        // Setting the index does not go through the control's own click, so the delegate method is
        // called by hand as well.
        tabs->selectedIndex = 1;
        panel->segmentedControlDidSelect(*tabs);
        EXPECT_EQ(world.historyRequests.size(), static_cast<std::size_t>(time));
        EXPECT_EQ(panel->requestsController()->datePeriodControl()->periodType,
                  DatePeriodControl::PeriodType::daily);
    }
    EXPECT_EQ(panel->requestsController()->parentWidget(), panel->contentView());
    EXPECT_TRUE(panel->subscriptionsController()->isHidden());
    // The Properties are the request table's colours, on either tab.
    const std::size_t properties = panel->requestsController()->quickTable()->colorProperties(false).size();
    // Without this the comparison below could hold with zero on both sides.
    EXPECT_GT(properties, 0U);
    tabs->selectedIndex = 0;
    panel->segmentedControlDidSelect(*tabs);
    // Read with the subscriptions tab selected, where the request table is not on view.
    EXPECT_EQ(panel->getProperties().size(), properties);

    // A restored panel opens on the subscriptions tab.
    nlohmann::ordered_json saved;
    // The panel is saved with the requests tab chosen, so index 0 after the restore shows that the
    // saved state does not bring that tab back.
    tabs->selectedIndex = 1;
    panel->segmentedControlDidSelect(*tabs);
    panel->encode(saved);
    auto restored = std::make_unique<ProductsViewController>(world.context);
    // The state goes through its text form, as a saved workspace would, and is decoded before the
    // view is loaded.
    restored->initFromDecoder(nlohmann::json::parse(saved.dump()));
    restored->loadViewIfNeeded();
    EXPECT_EQ(restored->segmentedControl()->selectedIndex, 0);
    EXPECT_FALSE(restored->subscriptionsController()->isHidden());
}

} // namespace
} // namespace quantelo
