// The products page's reload: 200 products in 10 categories, every card
// made again (logos from the drawing cache, prices from the assets), against
// 200 plain widgets in 10 plain groups, made once and given the same name and
// price texts and pre-rendered logos again. The reload answers a click, so it
// must stay well inside a frame budget of 100 ms.
#include "BenchRatios.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "messages/ProductMessages.h"
#include "messages/products/ProductCollectionBlockViewController.h"
#include "messages/products/ProductView.h"
#include "stores/ProductBox.h"
#include "trading/Product.h"
#include "workspace/PanelContext.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kProductsPageProducts = 200;
constexpr int kCategories = 10;

QApplication& productsPageApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    return *application;
}

std::string benchLogo(int index) {
    const int width = 40 + (index % 5) * 15;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"50\" viewBox=\"0 0 " + std::to_string(width) +
           " 50\"><rect width=\"100%\" height=\"100%\" rx=\"6\" fill=\"#2b6cb0\"/><circle cx=\"20\" "
           "cy=\"25\" "
           "r=\"" +
           std::to_string(8 + index % 5) + "\" fill=\"#f6ad55\"/></svg>";
}

std::vector<ProductsCategory> benchCategories() {
    std::vector<ProductsCategory> categories;
    for (int c = 0; c < kCategories; ++c) {
        categories.emplace_back("Category " + std::to_string(c));
    }
    for (int i = 0; i < kProductsPageProducts; ++i) {
        auto product = std::make_shared<Product>(i);
        ProductMessage message;
        message.name = "Product " + std::to_string(i);
        message.overview = i % 2 == 0 ? "Real-time data of an exchange" : "";
        message.currencyID = 1;
        message.productNonProPrice = 10.0 + i % 7;
        message.productProPrice = 25.5 + i % 3;
        message.productCategory = categories[static_cast<std::size_t>(i % kCategories)].category();
        // Five distinct logos, as a broker's products share a few.
        const std::string logo = benchLogo(i % 5);
        message.productImage = Bytes(logo.begin(), logo.end());
        product->update(message);
        if (i % 4 == 1) {
            ProductSubscriptionManagementResponseMessage answer;
            answer.productRequestType = ProductRequestType::subscribe;
            answer.productRequestStatus =
                i % 8 == 1 ? ProductRequestStatus::approved : ProductRequestStatus::processing;
            answer.productRequestTime = 1'797'300'000'000;
            product->applySubscriptionResponse(answer);
        }
        categories[static_cast<std::size_t>(i % kCategories)].products.push_back(std::move(product));
    }
    return categories;
}

std::shared_ptr<DataCache> benchCache() {
    auto cache = std::make_shared<DataCache>();
    AssetType dollar("USD");
    dollar.assetID = 1;
    cache->assetTypeDictionary.setValue(dollar, 1);
    auto account = std::make_shared<Account>();
    account->rules.marketDataSubscriberStatus = {0};
    cache->setMainUsersAccount(account);
    return cache;
}

void BM_ProductsPageReload(benchmark::State& state) {
    productsPageApplication();
    const auto categories = benchCategories();
    PanelContext context;
    context.lookups = SessionLookups::over(benchCache());
    context.products.productCategories = [&categories](ProductCategoriesType) { return categories; };
    ProductCollectionBlockViewController page(context);
    page.resize(900, 700);
    page.loadViewIfNeeded();
    for (auto _ : state) {
        page.reloadCollections();
        // The events the reload posted, as the main loop's next turn runs them.
        QCoreApplication::sendPostedEvents();
    }
    state.counters["cards"] = page.shownCount();
}
BENCHMARK(BM_ProductsPageReload)->Unit(benchmark::kMillisecond);

// The same cards as plain widgets: a logo drawn beforehand, the name, the
// price text and a button, in one plain group per category. The widgets are
// made once, as the page reuses its views; a reload sets each card's logo,
// name and price again.
void BM_PlainWidgetsBuild(benchmark::State& state) {
    productsPageApplication();
    const auto categories = benchCategories();
    const auto cache = benchCache();
    std::vector<QPixmap> logos;
    std::vector<QString> prices;
    for (const auto& category : categories) {
        for (const auto& product : category.products) {
            logos.push_back(QPixmap::fromImage(ProductView::logo(product->productImage()).image));
            prices.push_back(ProductView::priceText(*product, cache).html());
        }
    }
    QWidget host;
    host.resize(900, 700);
    auto* stack = new QVBoxLayout(&host);
    struct Card {
        QLabel* logo;
        QLabel* name;
        QLabel* price;
    };
    std::vector<Card> made;
    for (const auto& category : categories) {
        auto* group = new QWidget(&host);
        new QLabel(QString::fromStdString(category.category()), group);
        for (std::size_t k = 0; k < category.products.size(); ++k) {
            auto* card = new QWidget(group);
            card->setGeometry(0, 0, 116, 140);
            Card parts{new QLabel(card), new QLabel(card), new QLabel(card)};
            parts.price->setTextFormat(Qt::RichText);
            new QLabel(card);
            new QPushButton(QStringLiteral("Subscribe"), card);
            card->hide();
            made.push_back(parts);
        }
        stack->addWidget(group);
    }
    int cards = 0;
    for (auto _ : state) {
        std::size_t index = 0;
        cards = 0;
        for (const auto& category : categories) {
            for (const auto& product : category.products) {
                const Card& card = made[index];
                card.logo->setPixmap(logos[index]);
                card.name->setText(QString::fromStdString(product->name()));
                card.price->setText(prices[index]);
                ++index;
                ++cards;
            }
        }
        QCoreApplication::sendPostedEvents();
    }
    state.counters["cards"] = cards;
}
BENCHMARK(BM_PlainWidgetsBuild)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kProductsPageRatios = {
    {"BM_ProductsPageReload", "BM_PlainWidgetsBuild"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kProductsPageRatios)
