// End to end over the demo platform: the demo account's short contract of
// the index future shows on a SuperDOM panel and on a chart of the future.
// The break-even marker of the ladder and the position line of the chart
// read the position's profit or loss as the ladder's positions bar does,
// and follow it as the platform moves the price.

#include "QtMainQueueSimulatorFixture.h"
#include "ShellTestSupport.h"
#include "support/TestSession.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/trading/PositionToolView.h"
#include "chart/trading/TradingToolKey.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "controls/views/DoubleLabelControl.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "market/superdom/panel/SuperDOMViewController.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/positions/PositionsBar.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <system_error>

namespace quantelo::position_markers_sim {
namespace {

constexpr std::int64_t kAccount = 1001;
constexpr std::int32_t kRoute = 1;
constexpr std::int64_t kFuture = 2001;
// The transfer's short contract of the future.
constexpr std::int64_t kShort = 7002;

// The number a figure shows ("+600.00 USD", "−400.00", "1,250.00"); NaN
// for a text without one.
double figureOf(const QString& shown) {
    std::string plain;
    for (const QChar c : shown) {
        if (c == QChar(0x2212) || c == QLatin1Char('-')) {
            plain += '-';
        } else if (c.isDigit() || c == QLatin1Char('.')) {
            plain += static_cast<char>(c.unicode());
        }
    }
    double value = 0;
    const char* const last = plain.data() + plain.size();
    if (const auto [end, error] = std::from_chars(plain.data(), last, value);
        plain.empty() || error != std::errc() || end != last) {
        return std::nan("");
    }
    return value;
}

class PositionMarkersSimulatorTest : public test::QtMainQueueSimulatorFixture {};

TEST_F(PositionMarkersSimulatorTest, TheLaddersAndTheChartsMarkersFollowTheHeadersProfit) {
    // The demo's prices and trades walk every 250 ms.
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "position-markers-test"));
    const PanelContext& context = root.panelContext();
    const SymbolID future(kRoute, kFuture);
    ASSERT_TRUE(waitFor([&] { return context.lookups.symbol(future) && context.lookups.account(kAccount); }));

    // The SuperDOM on the future, with its positions bar above the ladder.
    auto ladder = std::make_unique<SuperDOMViewController>(context);
    ladder->isNewController = true;
    ladder->selectedAccountID = kAccount;
    ladder->resize(700, 800);
    ladder->loadViewIfNeeded();
    ladder->applyInstrument(context.lookups.symbol(future));
    ladder->show();
    ASSERT_NE(ladder->positionsBar, nullptr);

    // A chart of the future.
    std::unique_ptr<BaseViewController> made =
        makePanelController(root.registry(), "ChartPanelViewController");
    auto* chart = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(chart, nullptr);
    chart->resize(900, 520);
    chart->show();
    chart->loadViewIfNeeded();
    chart->instrumentSelected(context.lookups.symbol(future));

    const auto header = [&] { return ladder->positionsBar->plPositionLabel->valueString; };
    const auto ladderMarker = [&]() -> QString {
        const auto marker =
            ladder->superDOMView->tradingRenderer->object(kShort, TradingObjectType::position);
        return marker ? marker->infoText() : QString();
    };
    const auto chartMarker = [&]() -> QString {
        const auto& renderer = chart->chart ? chart->chart->tradingToolsRenderer : nullptr;
        if (!renderer) {
            return {};
        }
        const auto found = renderer->commonTools.find(TradingToolKey{kShort, TradingToolType::position});
        return found != renderer->commonTools.end() && found->second ? found->second->descriptionText()
                                                                     : QString();
    };
    // Both markers read the figure the header reads.
    const auto agree = [&] {
        const double figure = figureOf(header());
        return std::isfinite(figure) && figureOf(ladderMarker()) == figure &&
               figureOf(chartMarker()) == figure;
    };
    const auto shown = [&] {
        return "header \"" + header().toStdString() + "\", ladder \"" + ladderMarker().toStdString() +
               "\", chart \"" + chartMarker().toStdString() + "\"";
    };

    // Valued at the platform's prices; then the prices move, and the
    // markers with the header.
    double first = std::nan("");
    ASSERT_TRUE(waitFor([&] {
        first = figureOf(header());
        return agree();
    })) << shown();
    EXPECT_TRUE(waitFor([&] { return agree() && figureOf(header()) != first; }))
        << "from " << first << ": " << shown();
    EXPECT_NE(ladderMarker().toStdString(), localized("Calculating"));

    made.reset();
    ladder.reset();
}

} // namespace
} // namespace quantelo::position_markers_sim
