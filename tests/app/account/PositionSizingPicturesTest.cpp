// The order form with its position-sizing rows open, in the dark palette and
// the English string table, made offscreen and kept as an artefact. Here
// rather than beside the other order form pictures: the risk row's editor
// belongs to the account views.

#include "app/trading/OrderEntryTestSupport.h"

#include "account/AccountPropertyEditors.h"
#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "lookup/LookupPropertyEditors.h"
#include "platform/BundleResources.h"
#include "properties/model/DynProperty.h"
#include "support/DecimalLiteral.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

// The rows in a two-column form: titles on the left, editors on the right.
QWidget* sizingFormView(const MainDynBuilder::RowList& rows) {
    // Made without a parent; the caller's layout takes ownership when the view is added to it.
    auto* view = new QWidget;
    // Child widgets inherit this palette, so the labels and editors added below pick up the theme
    // without being styled one by one. The colours are read here, so the theme must already be
    // applied.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
    palette.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
    palette.setColor(QPalette::Base, Colors::shared().mediumBackgroundColor());
    palette.setColor(QPalette::Button, Colors::shared().mediumBackgroundColor());
    palette.setColor(QPalette::Text, Colors::shared().textFieldTextColor());
    palette.setColor(QPalette::ButtonText, Colors::shared().textFieldTextColor());
    view->setPalette(palette);
    // A child widget doesn't paint its Window colour by itself.
    view->setAutoFillBackground(true);
    auto* grid = new QGridLayout(view);
    grid->setHorizontalSpacing(12);
    int line = 0;
    for (const auto& row : rows) {
        if (row->className() == "FreeSpaceProperty") {
            grid->setRowMinimumHeight(line++, static_cast<int>(row->height));
            continue;
        }
        grid->addWidget(new QLabel(QString::fromStdString(row->label().value_or(""))), line, 0);
        // A row without an editor still shows its title and takes its line.
        if (QWidget* editor = row->presentationView()) {
            // Qt sets WA_Resized once a widget was given an explicit size, and such an editor
            // keeps it. Otherwise the width comes from the hint and the height from the row: a
            // hint of 80 by 30 in a row of height 22 gives 80 by 22.
            editor->setFixedSize(editor->testAttribute(Qt::WA_Resized)
                                     ? editor->size()
                                     : QSize(editor->sizeHint().width(), static_cast<int>(row->height)));
            grid->addWidget(editor, line, 1);
        }
        ++line;
    }
    // The empty third column takes the spare width, which keeps the editors next to their titles.
    grid->setColumnStretch(2, 1);
    return view;
}

// The picture is saved but not compared with anything, so a pass tells only that the risk rows
// exist in both modes, that the risk editor was made and that something was drawn.
TEST(PositionSizingPicturesTest, TheSizingRowsOpenInPercentAndInMoney) {
    test::testApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    ColorManager::applyTheme(ColorTheme::dark);
    installColorThemeReader([] { return ColorTheme::dark; });
    // Editors are installed before any form is built, because the rows are asked for their views
    // inside the loop.
    installTradingPropertyEditors();
    installLookupPropertyEditors();
    installAccountPropertyEditors();

    test::OrderEntryWorld world;
    world.account->rules.allowPositionSizing = true;
    auto asset = std::make_shared<AssetAccount>();
    asset->assetType = std::make_shared<AssetType>("USD");
    // The funds make both forms carry equal risk: 5 % of 20000 is 1000, the amount entered in the
    // money form.
    asset->balance = 20000;
    asset->availableFunds = 20000;
    world.account->assetAccounts[1] = asset;
    world.account->currentAsset = asset;

    QWidget strip;
    QPalette palette = strip.palette();
    palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
    strip.setPalette(palette);
    strip.setAutoFillBackground(true);
    auto* columns = new QHBoxLayout(&strip);
    // Keeps each builder alive until the picture is taken, as the strip shows editors that came
    // from its rows.
    std::vector<std::unique_ptr<MainDynBuilder>> forms;
    // 5 % of the funds, and the same risk as money.
    for (const bool percent : {true, false}) {
        // Each pass has its own order, so the risk type and value of the first form can't carry
        // over to the second.
        auto order = std::make_shared<MarketOperationsBuilder>(world.environment());
        order->orderType = OrderType::limit;
        order->side = MarketOperationType::buy;
        order->price = dec("49.90");
        order->calculatorIsOpened = true;
        order->accountRiskType = percent ? AccountRiskType::percentage : AccountRiskType::realValue;
        order->accountRiskValue = percent ? dec("5") : dec("1000");
        forms.push_back(
            std::make_unique<MainDynBuilder>(order, Qt::Horizontal, MainDynBuilderPanel::marketOperation));
        // Read after the order is complete, with the calculator already open.
        const auto rows = forms.back()->orderEntryProperties();
        EXPECT_EQ(rows.dictionary.count(PropertyType::accountRisk), 1u);
        ASSERT_EQ(rows.dictionary.count(PropertyType::accountRiskConverted), 1u);
        EXPECT_NE(rows.dictionary.at(PropertyType::accountRisk)->presentationView(), nullptr);
        columns->addWidget(sizingFormView(rows.list));
    }
    // The strip is never shown, so nothing has sized it yet; this fits it to both columns before
    // grab() renders it offscreen.
    strip.adjustSize();
    const QImage picture = strip.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString(
        (test::artefactFolder("trading") / "order-form-position-sizing.png").string()));
}

} // namespace
} // namespace quantelo
