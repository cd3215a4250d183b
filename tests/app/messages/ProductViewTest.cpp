/*
 * Builds products from short specs, configures real card and group widgets with them, and reads
 * back texts, colours, sizes and visibility. The fixture holds a ProductsWorld, whose cache
 * supplies the currencies and the subscriber status, and a click recorder that acts as the cards'
 * delegate. Card tests call the hover and click handlers directly, while group tests go through
 * configure, resize and the paging calls. Two tests run under both themes and write pictures to
 * the messages artefact folder. The theme is set by a static call and outlives a test, so the
 * fixture puts it back to light before and after each one.
 */
#include "ProductsTestSupport.h"
#include "support/Patience.h"
#include "support/TestPaths.h"

#include "controls/buttons/ButtonHovered.h"
#include "messages/products/ProductCollectionView.h"
#include "messages/products/ProductView.h"
#include "platform/DisclosureArrow.h"
#include "support/ArrowDirection.h"
#include "tables/engine/view/TableGroup.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Keeps the clicked products in order, so a test can check both how many calls came and for which
// product. It is a QObject as well as a delegate, which lets its destruction be noticed through a
// QPointer; the click test destroys one while a card is still configured with it.
class ProductClickRecorder : public QObject, public ProductSubscribeDelegate {
public:
    void subscribeClicked(const std::shared_ptr<const Product>& product) override {
        clicked.push_back(product);
    }
    std::vector<std::shared_ptr<const Product>> clicked;
};

class ProductViewTest : public ::testing::Test {
protected:
    // The world is a member, so its constructor has already called testApplication() when the
    // theme is applied here.
    void SetUp() override { ColorManager::applyTheme(ColorTheme::light); }
    // Also runs after a failed ASSERT has left a test body early, so a test stopped in its dark
    // pass does not hand the dark theme to the next one.
    void TearDown() override { ColorManager::applyTheme(ColorTheme::light); }

    // The card has no parent and belongs to the caller. It is configured with the fixture's
    // recorder and cache, and as a local of the test body it is gone before either of them is
    // destroyed. It is never shown, which is why the tests ask isHidden() about its children.
    std::unique_ptr<ProductView> card(const test::ProductSpec& spec) {
        auto view = std::make_unique<ProductView>();
        view->configure(test::makeProduct(spec), &recorder, world.cache);
        return view;
    }

    // Prices and currencies are looked up in this world's cache; a test changes the subscriber
    // status here before it asks for a price text.
    test::ProductsWorld world;
    ProductClickRecorder recorder;
};

// A request in progress decides the title first, then the subscribed state. The default flag
// changes visibility alone, and only together with a subscription: spec 5 is default and approved,
// so its button is hidden, while spec 6 is default without a request and still offers to
// subscribe.
TEST_F(ProductViewTest, ButtonFollowsTheRequestStateAndTheDefaultFlag) {
    struct Case {
        const char* label;
        test::ProductSpec spec;
        const char* title;
        bool visible;
        bool tooltip;
    };
    const std::vector<Case> cases = {
        {"nothing asked", {.id = 1}, "products.btn.subscribe", true, false},
        {"subscribed",
         {.id = 2, .type = test::kSubscribe, .status = test::kApproved},
         "products.btn.subscribed",
         true,
         false},
        {"subscribe pending",
         {.id = 3, .type = test::kSubscribe, .status = test::kProcessing, .time = 1000},
         "products.btn.cancel",
         true,
         true},
        // A pending unsubscribe counts as subscribed, and cancel still wins.
        {"unsubscribe pending",
         {.id = 4, .type = test::kUnsubscribe, .status = test::kProcessing, .time = 1000},
         "products.btn.cancel",
         true,
         true},
        {"default subscribed",
         {.id = 5, .type = test::kSubscribe, .status = test::kApproved, .isDefault = true},
         "products.btn.subscribed",
         false,
         false},
        {"default not subscribed", {.id = 6, .isDefault = true}, "products.btn.subscribe", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto view = card(c.spec);
        EXPECT_EQ(view->subscribeBtn()->text().toStdString(), localized(c.title));
        // isHidden() is true only when the button itself was hidden. isVisible() would be false
        // for every case, because the card around the button is never shown.
        EXPECT_EQ(!view->subscribeBtn()->isHidden(), c.visible);
        // A pending request must leave the button enabled, since the same button then serves to
        // cancel it.
        EXPECT_TRUE(view->subscribeBtn()->isEnabled());
        EXPECT_EQ(!view->subscribeBtn()->toolTip().isEmpty(), c.tooltip);
    }
    // The cancel tooltip names the request's type and the product.
    const auto pending = card(
        {.id = 7, .name = "Level 2", .type = test::kUnsubscribe, .status = test::kProcessing, .time = 0});
    EXPECT_TRUE(pending->subscribeBtn()->toolTip().contains(QStringLiteral("Level 2")));
    EXPECT_TRUE(pending->subscribeBtn()->toolTip().contains(
        QString::fromStdString(localizedName(test::kUnsubscribe))));
}

// Walks one subscribed card through nested hovers: card, button, back to card, info icon, back to
// card, out. The active look belongs to the card only while the pointer is on the card and on
// neither the button nor the info icon, so each inner exit must restore it without a new
// mouseEntered().
TEST_F(ProductViewTest, HoverChangesTitlesOnlyOfTheSubscribedButtonAndTheCardLook) {
    const Colors& colors = Colors::shared();
    const auto subscribed = card({.id = 1, .type = test::kSubscribe, .status = test::kApproved});
    subscribed->mouseEntered();
    EXPECT_TRUE(subscribed->isActiveLook());
    EXPECT_EQ(subscribed->cardBackground(), colors.color(ColorEntry::productActiveBkgColor));
    // The title turns from the state to the action a click would take, from subscribed to
    // unsubscribe, and the exit below must bring the state back.
    subscribed->buttonHoverEntered();
    EXPECT_EQ(subscribed->subscribeBtn()->text().toStdString(), localized("products.btn.unsubscribe"));
    EXPECT_EQ(subscribed->subscribeBtn()->backgroundColor,
              colors.color(ColorEntry::productActiveHoveredBtnBkgColor));
    // Over the button the card itself is not active.
    EXPECT_FALSE(subscribed->isActiveLook());
    subscribed->buttonHoverExited();
    EXPECT_EQ(subscribed->subscribeBtn()->text().toStdString(), localized("products.btn.subscribed"));
    EXPECT_EQ(subscribed->subscribeBtn()->backgroundColor,
              colors.color(ColorEntry::productActiveBtnBkgColor));
    EXPECT_TRUE(subscribed->isActiveLook());
    subscribed->infoViewHoverBegan();
    EXPECT_FALSE(subscribed->isActiveLook());
    subscribed->infoViewHoverEnded();
    EXPECT_TRUE(subscribed->isActiveLook());
    subscribed->mouseExited();
    EXPECT_FALSE(subscribed->isActiveLook());
    EXPECT_EQ(subscribed->cardBorder(), colors.color(ColorEntry::productBorderColor));

    // A card without a request and one with a pending request already show an action as their
    // title, subscribe or cancel. Hovering must therefore change their background and leave the
    // text alone.
    for (const test::ProductSpec& spec :
         {test::ProductSpec{.id = 2},
          test::ProductSpec{.id = 3, .type = test::kSubscribe, .status = test::kProcessing}}) {
        const auto view = card(spec);
        const QString title = view->subscribeBtn()->text();
        view->buttonHoverEntered();
        EXPECT_EQ(view->subscribeBtn()->text(), title);
        EXPECT_EQ(view->subscribeBtn()->backgroundColor, colors.color(ColorEntry::productBtnHoverBkgColor));
        view->buttonHoverExited();
        EXPECT_EQ(view->subscribeBtn()->text(), title);
    }
}

// Status 0 shows both prices with a tooltip that tells them apart, 1 the non-professional price, 3
// the professional one, and 4 falls to the free text. A missing or NaN price also reads as free.
// An account without any status gives an empty text, which is different from free.
TEST_F(ProductViewTest, PriceTextBySubscriberStatus) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString free = QString::fromStdString(localized("products.price.free"));
    struct Case {
        const char* label;
        std::optional<std::int64_t> status;
        std::optional<double> nonPro;
        std::optional<double> pro;
        std::int32_t currency;
        QString text;
        // The pieces drawn large: the whole part of a price, the slash and the free text. For 12.5
        // and 30.0 in EUR the plain text is 12.50/30.00 EUR and the large pieces are 12, / and 30,
        // so decimals and currency stay small.
        QStringList large;
        bool tooltip;
    };
    const std::vector<Case> cases = {
        {"both prices", 0, 12.5, 30.0, 2, "12.50/30.00 EUR", {"12", "/", "30"}, true},
        {"non-pro missing", 0, std::nullopt, 30.0, 2, free + "/30.00 EUR", {free, "/", "30"}, true},
        {"pro missing", 0, 12.5, std::nullopt, 2, "12.50 EUR/" + free, {"12", "/", free}, true},
        {"both missing", 0, std::nullopt, std::nullopt, 2, free + "/" + free, {free, "/", free}, true},
        {"non-professional", 1, 12.5, 30.0, 2, "12.50 EUR", {"12"}, false},
        {"professional", 3, 12.5, 30.0, 2, "30.00 EUR", {"30"}, false},
        {"professional without price", 3, 12.5, std::nullopt, 2, free, {free}, false},
        {"professional NaN", 3, 12.5, nan, 2, free, {free}, false},
        {"unknown status", 4, 12.5, 30.0, 2, free, {free}, false},
        {"both NaN", 1, nan, nan, 2, free, {free}, false},
        {"precision 0", 1, 1250.0, std::nullopt, 3, "1250 JPY", {"1250"}, false},
        {"no status", std::nullopt, 12.5, 30.0, 2, "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Puts a new account in the cache before each price is asked for, so no status carries
        // over from the case before.
        world.setSubscriberStatus(c.status);
        const auto product = test::makeProduct({.nonPro = c.nonPro, .pro = c.pro, .currency = c.currency});
        const ProductView::PriceText price = ProductView::priceText(*product, world.cache);
        EXPECT_EQ(price.plainText(), c.text);
        EXPECT_EQ(price.largeTexts(), c.large);
        EXPECT_EQ(price.tooltip.has_value(), c.tooltip);
    }
    world.setSubscriberStatus(0);
    const auto both = test::makeProduct({.nonPro = 12.5, .pro = 30.0});
    const auto tooltip = ProductView::priceText(*both, world.cache).tooltip.value_or(QString());
    // One price to a line, non-professional first, each with its own currency. Unlike the card's
    // own text, which names the currency once for both, the tooltip repeats it.
    EXPECT_EQ(tooltip, QString::fromStdString(localized("products.tooltip.nonProPrice")) + " 12.50 EUR\n" +
                           QString::fromStdString(localized("products.tooltip.proPrice")) + " 30.00 EUR");
}

TEST_F(ProductViewTest, LogoKeepsItsShapeAndFallsBackToTheDefaultDrawing) {
    struct Case {
        std::optional<std::string> svg;
        QSize size;
    };
    const std::vector<Case> cases = {
        {test::svgOfSize(100, 50), {40, 20}},
        {test::svgOfSize(50, 100), {20, 40}},
        {test::svgOfSize(60, 60), {40, 40}},
        // Not a drawing, or one without bounds: the project's default logo.
        {std::string("not svg"), {40, 40}},
        {std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), {40, 40}},
        {std::nullopt, {40, 40}},
    };
    for (const Case& c : cases) {
        const auto view = card({.svg = c.svg});
        EXPECT_EQ(view->logoBox(), c.size);
        // The size alone would not show that anything was drawn, so the pixmap is checked too,
        // also for the cases that fall back.
        EXPECT_FALSE(view->logoImage()->pixmap().isNull());
    }
    // The same document is drawn once.
    const auto first = ProductView::logo(Bytes(cases[0].svg->begin(), cases[0].svg->end()));
    const auto second = ProductView::logo(Bytes(cases[0].svg->begin(), cases[0].svg->end()));
    EXPECT_EQ(first.image.cacheKey(), second.image.cacheKey());
}

// Each accessible name is the product's name, an underscore and a fixed id, compared letter for
// letter. The info icon has its name even while it is hidden for lack of an overview text.
TEST_F(ProductViewTest, InfoIconAndAccessibilityNames) {
    const auto plain = card({.name = "Level 2"});
    EXPECT_TRUE(plain->infoView()->isHidden());
    EXPECT_EQ(plain->subscribeBtn()->accessibleName(), "Level 2_subscribeBtnID");
    EXPECT_EQ(plain->nameLbl()->accessibleName(), "Level 2_nambLblID");
    EXPECT_EQ(plain->priceLbl()->accessibleName(), "Level 2_priceLblID");
    EXPECT_EQ(plain->logoImage()->accessibleName(), "Level 2_imageID");
    EXPECT_EQ(plain->infoView()->accessibleName(), "Level 2_infoBtnID");
    const auto described = card({.overview = "Full depth"});
    EXPECT_FALSE(described->infoView()->isHidden());
    EXPECT_EQ(described->infoView()->infoViewText, "Full depth");
    EXPECT_EQ(described->infoView()->preferedEdge, PopoverEdge::maxY);
}

// The button is disabled by the click itself and stays so until the card is configured again,
// which keeps a second click from sending the same request twice.
TEST_F(ProductViewTest, ClickDisablesTheButtonAndTellsTheDelegateOnce) {
    const auto view = card({.id = 9});
    view->subscribeBtn()->click();
    EXPECT_FALSE(view->subscribeBtn()->isEnabled());
    ASSERT_EQ(recorder.clicked.size(), 1U);
    EXPECT_EQ(recorder.clicked.front()->productID(), 9);

    auto gone = std::make_unique<ProductClickRecorder>();
    ProductView orphan;
    orphan.configure(test::makeProduct({.id = 10}), gone.get(), world.cache);
    // Destroys the delegate while the card is still configured with it. The action must then reach
    // nobody and still disable the button; the fixture's recorder stays at the one click from
    // before.
    gone.reset();
    orphan.subscribeAction();
    EXPECT_FALSE(orphan.subscribeBtn()->isEnabled());
    EXPECT_EQ(recorder.clicked.size(), 1U);
}

// With a count of 5 the ids 100 to 104 get the names Product 5 down to Product 1, so id 102 is
// Product 3. The tests use counts up to 9: with 10, plain string order would put Product 10 before
// Product 2.
std::vector<test::ProductSpec> groupProductsNamed(int count) {
    std::vector<test::ProductSpec> specs;
    for (int i = 0; i < count; ++i) {
        // Made in reverse: the group orders its cards by name.
        specs.push_back({.id = 100 + i, .name = "Product " + std::to_string(count - i)});
    }
    return specs;
}

// Keeps the order of the specs, so any sorting seen in a group was done by the group itself.
ProductsCategory groupCategoryOf(const std::vector<test::ProductSpec>& specs) {
    ProductsCategory category("Market data");
    for (const auto& spec : specs) {
        category.products.push_back(test::makeProduct(spec));
    }
    return category;
}

// Names of the cards on the current page only; productViews() is the call that gives the cards of
// all pages.
std::vector<std::string> groupShownNames(const ProductCollectionView& group) {
    std::vector<std::string> names;
    for (const ProductView* card : group.shownCards()) {
        names.push_back(card->product()->name());
    }
    return names;
}

// Nine cards at four a page make pages of 4, 4 and 1. The left arrow is hidden on the first page
// and the right one on the last.
TEST_F(ProductViewTest, GroupPagesThroughItsCardsAndKeepsItsPage) {
    ProductCollectionView group;
    group.resize(600, ProductCollectionView::kHeight);
    // A visible widget gets its resize event within resize(), so the checks after the narrower
    // sizes below see the event already handled. A hidden one would get it only when shown.
    group.show();
    group.configure(groupCategoryOf(groupProductsNamed(9)), world.cache);
    EXPECT_EQ(group.countInPage(), 4);
    EXPECT_EQ(group.label()->text(), "Market data (9)");
    struct Page {
        std::vector<std::string> names;
        bool left;
        bool right;
    };
    const std::vector<Page> pages = {
        {{"Product 1", "Product 2", "Product 3", "Product 4"}, false, true},
        {{"Product 5", "Product 6", "Product 7", "Product 8"}, true, true},
        {{"Product 9"}, true, false},
    };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(group.currentPage(), static_cast<int>(i));
        EXPECT_EQ(groupShownNames(group), pages[i].names);
        EXPECT_EQ(!group.leftButton()->isHidden(), pages[i].left);
        EXPECT_EQ(!group.rightButton()->isHidden(), pages[i].right);
        // Also called after the last page's checks. That third call has nowhere to go, and the
        // page must still be 2 after the loop.
        group.showNextPage();
    }
    // Past the last page nothing moves.
    EXPECT_EQ(group.currentPage(), 2);

    // A reload with fewer cards brings the group back to its last page.
    group.configure(groupCategoryOf(groupProductsNamed(5)), world.cache);
    // Five cards at four a page leave pages 0 and 1, so page 2 no longer exists and the group
    // falls back to 1, which holds the fifth card alone.
    EXPECT_EQ(group.currentPage(), 1);
    EXPECT_EQ(groupShownNames(group), std::vector<std::string>{"Product 5"});
    EXPECT_EQ(group.label()->text(), "Market data (5)");

    // One card narrower: three a page, laid out again.
    group.showPreviousPage();
    group.resize(600 - 124, ProductCollectionView::kHeight);
    EXPECT_EQ(group.countInPage(), 3);
    // The extra parentheses keep the commas between the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(groupShownNames(group), (std::vector<std::string>{"Product 1", "Product 2", "Product 3"}));
    // Too narrow for one card: the last layout stays.
    group.resize(100, ProductCollectionView::kHeight);
    EXPECT_EQ(group.countInPage(), 0);
    EXPECT_EQ(groupShownNames(group), (std::vector<std::string>{"Product 1", "Product 2", "Product 3"}));
    // With no card fitting there are no pages to step through, so the page has to stay at 0.
    group.showNextPage();
    EXPECT_EQ(group.currentPage(), 0);
}

// A reload keeps the card of a product still there and shows its new state
// on it (a clicked button enabled again); a product gone takes its card along.
TEST_F(ProductViewTest, AReloadShowsEachProductsChangesOnItsOwnCard) {
    ProductCollectionView group;
    group.setDelegate(&recorder);
    group.resize(600, ProductCollectionView::kHeight);
    group.show();
    std::vector<test::ProductSpec> specs = groupProductsNamed(5);
    group.configure(groupCategoryOf(specs), world.cache);
    // Searches the cards of all pages by id, because the reload below renames a product and may
    // move its card to another place.
    const auto cardOf = [&group](std::int32_t id) -> ProductView* {
        for (ProductView* card : group.productViews()) {
            if (card->product()->productID() == id) {
                return card;
            }
        }
        return nullptr;
    };
    ProductView* clicked = cardOf(102);
    // Becomes null when the card is destroyed. No events are processed between the reload and the
    // check, so the card must be gone by the time configure returns.
    const QPointer<ProductView> gone(cardOf(104));
    clicked->subscribeBtn()->click();
    ASSERT_FALSE(clicked->subscribeBtn()->isEnabled());

    // Id 102 gets a pending request and a name that sorts first; id 104, which was Product 1, is
    // dropped and id 200 joins. By name the group then holds 0, 2, 4, 5 and 9, and its first page
    // shows the first four.
    specs[2].status = test::kProcessing;
    specs[2].type = test::kSubscribe;
    specs[2].name = "Product 0";
    specs.erase(specs.begin() + 4);
    specs.push_back({.id = 200, .name = "Product 9"});
    group.configure(groupCategoryOf(specs), world.cache);
    // Compares addresses: the product object is a new one with the same id, while the widget must
    // be the one that was clicked.
    EXPECT_EQ(cardOf(102), clicked);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(clicked->subscribeBtn()->isEnabled());
    EXPECT_EQ(clicked->subscribeBtn()->text().toStdString(), localized("products.btn.cancel"));
    EXPECT_EQ(clicked->nameLbl()->text(), "Product 0");
    EXPECT_EQ(clicked->nameLbl()->accessibleName(), "Product 0_nambLblID");
    EXPECT_EQ(group.productViews().size(), 5U);
    EXPECT_EQ(groupShownNames(group),
              (std::vector<std::string>{"Product 0", "Product 2", "Product 4", "Product 5"}));
}

TEST_F(ProductViewTest, HeaderClosesAndReopensOnTheSamePage) {
    ProductCollectionView group;
    group.resize(600, ProductCollectionView::kHeight);
    // isOpened is assigned first and updateOpenState() called after it, so the widgets follow the
    // new value. clickHeaderAction() needs no such second call.
    group.isOpened = true;
    group.updateOpenState();
    group.configure(groupCategoryOf(groupProductsNamed(9)), world.cache);
    group.showNextPage();
    group.clickHeaderAction();
    EXPECT_TRUE(group.contentStackView()->isHidden());
    EXPECT_EQ(group.disclosureImageName(), "tableExplandArrow");
    group.clickHeaderAction();
    EXPECT_FALSE(group.contentStackView()->isHidden());
    EXPECT_EQ(group.disclosureImageName(), "tableExplandArrowBack");
    // Closing hides the content without resetting the page, so after reopening the group still
    // starts at the fifth of its nine cards.
    EXPECT_EQ(group.currentPage(), 1);
    EXPECT_EQ(groupShownNames(group).front(), "Product 5");
}

// One rule for every disclosure: its arrow points down while what it
// discloses is open and to the right while it is closed, in the Products
// panel's groups as in the tables' groups, in both themes.
TEST_F(ProductViewTest, EveryDisclosureArrowPointsDownOpenAndRightClosed) {
    const auto folder = test::artefactFolder("messages");
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        ColorManager::applyTheme(theme);
        const char* themeName = theme == ColorTheme::dark ? "dark" : "light";
        SCOPED_TRACE(themeName);
        ProductCollectionView group;
        group.resize(600, ProductCollectionView::kHeight);
        group.configure(groupCategoryOf(groupProductsNamed(3)), world.cache);
        // Made inside the theme loop, after applyTheme, so its arrows are built under the theme
        // being checked.
        const TableGroup tableGroup;
        for (const bool open : {true, false}) {
            SCOPED_TRACE(open ? "open" : "closed");
            const test::Pointing expected = open ? test::Pointing::down : test::Pointing::right;
            group.isOpened = open;
            group.updateOpenState();
            EXPECT_EQ(test::pointing(group.disclosureImage()->pixmap().toImage()), expected) << "Products";
            EXPECT_EQ(test::pointing(open ? tableGroup.arrowBackImage : tableGroup.arrowImage), expected)
                << "a table's group";
            EXPECT_EQ(test::pointing(disclosureArrow(open)), expected) << "the toolbar panel's groups";
            // Writes four pictures in all, open and closed in each theme. They are for looking at;
            // whether saving worked is not checked.
            group.grab().save(
                QString::fromStdString((folder / (std::string("products-group-") +
                                                  (open ? "open-" : "closed-") + themeName + ".png"))
                                           .string()));
        }
    }
    ColorManager::applyTheme(ColorTheme::light);
}

// Renders five cards in different states and a group on its middle page. Apart from the images not
// being null and the slides ending, nothing is compared; the pictures are the result.
TEST_F(ProductViewTest, PicturesOfCardsAndAPagedGroup) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        ColorManager::applyTheme(theme);
        const std::string suffix = theme == ColorTheme::light ? "light" : "dark";
        QWidget strip;
        auto* layout = new QHBoxLayout(&strip);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setSpacing(8);
        const std::vector<test::ProductSpec> specs = {
            {.id = 1,
             .name = "Level 2 Depth",
             .overview = "Depth",
             .nonPro = 12.5,
             .pro = 30.0,
             .svg = test::svgOfSize(100, 50)},
            {.id = 2,
             .name = "Real-time US",
             .type = test::kSubscribe,
             .status = test::kApproved,
             .nonPro = 4.0,
             .pro = 15.0},
            {.id = 3,
             .name = "Market News",
             .type = test::kUnsubscribe,
             .status = test::kProcessing,
             .time = 1797300000000,
             .nonPro = 2.0,
             .pro = 6.0,
             .svg = test::svgOfSize(50, 100)},
            {.id = 4,
             .name = "Real-time EU (hovered)",
             .type = test::kSubscribe,
             .status = test::kApproved,
             .nonPro = 4.0},
            {.id = 5, .name = "Research (hovered)", .pro = 20.0},
        };
        std::vector<ProductView*> cards;
        for (const auto& spec : specs) {
            // The strip owns the cards as their parent and is a local of the loop body, so the raw
            // pointers in cards are good for this theme's pass only.
            auto* view = new ProductView(&strip);
            view->setFixedSize(ProductView::kWidth, ProductView::kHeight);
            view->configure(test::makeProduct(spec), &recorder, world.cache);
            layout->addWidget(view);
            cards.push_back(view);
        }
        // The fourth card has the pointer on its button and the fifth on the card only, so one
        // picture shows both hover looks.
        cards[3]->mouseEntered();
        cards[3]->buttonHoverEntered();
        cards[4]->mouseEntered();
        // Sizes the strip to its layout before it is grabbed: five cards in a row with four gaps
        // and two margins of 8 ask for 48 pixels beyond the cards' own widths.
        strip.adjustSize();
        const QImage shot = strip.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        shot.save(QString::fromStdString(
            (test::artefactFolder("messages") / ("products-cards-" + suffix + ".png")).string()));

        ProductCollectionView group;
        group.resize(600, ProductCollectionView::kHeight);
        group.isOpened = true;
        group.updateOpenState();
        group.configure(groupCategoryOf(groupProductsNamed(9)), world.cache);
        // Goes from page 0 to 1, to 2 and back to 1, the middle page, where both arrows are shown.
        group.showNextPage();
        group.showNextPage();
        group.showPreviousPage();
        // Past the slides: every page animation has ended.
        const auto sliding = [&group] {
            const auto animations = group.findChildren<QAbstractAnimation*>();
            return std::any_of(animations.begin(), animations.end(), [](const QAbstractAnimation* animation) {
                return animation->state() != QAbstractAnimation::Stopped;
            });
        };
        const auto until = test::deadlineAfter(std::chrono::seconds(5));
        // Animations advance only while events are processed. The deadline ends the loop if a
        // slide never stops, and the assert after it turns that into a failure instead of a hang
        // or a picture taken halfway.
        while (sliding() && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
        }
        ASSERT_FALSE(sliding());
        const QImage paged = group.grab().toImage();
        ASSERT_FALSE(paged.isNull());
        paged.save(QString::fromStdString(
            (test::artefactFolder("messages") / ("products-group-" + suffix + ".png")).string()));
    }
}

} // namespace
} // namespace quantelo
