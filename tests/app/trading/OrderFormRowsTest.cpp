#include "OrderEntryTestSupport.h"

#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "theme/Colors.h"

#include "controls/pickers/DatePickerControl.h"
#include "controls/pickers/KXDatePicker.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/OrderTypeSettings.h"
#include "instruments/RiskPlanSource.h"
#include "instruments/SymbolEnvironment.h"
#include "platform/BundleResources.h"
#include "properties/editors/PopUpControl.h"
#include "properties/kinds/AccountRiskDynProperty.h"
#include "properties/kinds/CurrentPriceDynProperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/FullTifDynProperty.h"
#include "properties/kinds/InfoDynProperty.h"
#include "properties/kinds/OrderTypeDynProperty.h"
#include "properties/kinds/PriceDynProperty.h"
#include "properties/kinds/QtyDynProperty.h"
#include "properties/kinds/SLDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "support/DecimalLiteral.h"
#include "support/TestApplication.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/QuantityControl.h"
#include "trading/RiskPlanEntry.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::dec;
using test::OrderEntryWorld;

class RowEditsHost : public MainDynBuilderDelegate {
public:
    void rebuildProperties(bool resetPrices) override {
        calls.push_back(resetPrices ? "rebuild(reset)" : "rebuild");
    }
    void updateMarginInfo() override { calls.push_back("margin"); }
    void validate(ValidationLevel level) override {
        calls.push_back("validate" + std::to_string(static_cast<int>(level)));
    }
    void updateRiskInfo() override { calls.push_back("risk"); }
    void calculatorToggled() override { calls.push_back("calculator"); }
    std::vector<std::string> calls;
};

// Risk-plan entries handed to every symbol: one per product type given.
class RowsPlanSource : public RiskPlanSource {
public:
    explicit RowsPlanSource(RiskPlanEntries entries) : entries_(std::move(entries)) {}
    std::int64_t riskPlanUpdate() const override { return revision_; }
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t) const override { return entries_; }

private:
    static inline std::atomic<std::int64_t> revisions{9000};
    RiskPlanEntries entries_;
    std::int64_t revision_ = ++revisions;
};

class OrderFormRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
        world.quote.setRealBid(99.5);
        world.quote.setRealAsk(100);
        world.quote.setLastPrice(99.75);
    }

    std::unique_ptr<MainDynBuilder>
    formFor(std::function<void(MarketOperationsBuilder&)> adjust = {},
            MainDynBuilderPanel panel = MainDynBuilderPanel::marketOperation) {
        order = std::make_shared<MarketOperationsBuilder>(world.environment());
        if (adjust) {
            adjust(*order);
        }
        auto form = std::make_unique<MainDynBuilder>(order, Qt::Horizontal, panel);
        form->setDelegate(host);
        return form;
    }

    // The instrument of a plan that offers these leverages for the general
    // product type, in this order; its definition (a multiple-position one).
    std::shared_ptr<Instrument> offerLeverages(const std::vector<std::int16_t>& leverages) {
        auto entry = std::make_shared<RiskPlanEntry>();
        entry->setMarginType(InstrumentMarginType::priceBasedMultipleCoef);
        for (const std::int16_t leverage : leverages) {
            entry->marginLeverages.emplace_back(leverage);
        }
        world.symbolEnvironment->setRiskPlans(std::make_shared<RowsPlanSource>(
            RiskPlanEntries{{static_cast<std::int64_t>(ProductType::general), entry}}));
        auto instrument = std::make_shared<Instrument>();
        instrument->tradingPositionType = TradingPositionType::multiplePosition;
        world.symbolBuilder().instrument(instrument);
        return instrument;
    }

    template <typename Row>
    static Row& rowOf(const MainDynBuilder::RowDictionary& rows, PropertyType key) {
        return static_cast<Row&>(*rows.at(key));
    }

    OrderEntryWorld world;
    std::shared_ptr<MarketOperationsBuilder> order;
    std::shared_ptr<RowEditsHost> host = std::make_shared<RowEditsHost>();
};

TEST_F(OrderFormRowsTest, QuantityRowsShowLotsOrUnitsAndOfferTheCalculator) {
    // Units of 100 per lot; an equity, so the disclosed quantity is offered.
    world.settings->showQuantityInLots = false;
    world.symbolBuilder().lotSize(dec("100")).instrumentType(KXInstrumentType::equities);
    world.account->rules.allowSLTP = true;
    world.account->rules.allowPositionSizing = true;
    auto form = formFor([](MarketOperationsBuilder& b) {
        b.orderType = OrderType::limit;
        b.validity = OrderValidity::day;
        b.amount = dec("2");
    });
    auto rows = form->buildDynProperties(false, false);
    auto& amount = rowOf<QtyDynProperty>(rows, PropertyType::quantity);
    EXPECT_EQ(amount.value(), dec("200"));
    ASSERT_EQ(rows.count(PropertyType::discQuantity), 1u);
    auto* disclosed = qobject_cast<QuantityControl*>(rows.at(PropertyType::discQuantity)->presentationView());
    ASSERT_NE(disclosed, nullptr);
    amount.valueChanged(dec("350"));
    EXPECT_EQ(order->amount, dec("3.5"));
    EXPECT_EQ(order->discAmount, dec("3.5"));
    EXPECT_EQ(disclosed->value, dec("350")) << "the disclosed row shows the typed amount";
    EXPECT_EQ(host->calls, (std::vector<std::string>{"validate2", "margin", "validate2"}))
        << "the disclosed row's own check, then the quantity's";

    // The disclosed control's refusal is kept for the check.
    host->calls.clear();
    rowOf<QtyDynProperty>(rows, PropertyType::discQuantity).errorChanged(std::string("too big"));
    EXPECT_EQ(order->errors.at(PropertyType::discQuantity), "too big");
    EXPECT_EQ(host->calls, (std::vector<std::string>{"validate2"}));

    // The calculator: pressed opens, switches the stop loss on; pressed again
    // closes and leaves it on.
    ASSERT_TRUE(amount.calculatorPressedClosure);
    EXPECT_TRUE(amount.isEnabledLeftBtn);
    host->calls.clear();
    amount.leftButtonPressed(true);
    EXPECT_TRUE(order->calculatorIsOpened);
    EXPECT_TRUE(order->slControlEnabled);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"rebuild", "calculator"}));
    rows = form->buildDynProperties(false, false);
    EXPECT_TRUE(rowOf<QtyDynProperty>(rows, PropertyType::quantity).isCheckedLeftBtn);
    EXPECT_TRUE(rowOf<QtyDynProperty>(rows, PropertyType::quantity).labelColor.has_value());
    rowOf<QtyDynProperty>(rows, PropertyType::quantity).leftButtonPressed(false);
    EXPECT_FALSE(order->calculatorIsOpened);
    EXPECT_TRUE(order->slControlEnabled);

    struct Case {
        const char* name;
        MainDynBuilderPanel panel;
        bool modifying;
        bool allowSLTP;
        bool hasButton;
        bool enabled;
    };
    const Case cases[] = {
        {"order entry, new order", MainDynBuilderPanel::marketOperation, false, true, true, true},
        {"modify dialog", MainDynBuilderPanel::marketOperation, true, true, false, true},
        {"compact control", MainDynBuilderPanel::simpleOE, false, true, false, true},
        {"chart", MainDynBuilderPanel::chart, false, true, false, true},
        {"stop losses denied", MainDynBuilderPanel::marketOperation, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.account->rules.allowSLTP = c.allowSLTP;
        auto hosted = formFor(
            [&c](MarketOperationsBuilder& b) {
                if (c.modifying) {
                    b.initMarketOperation = std::make_shared<Order>();
                }
            },
            c.panel);
        const auto built = hosted->buildDynProperties(false, false);
        const auto& row = rowOf<QtyDynProperty>(built, PropertyType::quantity);
        EXPECT_EQ(static_cast<bool>(row.calculatorPressedClosure), c.hasButton);
        EXPECT_EQ(row.isEnabledLeftBtn, c.enabled);
    }
}

TEST_F(OrderFormRowsTest, DefaultQuantityIsTheLargerOfLotStepAndMinimalLot) {
    auto entry = std::make_shared<RiskPlanEntry>();
    entry->setMinimalLot(5);
    world.symbolEnvironment->setRiskPlans(std::make_shared<RowsPlanSource>(
        RiskPlanEntries{{static_cast<std::int64_t>(ProductType::general), entry}}));
    world.symbolBuilder().with([](SymbolInfo::Fields& f) { f.lotStep = dec("1"); });
    auto form = formFor([](MarketOperationsBuilder& b) { b.amount.reset(); });
    const auto rows = form->buildDynProperties(false, false);
    EXPECT_EQ(rowOf<QtyDynProperty>(rows, PropertyType::quantity).value(), dec("5"));
    EXPECT_EQ(order->amount, dec("5"));
    EXPECT_EQ(order->discAmount, dec("5"));
}

TEST_F(OrderFormRowsTest, ValidityRowsFollowTheRoute) {
    using V = OrderValidity;
    const auto validitiesOf = [](const FullTifDynProperty& row) { return row.availableValidities; };
    struct Case {
        const char* name;
        std::map<OrderType, std::vector<V>> route;
        OrderType type;
        V start;
        bool allTypes;
        std::vector<V> offered;
        V chosen;
    };
    const Case cases[] = {
        {"current kept",
         {{OrderType::limit, {V::day, V::gtc, V::gtd}}},
         OrderType::limit,
         V::gtd,
         false,
         {V::day, V::gtc, V::gtd},
         V::gtd},
        {"outside: the first the route offers",
         {{OrderType::limit, {V::gts, V::ioc, V::gtc}}},
         OrderType::limit,
         V::day,
         false,
         {V::gtc, V::ioc, V::gts},
         V::gtc},
        {"auction kinds never offered",
         {{OrderType::market, {V::moo, V::moc, V::auction, V::fok}}},
         OrderType::market,
         V::moo,
         false,
         {V::fok},
         V::fok},
        {"every type, in first-seen order",
         {{OrderType::market, {V::ioc}}, {OrderType::limit, {V::day, V::ioc}}, {OrderType::stop, {V::gtc}}},
         OrderType::market,
         V::ioc,
         true,
         {V::ioc, V::day, V::gtc},
         V::ioc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.route->validitiesForOrderTypes = c.route;
        auto form = formFor([&c](MarketOperationsBuilder& b) {
            b.orderType = c.type;
            b.validity = c.start;
        });
        const auto symbol = order->symbolInfo();
        const auto compact = form->buildValidityProperties(*symbol, true, true, c.allTypes);
        ASSERT_EQ(compact.count(PropertyType::fullTif), 1u);
        EXPECT_EQ(validitiesOf(rowOf<FullTifDynProperty>(compact, PropertyType::fullTif)), c.offered);
        EXPECT_EQ(order->validity, c.chosen);
        const auto full = form->buildValidityProperties(*symbol, false, true, c.allTypes);
        const auto& popUp = rowOf<PopUpDynProperty>(full, PropertyType::tif);
        EXPECT_EQ(popUp.items.size(), c.offered.size());
        EXPECT_EQ(full.count(PropertyType::goodTilDate), c.chosen == V::gtd ? 1u : 0u);
    }

    // A pick goes into the order and rebuilds (for the date row).
    world.route->validitiesForOrderTypes = {{OrderType::limit, {V::day, V::gtd}}};
    auto form = formFor([](MarketOperationsBuilder& b) { b.orderType = OrderType::limit; });
    auto rows = form->buildValidityProperties(*order->symbolInfo(), false, true, false);
    rowOf<PopUpDynProperty>(rows, PropertyType::tif).userChose(1);
    EXPECT_EQ(order->validity, V::gtd);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"validate2", "margin", "rebuild"}));

    // Without a route nothing is offered and the validity stays.
    world.withRoute = false;
    auto routeless = formFor([](MarketOperationsBuilder& b) {
        b.orderType = OrderType::limit;
        b.validity = V::gtc;
    });
    const auto none = routeless->buildValidityProperties(*order->symbolInfo(), false, true, false);
    EXPECT_TRUE(rowOf<PopUpDynProperty>(none, PropertyType::tif).items.empty());
    EXPECT_EQ(order->validity, V::gtc);
}

TEST_F(OrderFormRowsTest, GoodTillDateStopsAtTheMaturityOfFuturesOnly) {
    const std::int64_t maturity = OrderEntryWorld::kNow + 10LL * 24 * 3600 * 1000;
    for (const auto type : {KXInstrumentType::futures, KXInstrumentType::forward}) {
        world.symbolBuilder().instrumentType(type).with(
            [maturity](SymbolInfo::Fields& f) { f.maturityDate = maturity; });
        auto form = formFor([](MarketOperationsBuilder& b) {
            b.orderType = OrderType::limit;
            b.validity = OrderValidity::gtd;
        });
        const auto rows = form->buildValidityProperties(*order->symbolInfo(), false, true, false);
        auto* control =
            qobject_cast<DatePickerControl*>(rows.at(PropertyType::goodTilDate)->presentationView());
        ASSERT_NE(control, nullptr);
        const QDateTime latest = control->datePicker->maximumDateTime();
        if (type == KXInstrumentType::futures) {
            EXPECT_EQ(latest.toSecsSinceEpoch(), maturity / 1000);
        } else {
            EXPECT_GT(latest.toSecsSinceEpoch(), maturity / 1000 + 365LL * 24 * 3600)
                << "a forward has no cap";
        }
    }
}

TEST_F(OrderFormRowsTest, LeveragesAscendWithTheLargestByDefault) {
    const auto instrument = offerLeverages({50, 10, 100});
    auto form = formFor([](MarketOperationsBuilder& b) { b.productType = ProductType::general; });
    auto rows = form->buildLeverageProperties();
    ASSERT_EQ(rows.count(PropertyType::leverage), 1u);
    auto& row = rowOf<OrderTypeDynProperty>(rows, PropertyType::leverage);
    std::vector<int> values;
    for (const auto& item : row.items) {
        values.push_back(item.first);
    }
    EXPECT_EQ(values, (std::vector<int>{10, 50, 100}));
    EXPECT_EQ(order->leverageShort, std::int16_t{100});
    row.userChose(0);
    EXPECT_EQ(order->leverageShort, std::int16_t{10});
    EXPECT_EQ(row.value(), 10);

    // Without a leverage plan: no row and no leverage.
    instrument->tradingPositionType = TradingPositionType::onePosition;
    auto single = formFor([](MarketOperationsBuilder& b) { b.leverageShort = 20; });
    EXPECT_TRUE(single->buildLeverageProperties().empty());
    EXPECT_FALSE(order->leverageShort);
}

// The leverage pop-up at 1:100 is a leverage, not an order type: no
// stop-limit note beside it, and each leverage tells what it is. The order
// type's pop-up at "stop limit instead of stop" (the same value, 100) keeps
// its note.
TEST_F(OrderFormRowsTest, TheLeverageAt100ShowsItsTooltipAndNoStopLimitNote) {
    // Stop limit in place of stop, as the user's setting offers it.
    struct InPlaceOfStop : OrderTypeSettings {
        bool useStopLimitInsteadStop() const override { return true; }
    };
    world.symbolEnvironment->setOrderTypes(std::make_shared<InPlaceOfStop>());
    offerLeverages({20, 50, 100});
    auto form = formFor([](MarketOperationsBuilder& b) { b.productType = ProductType::general; });
    auto rows = form->buildLeverageProperties();
    ASSERT_EQ(rows.count(PropertyType::leverage), 1u);
    auto& leverage = rowOf<OrderTypeDynProperty>(rows, PropertyType::leverage);
    ASSERT_EQ(leverage.value(), 100) << "the largest is chosen";
    auto* control = dynamic_cast<PopUpControl*>(leverage.presentationView());
    ASSERT_NE(control, nullptr);
    QWidget host;
    control->setParent(&host);
    host.show();
    const QString tooltip = QString::fromStdString(localized("panel.newOrderEntry.leverage.tooltip"));
    ASSERT_NE(tooltip.toStdString(), "panel.newOrderEntry.leverage.tooltip");
    const QComboBox& button = *control->popUpButton;
    ASSERT_EQ(button.count(), 3);
    for (int at = 0; at < button.count(); ++at) {
        EXPECT_EQ(button.itemData(at, Qt::ToolTipRole).toString(), tooltip) << at;
    }
    EXPECT_EQ(button.toolTip(), tooltip) << "the chosen one's, on the button";
    const auto noteShown = [](const QWidget& editor) {
        const auto* note = editor.findChild<QLabel*>(QStringLiteral("infoView"));
        return note != nullptr && note->isVisible();
    };
    // At 1:100, chosen anew and after another leverage.
    EXPECT_FALSE(noteShown(*control));
    leverage.userChose(0);
    leverage.userChose(2);
    ASSERT_EQ(leverage.value(), 100);
    EXPECT_FALSE(noteShown(*control));

    // The order type at stop limit instead of stop: the note shows beside it.
    auto typed = formFor([](MarketOperationsBuilder& b) { b.orderType = OrderType::stopLimitInsteadStop; });
    auto typeRows = typed->buildDynProperties(false, false);
    ASSERT_EQ(typeRows.count(PropertyType::orderType), 1u);
    auto& type = rowOf<OrderTypeDynProperty>(typeRows, PropertyType::orderType);
    ASSERT_EQ(type.value(), OrderTypeDynProperty::kInfoValue);
    QWidget typeHost;
    type.presentationView()->setParent(&typeHost);
    typeHost.show();
    EXPECT_TRUE(noteShown(*type.presentationView()));
    const auto limit = std::find_if(type.items.begin(), type.items.end(), [](const auto& item) {
        return item.first == static_cast<int>(OrderType::limit);
    });
    ASSERT_NE(limit, type.items.end());
    type.userChose(static_cast<int>(limit - type.items.begin()));
    EXPECT_FALSE(noteShown(*type.presentationView()));
}

TEST_F(OrderFormRowsTest, PricesFollowTheMarketUntilTyped) {
    const auto priceOf = [](const MainDynBuilder::RowDictionary& rows, PropertyType key) {
        return static_cast<const PriceDynProperty&>(*rows.at(key)).value();
    };
    const auto titleOf = [](const MainDynBuilder::RowDictionary& rows, PropertyType key) {
        return rows.at(key)->key.value_or("");
    };
    struct Case {
        const char* name;
        MarketOperationType side;
        double bid;
        double ask;
        double last;
        const char* price;
        bool follows;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"buy: the bid", MarketOperationType::buy, 99.5, 100, 99.75, "99.5", false},
        {"sell: the ask", MarketOperationType::sell, 99.5, 100, 99.75, "100", false},
        {"no bid: the ask", MarketOperationType::buy, nan, 100, 99.75, "100", false},
        {"no sides: the last", MarketOperationType::buy, nan, nan, 99.75, "99.75", false},
        {"nothing: one tick, still following", MarketOperationType::buy, nan, nan, nan, "0.01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.quote.setRealBid(c.bid);
        world.quote.setRealAsk(c.ask);
        world.quote.setLastPrice(c.last);
        auto form = formFor([&c](MarketOperationsBuilder& b) {
            b.orderType = OrderType::limit;
            b.side = c.side;
            b.price.reset();
        });
        const auto rows = form->buildPriceProperties(*order->symbolInfo(), *order->account());
        EXPECT_EQ(priceOf(rows, PropertyType::price), dec(c.price));
        EXPECT_EQ(order->needUpdatePriceToCurrentPrice, c.follows);
        EXPECT_EQ(titleOf(rows, PropertyType::price), "panel.newOrderEntry.pricePanel");
    }
    world.quote.setRealBid(99.5);
    world.quote.setRealAsk(100);
    world.quote.setLastPrice(99.75);

    // Typed: kept across a plain rebuild, replaced once the host resets
    // the prices (a side change).
    auto form = formFor([](MarketOperationsBuilder& b) {
        b.orderType = OrderType::limit;
        b.side = MarketOperationType::buy;
    });
    auto rows = form->buildPriceProperties(*order->symbolInfo(), *order->account());
    auto& price = rowOf<PriceDynProperty>(rows, PropertyType::price);
    price.valueChanged(dec("98"));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"margin", "validate1", "risk"}));
    rows = form->buildPriceProperties(*order->symbolInfo(), *order->account());
    EXPECT_EQ(priceOf(rows, PropertyType::price), dec("98")) << "after a validity change";
    order->side = MarketOperationType::sell;
    order->needUpdatePriceToCurrentPrice = true;
    rows = form->buildPriceProperties(*order->symbolInfo(), *order->account());
    EXPECT_EQ(priceOf(rows, PropertyType::price), dec("100"));

    // Sizing is recalculated only by the order entry of a new order.
    for (const bool modifying : {false, true}) {
        for (const auto panel : {MainDynBuilderPanel::marketOperation, MainDynBuilderPanel::simpleOE}) {
            host->calls.clear();
            auto hosted = formFor(
                [modifying](MarketOperationsBuilder& b) {
                    b.orderType = OrderType::limit;
                    if (modifying) {
                        b.initMarketOperation = std::make_shared<Order>();
                    }
                },
                panel);
            auto built = hosted->buildPriceProperties(*order->symbolInfo(), *order->account());
            rowOf<PriceDynProperty>(built, PropertyType::price).valueChanged(dec("97"));
            const bool recalculated =
                std::find(host->calls.begin(), host->calls.end(), "risk") != host->calls.end();
            EXPECT_EQ(recalculated, !modifying && panel == MainDynBuilderPanel::marketOperation);
        }
    }
}

TEST_F(OrderFormRowsTest, StopLimitOcoAndTrailingRows) {
    // Stop: one stop price row.
    auto form = formFor([](MarketOperationsBuilder& b) { b.orderType = OrderType::stop; });
    auto rows = form->buildPriceProperties(*order->symbolInfo(), *order->account());
    EXPECT_EQ(rows.at(PropertyType::price)->key, "panel.newOrderEntry.stopPricePanel");
    EXPECT_EQ(rows.count(PropertyType::price2), 0u);

    // Stop-limit: the stop row above the limit row in the order entry list.
    form = formFor([](MarketOperationsBuilder& b) { b.orderType = OrderType::stopLimit; });
    const auto entry = form->orderEntryProperties();
    std::vector<std::string> keys;
    for (const auto& row : entry.list) {
        if (row->className() == std::string("PriceDynProperty")) {
            keys.push_back(row->key.value_or(""));
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"panel.newOrderEntry.stopPricePanel",
                                              "panel.newOrderEntry.limitPricePanel"}));

    // Modifying: an activated stop-limit keeps its stop price and the button
    // moves the limit price; a stop-limit not activated moves its stop; an
    // OCO moves both. A buy takes the ask.
    struct Case {
        const char* name;
        OrderType type;
        bool activated;
        bool stopEnabled;
        std::optional<std::string> price;
        std::optional<std::string> price2;
    };
    const Case cases[] = {
        {"activated stop-limit", OrderType::stopLimit, true, false, "100", "95"},
        {"waiting stop-limit", OrderType::stopLimit, false, true, "94", "100"},
        {"OCO", OrderType::OCO, false, true, "100", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto modified = std::make_shared<Order>();
        modified->orderType = c.type;
        modified->isActivated = c.activated;
        auto dialog = formFor([&](MarketOperationsBuilder& b) {
            b.orderType = c.type;
            b.side = MarketOperationType::buy;
            b.initMarketOperation = modified;
            b.price = dec("94");
            b.price2 = dec("95");
        });
        const auto built = dialog->buildPriceProperties(*order->symbolInfo(), *order->account());
        EXPECT_EQ(built.at(PropertyType::price2)->enable(), c.stopEnabled);
        host->calls.clear();
        const auto list = dialog->modifyOrderProperties();
        std::shared_ptr<CurrentPriceDynProperty> button;
        for (const auto& row : list) {
            if (auto found = std::dynamic_pointer_cast<CurrentPriceDynProperty>(row)) {
                button = found;
            }
        }
        ASSERT_NE(button, nullptr);
        button->toMarketAction();
        EXPECT_EQ(order->price, dec(c.price->c_str()));
        EXPECT_EQ(order->price2, dec(c.price2->c_str()));
        EXPECT_EQ(host->calls, (std::vector<std::string>{"rebuild", "validate1"}));
    }

    // Trailing: one tick to start; in points a typed offset goes back as ticks.
    world.symbolBuilder().tickSize(0.25, 2);
    for (const auto offsets : {OffsetType::ticks, OffsetType::points}) {
        SCOPED_TRACE(static_cast<int>(offsets));
        world.settings->offsetType = offsets;
        auto trailing = formFor([](MarketOperationsBuilder& b) { b.orderType = OrderType::trailingStop; });
        auto built = trailing->buildPriceProperties(*order->symbolInfo(), *order->account());
        auto& row = rowOf<PriceDynProperty>(built, PropertyType::trStop);
        EXPECT_EQ(order->trailingOffsetInTicks, dec("1"));
        EXPECT_EQ(row.value(), offsets == OffsetType::points ? dec("0.25") : dec("1"));
        EXPECT_EQ(row.priceControlType, offsets == OffsetType::points ? PriceControlType::offsetInPoints
                                                                      : PriceControlType::offset);
        row.valueChanged(dec("1.25"));
        EXPECT_EQ(order->trailingOffsetInTicks, offsets == OffsetType::points ? dec("5") : dec("1.25"));
    }
}

TEST_F(OrderFormRowsTest, ConvertedRiskNamesTheOtherUnit) {
    auto asset = std::make_shared<AssetAccount>();
    world.account->currentAsset = asset;
    struct Case {
        AccountRiskType kind;
        double funds;
        const char* risk;
        std::string text;
    };
    const Case cases[] = {
        {AccountRiskType::realValue, 0, "200", localized("nothing")},
        {AccountRiskType::realValue, 10000, "200", "2.00%"},
        {AccountRiskType::percentage, 20000, "5", "1000.00"},
    };
    for (const Case& c : cases) {
        asset->availableFunds = c.funds;
        auto form = formFor([&c](MarketOperationsBuilder& b) {
            b.accountRiskType = c.kind;
            b.accountRiskValue = dec(c.risk);
        });
        EXPECT_EQ(form->alternativeAssetRiskText(), c.text);
    }
    world.account->currentAsset.reset();
    EXPECT_EQ(formFor()->alternativeAssetRiskText(), std::nullopt) << "no asset account";
}

TEST_F(OrderFormRowsTest, RiskSwitchesBetweenPercentAndMoney) {
    auto asset = std::make_shared<AssetAccount>();
    asset->availableFunds = 20000;
    world.account->currentAsset = asset;
    struct Case {
        AccountRiskType from;
        const char* value;
        AccountRiskType to;
        const char* converted;
    };
    const Case cases[] = {
        {AccountRiskType::percentage, "5", AccountRiskType::realValue, "1000"},
        {AccountRiskType::realValue, "1000", AccountRiskType::percentage, "5"},
        {AccountRiskType::realValue, "30000", AccountRiskType::percentage, "100"},
        {AccountRiskType::realValue, "333", AccountRiskType::percentage, "1.66"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto form = formFor([&c](MarketOperationsBuilder& b) {
            b.calculatorIsOpened = true;
            b.accountRiskType = c.from;
            b.accountRiskValue = dec(c.value);
        });
        auto rows = form->buildPositionSizingProperties();
        ASSERT_EQ(rows.count(PropertyType::accountRisk), 1u);
        EXPECT_EQ(rows.at(PropertyType::accountRiskConverted)->key,
                  c.from == AccountRiskType::percentage ? "screen.positionSizing.cashRisk"
                                                        : "screen.positionSizing.percentageRisk");
        host->calls.clear();
        rowOf<AccountRiskDynProperty>(rows, PropertyType::accountRisk).toggleRiskType();
        EXPECT_EQ(order->accountRiskType, c.to);
        EXPECT_EQ(order->accountRiskValue, dec(c.converted));
        EXPECT_EQ(host->calls, (std::vector<std::string>{"rebuild"}));
    }

    // A new value updates the converted row and asks for the sizing.
    auto form = formFor([](MarketOperationsBuilder& b) {
        b.calculatorIsOpened = true;
        b.accountRiskType = AccountRiskType::percentage;
    });
    auto rows = form->buildPositionSizingProperties();
    host->calls.clear();
    rowOf<AccountRiskDynProperty>(rows, PropertyType::accountRisk).valueChanged(dec("10"));
    EXPECT_EQ(form->alternativeAssetRiskDP()->value1, "2000.00");
    EXPECT_EQ(host->calls, (std::vector<std::string>{"risk"}));
    order->calculatorIsOpened = false;
    EXPECT_TRUE(form->buildPositionSizingProperties().empty()) << "closed calculator";
}

TEST_F(OrderFormRowsTest, ProductTypesComeFromTheRiskPlan) {
    using P = ProductType;
    const auto entries = [](std::vector<P> types) {
        RiskPlanEntries made;
        for (const P type : types) {
            made[static_cast<std::int64_t>(type)] = std::make_shared<RiskPlanEntry>();
        }
        return made;
    };
    struct Case {
        const char* name;
        std::vector<P> plan;
        KXInstrumentType instrument;
        P start;
        bool row;
        std::vector<int> items;
        P chosen;
        bool enabled;
    };
    const Case cases[] = {
        {"general alone: no row",
         {P::general},
         KXInstrumentType::equities,
         P::intraday,
         false,
         {},
         P::general,
         false},
        {"intraday-delivery alone",
         {P::intradayDelivery},
         KXInstrumentType::futures,
         P::general,
         true,
         {1, 2},
         P::intraday,
         true},
        {"two: kept",
         {P::general, P::delivery},
         KXInstrumentType::equities,
         P::delivery,
         true,
         {0, 2},
         P::delivery,
         true},
        {"two: switched",
         {P::general, P::delivery},
         KXInstrumentType::equities,
         P::intraday,
         true,
         {0, 2},
         P::general,
         true},
        {"one other: shown, fixed",
         {P::intraday},
         KXInstrumentType::equities,
         P::general,
         true,
         {1},
         P::intraday,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.symbolEnvironment->setRiskPlans(std::make_shared<RowsPlanSource>(entries(c.plan)));
        world.symbolBuilder().instrumentType(c.instrument);
        auto form = formFor([&c](MarketOperationsBuilder& b) { b.productType = c.start; });
        const auto rows = form->buildProductTypeProperties(*order->symbolInfo(), *order->account());
        EXPECT_EQ(rows.count(PropertyType::productType), c.row ? 1u : 0u);
        EXPECT_EQ(order->productType, c.chosen);
        if (!c.row) {
            continue;
        }
        const auto& row = rowOf<IntPopUpDynProperty>(rows, PropertyType::productType);
        std::vector<int> tags;
        for (const auto& item : row.items) {
            tags.push_back(item.first);
        }
        EXPECT_EQ(tags, c.items);
        EXPECT_EQ(row.enable(), c.enabled);
        if (c.instrument == KXInstrumentType::futures) {
            EXPECT_EQ(row.items.back().second, localized("symbolInfo.ProductType.carryForward"));
        }
    }

    // Another product type clears the leverage and rebuilds with fresh prices.
    world.symbolEnvironment->setRiskPlans(
        std::make_shared<RowsPlanSource>(entries({P::general, P::intraday})));
    auto form = formFor([](MarketOperationsBuilder& b) {
        b.productType = P::general;
        b.leverageShort = 50;
    });
    auto rows = form->buildProductTypeProperties(*order->symbolInfo(), *order->account());
    rowOf<IntPopUpDynProperty>(rows, PropertyType::productType).userChose(1);
    EXPECT_EQ(order->productType, P::intraday);
    EXPECT_FALSE(order->leverageShort);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"rebuild(reset)", "margin"}));
}

TEST_F(OrderFormRowsTest, ProtectiveRowsFollowTheRights) {
    struct Case {
        const char* name;
        bool allowSLTP;
        bool modifyingOpenOrder;
        bool protectiveOrders;
        bool rows;
    };
    const Case cases[] = {
        {"allowed", true, false, false, true},
        {"new order without the right", false, false, true, false},
        {"working order, protective orders allowed", false, true, true, true},
        {"working order, protective orders not allowed", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.account->rules.allowSLTP = c.allowSLTP;
        world.rules.allowProtectiveOrders = c.protectiveOrders;
        auto form = formFor([&c](MarketOperationsBuilder& b) {
            b.orderType = OrderType::limit;
            if (c.modifyingOpenOrder) {
                b.initMarketOperation = std::make_shared<Order>();
            }
        });
        const auto rows = form->buildSlTpProperties(*order->symbolInfo(), *order->account());
        EXPECT_EQ(rows.count(PropertyType::slPrice), c.rows ? 1u : 0u);
        EXPECT_EQ(rows.count(PropertyType::tpPrice), c.rows ? 1u : 0u);
    }
    world.account->rules.allowSLTP = true;
    auto hidden = formFor([](MarketOperationsBuilder& b) { b.orderType = OrderType::limit; });
    hidden->showClosingOrders = false;
    EXPECT_TRUE(hidden->buildSlTpProperties(*order->symbolInfo(), *order->account()).empty());

    // The check box rebuilds with the information row.
    auto form = formFor([](MarketOperationsBuilder& b) {
        b.orderType = OrderType::limit;
        b.price = dec("99.5");
    });
    auto rows = form->buildSlTpProperties(*order->symbolInfo(), *order->account());
    EXPECT_EQ(rows.count(PropertyType::slInfo), 0u);
    // Off, no level is kept or shown: nothing is sent that the form does not show.
    EXPECT_EQ(order->slPrice, std::nullopt);
    EXPECT_EQ(rowOf<SLDynProperty>(rows, PropertyType::slPrice).value(), std::nullopt);
    rowOf<SLDynProperty>(rows, PropertyType::slPrice).leftButtonPressed(true);
    EXPECT_TRUE(order->slControlEnabled);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"rebuild", "validate1"}));
    rows = form->buildSlTpProperties(*order->symbolInfo(), *order->account());
    EXPECT_EQ(order->slPrice, dec("99.49")) << "switched on, one tick from the order price";
    EXPECT_EQ(rowOf<SLDynProperty>(rows, PropertyType::slPrice).value(), dec("99.49"));
    EXPECT_EQ(rows.count(PropertyType::slInfo), 1u);
    EXPECT_EQ(form->slInfoDP(), rows.at(PropertyType::slInfo));
}

TEST_F(OrderFormRowsTest, ProtectiveOffsetsLimitsAndActivatedStops) {
    world.account->rules.allowSLTP = true;
    world.symbolBuilder().tickSize(0.25, 2);
    // Points typed in an offset row (an OCO is always in offsets) go in as ticks.
    world.settings->offsetType = OffsetType::points;
    auto form = formFor([](MarketOperationsBuilder& b) {
        b.orderType = OrderType::OCO;
        b.slControlEnabled = true;
    });
    auto rows = form->buildSlTpProperties(*order->symbolInfo(), *order->account());
    auto& offset = rowOf<SLDynProperty>(rows, PropertyType::slPrice);
    EXPECT_EQ(offset.value(), dec("0.25")) << "one tick, in points";
    EXPECT_EQ(offset.priceControlType, PriceControlType::offsetInPoints);
    offset.valueChanged(dec("5"));
    EXPECT_EQ(order->slOffset, dec("20"));
    rows = form->buildSlTpProperties(*order->symbolInfo(), *order->account());
    EXPECT_EQ(rowOf<SLDynProperty>(rows, PropertyType::slPrice).value(), dec("5"));
    world.settings->offsetType = OffsetType::ticks;

    // The limit of a stop-limit stop loss, two ticks of 0.5 beyond it.
    world.useStopLimitInsteadStop(true);
    world.settings->limitOffsetTicks = dec("2");
    world.symbolBuilder().tickSize(0.5, 1);
    for (const auto side : {MarketOperationType::buy, MarketOperationType::sell}) {
        auto limited = formFor([side](MarketOperationsBuilder& b) {
            b.orderType = OrderType::limit;
            b.side = side;
            b.slPrice = dec("100");
            b.slControlEnabled = true;
        });
        const auto built = limited->buildSlTpProperties(*order->symbolInfo(), *order->account());
        ASSERT_EQ(built.count(PropertyType::slLimitPrice), 1u);
        EXPECT_EQ(order->slLimitPrice, side == MarketOperationType::buy ? dec("99") : dec("101"));
        EXPECT_FALSE(built.at(PropertyType::slLimitPrice)->hidden());
    }

    // A modified order whose stop loss has no limit: no row, the fields cleared.
    auto modified = std::make_shared<Order>();
    modified->stopLossPrice = dec("95");
    modified->slPriceType = PriceType::price;
    auto modifying = formFor([&modified](MarketOperationsBuilder& b) {
        b.orderType = OrderType::limit;
        b.initMarketOperation = modified;
        b.slLimitPrice = dec("94");
        b.slLimitOffset = dec("3");
    });
    const auto built = modifying->buildSlTpProperties(*order->symbolInfo(), *order->account());
    EXPECT_EQ(built.count(PropertyType::slLimitPrice), 0u);
    EXPECT_FALSE(order->slLimitPrice);
    EXPECT_FALSE(order->slLimitOffset);

    // An activated stop loss of a modified position is fixed unless trailing.
    auto position = std::make_shared<Position>();
    Order stop;
    stop.orderType = OrderType::stopLimit;
    stop.isActivated = true;
    position->setStopLossOrder(stop);
    for (const bool trailing : {false, true}) {
        auto positionForm = formFor([&](MarketOperationsBuilder& b) {
            b.orderType = OrderType::market;
            b.initMarketOperation = position;
            b.slTrailingEnabled = trailing;
            b.slPrice = dec("90");
        });
        const auto positionRows = positionForm->buildSlTpProperties(*order->symbolInfo(), *order->account());
        ASSERT_EQ(positionRows.count(PropertyType::slPrice), 1u);
        EXPECT_EQ(positionRows.at(PropertyType::slPrice)->enable(), trailing);
    }
}

TEST_F(OrderFormRowsTest, ProtectiveInformationTexts) {
    world.account->rules.allowSLTP = true;
    world.symbolBuilder().tickSize(0.25, 2);
    // Offsets from 100 on the protective side.
    struct Offset {
        MarketOperationType side;
        ControlType kind;
        const char* price;
    };
    const Offset offsets[] = {
        {MarketOperationType::buy, ControlType::tp, "101"},
        {MarketOperationType::buy, ControlType::sl, "99"},
        {MarketOperationType::sell, ControlType::sl, "101"},
        {MarketOperationType::sell, ControlType::tp, "99"},
    };
    for (const Offset& o : offsets) {
        auto form = formFor([&o](MarketOperationsBuilder& b) { b.side = o.side; });
        EXPECT_EQ(form->priceAtOffset(dec("100"), dec("4"), *order->symbolInfo(), o.kind), dec(o.price));
    }

    // A stop loss losing 50 of a balance of 10,000.
    auto assetType = std::make_shared<AssetType>("USD");
    auto asset = std::make_shared<AssetAccount>();
    asset->balance = 10000;
    asset->assetType = assetType;
    world.account->assetAccounts[1] = asset;
    double asked = 0;
    const auto environmentWithProfit = [&] {
        auto environment = world.environment();
        environment.profitForClose = [&asked](const SymbolInfo&, const Account&, MarketOperationType,
                                              double quantity, double open,
                                              double close) -> std::optional<double> {
            asked = quantity;
            return (close - open) * quantity * 100;
        };
        return environment;
    };
    order = std::make_shared<MarketOperationsBuilder>(environmentWithProfit());
    order->orderType = OrderType::limit;
    order->side = MarketOperationType::buy;
    order->price = dec("100");
    order->amount = dec("2");
    order->slControlEnabled = true;
    order->slPrice = dec("99.75");
    MainDynBuilder form(order, Qt::Horizontal, MainDynBuilderPanel::marketOperation);
    const auto symbol = order->symbolInfo();
    const auto [profit, amount] = form.slTpProfitText(*symbol, *order->account(), ControlType::sl);
    EXPECT_DOUBLE_EQ(amount, -50);
    EXPECT_DOUBLE_EQ(asked, 2);
    EXPECT_EQ(profit, assetType->formattedText(-50.0, CurrencySymbolFormat::acronym, true) + " (-0.50%)");
    EXPECT_EQ(form.slTpDistanceText(*symbol, *order->account(), ControlType::sl), "1");
    auto rows = form.buildSlTpProperties(*symbol, *order->account());
    auto& info = rowOf<InfoDynProperty>(rows, PropertyType::slInfo);
    EXPECT_EQ(info.value1, profit);
    EXPECT_EQ(info.color1, Colors::shared().tableNegativeTextColor());

    // Three ticks away in points.
    world.settings->offsetType = OffsetType::points;
    order->slPrice = dec("99.25");
    EXPECT_EQ(form.slTpDistanceText(*symbol, *order->account(), ControlType::sl), "0.75");
    world.settings->offsetType = OffsetType::ticks;

    // The size calculator's row shows the distance alone, a later update both.
    order = std::make_shared<MarketOperationsBuilder>(environmentWithProfit());
    order->orderType = OrderType::limit;
    order->price = dec("100");
    order->amount = dec("1");
    order->slControlEnabled = true;
    order->slPrice = dec("99.50");
    MainDynBuilder calculator(order, Qt::Horizontal, MainDynBuilderPanel::sizeCalculator);
    rows = calculator.buildSlTpProperties(*symbol, *order->account());
    EXPECT_EQ(rowOf<InfoDynProperty>(rows, PropertyType::slInfo).value1, "2");
    EXPECT_EQ(rowOf<InfoDynProperty>(rows, PropertyType::slInfo).value2, "");
    calculator.updateSlTpInfo(*symbol, *order->account(), ControlType::sl);
    EXPECT_EQ(calculator.slInfoDP()->value2, "2");
    EXPECT_NE(calculator.slInfoDP()->value1, "2");

    // New profits with trailing on but the check box off still reach the row.
    order->slControlEnabled = false;
    order->slTrailingEnabled = true;
    order->slTrOffsetInTicks = dec("4");
    calculator.slInfoDP()->value2 = "stale";
    calculator.refreshSlTpInfo();
    EXPECT_EQ(calculator.slInfoDP()->value2,
              order->symbolInfo()->formatPrice(std::optional<Decimal>(dec("99"))));
}

TEST_F(OrderFormRowsTest, RebuildKeepsTheEditedOrderAndAsksNothing) {
    auto form = formFor([](MarketOperationsBuilder& b) {
        b.orderType = OrderType::limit;
        b.amount = dec("3");
        b.price = dec("98");
    });
    form->buildDynProperties(false, false);
    form->buildDynProperties(false, false);
    EXPECT_EQ(order->amount, dec("3"));
    EXPECT_EQ(order->price, dec("98"));
    EXPECT_TRUE(host->calls.empty()) << "the instrument row is shown, not chosen again";
}

TEST_F(OrderFormRowsTest, DraftOrderCarriesTheEditedOrder) {
    auto form = formFor([](MarketOperationsBuilder& b) {
        b.orderType = OrderType::stopLimit;
        b.side = MarketOperationType::sell;
        b.price.reset();
        b.price2 = dec("101");
        b.trailingOffsetInTicks = dec("3");
    });
    const Order draft = form->makeDraftOrder();
    EXPECT_EQ(draft.operationType, MarketOperationType::sell);
    EXPECT_EQ(draft.orderType, OrderType::stopLimit);
    EXPECT_EQ(draft.price(), dec("0"));
    EXPECT_EQ(draft.price2(), dec("101"));
    EXPECT_EQ(draft.trailingOffset, dec("3"));
    ASSERT_NE(draft.account, nullptr);
    EXPECT_EQ(draft.account->accountID, OrderEntryWorld::kAccountID);
}

} // namespace
} // namespace quantelo
