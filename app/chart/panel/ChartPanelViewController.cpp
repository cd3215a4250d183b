/*
 * Puts a chart under a toolbar inside a workspace panel and keeps both in step with the symbol,
 * account, bar aggregation, connection and theme. Saved JSON is decoded into plain fields first,
 * and viewDidLoad later pours them into a newly made chart; saving reads the live chart, or those
 * same fields while there is no chart. A user's choice changes the panel's own state and then
 * reaches the chart model through runModelCommand, with applyAggregation as the shared last step
 * that derives the time frame and refills the menus. The trading column and the floating order
 * widgets work on one order builder, held by the trading controller.
 */
#include "chart/panel/ChartPanelViewController.h"

#include "foundation/numbers/StoredInteger.h"

#include "workspace/records/TestObject.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "chart/core/ChartDrawingType.h"
#include "chart/core/ChartMVCCommand.h"
#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/indicators/IndicatorEncoder.h"
#include "chart/indicators/lookup/IndicatorLookupViewController.h"
#include "chart/panel/AggregationSelectorViewController.h"
#include "chart/panel/ChartAggregationsManager.h"
#include "chart/panel/ChartPanelCommands.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/INewToolStrategy.h"
#include "chart/tools/PositionOrderPlan.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "chart/tradepanel/MouseTradingWidget.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartServices.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/PaddingHistoryStrategy.h"
#include "controls/buttons/QLButton.h"
#include "controls/datasource/DataSourceParentView.h"
#include "controls/formatters/QuoteInfoMaker.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/SettablePopupButton.h"
#include "controls/views/ColoredStackView.h"
#include "controls/views/ImageUtils.h"
#include "controls/views/OverflowRow.h"
#include "controls/views/TradeColumnHolder.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/JsonFileStore.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "properties/editors/PropertiesViewController.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "session/connection/BrandingSettings.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/KXColor.h"
#include "theme/ThemeNotification.h"
#include "theme/ThemedColor.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/MarginLeverage.h"
#include "trading/NotLiveBanner.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingMessageLine.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/INotificationViewFactory.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace quantelo {

namespace {

// The controls are 20 high and the strip's margins are 3 above and 3 below: 3 + 20 + 3 = 26. A
// change to one of these needs the others looked at.
constexpr int kToolbarHeight = 26;

// A key that is present and not null.
const nlohmann::json* present(const nlohmann::json& object, const char* key) {
    // A missing key and an explicit null both give nullptr, so the caller's default stays in
    // either case. The result points into the passed document and must not be used after it.
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Whether a member of the object is a number that no 64-bit integer holds.
bool holdsNumberBeyondIntegers(const nlohmann::json& object) {
    // Only the direct members are examined, not nested ones. An object with the member 1e300 gives
    // true; one whose fault is a wrong kind of value, such as text, gives false, so
    // initFromDecoder still reports that as a failure.
    if (!object.is_object()) {
        return false;
    }
    for (const auto& [key, member] : object.items()) {
        if (member.is_number() && !holdsStoredInteger<std::int64_t>(member)) {
            return true;
        }
    }
    return false;
}

// JSON names are text, so the pane numbers are parsed back: {"0": true, "2": false} becomes 0 to
// true and 2 to false. std::stoi throws invalid_argument for a name that is no number and
// out_of_range for one too large, and get throws for a value that is no Boolean; the factory's
// decoder catches all three.
std::map<int, bool> readScaleMap(const nlohmann::json& object) {
    std::map<int, bool> result;
    for (const auto& [key, value] : object.items()) {
        result[std::stoi(key)] = value.get<bool>();
    }
    return result;
}

} // namespace

// Makes the widgets and the commands only. The chart waits for viewDidLoad, so a restored panel
// that has not been loaded consists of its decoded fields, which is why encoding has a path
// without a chart.
ChartPanelViewController::ChartPanelViewController(const PanelContext& context, ChartPanelServices services,
                                                   QWidget* parent)
    : BaseViewController(context, parent, std::string(kRegistryName)), services_(std::move(services)) {
    identifierPanel = "panel.chart";
    chartTitle = QString::fromStdString(localized("panel.chart"));
    // The panel's layout: the toolbar strip over the content stack that holds
    // the chart (and, later, the trading panel beside it).
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolbarStack = new ColoredStackView(Qt::Horizontal, this);
    toolbarStack->setObjectName(QStringLiteral("toolbarStack"));
    toolbarStack->setFixedHeight(kToolbarHeight);
    QBoxLayout* strip = toolbarStack->stack();
    strip->setContentsMargins(4, 3, 4, 3);
    strip->setSpacing(4);
    // The fields and buttons at the left give their last ones to the
    // overflow at a width too small for them; the trading switches at the
    // right stay.
    leadingToolbar_ = new OverflowRow(toolbarStack);
    leadingToolbar_->setObjectName(QStringLiteral("chartToolbarRow"));
    // Ignored makes the layout disregard the row's width hint, so the buttons do not force a
    // minimum width on the panel and the row can become narrower than its contents. With the
    // stretch of 1 below it gets whatever the trailing switches leave.
    leadingToolbar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    trailingToolbar_ = new QHBoxLayout();
    trailingToolbar_->setSpacing(4);
    strip->addWidget(leadingToolbar_, 1);
    strip->addLayout(trailingToolbar_);
    contentStackView = new QWidget(this);
    contentStackView->setObjectName(QStringLiteral("contentStackView"));
    auto* content = new QHBoxLayout(contentStackView);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    column->addWidget(toolbarStack);
    // A chart opened while not live starts so.
    notLiveBanner = new NotLiveBanner(context, this);
    column->addWidget(notLiveBanner);
    // The one row with a stretch, so spare height goes to the chart and not to the toolbar, the
    // banner or the message line.
    column->addWidget(contentStackView, 1);
    messageLine = new TradingMessageLine(this);
    column->addWidget(messageLine);
    // Once live again, the reason a press gave no longer holds.
    notLiveBanner->changed = [line = messageLine](bool notLive) {
        // Only a text that isNoOrderText recognises is taken away; a refusal of another kind stays
        // on the line when the connection comes back.
        if (!notLive && line && NotLiveBanner::isNoOrderText(line->message())) {
            line->clearMessage();
        }
    };
    toolBarItem = new QAction(QString::fromStdString(localized("chart.view.toolbar")), this);
    toolBarItem->setCheckable(true);
    commands = new ChartPanelCommands(*this);
}

// The order of the steps matters. The callers into the panel go first: commands, quote updates,
// observers and the model's listener entry. Then the chart forgets its delegates, because it is a
// member and lives on after this body; a delegate still set would point at a panel that is being
// destroyed.
ChartPanelViewController::~ChartPanelViewController() {
    // The commands watch the application's events: gone before the chart.
    delete commands.data();
    stopQuoteUpdates();
    observers_.clear();
    if (chart) {
        if (chart->model) {
            chart->model->modelItemChanged.remove(this);
        }
        // The bar series goes first.
        chart->cashItem.reset();
        chart->setDelegate(nullptr);
        chart->setTradingDelegate(nullptr);
    }
}

// ---- State

void ChartPanelViewController::encode(nlohmann::ordered_json& object) { encodeInto(object, nullptr); }

// The drawings do not go into the returned object but into lists, with markers in their place. The
// list entries refer to this panel's windowEncoders, so until the file is written the panel must
// neither be destroyed nor encoded again, which would clear those records.
nlohmann::ordered_json ChartPanelViewController::encodedForFile(std::vector<PanelFileList>& lists) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // An ordered object keeps its members in a vector. Room for 48 spares moving them as keys are
    // added; it is a capacity and no limit on the number of keys.
    object.get_ref<nlohmann::ordered_json::object_t&>().reserve(48);
    encodeInto(object, &lists);
    return object;
}

// Without lists each pane is written whole, drawings included. With lists each pane adds one entry
// that can produce its drawings one at a time, as a JSON value or directly as text, so they need
// not all exist as JSON together.
nlohmann::ordered_json ChartPanelViewController::encodedPanes(std::vector<PanelFileList>* lists) const {
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    for (const ChartWindowEncoder& record : windowEncoders) {
        if (lists == nullptr) {
            windows.push_back(record.toJson());
            continue;
        }
        // The record lives in windowEncoders until the file is written.
        const std::vector<ToolViewEncoder>& tools = record.tools;
        lists->push_back({tools.size(), [&tools](std::size_t i) { return tools[i].toJson(); },
                          [&tools](std::size_t i, const nlohmann::detail::output_adapter_t<char>& out) {
                              tools[i].writeText(out);
                          }});
        // The marker carries the position of the entry just added. If lists already held two
        // entries, this pane's is the third and its marker is made from 3 - 1 = 2.
        windows.push_back(record.toJson(PanelFileList::marker(lists->size() - 1)));
    }
    return windows;
}

// Writes from one of two sources: the live chart when there is one, otherwise the fields the panel
// was restored with. A key added to one path usually belongs in writeRestoredFields as well, since
// both outputs are read by the same initFromDecoder.
void ChartPanelViewController::encodeInto(nlohmann::ordered_json& object, std::vector<PanelFileList>* lists) {
    BaseViewController::encode(object);
    if (!chart) {
        // A panel never shown writes what it was restored with, so that the
        // next load finds its keys.
        writeRestoredFields(object, lists);
        return;
    }
    object["chartId"] = chart->chartId;
    // Without a time frame the key is left out, and on reading an absent period leaves the field
    // at its default.
    if (const std::optional<TimeFrameInfo> frame = chart->timeFrameInfo()) {
        object["period"] = frame->period;
    }
    // The restored records are replaced by ones taken from the live windows, because encodedPanes
    // reads windowEncoders. Empty window slots are skipped, so positions count only the panes that
    // are written.
    windowEncoders.clear();
    if (chart->windowContainer) {
        for (const auto& window : chart->windowContainer->windows) {
            if (window) {
                windowEncoders.push_back(ChartWindowEncoder::fromWindow(*window));
            }
        }
    }
    object["windowEncoders"] = encodedPanes(lists);
    object["currentAggregation"] = encodedAggregation(*currentAggregation);
    object["snapToCandle"] = chart->snapToCandle();
    // The live chart's stay-in-drawing switch and drawing toolbar.
    object["newToolRenderer"] = chart->storedNewToolRenderer();
    object["toolBarRenderer"] = chart->storedToolBar();
    if (chart->infoWindowRenderer) {
        const QRectF bounds = chart->infoWindowRenderer->lastBounds;
        // Two pairs of numbers become an array of arrays, the form initFromDecoder reads by
        // position: a rectangle at 10, 20 with the size 200 by 100 is stored as [[10, 20], [200,
        // 100]].
        object["lastBounds"] = {{bounds.x(), bounds.y()}, {bounds.width(), bounds.height()}};
        object["infoWindowDocked"] = static_cast<std::int64_t>(chart->infoWindowRenderer->docked);
    } else {
        object["lastBounds"] = nullptr;
        object["infoWindowDocked"] = nullptr;
    }
    if (chart->model && chart->model->periodDesc) {
        // Here each pair starts with a string, so the JSON library builds an object with the two
        // names, unlike the number pairs of lastBounds.
        object["periodDesc"] = {{"period", chart->model->periodDesc->period},
                                {"koef", chart->model->periodDesc->koef}};
    } else {
        object["periodDesc"] = nullptr;
    }
    const auto* widget = qobject_cast<DataSourceParentView*>(chart->dswView.data());
    // A chart without the widget is written as hidden, which agrees with the reader: an absent key
    // also means hidden.
    object["hideDataSourceWidget"] = widget == nullptr || !widget->displayWidget();
}

// chartId, currentAggregation and snapToCandle are read back with at(), which throws when the key
// is missing. These three therefore have to be written here too, or a panel saved before it was
// ever shown could not be opened again.
void ChartPanelViewController::writeRestoredFields(nlohmann::ordered_json& object,
                                                   std::vector<PanelFileList>* lists) const {
    object["chartId"] = oldChartId;
    object["period"] = period;
    object["windowEncoders"] = encodedPanes(lists);
    object["currentAggregation"] = encodedAggregation(*currentAggregation);
    object["snapToCandle"] = snapToCandle;
    if (newToolRenderer) {
        object["newToolRenderer"] = *newToolRenderer;
    }
    object["toolBarRenderer"] = toolBarRenderer ? *toolBarRenderer : nlohmann::ordered_json();
    object["lastBounds"] = {{infoWindowRectangle.x(), infoWindowRectangle.y()},
                            {infoWindowRectangle.width(), infoWindowRectangle.height()}};
    object["infoWindowDocked"] = infoWindowDocked ? nlohmann::ordered_json(*infoWindowDocked) : nullptr;
    object["periodDesc"] = {{"period", periodDescription.period}, {"koef", periodDescription.koef}};
    object["hideDataSourceWidget"] = hideDataSourceWidget;
}

void ChartPanelViewController::initFromDecoder(const nlohmann::json& object) {
    initFromDecoder(object, nullptr);
}

// Fills fields only; neither the chart nor a toolbar control is touched, so it has to run before
// viewDidLoad for the values to take effect. Missing required keys throw, optional ones go through
// present(). The exceptions are left to the caller, and registerChartPanel turns them into no
// panel. drawings may be null; the tool records are then decoded from the object itself.
void ChartPanelViewController::initFromDecoder(const nlohmann::json& object, ToolRecordsReadAhead* drawings) {
    BaseViewController::initFromDecoder(object);
    // A number no field holds (1e300, a fraction) reads as the field's
    // default: the rest of the panel, its drawings above all, comes back.
    oldChartId = storedIntegerOr<std::int64_t>(object.at("chartId"), 0);
    // A null reads as absent: the writer writes null where the chart had
    // nothing to give.
    if (const auto* value = present(object, "period")) {
        period = storedIntegerOr<std::int64_t>(*value, period);
    }
    const nlohmann::json& aggregation = object.at("currentAggregation");
    // When decoding throws, the assignment never happens and the member keeps the value it had.
    // That value is accepted only if an out-of-range number explains the failure; otherwise the
    // exception goes on to the caller.
    try {
        currentAggregation = decodedAggregation(aggregation, allowedAggregationTypes());
    } catch (const nlohmann::json::exception&) {
        // One whose size no integer holds: a fresh chart's aggregation.
        if (!holdsNumberBeyondIntegers(aggregation)) {
            throw;
        }
    }
    // A chart saved (or a template made) under a broker that allowed a kind
    // this one forbids starts as a fresh chart does.
    if (!ChartAggregation::brokerAllows(currentAggregation->type())) {
        currentAggregation = ChartAggregation::brokerDefault();
    }
    // The description matters to renko alone; under another kind periodDescription keeps its
    // default even if the file holds one. Each of the two numbers falls back to its own default
    // without affecting the other, but a missing name inside the object still throws.
    if (currentAggregation->type() == ChartAggregationType::renko) {
        if (const auto* value = present(object, "periodDesc")) {
            const PeriodDesc fresh;
            periodDescription = PeriodDesc{storedIntegerOr<std::int64_t>(value->at("period"), fresh.period),
                                           storedIntegerOr<std::int64_t>(value->at("koef"), fresh.koef)};
        }
    }
    if (const auto* value = present(object, "indicators")) {
        for (const auto& entry : *value) {
            // Entries that name no indicator are dropped.
            if (entry.is_object() && entry.contains("type")) {
                indicatorList.push_back(entry);
            }
        }
    }
    if (const auto* value = present(object, "drawingsInSubWindows")) {
        std::map<int, std::vector<nlohmann::ordered_json>> drawings;
        for (const auto& [key, tools] : value->items()) {
            auto& list = drawings[std::stoi(key)];
            for (const auto& tool : tools) {
                if (tool.is_object() && tool.contains("type")) {
                    list.push_back(tool);
                }
            }
        }
        // The map is built apart and moved in at the end, so a pane name that throws half way
        // leaves drawingsInSubWindows unset and not partly filled.
        drawingsInSubWindows = std::move(drawings);
    }
    if (const auto* value = present(object, "scaleInSubWindows")) {
        scaleInSubWindows = readScaleMap(*value);
    }
    undecodedRecords_.clear();
    if (const auto* value = present(object, "windowEncoders")) {
        windowEncoders = decodedWindowEncoders(*value, drawings);
        for (std::size_t pane = 0; pane < windowEncoders.size(); ++pane) {
            for (const std::string& record : windowEncoders[pane].undecoded) {
                // Panes are counted from 1 in these notes: a record from windowEncoders[0] is
                // noted under "pane 1". The list is cleared before the loop, so decoding a second
                // time does not repeat earlier notes.
                undecodedRecords_.push_back("pane " + std::to_string(pane + 1) + ": " + record);
            }
        }
    }
    snapToCandle = object.at("snapToCandle").get<bool>();
    if (const auto* value = present(object, "newToolRenderer")) {
        // Kept as raw JSON here. The chart interprets it in viewDidLoad, and a panel that is never
        // shown writes it back unchanged. The same holds for toolBarRenderer below.
        newToolRenderer = nlohmann::ordered_json(*value);
    }
    if (const auto* value = present(object, "toolBarRenderer")) {
        toolBarRenderer = nlohmann::ordered_json(*value);
    }
    if (const auto* value = present(object, "lastBounds")) {
        const auto& origin = value->at(0);
        const auto& size = value->at(1);
        infoWindowRectangle = QRectF(origin.at(0).get<double>(), origin.at(1).get<double>(),
                                     size.at(0).get<double>(), size.at(1).get<double>());
    }
    if (const auto* value = present(object, "infoWindowDocked")) {
        infoWindowDocked = storedIntegerIfFits<std::int64_t>(*value);
    }
    const auto* hidden = present(object, "hideDataSourceWidget");
    // The stored flag says hidden, and a missing one counts as hidden. createChart turns it round
    // when it calls setDisplayWidget.
    hideDataSourceWidget = hidden == nullptr || hidden->get<bool>();
}

// Gives exactly one encoder for each record and skips none, so a position in the result is still
// the pane's position in the file, which the notes about undecoded records rely on.
std::vector<ChartWindowEncoder>
ChartPanelViewController::decodedWindowEncoders(const nlohmann::json& records,
                                                ToolRecordsReadAhead* readAhead) {
    std::vector<ChartWindowEncoder> out;
    out.reserve(records.size());
    for (const auto& record : records) {
        out.push_back(ChartWindowEncoder::fromJson(record, readAhead));
    }
    return out;
}

std::optional<nlohmann::json> ChartPanelViewController::readPanelText(std::string_view text,
                                                                      ToolRecordsReadAhead& drawings) {
    // The path leads to one drawing: a pane within windowEncoders, then an entry within that
    // pane's list, the empty steps standing for a position in an array. Each record found there
    // goes to drawings.take while the text is still being parsed. The same drawings object must
    // then be passed to initFromDecoder together with the document, as the factory does.
    static const std::array<JsonPathStep, 4> kDrawingRecords = {
        JsonPathStep("windowEncoders"), std::nullopt,
        JsonPathStep(chartWindowEncoderKeyText(ChartWindowEncoderKeys::toolViews)), std::nullopt};
    std::optional<nlohmann::json> read =
        parseJsonText(text, kDrawingRecords,
                      [&drawings](nlohmann::json&& record) { return drawings.take(std::move(record)); });
    if (!read) {
        // Refused as it was read: not JSON, or nested too deep somewhere, a
        // value that a repeated name later replaces included. The whole
        // document is judged as any other file is, its drawings decoded from
        // it as before.
        return parseJsonText(text);
    }
    return read;
}

// ---- Construction

std::vector<ChartAggregationType> ChartPanelViewController::allowedAggregationTypes() {
    return ChartAggregation::brokerTypes();
}

namespace {

// What the chart's order, position and alert lines read of the session's
// trading model and of the settings.
void fillTradingToolsServices(TradingToolsRenderer::Services& services, const PanelContext& context) {
    const OrderEntryEnvironment environment = OrderEntryViewController::environmentOf(context);
    // The operation comes as a reference the callback does not own, while the builder wants shared
    // ownership, so a copy is made for it. An order is tried first, then a position; an operation
    // that is neither has no leverage values.
    services.leverageValues = [environment](const MarketOperation& operation) -> std::vector<MarginLeverage> {
        if (const auto* order = dynamic_cast<const Order*>(&operation)) {
            MarketOperationsBuilder builder =
                MarketOperationsBuilder::initWithOrder(environment, std::make_shared<const Order>(*order));
            if (order->orderType == OrderType::trailingStop) {
                builder.trailingOffsetInTicks = order->currentTrailingOffset();
            }
            return builder.availableLeverages();
        }
        if (const auto* position = dynamic_cast<const Position*>(&operation)) {
            return MarketOperationsBuilder::initWithPosition(
                       environment, std::make_shared<const Position>(*position), false)
                .availableLeverages();
        }
        return {};
    };
    services.isSlTpInOffset = [environment](const MarketOperation& operation, OrderType type) {
        return MarketOperationsBuilder::isSlTpInOffset(environment, &operation, type);
    };
    services.profit = context.profitForClose;
    // Held weakly, so the chart's callbacks do not keep the settings alive. Each callback locks
    // them at the moment it is asked and so sees later changes. Once the settings are gone the
    // answers are fixed: no stop limit, an offset of 1000 ticks, prices not as offsets, offsets in
    // ticks, and quantities in lots.
    const std::weak_ptr<Settings> weakSettings = context.settings;
    services.useStopLimitInsteadStop = [weakSettings]() {
        const std::shared_ptr<Settings> settings = weakSettings.lock();
        // Both must agree: the user's setting and the branding flag. With the flag off, a stored
        // user setting has no effect.
        return settings && settings->useStopLimitInsteadStop() &&
               KXBrandingSettings::shared().showUseStopLimitInsteadStop;
    };
    services.limitOffsetTicks = [weakSettings]() {
        const std::shared_ptr<Settings> settings = weakSettings.lock();
        return settings ? settings->limitOffsetTicks : Decimal(std::int64_t{1000});
    };
    services.priceInOffset = [weakSettings]() {
        const std::shared_ptr<Settings> settings = weakSettings.lock();
        return settings && settings->priceInOffset;
    };
    services.offsetType = [weakSettings]() {
        const std::shared_ptr<Settings> settings = weakSettings.lock();
        return settings ? settings->offsetType : OffsetType::ticks;
    };
    services.showQuantityInLots = [weakSettings]() {
        const std::shared_ptr<Settings> settings = weakSettings.lock();
        return !settings || settings->showQuantityInLots;
    };
}

} // namespace

// Most of what the chart may ask is given as callbacks that look up the data cache or the settings
// when they are called, so a chart made before logon finds the cache once it is there. The
// branding values and the allowed aggregations at the end are read once, now, and stay as they are
// for this chart.
ChartServices ChartPanelViewController::makeChartServices() const {
    const PanelContext& context = panelContext();
    ChartServices services;
    services.notifications = context.notifications;
    // Test builds under the branding's test mode: the chart publishes its snapshots.
    services.testMode = TestObject::snapshotsEnabled();
    const SessionLookups lookups = context.lookups;
    const auto status = context.connection.status;
    services.sessionReady = [status, lookups] {
        // Without a status callback in the panel's context, the presence of a data cache stands
        // for a ready session.
        return status ? status() == SessionStatus::ready : lookups.dataCache() != nullptr;
    };
    services.mainAccountID = [lookups]() -> std::optional<std::int64_t> {
        const std::shared_ptr<DataCache> cache = lookups.dataCache();
        const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
        return main ? std::optional<std::int64_t>(main->accountID) : std::nullopt;
    };
    // The context's switch says disable while the chart's service says enabled, hence the
    // negation. Without the context's switch the service stays unset and the chart's own default
    // applies.
    if (context.trading.disableRegionalFormattingNumbers) {
        services.regionalFormatting = [disable = context.trading.disableRegionalFormattingNumbers] {
            return !disable();
        };
    }
    services.allowAlerts = [lookups] {
        const std::shared_ptr<DataCache> cache = lookups.dataCache();
        const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
        return main && main->rules.allowAlorts;
    };
    if (const auto profit = context.profitForClose) {
        // One unit sold at the first price and bought back at the second.
        services.estimatedProfit = [profit](const SymbolInfo& symbol, const Account& account,
                                            double openPrice, double closePrice) {
            return profit(symbol, account, MarketOperationType::sell, 1.0, openPrice, closePrice);
        };
    }
    services.assetMinChange = [lookups](const std::string& assetName) -> std::optional<double> {
        const std::shared_ptr<DataCache> cache = lookups.dataCache();
        const std::shared_ptr<const AssetType> asset = cache ? cache->assetTypeNamed(assetName) : nullptr;
        return asset ? std::optional<double>(asset->minChange) : std::nullopt;
    };
    {
        // One maker for the chart's life; it reads the plans of the cache
        // of the moment.
        auto maker = std::make_shared<QuoteInfoMaker>();
        maker->dataCache = [lookups]() -> std::shared_ptr<const DataCache> { return lookups.dataCache(); };
        maker->wording = lookups.localization;
        services.fundingText = [maker](const SymbolInfo& symbol,
                                       const Account& account) -> std::optional<std::string> {
            const std::optional<ValueData> funding = maker->funding(symbol, account);
            return funding ? std::optional<std::string>(funding->value) : std::nullopt;
        };
    }
    services.barSeries = context.barSeries;
    services.dataSource = context.dataSource;
    services.tradingTools.dataCache = [lookups]() -> std::shared_ptr<const DataCache> {
        return lookups.dataCache();
    };
    services.tradingTools.settings = context.settings;
    services.tradingTools.notifications = context.notifications;
    services.tradingTools.disableRegionalFormattingNumbers = context.trading.disableRegionalFormattingNumbers;
    fillTradingToolsServices(services.tradingTools, context);
    if (context.trading.crossRate) {
        services.crossRate = context.trading.crossRate;
    }
    const std::weak_ptr<Settings> weakSettings = context.settings;
    services.offsetType = [weakSettings] {
        const std::shared_ptr<Settings> settings = weakSettings.lock();
        return settings ? settings->offsetType : OffsetType::ticks;
    };
    services.productType = [weakSettings] {
        const std::shared_ptr<Settings> settings = weakSettings.lock();
        return settings ? settings->tCurrentProductType : ProductType::general;
    };
    // The method is const but the callback opens a panel, so constness is cast away for the
    // pointer it keeps. The QPointer turns the call into nothing once this panel is gone.
    services.openOrderEntry =
        [self = QPointer<ChartPanelViewController>(const_cast<ChartPanelViewController*>(this))](
            const PositionOrderPlan& plan) {
            if (self) {
                self->openPlannedOrderEntry(plan);
            }
        };
    services.defaultWatermarkMode = KXBrandingSettings::shared().defaultWatermarkMode;
    services.instrumentLogosVisible = BrandingSettings::shared().values().visibleInstrumentLogo;
    services.allowedChartAggregations = allowedAggregationTypes();
    return services;
}

void ChartPanelViewController::createChart() {
    ChartServices services = makeChartServices();
    // The factory service can supply another chart in place of the standard one. The panel's
    // pointer owns it although contentStackView is its parent widget: the members are destroyed
    // before Qt deletes the child widgets, and a widget that is deleted takes itself off its
    // parent.
    chart = services_.makeChart ? services_.makeChart(std::move(services), contentStackView)
                                : std::make_unique<Chart>(std::move(services), contentStackView);
    // Refreshing stays paused while the chart has neither symbol, account nor frame. viewDidLoad
    // lifts the pause, and sets it once more around the second part of the set-up.
    chart->chartController->suspendRefreshChart = true;
    // A chart restored into a tab not shown loads its history when the tab
    // first shows; its settings, drawings and indicators are read at once.
    if (restoredHidden) {
        chart->holdHistory();
    }
    if (backgroundColor) {
        chart->applyBackgroundColor(*backgroundColor);
    }
    if (auto* widget = qobject_cast<DataSourceParentView*>(chart->dswView.data())) {
        widget->setDelegate(this);
        widget->setDisplayWidget(!hideDataSourceWidget);
    }
    contentStackView->layout()->addWidget(chart.get());
    // Lets eventFilter see the chart's resizes, which move the mouse-trading notice.
    chart->installEventFilter(this);
}

// The notice is placed by hand and not by a layout, so its position is worked out again when the
// chart changes size or the trade column appears, disappears, moves or changes size. The events
// are only watched; they go on to the base class.
bool ChartPanelViewController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool chartResized = chart && watched == chart.get() && type == QEvent::Resize;
    const bool columnMoved =
        tradeColumnHolder && watched == tradeColumnHolder.data() &&
        (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize);
    if (chartResized || columnMoved) {
        placeMouseTradingNotice();
    }
    return BaseViewController::eventFilter(watched, event);
}

// The order of the calls is the order on screen. Leading views join the row that moves its last
// ones to the overflow, trailing ones keep their place at the right; both get a fixed size, so the
// text of a selector cannot widen the strip.
void ChartPanelViewController::addToolbarView(QWidget* view, int width, int height, bool trailing) {
    view->setFixedSize(width, height);
    if (trailing) {
        trailingToolbar_->addWidget(view);
    } else {
        leadingToolbar_->addView(view);
    }
}

// The steps depend on their order. First the chart and the toolbar controls are made; then, with
// refreshing paused, the chart takes its new id, account, symbol and a first frame; then the
// restored indicators, drawings, tool state and scales go in; applyAggregation sets the final
// frame; last come the commands and the trading column. loaded_ is set only when all of this is
// done.
void ChartPanelViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    createChart();
    toolBarItem->setChecked(true);
    connect(toolBarItem, &QAction::triggered, this, [this](bool checked) { setToolbarVisible(checked); });
    auto* stripMenu = new QMenu(toolbarStack);
    stripMenu->addAction(toolBarItem);
    toolbarStack->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(toolbarStack, &QWidget::customContextMenuRequested, this,
            [this, stripMenu](const QPoint& at) { stripMenu->popup(toolbarStack->mapToGlobal(at)); });

    selectInstrumentView = new SelectInstrumentView(panelContext().lookups, toolbarStack);
    selectInstrumentView->setDelegate(this);
    selectInstrumentView->setup(selectedSymbolID(), true, false);
    addToolbarView(selectInstrumentView, 120, 20);
    if (chart->model && selectedSymbol()) {
        // The model learns the symbol through the commands below.
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!selectedAccount()) {
        if (const std::shared_ptr<Workspace> workspace = currentWorkspace()) {
            const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
            // A panel with no account of its own starts with the one the workspace's toolbar
            // gives. Without a workspace this is skipped, and the stored account id is tried
            // further down.
            setSelectedAccount(workspace->toolbarPreferences.widgetAccount(
                {LocalAccountType::tradingSetting, LocalAccountType::primary}, cache.get(),
                panelContext().settings.get()));
        }
    }
    AccountSelectorServices accountServices;
    accountServices.lookups = panelContext().lookups;
    accountServices.notifications = panelContext().notifications;
    selectAccountView = new SelectAccountView(std::move(accountServices), toolbarStack);
    selectAccountView->hide();
    if (linkControl()) {
        // The account link is offered with two accounts or more (below).
        linkControl()->styleMask.remove(LinkStyleMask::accountLink);
    }
    updateAccountSelectorEnabled();
    // Without a workspace the stored account id is the panel's account.
    AccountPtr shown = selectedAccount();
    if (!shown && cache) {
        shown = cache->accountWithID(selectedAccountID);
    }
    if (const AccountPtr account = shown) {
        selectAccountView->showAccount(std::vector<std::int64_t>{account->accountID}, true, false);
        selectAccountView->setDelegate(this);
        selectAccountView->type = AccountLookupType::singleSelect;
        selectAccountView->makeAccountItems();
        runModelCommand(ModelDataType::account, account);
        // With a single account there is nothing to choose: the selector still holds the account
        // but stays hidden, takes no room in the toolbar, and the account link is not offered.
        if (cache && cache->accountsDictionary.count() >= 2) {
            if (linkControl()) {
                linkControl()->styleMask.insert(LinkStyleMask::accountLink);
            }
            selectAccountView->show();
            addToolbarView(selectAccountView, 120, 20);
        }
    }
    // Making the items enables the selector: the linked-workspace rule is
    // applied again after them.
    updateAccountSelectorEnabled();
    if (linkControl()) {
        linkControl()->styleMask.insert(LinkStyleMask::fullScreen);
    }

    timeSelector = new SettablePopupButton(toolbarStack);
    timeSelector->setObjectName(QStringLiteral("ChartAggregationField"));
    connect(timeSelector->settingsButton(), &QToolButton::clicked, this,
            [this] { aggregationSettingBtnAction(); });
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so refilling the
    // list or setting it back to its title does not look like a choice. It is also emitted when
    // the same entry is chosen again.
    connect(timeSelector, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { aggregationItemSelected(index); });
    addToolbarView(timeSelector, 120, 20);

    drawingTypeButton = new KXPopUpButton(toolbarStack);
    drawingTypeButton->setObjectName(QStringLiteral("ChartDrawingTypeBtn"));
    connect(drawingTypeButton, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (fillingMenus_ || !drawingTypeButton || index < 0) {
            return;
        }
        // drawingTypeItems runs parallel to the pop-up's entries. An entry with an action is
        // applied by triggering that action; one whose slot is null is applied through the style
        // stored as the entry's data.
        const auto at = static_cast<std::size_t>(index);
        if (at < drawingTypeItems.size() && drawingTypeItems[at]) {
            drawingTypeItems[at]->trigger();
            return;
        }
        const QVariant data = drawingTypeButton->itemData(index);
        if (data.isValid()) {
            applyDrawingType(static_cast<ChartDrawingType>(data.toLongLong()));
        }
    });
    addToolbarView(drawingTypeButton, 38, 20);

    periodTypeButton = new KXPopUpButton(toolbarStack);
    periodTypeButton->setObjectName(QStringLiteral("ChartPeriodTypeBtn"));
    connect(periodTypeButton, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { periodTypeSelectItem(index); });
    addToolbarView(periodTypeButton, 120, 20);

    drawingToolbarButton = new QLButton(toolbarStack);
    drawingToolbarButton->setObjectName(QStringLiteral("ChartDrawingToolbarBtn"));
    drawingToolbarButton->setButtonType(QLButtonType::checkBox);
    addToolbarView(drawingToolbarButton, 20, 20);

    addIndicatorButton = new QLButton(toolbarStack);
    addIndicatorButton->setObjectName(QStringLiteral("ChartAddIndicatorBtn"));
    addIndicatorButton->setButtonType(QLButtonType::button);
    connect(addIndicatorButton, &QAbstractButton::clicked, this, [this] { addIndicatorAction(); });
    // The panes come before everything else that is restored, because the older drawings and the
    // scales below are given by pane number and the change of chart ids walks the windows.
    chart->restoreWindows(windowEncoders);
    addToolbarView(addIndicatorButton, 20, 20);

    mouseTradingButton_ = new QLButton(toolbarStack);
    mouseTradingButton_->setButtonType(QLButtonType::checkBox);
    addToolbarView(mouseTradingButton_, 20, 20, true);
    oeTradingButton = new QLButton(toolbarStack);
    oeTradingButton->setButtonType(QLButtonType::checkBox);
    addToolbarView(oeTradingButton, 20, 20, true);

    // No trading controller before the chart trading panel exists.
    chart->setDelegate(this);
    fillTimeSelector();
    chart->chartController->suspendRefreshChart = false;
    updatePanelName(selectedSymbol());
    if (chart->model) {
        chart->model->modelItemChanged.add(this);
    }
    observeNotifications();
    applyColorTheme();
    dockingStateChanged();

    chart->chartController->suspendRefreshChart = true;
    // The chart gets a fresh id and does not take over the stored one. oldChartId is still needed:
    // the loop further down uses it to recognise the restored drawings that have to move to the
    // new id.
    chart->chartId = Chart::randomChartId();
    const std::int64_t newChartId = chart->chartId;
    const std::optional<SymbolID> symbolID = selectedSymbolID();
    SymbolPtr symbol = symbolID && cache ? cache->symbolWithID(*symbolID) : nullptr;
    if (symbol && selectInstrumentView) {
        selectInstrumentView->setup(symbol->symbolID(), false, false);
    }
    if (const AccountPtr account = cache ? cache->accountWithID(selectedAccountID) : nullptr) {
        setSelectedAccount(account);
        runModelCommand(ModelDataType::account, account);
        selectAccountView->showAccount(std::vector<std::int64_t>{account->accountID}, false, false);
        QPointer<ChartPanelViewController> self(this);
        // Asked at call time, so the selector follows later changes of the account. Without a
        // panel or an account it gets no value.
        selectInstrumentView->accountIDClosure = [self]() -> std::optional<std::int64_t> {
            if (!self || !self->pSelectedAccount) {
                return std::nullopt;
            }
            return self->pSelectedAccount->accountID;
        };
    }
    if (symbol) {
        runModelCommand(ModelDataType::instrument, symbol);
    }
    const std::optional<TimeFrameInfo> current = chart->timeFrameInfo();
    const QuoteBarType historyType = current ? current->historyType : QuoteBarType::bid;
    if (symbolID) {
        const std::int64_t plan = pSelectedAccount ? pSelectedAccount->spreadPlanID : -1;
        // A first frame from the stored period, not yet the final one. applyAggregation below
        // returns early while the chart has no frame, so one has to be in place before it can put
        // in the frame of the current aggregation. A plan of -1 says that there is no account to
        // take a spread plan from.
        TimeFrameInfo frame = TimeFrameInfo::makeWithAggregation(
            *symbolID, period, historyType,
            currentAggregation->type() == ChartAggregationType::renko ? ChartDataType::renko
                                                                      : ChartDataType::default_,
            "", plan, false);
        // For renko the range description goes to the model before the frame, so that it is
        // already there when the frame arrives.
        if (currentAggregation->type() == ChartAggregationType::renko) {
            runModelCommand(ModelDataType::range, periodDescription);
        }
        runModelCommand(ModelDataType::tfi, frame);
    }
    chart->chartController->suspendRefreshChart = false;
    // The older layout: indicators and drawings kept per panel, after the
    // windows. Records that name no class of this program are dropped.
    for (const nlohmann::ordered_json& record : indicatorList) {
        // The try block is inside the loop, so a record that does not decode costs only itself and
        // the remaining indicators are still added. The drawings below are handled the same way.
        try {
            if (const IndicatorEncoder read = IndicatorEncoder::fromJson(record); read.indicator) {
                chart->addIndicator(read.indicator);
            }
        } catch (const nlohmann::json::exception&) {
        }
    }
    if (drawingsInSubWindows) {
        // Lives until the end of this block, so decoding the tools and handing them to the chart
        // fall within one batch.
        const PropertyManager::RestoreBatch batch;
        std::map<int, std::vector<std::shared_ptr<DataCacheTool>>> drawings;
        for (const auto& [window, records] : *drawingsInSubWindows) {
            for (const nlohmann::ordered_json& record : records) {
                try {
                    if (const ToolViewEncoder read = ToolViewEncoder::fromJson(record); read.tool) {
                        drawings[window].push_back(read.tool);
                    }
                } catch (const nlohmann::json::exception&) {
                }
            }
        }
        chart->restoreTools(drawings);
    }
    // Drawings stored with the panel's old chart id belong to the new one.
    if (chart->windowContainer) {
        for (const auto& window : chart->windowContainer->windows) {
            auto* tools = window ? dynamic_cast<ChartToolRenderer*>(window->toolRenderer.get()) : nullptr;
            if (tools == nullptr) {
                continue;
            }
            for (const std::shared_ptr<DataCacheTool>& tool : tools->storedTools()) {
                // Only drawings that carry the panel's old id move; one that belongs to another
                // chart keeps its id.
                if (tool && tool->chartId == oldChartId) {
                    tool->chartId = newChartId;
                }
            }
        }
    }
    chart->setSnapToCandle(snapToCandle);
    // The restored stay-in-drawing switch, the toolbar's side and each group's
    // tool; a form that fails leaves the defaults and the panel loads.
    chart->applyStoredDrawingState(newToolRenderer ? &*newToolRenderer : nullptr, std::nullopt,
                                   toolBarRenderer ? &*toolBarRenderer : nullptr);
    if (chart->infoWindowRenderer) {
        chart->infoWindowRenderer->lastBounds = infoWindowRectangle;
        // The number comes from a file, so it is checked against the range 0 to 2 before the cast;
        // a stored 7 leaves the window's own docking mode in place.
        if (infoWindowDocked && *infoWindowDocked >= 0 && *infoWindowDocked <= 2) {
            chart->infoWindowRenderer->docked = static_cast<InfoWindowDockingType>(*infoWindowDocked);
        }
    }
    if (scaleInSubWindows) {
        chart->restoreAutoScale(*scaleInSubWindows);
    }
    applyAggregation();
    if (chart) {
        // setIsAttached can be called before the chart exists and then has nobody to tell, so the
        // state is passed on here.
        chart->isAttached = isAttached();
    }
    if (timeSelector) {
        if (QLabel* image = timeSelector->settingsImage()) {
            image->setObjectName(QStringLiteral("ChartAggregationBtn"));
        }
    }
    connectCommands();
    setUpTradingModes();
    loaded_ = true;
}

// Each notice leads to a method without parameters that reads the panel's present state, so a
// notice that arrives late still acts on current data. The registrations are kept in observers_,
// and the destructor ends them by clearing it.
void ChartPanelViewController::observeNotifications() {
    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    QPointer<ChartPanelViewController> self(this);
    // Notices may come from the library's queues: each runs on the main thread.
    const auto onMain = [self](void (ChartPanelViewController::*handler)()) {
        return [self, handler](const Notification&) {
            const auto run = [self, handler] {
                if (self) {
                    (self.data()->*handler)();
                }
            };
            // On the main thread the handler runs at once, so its effect is there when the post
            // returns. From another thread it is queued, and the panel may close in between, which
            // is why self is tested inside run and not before queueing.
            if (!MainQueue::isOffInstalledThread()) {
                run();
            } else {
                MainQueue::async(run);
            }
        };
    };
    // Three signs of a lost connection share one handler, which pauses the chart. The pause ends
    // in reloadAfterTransfer, the handler of the notice registered next.
    for (const std::string& name :
         {SessionNotification::connectionPostpondedReconnect(),
          SessionNotification::connectionStartReconnect(), SessionNotification::connectionStop()}) {
        observers_.push_back(
            observe(center, name, onMain(&ChartPanelViewController::suspendAfterConnectionLoss)));
    }
    observers_.push_back(observe(center, SessionNotification::didFinishTransfer(),
                                 onMain(&ChartPanelViewController::reloadAfterTransfer)));
    observers_.push_back(observe(center, std::string(kChartAggregationsChangedNotification),
                                 onMain(&ChartPanelViewController::fillTimeSelector)));
    observers_.push_back(observeColorTheme(onMain(&ChartPanelViewController::applyColorTheme)));
    observers_.push_back(observe(center, StoreNotification::responseToSubscribe(),
                                 onMain(&ChartPanelViewController::updateDataSourceWidget)));
    observers_.push_back(observe(center, Settings::dockingStateChangedNotification(),
                                 onMain(&ChartPanelViewController::dockingStateChanged)));
    // The data-source widget shows sizes in lots or units by the setting.
    observers_.push_back(observe(center, Settings::showQuantityDidChangedNotification(),
                                 onMain(&ChartPanelViewController::updateDataSourceWidget)));
    // Posted by the clock's zone choice.
    observers_.push_back(
        observe(center, "timeZoneChanged", onMain(&ChartPanelViewController::timeZoneChanged)));
}

void ChartPanelViewController::setIsAttached(bool attached) {
    BaseViewController::setIsAttached(attached);
    if (chart) {
        chart->isAttached = isAttached();
    }
}

// The chart gets the key after the base class and whether or not the base class used it.
void ChartPanelViewController::keyPressEvent(QKeyEvent* event) {
    BaseViewController::keyPressEvent(event);
    if (chart) {
        chart->keyDown(event);
    }
}

void ChartPanelViewController::dockingStateChanged() {
    // While a panel is being docked the chart leaves the pointer alone.
    if (chart) {
        const Settings* settings = panelContext().settings.get();
        // Without settings the chart's events are not blocked.
        chart->blockChartEvents = settings != nullptr && settings->dockingActive;
    }
}

void ChartPanelViewController::timeZoneChanged() {
    if (chart) {
        chart->timeZoneChanged();
    }
}

// ---- Model commands

void ChartPanelViewController::runModelCommand(ModelDataType type, const std::any& value) {
    // The value travels as std::any, so the compiler does not check that it fits the type. The
    // pairs used in this class are: account with AccountPtr, instrument with SymbolPtr, tfi with
    // TimeFrameInfo, range with PeriodDesc and style with ChartDrawingType. A literal or another
    // pointer type would be a different type inside the any.
    if (!chart || !chart->chartController) {
        return;
    }
    ChartMVCController& controller = *chart->chartController;
    // One command at a time. A command started from inside execute, for instance by a listener
    // that reacts to the change, is dropped and not queued. activeCommand points to the local
    // command below, so it has to be reset before this method returns.
    if (controller.activeCommand != nullptr) {
        return;
    }
    const ChartMVCCommand command(type);
    controller.activeCommand = &command;
    controller.execute(command, value);
    controller.activeCommand = nullptr;
}

// ---- Time frame and menus

TimeFrameInfo ChartPanelViewController::timeFrameFor(const ChartAggregation& aggregation,
                                                     const SymbolID& symbolID, QuoteBarType historyType,
                                                     std::int64_t spreadPlanID) {
    // Puts tick counts into the same number as minutes: one tick is 0 and n ticks are -n, so 10
    // ticks give -10. Positive values are left for time bars.
    const auto tickPeriod = [](std::int64_t value) { return value == 1 ? std::int64_t{0} : -value; };
    switch (aggregation.type()) {
    case ChartAggregationType::tick:
        return TimeFrameInfo::makeWithAggregation(symbolID, tickPeriod(aggregation.value()), historyType,
                                                  ChartDataType::default_, "", spreadPlanID, false);
    case ChartAggregationType::time:
        // The period is the unit in minutes and the value its multiple: a period of 60 with the
        // value 4 gives 240, bars of four hours.
        return TimeFrameInfo::makeWithAggregation(symbolID, aggregation.period() * aggregation.value(),
                                                  historyType, ChartDataType::default_, "", spreadPlanID,
                                                  false);
    case ChartAggregationType::renko: {
        TFAggregationModeRenko mode;
        mode.size = static_cast<double>(aggregation.brickSize());
        mode.style = aggregation.style();
        const bool advanced = aggregation.style() == RenkoStyle::advancedClassic ||
                              aggregation.style() == RenkoStyle::advancedHighLow;
        // In the two advanced styles, a brick of size 1 over a base value of 1 gets an extension
        // and an inversion of 100 whatever is stored. With a stored extension of 50, brick size 1
        // and value 1 give 100, while brick size 2 gives 50.
        const bool fullSteps = advanced && aggregation.brickSize() == 1 && aggregation.value() == 1;
        mode.rExtension = fullSteps ? 100.0 : static_cast<double>(aggregation.rExtension());
        mode.rInversion = fullSteps ? 100.0 : static_cast<double>(aggregation.inversion());
        mode.showWicks = aggregation.showWicks();
        mode.buildCurrentBar = aggregation.buildCurrent();
        mode.newBoxOnBreak = aggregation.newBoxOnBreak();
        // What the bricks are built from: with buildsFrom 0 it is ticks, so the value 10 gives
        // -10; otherwise it is minutes, so buildsFrom 5 with the value 3 gives 15.
        const std::int64_t base = aggregation.buildsFrom() == 0
                                      ? tickPeriod(aggregation.value())
                                      : aggregation.buildsFrom() * aggregation.value();
        return TimeFrameInfo::makeWithAggregation(symbolID, base, historyType, ChartDataType::renko,
                                                  mode.makeKey(), spreadPlanID, true);
    }
    }
    // Reached only by a type that no case names. The switch has no default, so compilers that
    // check enumerations can point out a newly added type that lacks a case here.
    return TimeFrameInfo(symbolID, 0, historyType, nullptr);
}

// The last step after a change of aggregation, symbol or account. It reads the panel's selected
// symbol and account, so these must be stored before the call. Without a symbol or without a frame
// in the chart it does nothing further; the first frame has to come from viewDidLoad or
// applySymbol.
void ChartPanelViewController::applyAggregation() {
    if (!chart || !chart->model) {
        return;
    }
    // Whatever road brought it, a kind the broker forbids never reaches the
    // chart.
    if (!ChartAggregation::brokerAllows(currentAggregation->type())) {
        currentAggregation = ChartAggregation::brokerDefault();
        fillTimeSelector();
    }
    const std::optional<SymbolID> symbolID = selectedSymbolID();
    const std::optional<TimeFrameInfo> current = chart->timeFrameInfo();
    if (!symbolID || !current) {
        return;
    }
    chart->aggregationType = currentAggregation->type();
    const std::int64_t plan = pSelectedAccount ? pSelectedAccount->spreadPlanID : -1;
    const TimeFrameInfo frame = timeFrameFor(*currentAggregation, *symbolID, current->historyType, plan);
    // Dragging into the padding before the history is switched off for renko and on again for the
    // other kinds, so it must be set at each change and not only when renko is chosen.
    if (chart->paddingHistoryStrategy) {
        chart->paddingHistoryStrategy->availableDragging =
            currentAggregation->type() != ChartAggregationType::renko;
    }
    if (timeSelector) {
        timeSelector->setToolTip(QString::fromStdString(currentAggregation->displayName()));
    }
    // The frame goes in before the menus are filled, because the menus list the styles and periods
    // the model allows at that moment.
    runModelCommand(ModelDataType::tfi, frame);
    rebuildDrawingTypeMenu();
    rebuildPeriodMenu();
    rebuildDataTypeMenu();
}

void ChartPanelViewController::rebuildDrawingTypeMenu() {
    if (!chart || !chart->model || !drawingTypeButton) {
        return;
    }
    // While this flag is set the handlers of the pop-ups return at once, so filling a list is
    // never taken for a choice. It has to be cleared on the way out, or the menus would stop
    // answering.
    fillingMenus_ = true;
    drawingTypeButton->clear();
    // These actions were made for the previous fill and would otherwise pile up with each rebuild.
    // The entries are QPointers, so one that is already gone reads as null, and deleting null does
    // nothing.
    for (const QPointer<QAction>& item : drawingTypeItems) {
        delete item.data();
    }
    drawingTypeItems.clear();
    const ChartMVCModel& model = *chart->model;
    for (const ChartDrawingType style : model.currentAllowedStyles) {
        const QVariant data = QVariant::fromValue(static_cast<qlonglong>(style));
        QAction* item = services_.makeDrawingTypeItem
                            ? services_.makeDrawingTypeItem(style, drawingTypeButton,
                                                            [this, style] { applyDrawingType(style); })
                            : nullptr;
        if (item) {
            drawingTypeItems.emplace_back(item);
            drawingTypeButton->addItem(item->icon(), item->text(), data);
        } else {
            // An empty slot is added even without an action, because the handler of the pop-up
            // looks up the action by the entry's position.
            drawingTypeItems.emplace_back(nullptr);
            drawingTypeButton->addItem(QString::fromStdString(localized(localizationKey(style))), data);
        }
        if (style == model.chartDrawingType) {
            drawingTypeButton->setCurrentIndex(drawingTypeButton->count() - 1);
        }
    }
    // A single style leaves nothing to choose, so the button only shows it.
    drawingTypeButton->setEnabled(model.currentAllowedStyles.size() != 1);
    fillingMenus_ = false;
}

void ChartPanelViewController::rebuildPeriodMenu() {
    if (!chart || !chart->model || !periodTypeButton) {
        return;
    }
    if (currentAggregation->type() != ChartAggregationType::renko) {
        // Only renko has ranges to offer. The button is shown and hidden through the row, since
        // the row also decides which of its views fit.
        leadingToolbar_->setViewShown(periodTypeButton, false);
        return;
    }
    fillingMenus_ = true;
    leadingToolbar_->setViewShown(periodTypeButton, true);
    periodTypeButton->clear();
    const std::vector<PeriodDesc>& periods = chart->model->currentAllowedPeriods;
    for (std::size_t at = 0; at < periods.size(); ++at) {
        periodTypeButton->addItem(QString::fromStdString(periods[at].title()),
                                  QVariant::fromValue(static_cast<qlonglong>(at)));
        if (periods[at] == periodDescription) {
            periodTypeButton->setCurrentIndex(static_cast<int>(at));
        }
    }
    periodTypeButton->setEnabled(periods.size() != 1);
    fillingMenus_ = false;
}

void ChartPanelViewController::applyDrawingType(ChartDrawingType style) {
    if (chart && chart->chartController) {
        runModelCommand(ModelDataType::style, style);
    }
}

void ChartPanelViewController::chartModelItemChanged(const MVCModelItemBase<ModelDataType>& item) {
    if (item.itemType != ModelDataType::style) {
        return;
    }
    std::optional<ChartDrawingType> selected;
    if (drawingTypeButton && drawingTypeButton->currentIndex() >= 0) {
        const QVariant data = drawingTypeButton->currentData();
        if (data.isValid()) {
            selected = static_cast<ChartDrawingType>(data.toLongLong());
        }
    }
    // After a choice in the pop-up itself the entry already matches the model, and nothing is
    // rebuilt. That matters beyond saving work: a rebuild deletes the entries' actions, and the
    // action just triggered may be the one that caused this notice. A style changed elsewhere,
    // such as by a hot key, differs from the entry and leads to the rebuild.
    if (chart && chart->model && selected == chart->model->chartDrawingType) {
        return;
    }
    rebuildDrawingTypeMenu();
}

// ---- Commands

void ChartPanelViewController::fillTimeSelector() {
    if (!timeSelector) {
        return;
    }
    // This is the panel's own list of pointers, so erasing from it leaves the shared list alone.
    // Positions in the selector are computed from this filtered list, never from the shared one.
    listedAggregations = services_.aggregations ? services_.aggregations() : ChartAggregationList{};
    // The shared list is the user's, kept whole; a kind the broker forbids
    // is not offered.
    std::erase_if(listedAggregations, [](const std::shared_ptr<ChartAggregation>& aggregation) {
        return !aggregation || !ChartAggregation::brokerAllows(aggregation->type());
    });
    fillingMenus_ = true;
    timeSelector->clear();
    // Position 0 is the selector's title (the current aggregation), never
    // offered in its list; then the shared aggregations, a separator and the
    // editor of the list.
    timeSelector->addItem(QStringLiteral("label"));
    for (const std::shared_ptr<ChartAggregation>& aggregation : listedAggregations) {
        timeSelector->addItem(QString::fromStdString(aggregation->displayName()));
    }
    timeSelector->insertSeparator(timeSelector->count());
    timeSelector->addItem(QString::fromStdString(localized("MainMenu.Item.Edit")));
    // The title stays out of the list (made when the list first opens).
    timeSelector->setRowHiddenInList(0, true);
    timeSelector->setItemText(0, QString::fromStdString(currentAggregation->displayName()));
    timeSelector->setCurrentIndex(0);
    fillingMenus_ = false;
}

// With three aggregations the title is at 0, the aggregations at 1 to 3, the separator at 4 and
// the editor at 5, which is 3 + 2. This must follow the order in which fillTimeSelector adds its
// entries.
int ChartPanelViewController::timeSelectorEditPosition() const {
    // The title, the aggregations, the separator.
    return static_cast<int>(listedAggregations.size()) + 2;
}

void ChartPanelViewController::aggregationItemSelected(int position) {
    if (fillingMenus_) {
        return;
    }
    // Position 2 is the second aggregation, index 1. For position 0 the conversion to an unsigned
    // type wraps to a huge number, so the test for at least 1 stands before the index is used.
    const auto at = static_cast<std::size_t>(position - 1);
    if (position >= 1 && at < listedAggregations.size()) {
        // Held: the refill replaces the list.
        const std::shared_ptr<ChartAggregation> chosen = listedAggregations[at];
        aggregationChosen(*chosen);
    } else if (position == timeSelectorEditPosition()) {
        showAggregationSettingsController();
    }
    // The selector always shows its title.
    if (timeSelector && timeSelector->currentIndex() != 0) {
        fillingMenus_ = true;
        timeSelector->setCurrentIndex(0);
        fillingMenus_ = false;
    }
}

void ChartPanelViewController::showAggregationSettingsController() {
    if (services_.openAggregationsEditor) {
        services_.openAggregationsEditor(*this);
    }
}

// Goes on even when nothing was chosen, because the list itself may have been edited and the
// selector must show it anew. A chosen kind the broker forbids is treated as no choice, and the
// current aggregation stays.
void ChartPanelViewController::aggregationsEditorClosed(const ChartAggregation* chosen) {
    if (!chart) {
        return;
    }
    if (chosen != nullptr && ChartAggregation::brokerAllows(chosen->type())) {
        currentAggregation->copyFrom(*chosen);
    }
    fillTimeSelector();
    applyAggregation();
}

void ChartPanelViewController::aggregationChosen(const ChartAggregation& aggregation) {
    if (!chart || !ChartAggregation::brokerAllows(aggregation.type())) {
        return;
    }
    // The values are copied and the list's object is not shared, so changing this chart's
    // aggregation later does not alter the entry in the list. The copy comes before the refill
    // because the selector's title is taken from the current aggregation.
    currentAggregation->copyFrom(aggregation);
    fillTimeSelector();
    applyAggregation();
}

void ChartPanelViewController::aggregationSettingBtnAction() {
    if (chart && timeSelector && services_.openAggregationSettings) {
        services_.openAggregationSettings(*this, *timeSelector);
    }
}

void ChartPanelViewController::addIndicatorAction() {
    if (!chart) {
        return;
    }
    const std::vector<std::string>& forbidden = KXBrandingSettings::shared().forbiddenIndicators;
    PropertyManager* manager = panelContext().properties.get();
    // An opener given with the services takes the place of the standard lookup and gets the same
    // arguments, the forbidden indicators among them.
    if (services_.openIndicatorLookup) {
        services_.openIndicatorLookup(*chart, manager, forbidden, this);
    } else {
        openIndicatorLookup(*chart, manager, forbidden, this);
    }
}

void ChartPanelViewController::periodTypeSelectItem(int index) {
    if (fillingMenus_ || !chart || !chart->model || index < 0) {
        return;
    }
    const std::vector<PeriodDesc>& periods = chart->model->currentAllowedPeriods;
    if (static_cast<std::size_t>(index) < periods.size()) {
        // Copied out of the list before the command runs: periods refers to the model's own
        // vector, which the command may replace.
        const PeriodDesc chosen = periods[static_cast<std::size_t>(index)];
        runModelCommand(ModelDataType::range, chosen);
    }
}

// Used by the strip's menu and by the settings window, so it keeps the check mark and the strip
// together. setChecked does not emit triggered, the signal this method is connected to, so there
// is no loop.
void ChartPanelViewController::setToolbarVisible(bool visible) {
    if (toolBarItem) {
        toolBarItem->setChecked(visible);
    }
    if (toolbarStack) {
        toolbarStack->setVisible(visible);
    }
}

// ---- Subscriptions and delegates

void ChartPanelViewController::instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) {
    if (!symbol) {
        return;
    }
    // Stored first: applySymbol ends in applyAggregation, which builds the frame from the panel's
    // selected symbol and not from the argument.
    setSelectedSymbol(symbol);
    applySymbol(symbol);
    rebindTradingBuilder();
}

void ChartPanelViewController::applySymbol(const SymbolPtr& symbol) {
    if (!chart || !symbol) {
        return;
    }
    runModelCommand(ModelDataType::instrument, symbol);
    // applyAggregation does nothing while the chart has no frame, so the first one has to be set
    // here.
    if (!chart->timeFrameInfo()) {
        // The first instrument of a panel opened without one.
        const std::int64_t plan = pSelectedAccount ? pSelectedAccount->spreadPlanID : -1;
        runModelCommand(ModelDataType::tfi,
                        timeFrameFor(*currentAggregation, symbol->symbolID(), QuoteBarType::bid, plan));
    }
    applyAggregation();
    updatePanelName(symbol);
    if (auto* widget = qobject_cast<DataSourceParentView*>(chart->dswView.data())) {
        widget->panelSymbolChanged(symbol->symbolID());
    }
}

// For a symbol that did not come from the selector. It does not store the selection itself, so the
// panel's selected symbol must already be the new one when this runs. A symbol the cache does not
// know changes the selector only; chart and order stay as they were.
void ChartPanelViewController::updateSymbolSelector(const SymbolID& symbolID) {
    if (selectInstrumentView) {
        selectInstrumentView->setup(symbolID, true, false);
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (const SymbolPtr symbol = cache ? cache->symbolWithID(symbolID) : nullptr) {
        applySymbol(symbol);
        rebindTradingBuilder();
    }
}

void ChartPanelViewController::updatePanelName(const SymbolPtr& symbol) {
    QString text = chartTitle;
    if (symbol) {
        text += QLatin1Char(' ') + QString::fromStdString(symbol->fullSymbolName());
    }
    setName(text);
}

void ChartPanelViewController::updateAccountSelectorEnabled() {
    if (!selectAccountView) {
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    // The selector is locked when the main account's rules tie the account to the workspace.
    // Without a cache or a main account there is no such rule and it stays enabled.
    selectAccountView->setIsEnabled(!(main && main->rules.allowAccountLinkedWorkspace));
}

void ChartPanelViewController::accountSelected(const std::shared_ptr<const Account>& account, bool flag) {
    (void)flag;
    applyAccount(account);
}

void ChartPanelViewController::applyAccount(const AccountPtr& account) {
    if (!account) {
        return;
    }
    // Stored before applyAggregation, which takes the spread plan from the selected account; in
    // the other order the frame would still carry the previous account's plan.
    setSelectedAccount(account);
    runModelCommand(ModelDataType::account, account);
    applyAggregation();
    rebindTradingBuilder();
}

void ChartPanelViewController::accountLinkChanged() {
    BaseViewController::accountLinkChanged();
    const std::shared_ptr<Workspace> workspace = currentWorkspace();
    if (!workspace) {
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const ToolbarPreferences& toolbar = workspace->toolbarPreferences;
    // Acts only when the link is active and names another account than the panel's. With equal ids
    // nothing is applied, so a repeated notice does not reset the order being entered.
    if (toolbar.linkActive(cache.get()) && toolbar.widgetAccountID != selectedAccountID) {
        const AccountPtr account = cache ? cache->accountWithID(toolbar.widgetAccountID) : nullptr;
        applyAccount(account);
        if (selectAccountView) {
            selectAccountView->showAccount(std::vector<std::int64_t>{toolbar.widgetAccountID}, true, false);
        }
    }
}

void ChartPanelViewController::updateAfterReconnect() {
    BaseViewController::updateAfterReconnect();
    updateDataSourceWidget();
}

void ChartPanelViewController::resubscribe(const std::optional<SymbolID>& newID,
                                           const std::optional<SymbolID>& oldID) {
    BaseViewController::resubscribe(newID, oldID);
    if (chart) {
        if (auto* widget = qobject_cast<DataSourceParentView*>(chart->dswView.data())) {
            widget->panelSymbolChanged(selectedSymbolID());
        }
    }
    updateAccountSelectorEnabled();
}

// ---- Connection

void ChartPanelViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    // Ends the hold that createChart placed on a chart restored into a hidden tab. Without a hold,
    // showing the panel loads nothing.
    if (chart && chart->historyHeld()) {
        chart->releaseHistory();
    }
}

void ChartPanelViewController::reloadAfterTransfer() {
    if (!chart) {
        return;
    }
    const std::optional<SymbolID> symbolID = selectedSymbolID();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const SymbolPtr symbol = symbolID && cache ? cache->symbolWithID(*symbolID) : nullptr;
    // There is nothing to load, but the pause set by a lost connection still has to end; otherwise
    // an instrument chosen later would go to a chart that does not refresh.
    if (!symbol) {
        chart->chartController->suspendRefreshChart = false;
        return;
    }
    if (!chart->model || !chart->model->account()) {
        // A panel opened before the logon takes its account now.
        if (const AccountPtr account = selectedAccount()) {
            runModelCommand(ModelDataType::account, account);
        }
    }
    // The model takes the symbol and frame while still paused; the one
    // reload below loads them.
    applySymbol(symbol);
    chart->chartController->suspendRefreshChart = false;
    chart->loadHistory(false);
}

void ChartPanelViewController::suspendAfterConnectionLoss() {
    if (!chart) {
        return;
    }
    // Loads under way are cancelled before the pause. The chart then stays as it is until
    // reloadAfterTransfer lifts the pause and loads the history again.
    chart->cancelHistoryLoading();
    chart->chartController->suspendRefreshChart = true;
}

void ChartPanelViewController::updateDataSourceWidget() {
    if (!chart) {
        return;
    }
    const std::optional<SymbolID> symbolID = selectedSymbolID();
    if (auto* widget = qobject_cast<DataSourceParentView*>(chart->dswView.data()); widget && symbolID) {
        widget->updateWidget(*symbolID);
    }
}

void ChartPanelViewController::applyColorTheme() {
    const Colors& colors = Colors::shared();
    if (toolbarStack) {
        toolbarStack->setBackgroundColor(colors.color(ColorEntry::activeTabBackgroundColor));
    }
    if (contentStackView) {
        QPalette palette = contentStackView->palette();
        palette.setColor(QPalette::Window, colors.color(ColorEntry::oeBackgroundColor));
        contentStackView->setAutoFillBackground(true);
        contentStackView->setPalette(palette);
    }
    applyToolbarControlsLook();
    if (chart) {
        chart->refresh(true, false);
    }
}

void ChartPanelViewController::applyToolbarControlsLook() {
    // Pop-ups made in code follow the theme only when asked; the style
    // entries' images are tinted in the theme's colours when they are made.
    for (KXPopUpButton* popUp : {drawingTypeButton.data(), periodTypeButton.data()}) {
        if (popUp) {
            popUp->changeColorTheme();
        }
    }
    // See the menu's own rebuild for the guard against its handlers; the selected style is taken
    // from the model again, so the choice survives the change of theme.
    if (drawingTypeButton && drawingTypeButton->count() > 0) {
        // Re-made, so that their images take the new theme's colour; an
        // empty pop-up waits for the first aggregation.
        rebuildDrawingTypeMenu();
    }
    // Each mode button is a switch. Off, in the dark theme it shows its
    // active glyph in the theme's colour of an active toolbar button (its own
    // blue read 2.6:1 on the dark button), in the light theme its plain one.
    // On, it fills with the selection's colour, as the SuperDOM's switches
    // do, its glyph in the bar's ground: the on face then stands 3:1 or more
    // from the off face and from the bar in both themes (the embedded
    // colour's face stood 1.2:1 from the off face in the dark theme).
    const bool dark = currentColorTheme() == ColorTheme::dark;
    const Colors& colors = Colors::shared();
    const QColor activeGlyph = colors.color(ColorEntry::toolbarButtonTextColorActive);
    const QColor onGlyph = colors.color(ColorEntry::activeTabBackgroundColor);
    for (const auto& [button, name] : {std::pair{drawingToolbarButton.data(), "drawingsModeIcon"},
                                       std::pair{mouseTradingButton_.data(), "mouseTradingIcon"},
                                       std::pair{oeTradingButton.data(), "oeModeIcon"},
                                       std::pair{addIndicatorButton.data(), "indicatorsModeIcon"}}) {
        if (!button) {
            continue;
        }
        button->applyStyle();
        // Each icon has two named images, the plain one and one with Active added to the name:
        // mouseTradingIcon and mouseTradingIconActive. A new button in the list above needs both.
        const QImage glyph = namedImage(QLatin1String(name) + QStringLiteral("Active"));
        const QImage active = tintedImage(glyph, activeGlyph);
        button->setImage(dark ? active : namedImage(QLatin1String(name)));
        button->setAlternateImage(active);
        button->setPressedImage(tintedImage(glyph, onGlyph));
        button->backgroundColor = colors.buttonBackground();
        button->highlightedBackgroundColor = colors.ecStrokeSelectColor();
        button->borderColor = colors.borderColor();
        button->update();
    }
}

QAbstractButton* ChartPanelViewController::mouseTradingButton() { return mouseTradingButton_.data(); }

void ChartPanelViewController::dataSourceQuoteUpdated(const QuoteSnapshot& quote) {
    (void)quote;
    // The quote itself is not used: it only says that something changed, and the widget is then
    // updated for the panel's symbol. The work is queued to the main thread and skipped if the
    // panel has closed by then. Trades take the same way.
    QPointer<ChartPanelViewController> self(this);
    MainQueue::async([self] {
        if (self) {
            self->updateDataSourceWidget();
        }
    });
}

void ChartPanelViewController::dataSourceTradeUpdated(const QuoteSnapshot& quote) {
    dataSourceQuoteUpdated(quote);
}

// ---- Commands, hot keys, the context menu and the modifier keys

void ChartPanelViewController::connectCommands() {
    if (mouseTradingButton_) {
        // The button shows the switch (checked while on); a click turns it
        // over.
        mouseTradingButton_->setCheckable(true);
        // The commands are the context of the connection, so it ends when they are deleted and the
        // lambda cannot reach them afterwards. The new state is the opposite of the chart's own
        // flag and not the button's check mark, which a click has already turned over.
        connect(mouseTradingButton_, &QAbstractButton::clicked, commands, [this] {
            if (chart) {
                commands->setMouseTrading(!chart->mouseTradingButtonPressed);
            }
        });
    }
    if (drawingToolbarButton) {
        drawingToolbarButton->setCheckable(true);
        connect(drawingToolbarButton, &QAbstractButton::clicked, commands,
                [this] { commands->toggleDrawingToolbar(); });
    }
}

bool ChartPanelViewController::performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) {
    // The commands are asked first and the base class gets what they decline, such as the
    // full-screen action. The value goes to the base class alone.
    if (commands && commands->performHotKeyAction(action)) {
        return true;
    }
    return BaseViewController::performHotKeyAction(action, value);
}

std::unique_ptr<QMenu> ChartPanelViewController::chartContextMenu() {
    // Without commands the caller gets an empty menu and not null.
    return commands ? commands->contextMenu() : std::make_unique<QMenu>();
}

void ChartPanelViewController::showInstrumentLookup() {
    if (commands) {
        commands->showInstrumentLookup();
    }
}

void ChartPanelViewController::propertiesWillLoad() {
    // Pairs with endBatchUpdate in propertiesDidLoad: the properties set in between reach the
    // chart as one batch, so each begin needs its end.
    if (chart) {
        chart->beginBatchUpdate();
    }
}

void ChartPanelViewController::propertiesDidLoad() {
    if (chart) {
        chart->endBatchUpdate();
    }
}

// ---- Settings window

DynPropertyList ChartPanelViewController::getProperties() {
    const auto view = EPropertyGroupID::view;
    const auto subView = EPropertySubGroupID::view;
    // The rows' closures hold the panel through this pointer, so a row that is still changed after
    // the panel has closed does nothing.
    const QPointer<ChartPanelViewController> self(this);
    DynPropertyList list;

    auto general = std::make_shared<LabelDynProperty>(localized("property.General"), view, subView);
    general->priority = 2000;
    list.push_back(general);

    // The panel's own colour comes first, then the chart's current one, then the theme's, so the
    // row shows a colour even before a chart exists.
    const KXColor shownColor =
        backgroundColor ? *backgroundColor
                        : (chart ? chart->backgroundColor
                                 : KXColor(Colors::shared().color(ColorEntry::chart_BackgroundColor)));
    auto background = std::make_shared<ColorDynProperty>(shownColor, "property.backgroundColor", "",
                                                         std::nullopt, view, subView);
    background->priority = 1998;
    background->closure = [self](const KXColor& color) {
        if (self) {
            self->applyBackgroundColor(color);
        }
    };
    list.push_back(background);

    const ChartWindowContainer* container = chart ? chart->windowContainer.get() : nullptr;
    const bool toolbarShown =
        container && container->toolBarRenderer && container->toolBarRenderer->visible();
    // The closures are set after construction: a Boolean row tells its
    // callback of the initial value, which would re-lay the chart out.
    auto drawingToolbar = std::make_shared<BoolDynProperty>(
        toolbarShown,
        DynProperty::localizedInit("property.showDrawingToolbar", "", std::nullopt, view, subView));
    drawingToolbar->priority = 1996;
    drawingToolbar->closure = [self](bool on) {
        if (self) {
            self->setDrawingToolbarVisible(on);
        }
    };
    list.push_back(drawingToolbar);

    list.push_back(std::make_shared<LabelDynProperty>(localized("property.General"),
                                                      EPropertyGroupID::chartOrderEntry, subView));

    // The order entry is optional. Without it the row that shows or hides it and the entry's own
    // rows are left out, and the tab keeps only its heading.
    QWidget* orderEntry = commands && commands->orderEntryView ? commands->orderEntryView() : nullptr;
    if (orderEntry != nullptr) {
        auto shown = std::make_shared<BoolDynProperty>(
            !orderEntry->isHidden(),
            DynProperty::localizedInit("property.showChartOrderEntry", "", std::nullopt,
                                       EPropertyGroupID::chartOrderEntry, subView));
        shown->closure = [self](bool on) {
            if (self) {
                self->setOrderEntryVisible(on);
            }
        };
        list.push_back(shown);
    }

    auto toolbar = std::make_shared<BoolDynProperty>(
        toolbarStack && !toolbarStack->isHidden(),
        DynProperty::localizedInit("property.ShowToolbar", "", std::nullopt, view, subView));
    toolbar->priority = 1995;
    toolbar->closure = [self](bool on) {
        if (self) {
            self->setToolbarVisible(on);
        }
    };
    list.push_back(toolbar);

    if (orderEntry != nullptr && orderEntryProperties) {
        DynPropertyList rows = orderEntryProperties(EPropertyGroupID::chartOrderEntry);
        list.insert(list.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    if (chart) {
        DynPropertyList rows = chart->getProperties();
        list.insert(list.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    return list;
}

std::optional<GroupPriorities> ChartPanelViewController::groupPriorities() const {
    return GroupPriorities{{EPropertyGroupID::agregationStyle, 1001}};
}

void ChartPanelViewController::showChartPropertiesGroup(EPropertyGroupID group) {
    // Opened as any settings window of the panel (window-modal, no nested
    // loop); a group without a tab leaves the first one selected.
    if (PropertiesViewController* window = showSettingsAction(nullptr)) {
        window->selectTab(group);
    }
}

void ChartPanelViewController::applyBackgroundColor(const KXColor& color) {
    // No colour chosen (the colour dialog cancelled): the background stays.
    if (!color.light.isValid() || !color.dark.isValid()) {
        return;
    }
    // A colour stored while the chart followed the palette holds that theme's
    // canvas in both halves: it follows the theme again.
    const KXColor shown = followingPalette(color, ColorEntry::chart_BackgroundColor);
    // Stored even when there is no chart yet; createChart applies it to the chart it makes.
    backgroundColor = shown;
    if (chart) {
        chart->applyBackgroundColor(shown);
        chart->refresh(false, false);
    }
}

// Keeps the renderer, the toolbar button and the layout in agreement. The renderer's visibility is
// set before layoutWindows, which shares out the area accordingly. setChecked does not emit
// clicked, so the button does not toggle the toolbar back.
void ChartPanelViewController::setDrawingToolbarVisible(bool visible) {
    ChartWindowContainer* container = chart ? chart->windowContainer.get() : nullptr;
    if (container && container->toolBarRenderer) {
        container->toolBarRenderer->setVisible(visible);
        chart->refreshToolBarItems();
    }
    if (drawingToolbarButton) {
        drawingToolbarButton->setChecked(visible);
    }
    if (container) {
        // The toolbar's strip is taken from or given back to the chart area.
        container->layoutWindows();
    }
}

void ChartPanelViewController::setOrderEntryVisible(bool visible) {
    QWidget* orderEntry = commands && commands->orderEntryView ? commands->orderEntryView() : nullptr;
    if (orderEntry == nullptr) {
        return;
    }
    // The entry and the column that holds it are switched together. With only one of them changed
    // there would be an empty column, or a shown entry inside a hidden one.
    orderEntry->setVisible(visible);
    if (tradeColumnHolder) {
        tradeColumnHolder->setVisible(visible);
    }
    if (oeTradingButton) {
        // The button shows the switch (checked while shown).
        oeTradingButton->setCheckable(true);
        oeTradingButton->setChecked(visible);
    }
}

// ---- Trading modes

namespace {

// The notice's distance from the chart's top edge.
constexpr int kNoticeTop = 30;
// The widget's left edge and its width before its rows are known.
constexpr int kWidgetLeft = 48;
constexpr int kWidgetFirstWidth = 344;

} // namespace

std::shared_ptr<MarketOperationsBuilder> ChartPanelViewController::tradingBuilder() const {
    return tradingController ? tradingController->builder() : nullptr;
}

void ChartPanelViewController::setUpTradingModes() {
    // The mouse-trading button, the modifier keys and their release belong
    // to the commands; the trading views follow their switch.
    if (mouseTradingButton_) {
        mouseTradingButton_->setObjectName(QStringLiteral("ChartMouseTradingBtn"));
    }
    if (oeTradingButton) {
        oeTradingButton->setObjectName(QStringLiteral("ChartOETradingBtn"));
        oeTradingButton->setCheckable(true);
        connect(oeTradingButton, &QAbstractButton::clicked, this,
                [this](bool checked) { oeTradingButtonAction(checked); });
    }
    createTradingController();
    if (commands) {
        // These callbacks keep a plain this. That holds because the destructor deletes the
        // commands before the other parts of the panel go. orderEntryView reads the controller at
        // each call, so it answers null when there is none.
        commands->mouseTradingViewsChanged = [this](bool on) {
            if (on) {
                showMouseTradingNotice();
                showMouseTradingWidget();
            } else {
                removeMouseTradingWidgets();
            }
        };
        commands->setQtyToOpenedPositions = [this] { setQtyToOpenedPositions(); };
        commands->orderEntryView = [this]() -> QWidget* { return tradingController.data(); };
    }
}

// Turns a plan made on the chart into a filled order entry panel; nothing is sent here. A plan
// without a symbol or an account is ignored, because both are needed to find the permitted order
// types. The builder is a new one, so the order in the panel's own trading column is not changed.
void ChartPanelViewController::openPlannedOrderEntry(const PositionOrderPlan& plan) {
    if (!plan.symbol || !plan.account) {
        return;
    }
    const PanelContext& context = panelContext();
    auto builder =
        std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context));
    builder->symbolID = plan.symbol->symbolID();
    builder->accountID = plan.account->accountID;
    builder->side = plan.side;
    // Only the three account permissions that the symbol's list of order types depends on are
    // carried over.
    AccountTradingRules rules;
    rules.allowTradingOutOfSession = plan.account->rules.allowTradingOutOfSession;
    rules.allowTrailing = plan.account->rules.allowTrailing;
    rules.allowOCOOrders = plan.account->rules.allowOCOOrders;
    const std::vector<OrderType> allowed = plan.symbol->availableOrderTypes(rules);
    // Limit is used when the symbol and the account permit it. Otherwise the type and time in
    // force the builder starts with remain, and the prices are filled in all the same.
    if (std::find(allowed.begin(), allowed.end(), OrderType::limit) != allowed.end()) {
        builder->orderType = OrderType::limit;
        builder->applyDefaultTif();
    }
    // Without a planned quantity the builder's own starting amount stays.
    if (plan.quantity) {
        builder->amount = roundedDecimal(*plan.quantity);
    }
    builder->price = roundedDecimal(plan.entryPrice);
    builder->price2 = roundedDecimal(plan.entryPrice);
    // Both levels are switched on only where the account allows them and the order is no trailing
    // stop. Each level is given twice, as an offset in ticks and as a price, so the entry has its
    // value in whichever form it works with.
    if (plan.account->rules.allowSLTP && builder->orderType != OrderType::trailingStop) {
        builder->slControlEnabled = true;
        builder->tpControlEnabled = true;
        builder->tpOffset = roundedDecimal(plan.targetOffsetTicks);
        builder->slOffset = roundedDecimal(plan.stopOffsetTicks);
        builder->tpPrice = roundedDecimal(plan.targetPrice);
        builder->slPrice = roundedDecimal(plan.stopPrice);
        builder->slLimitPrice = roundedDecimal(plan.stopPrice);
        // The limit of the stop starts at the stop price itself, so its distance is zero: a stop
        // at 95 gets a limit of 95 and an offset of 0.
        builder->slLimitOffset = Decimal::zero();
    }
    // The main window takes the panel, as the watchlist hands over its
    // order entry; the user sends (or not) from there.
    BaseViewController* panel = new OrderEntryViewController(context, std::move(builder),
                                                             OrderEntryViewController::servicesOf(context));
    context.notifications->post(Notification(RootWindowController::shouldOpenTabInWindowNotification, panel));
}

void ChartPanelViewController::createTradingController() {
    // One controller per panel. A second call would add another column to the layout and replace
    // the chart's trading delegate.
    if (tradingController) {
        return;
    }
    auto builder =
        std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(panelContext()));
    builder->orderType = OrderType::limit;
    builder->applyDefaultTif();
    builder->symbolID = selectedSymbolID();
    if (pSelectedAccount) {
        builder->accountID = pSelectedAccount->accountID;
    }
    auto* holder = new TradeColumnHolder(contentStackView);
    tradeColumnHolder = holder;
    holder->installEventFilter(this);
    std::unique_ptr<ChartTradingController> made = ChartTradingController::makeController(
        panelContext(), std::move(builder), KXPanelId::desktop_ChartVisual, KXPanelId::desktop_Chart_OE,
        holder);
    // Ownership passes from the unique_ptr to the holder, which was given as the parent when the
    // controller was made. From here on the panel only refers to it, and the code that uses it
    // checks for null.
    tradingController = made.release();
    holder->hold(tradingController);
    // Refusals of the column's and the chart's requests show on the panel's
    // line, not in a box of their own.
    tradingController->tellAnswer = [line = messageLine](const std::string& text) {
        if (line) {
            line->showMessage(text);
        }
    };
    // The chart's lines and quick trading trade through the column.
    if (chart) {
        chart->setTradingDelegate(tradingController);
    }
    // The column's own rows in the settings window's order entry tab.
    orderEntryProperties = [self = QPointer<ChartPanelViewController>(this)](EPropertyGroupID group) {
        return self && self->tradingController ? self->tradingController->buildProperties(group)
                                               : DynPropertyList{};
    };
    // After the chart, at the trailing edge, as high as the stack.
    contentStackView->layout()->addWidget(holder);
    if (oeTradingButton) {
        // Brings the column into the state of the button, which is not checked at first, so a new
        // panel opens with the column hidden. The same method later answers the button's clicks.
        oeTradingButtonAction(oeTradingButton->isChecked());
    }
}

void ChartPanelViewController::oeTradingButtonAction(bool on) {
    if (oeTradingButton) {
        oeTradingButton->setChecked(on);
    }
    if (tradingController) {
        tradingController->setVisible(on);
    }
    if (tradeColumnHolder) {
        tradeColumnHolder->setVisible(on);
    }
    if (contentStackView) {
        QPalette palette = contentStackView->palette();
        palette.setColor(QPalette::Window, Colors::shared().color(ColorEntry::oeBackgroundColor));
        contentStackView->setAutoFillBackground(true);
        contentStackView->setPalette(palette);
        contentStackView->update();
    }
}

void ChartPanelViewController::mouseTradingButtonAction(bool on) { setMouseTrading(on); }

void ChartPanelViewController::mouseTradingSwitch() {
    if (commands) {
        commands->mouseTradingSwitch();
    }
}

void ChartPanelViewController::setMouseTrading(bool on) {
    if (commands) {
        commands->setMouseTrading(on);
    }
}

void ChartPanelViewController::flagsChanged(Qt::KeyboardModifiers modifiers) {
    if (commands) {
        commands->flagsChanged(modifiers);
    }
}

void ChartPanelViewController::endHeldKeyTrading() {
    // Acts only while trading is on because of the held key, which is what cmndMouseTradingEnabled
    // tells; trading switched on by the button is left running.
    if (!commands || !chart || !chart->chartTradingRenderer ||
        !chart->chartTradingRenderer->cmndMouseTradingEnabled) {
        return;
    }
    // Only the held Meta lets go; Control's state stays as it is.
    commands->flagsChanged(chart->ctrlPressed ? Qt::ControlModifier : Qt::NoModifier);
}

void ChartPanelViewController::afterTradingModeChange() {
    if (commands) {
        commands->afterTradingModeChange();
    }
}

void ChartPanelViewController::showMouseTradingNotice() {
    if (!chart) {
        return;
    }
    // The notice the switch put away comes back with it: the notices'
    // factory gives one notice of a target until the user closes it.
    // A notice its close button closed has left the chart.
    if (mouseTradingNotice && mouseTradingNotice->parentWidget() != chart.get()) {
        mouseTradingNotice = nullptr;
    }
    if (!mouseTradingNotice) {
        const std::shared_ptr<INotificationViewFactory>& factory = panelContext().notificationViews;
        if (!factory) {
            return;
        }
        // The hint's key is the panel's own name, without the namespace.
        std::unique_ptr<QWidget> made = factory->makeNotificationView(
            QStringLiteral("ChartPanelViewController"),
            QString::fromStdString(localized("notificationView.chartMessage")), this);
        if (!made) {
            return;
        }
        mouseTradingNotice = made.release();
        mouseTradingNotice->setParent(chart.get());
    }
    // A widget given a new parent is hidden by Qt, and one put away by the switch is hidden too.
    // It must be shown before it is placed, because placeMouseTradingNotice passes over a hidden
    // notice.
    mouseTradingNotice->show();
    placeMouseTradingNotice();
}

void ChartPanelViewController::placeMouseTradingNotice() {
    QWidget* const notice = mouseTradingNotice.data();
    if (!chart || notice == nullptr || notice->parentWidget() != chart.get() || notice->isHidden()) {
        return;
    }
    // Against the chart's trailing edge, clear of the trade column where
    // that stands over the chart.
    notice->adjustSize();
    int trailing = chart->width();
    if (tradeColumnHolder && tradeColumnHolder->isVisible()) {
        // The column and the chart do not share coordinates, so the column's left edge is
        // converted through the screen position into the chart's own.
        const QPoint columnLeft = chart->mapFromGlobal(tradeColumnHolder->mapToGlobal(QPoint(0, 0)));
        // A column standing beside the chart starts at or beyond its width and takes nothing away.
        // Only one whose left edge lies within the chart moves the notice inwards.
        if (columnLeft.x() > 0 && columnLeft.x() < trailing) {
            trailing = columnLeft.x();
        }
    }
    // In a chart 800 wide, a notice 250 wide goes to 800 - 250 = 550; with a column covering it
    // from 600 on, to 350. When the notice is wider than the room, max keeps its left edge at 0
    // and not outside the chart.
    notice->move(std::max(0, trailing - notice->width()), kNoticeTop);
    notice->raise();
}

void ChartPanelViewController::showMouseTradingWidget() {
    if (!chart) {
        return;
    }
    // The toolbar stack's height from the chart's top, less the bar's own
    // (Qt's y grows downwards).
    const int y = std::max(0, (toolbarStack ? toolbarStack->height() : 0) - MouseTradingWidget::barHeight);
    auto* widget = new MouseTradingWidget(
        QRect(kWidgetLeft, y, kWidgetFirstWidth, MouseTradingWidget::barHeight), chart.get());
    if (!tradingController) {
        // Without the order entry there is no order to show.
        delete widget;
        return;
    }
    // The rows come from the builder, so their number is known only after this call. The real
    // width is therefore set afterwards, in place of the one given at construction.
    widget->updateWithBuilder(tradingController->builder());
    widget->resize(MouseTradingWidget::widthFor(widget->rowCount()), MouseTradingWidget::barHeight);
    widget->show();
    widget->raise();
}

void ChartPanelViewController::removeMouseTradingNotice() {
    // Put away with the switch, kept for its coming back.
    if (mouseTradingNotice) {
        mouseTradingNotice->hide();
    }
}

void ChartPanelViewController::removeMouseTradingWidgets() {
    removeMouseTradingNotice();
    for (MouseTradingWidget* widget : mouseTradingWidgets()) {
        // The deletion is deferred because this can run while the widget is still handling an
        // event, such as a click on it. Taking the parent away at once means that
        // mouseTradingWidgets no longer finds it, so a new one can be shown in the meantime.
        widget->hide();
        widget->deleteLater();
        widget->setParent(nullptr);
    }
}

// The chart's direct children are the record of these widgets; no list is kept beside them, so a
// widget that has been deleted drops out by itself.
std::vector<MouseTradingWidget*> ChartPanelViewController::mouseTradingWidgets() const {
    std::vector<MouseTradingWidget*> found;
    if (chart) {
        for (MouseTradingWidget* widget :
             chart->findChildren<MouseTradingWidget*>(Qt::FindDirectChildrenOnly)) {
            found.push_back(widget);
        }
    }
    return found;
}

void ChartPanelViewController::rebindTradingBuilder() {
    if (tradingController) {
        // The builder is changed in place and not replaced, because the column and the floating
        // widgets work on this same object. Symbol and account are set before the parameters are
        // reset, and the views and checks follow, so that they show the new order. Without a
        // selected account the earlier account id stays.
        MarketOperationsBuilder& order = *tradingController->builder();
        order.symbolID = selectedSymbolID();
        if (pSelectedAccount) {
            order.accountID = pSelectedAccount->accountID;
        }
        order.resetOrderParameters();
        tradingController->rebuildOrderEntryViews();
        tradingController->validateHotButtons();
        tradingController->updateTradeButtonErrors(ValidationLevel::level1);
    }
    if (!chart) {
        return;
    }
    if (tradingController) {
        // The floating widgets do not follow the column's rebuild, so each is given the builder
        // again to show the new symbol.
        for (MouseTradingWidget* widget : mouseTradingWidgets()) {
            widget->updateWithBuilder(tradingController->builder());
        }
    }
    updateDataSourceWidget();
}

void ChartPanelViewController::setQtyToOpenedPositions() {
    const std::shared_ptr<PanelOrderCommands>& orders = panelContext().orders;
    const SymbolPtr symbol = selectedSymbol();
    if (!orders || !symbol || !symbol->instrument()) {
        // Without an instrument the quantity stays.
        return;
    }
    // The net quantity is asked for only where the instrument allows several positions per side.
    const bool net =
        symbol->instrument()->tradingPositionType == TradingPositionType::multiplePositionPerSide;
    const std::optional<Decimal> quantity = orders->openPositionsQuantity(selectedAccountID, *symbol, net);
    // No quantity, or one that is no number, leaves the amount in the order as it is.
    if (!quantity || quantity->isNaN() || !tradingController) {
        return;
    }
    // A net short quantity is still the size of the positions.
    MarketOperationsBuilder& order = *tradingController->builder();
    // The order's amount carries no sign: a net position of -3 gives 3, and 3 stays 3.
    order.amount = quantity->isNegative() ? quantity->negated() : *quantity;
    tradingController->rebuildOrderEntryViews();
    tradingController->validateHotButtons();
}

// ---- Registration

bool registerChartPanel(PanelRegistry& registry, ChartPanelServices services) {
    // A panel file's drawings are read before the first chart is made: their
    // classes are there from now on.
    Chart::registerToolLibrary();
    if (!services.aggregations) {
        // One shared list per registry, read at the first panel.
        auto manager = std::make_shared<std::unique_ptr<ChartAggregationsManager>>();
        // manager is a shared slot that is empty until the list is first asked for, so the
        // callbacks below all see the one manager made later. The registry is held by a bare
        // pointer and therefore has to outlive the services that carry these callbacks.
        const PanelRegistry* source = &registry;
        services.aggregations = [manager, source] {
            if (!*manager) {
                // The list's changes go out on the centre of the registry's
                // panels.
                *manager = std::make_unique<ChartAggregationsManager>(source->context().properties,
                                                                      source->context().notifications);
            }
            return (*manager)->aggregations();
        };
        if (!services.openAggregationsEditor) {
            // The editor of the manager's own list; closing it stores the
            // list and tells every panel.
            services.openAggregationsEditor =
                [manager, list = services.aggregations](ChartPanelViewController& panel) {
                    // Called for its effect and not its result: it makes the manager if no panel
                    // has asked for the list yet.
                    list();
                    if (*manager) {
                        openAggregationsEditor(
                            panel, (*manager)->collection(),
                            [manager](bool factoryOnly) -> std::shared_ptr<ChartAggregationsCollection> {
                                if (!*manager) {
                                    return nullptr;
                                }
                                (*manager)->restoreStored(factoryOnly);
                                return (*manager)->collection();
                            });
                    }
                };
        }
    }
    // A panel from a document (its drawings read ahead or not); nothing when
    // it does not decode.
    const auto decoded = [services](const PanelContext& context, const nlohmann::json& object,
                                    ToolRecordsReadAhead* drawings) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<ChartPanelViewController>(context, services);
        // The panel exists before its data is read, and a failure drops it whole, so no
        // half-restored panel is handed out. Besides JSON errors, std::stoi can throw on the pane
        // names: "x" gives invalid_argument and "99999999999" gives out_of_range.
        try {
            panel->initFromDecoder(object, drawings);
        } catch (const nlohmann::json::exception&) {
            return nullptr;
        } catch (const std::invalid_argument&) {
            return nullptr;
        } catch (const std::out_of_range&) {
            return nullptr;
        }
        return panel;
    };
    PanelFactory factory;
    // A panel file's drawings are decoded as its text is read.
    factory.decodeText = [decoded](const PanelContext& context,
                                   std::string_view text) -> std::unique_ptr<BaseViewController> {
        // Declared here so that it lives through both steps: readPanelText fills it while the text
        // is parsed, and the decoding of the panel takes the drawings from it.
        ToolRecordsReadAhead drawings;
        std::optional<nlohmann::json> object = ChartPanelViewController::readPanelText(text, drawings);
        if (!object) {
            return nullptr;
        }
        std::unique_ptr<BaseViewController> panel = decoded(context, *object, &drawings);
        // Comes after the decoding, which still reads the document.
        releaseJson(*object);
        return panel;
    };
    // For a document that is already parsed: no drawings were read ahead, so null is passed and
    // the tool records are decoded from the object.
    factory.decode = [decoded](const PanelContext& context, const nlohmann::json& object) {
        return decoded(context, object, nullptr);
    };
    return registry.registerPanel(ChartPanelViewController::kRegistryName, std::move(factory));
}

// The result tells the caller whether the text was shown; false means that the panel has no
// message line and the refusal still has to be told in another way.
bool ChartPanelViewController::tellTradeRefusal(const std::string& text) {
    if (!messageLine) {
        return false;
    }
    messageLine->showMessage(text);
    return true;
}

} // namespace quantelo
