#include "OrderEntryTestSupport.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "lookup/LookupPropertyEditors.h"
#include "lookup/SelectAccountView.h"
#include "lookup/SelectInstrumentView.h"
#include "platform/BundleResources.h"
#include "properties/model/DynProperty.h"
#include "support/DecimalLiteral.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/PriceControl.h"
#include "trading/ProtectiveOrderControls.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quantelo {
namespace {

using test::dec;
using test::OrderEntryWorld;

// Pictures of the order form's rows and of the price inputs, in the dark
// palette and the English string table, made offscreen and kept as artefacts.
class OrderFormPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        ColorManager::applyTheme(ColorTheme::dark);
        installColorThemeReader([] { return ColorTheme::dark; });
        installTradingPropertyEditors();
        installLookupPropertyEditors();
    }

    static void save(QWidget& view, const char* name) {
        view.adjustSize();
        const QImage picture = view.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString((test::artefactFolder("trading") / name).string()));
    }

    // The rows in a two-column form: titles on the left, editors (or a gap
    // for a spacer) on the right.
    std::unique_ptr<QWidget> formView(const MainDynBuilder::RowList& rows, const OrderEntryWorld& world) {
        auto view = std::make_unique<QWidget>();
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
        palette.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
        palette.setColor(QPalette::Base, Colors::shared().mediumBackgroundColor());
        palette.setColor(QPalette::Button, Colors::shared().mediumBackgroundColor());
        palette.setColor(QPalette::Text, Colors::shared().textFieldTextColor());
        palette.setColor(QPalette::ButtonText, Colors::shared().textFieldTextColor());
        view->setPalette(palette);
        view->setAutoFillBackground(true);
        auto* grid = new QGridLayout(view.get());
        grid->setHorizontalSpacing(12);
        int line = 0;
        for (const auto& row : rows) {
            if (row->className() == "FreeSpaceProperty") {
                grid->setRowMinimumHeight(line++, static_cast<int>(row->height));
                continue;
            }
            auto* title = new QLabel(QString::fromStdString(row->label().value_or("")));
            grid->addWidget(title, line, 0);
            if (QWidget* editor = row->presentationView()) {
                // An editor its maker did not size takes its hint, as high as its row.
                editor->setFixedSize(editor->testAttribute(Qt::WA_Resized)
                                         ? editor->size()
                                         : QSize(editor->sizeHint().width(), static_cast<int>(row->height)));
                if (auto* accounts = dynamic_cast<SelectAccountView*>(editor)) {
                    accounts->pick(world.account);
                }
                if (auto* instruments = dynamic_cast<SelectInstrumentView*>(editor)) {
                    instruments->setup(world.symbol->symbolID(), true);
                }
                grid->addWidget(editor, line, 1);
            }
            ++line;
        }
        grid->setColumnStretch(2, 1);
        return view;
    }

    // A dollar asset account of 20,000 (balance and funds) on the account.
    void giveAccountFunds() {
        auto asset = std::make_shared<AssetAccount>();
        asset->assetType = std::make_shared<AssetType>("USD");
        asset->balance = 20000;
        asset->availableFunds = 20000;
        world.account->assetAccounts[1] = asset;
        world.account->currentAsset = asset;
    }

    // The world's environment with a profit of 100 a lot for each point.
    OrderEntryEnvironment environmentWithProfit() {
        auto environment = world.environment();
        environment.profitForClose = [](const SymbolInfo&, const Account&, MarketOperationType side,
                                        double quantity, double open, double close) -> std::optional<double> {
            return (side == MarketOperationType::buy ? close - open : open - close) * quantity * 100;
        };
        return environment;
    }

    OrderEntryWorld world;
};

TEST_F(OrderFormPicturesTest, FormRowsForOneAndTwoAccountsWithReversedSides) {
    world.settings->reversButtonsOrders = true;
    world.account->name = "Main 7";
    for (const bool twoAccounts : {false, true}) {
        world.extraAccounts.clear();
        if (twoAccounts) {
            auto second = std::make_shared<Account>();
            second->accountID = 8;
            second->name = "Hedge 8";
            world.extraAccounts.push_back(second);
        }
        auto order = std::make_shared<MarketOperationsBuilder>(world.environment());
        order->side = MarketOperationType::sell;
        MainDynBuilder form(order, Qt::Horizontal, MainDynBuilderPanel::marketOperation);
        const auto rows = form.orderEntryProperties();
        EXPECT_EQ(rows.dictionary.count(PropertyType::account), twoAccounts ? 1u : 0u);
        auto view = formView(rows.list, world);
        save(*view, twoAccounts ? "order-form-two-accounts.png" : "order-form-one-account.png");
    }
}

TEST_F(OrderFormPicturesTest, LimitStopLimitAndOcoPriceRows) {
    world.extraAccounts.clear();
    world.quote.setRealBid(49.98);
    world.quote.setRealAsk(50.02);
    auto strip = std::make_unique<QWidget>();
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
    strip->setPalette(palette);
    strip->setAutoFillBackground(true);
    auto* columns = new QHBoxLayout(strip.get());
    std::vector<std::unique_ptr<MainDynBuilder>> forms;
    for (const OrderType type : {OrderType::limit, OrderType::stopLimit, OrderType::OCO}) {
        auto order = std::make_shared<MarketOperationsBuilder>(world.environment());
        order->orderType = type;
        order->side = MarketOperationType::buy;
        order->price.reset();
        order->price2.reset();
        forms.push_back(
            std::make_unique<MainDynBuilder>(order, Qt::Horizontal, MainDynBuilderPanel::marketOperation));
        const auto rows = forms.back()->orderEntryProperties();
        EXPECT_EQ(rows.dictionary.count(PropertyType::price2), type == OrderType::limit ? 0u : 1u);
        columns->addWidget(formView(rows.list, world).release());
    }
    save(*strip, "order-form-limit-stoplimit-oco.png");
}

TEST_F(OrderFormPicturesTest, BuyLimitWithStopLossTrailingStopAndTakeProfit) {
    world.extraAccounts.clear();
    world.account->rules.allowSLTP = true;
    auto strip = std::make_unique<QWidget>();
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
    strip->setPalette(palette);
    strip->setAutoFillBackground(true);
    auto* columns = new QHBoxLayout(strip.get());
    std::vector<std::unique_ptr<MainDynBuilder>> forms;
    giveAccountFunds();
    for (const bool trailing : {false, true}) {
        auto order = std::make_shared<MarketOperationsBuilder>(environmentWithProfit());
        order->orderType = OrderType::limit;
        order->side = MarketOperationType::buy;
        order->price = dec("49.90");
        order->amount = dec("10");
        order->slControlEnabled = true;
        order->slTrailingEnabled = trailing;
        order->tpControlEnabled = true;
        forms.push_back(
            std::make_unique<MainDynBuilder>(order, Qt::Horizontal, MainDynBuilderPanel::marketOperation));
        const auto rows = forms.back()->orderEntryProperties();
        EXPECT_EQ(rows.dictionary.count(PropertyType::slInfo), 1u);
        EXPECT_EQ(rows.dictionary.count(PropertyType::tpInfo), 1u);
        columns->addWidget(formView(rows.list, world).release());
    }
    save(*strip, "order-form-buy-limit-sl-trailing-tp.png");
}

TEST_F(OrderFormPicturesTest, StopLossCheckedAndUncheckedAndANotMultiplePrice) {
    world.environment();
    auto view = std::make_unique<QWidget>();
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
    view->setPalette(palette);
    view->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(view.get());
    for (const bool checked : {true, false}) {
        auto* stopLoss = new SLControl;
        stopLoss->setMinimumSize(165, 22);
        stopLoss->configure(world.symbol, false, false);
        stopLoss->setValue(dec("49.50"));
        stopLoss->setTextEditDisabled(!checked);
        EXPECT_EQ(stopLoss->leftRightButtonTextEdit->textEdit->isEnabled(), checked);
        column->addWidget(stopLoss);
    }
    save(*view, "stop-loss-checked-unchecked.png");

    const auto banded = test::SymbolBuilder()
                            .id(SymbolID(2, 1, false, 2))
                            .name("BAND")
                            .tickSize(0.01, 2)
                            .tickBands({VariableTickGroup(0, 0.01, 0.01), VariableTickGroup(10, 0.05, 0.05)})
                            .shared();
    PriceControl price;
    price.setMinimumSize(165, 22);
    price.configure(banded, false, false);
    price.leftRightButtonTextEdit->textEdit->setText("10.03");
    price.checkText("10.03");
    ASSERT_TRUE(price.errorText);
    EXPECT_EQ(price.errorText->toStdString(), "The value must be a multiple of 0.05");
    QWidget frame;
    frame.setPalette(palette);
    frame.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&frame);
    auto* message = new QLabel(*price.errorText);
    QPalette messagePalette = message->palette();
    messagePalette.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
    message->setPalette(messagePalette);
    price.setParent(&frame);
    layout->addWidget(&price);
    layout->addWidget(message);
    save(frame, "price-not-multiple.png");
    price.setParent(nullptr);
}

} // namespace
} // namespace quantelo
