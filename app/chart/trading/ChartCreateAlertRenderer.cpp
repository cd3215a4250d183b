/*
 * Follows the pointer along a chart's right edge with a small bell tab and turns a press and
 * release on it into a new price alert. Each paint works out the tab's rectangle and, where one
 * applies, the reason why no alert can be made; the mouse, cursor and tooltip handlers test
 * against that painted rectangle. A release goes through makeAlort, which checks the conditions
 * afresh, and the result goes to the trading delegate. The settings write to the same fields from
 * which new alerts are filled.
 */
#include "chart/trading/ChartCreateAlertRenderer.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "controls/inputs/SelectorObject.h"
#include "controls/views/ImageUtils.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/NamedImage.h"
#include "properties/kinds/MultiselectDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "protocol/LocalizationUtils.h"
#include "services/AlortNotifyTypes.h"
#include "services/AlortUtils.h"
#include "theme/Colors.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <string>
#include <utility>

namespace quantelo {

namespace {

// New alerts expire at the end of the day this many days ahead.
constexpr int kAlertLifetimeDays = 30;
// The tab's fill while the pointer is in the strip but off the tab.
constexpr double kOffTabAlpha = 0.8;

QString localizedText(const char* key) { return QString::fromStdString(localized(key)); }

} // namespace

ChartCreateAlertRenderer::ChartCreateAlertRenderer(ChartLink chart) : chart(std::move(chart)) {}

// Loaded and tinted at the first call and then kept, a null result included, so a missing image is
// not looked up again at each paint.
const QImage& ChartCreateAlertRenderer::bellImg() const {
    if (!bellImg_) {
        const QImage bell = namedImage(QStringLiteral("al_icBell"));
        bellImg_ = bell.isNull() ? bell : tintedImage(bell, Colors::shared().chart_TradingMainTextColor());
    }
    return *bellImg_;
}

// A result also proves that chart.model() gives a model with a symbol; makeAlort relies on this
// when it reads the symbol without a check of its own.
std::shared_ptr<const Account> ChartCreateAlertRenderer::ownAccount() const {
    ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    if (model == nullptr || !model->account() || !model->symbol() || !model->account()->isOwnAccount()) {
        return nullptr;
    }
    return model->account();
}

std::optional<AlortType> ChartCreateAlertRenderer::alertTypeForChart() const {
    ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    const std::shared_ptr<const SymbolInfo> symbol = model ? model->symbol() : nullptr;
    if (!symbol) {
        return std::nullopt;
    }
    // An explicit history type decides alone. Only default_ goes on to the instrument's bar type,
    // so a chart set to byAsk gives ask even where the instrument's bars are bid bars.
    switch (model->chartHistoryType) {
    case ChartHistoryTypeEnum::byBid: return AlortType::bid;
    case ChartHistoryTypeEnum::byTrades: return AlortType::last;
    case ChartHistoryTypeEnum::byAsk: return AlortType::ask;
    case ChartHistoryTypeEnum::default_: break;
    }
    if (!symbol->instrument()) {
        return std::nullopt;
    }
    // Bars of both sides count as bid. Trade bars and an unset bar type leave the switch and end
    // as last.
    switch (symbol->instrument()->chartBarType) {
    case QuoteBarType::bid:
    case QuoteBarType::askBid: return AlortType::bid;
    case QuoteBarType::ask: return AlortType::ask;
    case QuoteBarType::trade:
    case QuoteBarType::null: break;
    }
    return AlortType::last;
}

std::optional<QString> ChartCreateAlertRenderer::creationError(AlortType type) const {
    // An unset callback counts as a session that is not ready. This comes before the price test,
    // so a disconnected user reads about the connection and not about a missing price.
    if (!chart.sessionReady || !chart.sessionReady()) {
        return localizedText("alert_function_is_not_allowed_in_disconnect");
    }
    ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    const std::shared_ptr<const SymbolInfo> symbol = model ? model->symbol() : nullptr;
    const std::shared_ptr<const Account> account = model ? model->account() : nullptr;
    // The value is asked for the chart's account; -1 is passed where the model has none.
    if (!symbol || !AlortUtils::currentValue(type, *symbol, account ? account->accountID : -1)) {
        return localizedText("alort.type.noPrice.error");
    }
    return std::nullopt;
}

// draw calls chart.mainWindow() unchecked after this returns true, so the window test here must
// stay.
bool ChartCreateAlertRenderer::tabAllowed() const {
    if (!ownAccount() || !chart.mainWindow || chart.mainWindow() == nullptr) {
        return false;
    }
    const std::shared_ptr<TradingToolsRenderer> tools = chart.tradingTools ? chart.tradingTools() : nullptr;
    const std::shared_ptr<const DataCache> cache = chart.dataCache ? chart.dataCache() : nullptr;
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    // A missing cache or main account hides the tab, while properties() still lists the settings
    // in that case.
    return tools && tools->showAlerts && main && main->rules.allowAlorts;
}

std::optional<AlortModel> ChartCreateAlertRenderer::makeAlort(QPointF location) const {
    const std::shared_ptr<const Account> account = ownAccount();
    ChartWindow* window = chart.mainWindow ? chart.mainWindow() : nullptr;
    const std::optional<AlortType> type = alertTypeForChart();
    // Checked now, not trusted from the last paint: the session may have
    // dropped since.
    if (!account || window == nullptr || !type || creationError(*type)) {
        return std::nullopt;
    }
    const std::shared_ptr<const SymbolInfo> symbol = chart.model()->symbol();
    // No usable price at the click (no scale, a relative or logarithmic
    // scale without its basis, nothing above 0): no alert, as quick trading
    // places no order there.
    std::optional<double> pointed;
    // The scale's value is read only when no priceAt callback is set. An empty answer from priceAt
    // means no alert; it does not fall back to the scale.
    if (chart.priceAt) {
        pointed = chart.priceAt(location);
    } else if (window->pointConverter) {
        pointed = window->pointConverter->valueFromY(location.y());
    }
    if (!pointed || !std::isfinite(*pointed)) {
        return std::nullopt;
    }
    // Rounded before the test against 0, because a small positive price can round down to 0. The
    // negated comparison below also turns away a NaN.
    const double price = symbol->roundPrice(*pointed, true);
    if (!(price > 0)) {
        return std::nullopt;
    }
    AlortModel alort;
    alort.setSymbol(symbol);
    alort.action = AlortAction::notify;
    alort.notifyTypes = alNotifyTypes;
    alort.importance = alImportance;
    alort.afterEx = alAfterEx;
    alort.date = millisecondsSince1970(AlortUtils::expirationDate(kAlertLifetimeDays));
    alort.type = *type;
    alort.value = roundedDecimal(price);
    alort.clientPanelID = KXPanelId::desktop_ChartVisual;
    alort.alortID = -1;
    alort.accountID = account->accountID;
    // The condition points from the market towards the alert: with the market at 100, an alert at
    // 105 gets equalOrMore and one at 95 equalOrLess. An alert exactly at the market also gets
    // equalOrLess. Without a market value the condition stays as AlortModel sets it.
    if (const std::optional<Decimal> market = AlortUtils::currentValue(*type, *symbol, account->accountID)) {
        alort.condition = *market < alort.value ? AlortCondition::equalOrMore : AlortCondition::equalOrLess;
    }
    // Made last, because the description is given the alert itself and needs the fields above to
    // be filled.
    alort.message = AlortUtils::alortDescription(alort, *symbol, account.get());
    return alort;
}

void ChartCreateAlertRenderer::draw(QPainter& painter, ChartWindow* /*window*/,
                                    ChartWindowContainerBase& /*container*/,
                                    ChartRendererDrawingAdvancedParams* /*params*/) {
    // Cleared before the early returns, so a hidden tab leaves an empty rectangle that no press,
    // cursor or tooltip test can hit.
    btnRect = QRectF();
    if (!visible() || !tabAllowed()) {
        return;
    }
    ChartWindow* main = chart.mainWindow();
    const QRectF client = main->clientRectangle();
    const QRectF whole = main->rectangle;
    // The strip starts at the tab's left edge and ends one offset short of the window's right
    // edge. With the plotting area ending at 500, the window at 560, a width of 16 and an offset
    // of 3, it runs from 481 to 557.
    mouseAvailableRect = QRectF(client.right() - alertBtnWidth - offset, client.top(),
                                (whole.right() - client.right()) + alertBtnWidth, client.height());
    // Without a cursor callback the pointer is put at (-1, -1), outside a strip that starts at or
    // right of 0.
    const QPointF pointer = chart.cursorPosition ? chart.cursorPosition() : QPointF(-1, -1);
    if (!mouseAvailableRect.contains(pointer)) {
        return;
    }
    const std::optional<AlortType> type = alertTypeForChart();
    const Colors& colors = Colors::shared();
    QColor fill = alImportance == AlortImportance::low    ? colors.chart_AlortImportanceLowBkg()
                  : alImportance == AlortImportance::high ? colors.chart_AlortImportanceHighBkg()
                                                          : colors.chart_AlortImportanceMediumBkg();
    // Kept for getTooltip, which shows the reason that belongs to the tab as painted. An
    // undetermined type reads the same as a missing price, and either replaces the importance
    // colour.
    alertError = type ? creationError(*type) : localizedText("alort.type.noPrice.error");
    if (alertError) {
        fill = colors.chart_TradingSelectedIndefinitelyButtonBkg();
    }
    // Only the height follows the pointer; across, the tab stays beside the scale. A pointer at
    // height 200 puts a tab 16 high between 192 and 208.
    btnRect = QRectF(client.right() - alertBtnWidth - offset, pointer.y() - alertBtnHeight * 0.5,
                     alertBtnWidth, alertBtnHeight);
    // The tab is centred on the pointer's height, so in effect this tests the horizontal position:
    // over the price scale the tab is shown but paler.
    if (!btnRect.contains(pointer)) {
        fill.setAlphaF(static_cast<float>(kOffTabAlpha));
    }
    if (!fill.isValid()) {
        fill = Qt::black;
    }
    // Rounded on the left, square on the right.
    QPainterPath tab;
    tab.moveTo(btnRect.right(), btnRect.bottom());
    tab.lineTo(btnRect.right(), btnRect.top());
    tab.lineTo(btnRect.left() + radius, btnRect.top());
    // Qt counts arc angles counterclockwise from three o'clock: this arc goes from the top (90) to
    // the left (180), the next one from the left to the bottom (270). Each lies in a square of
    // twice the radius.
    tab.arcTo(QRectF(btnRect.left(), btnRect.top(), 2 * radius, 2 * radius), 90, 90);
    tab.lineTo(btnRect.left(), btnRect.bottom() - radius);
    tab.arcTo(QRectF(btnRect.left(), btnRect.bottom() - 2 * radius, 2 * radius, 2 * radius), 180, 90);
    tab.closeSubpath();
    tab.setFillRule(Qt::WindingFill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(tab, fill);
    const QImage& bell = bellImg();
    if (!bell.isNull()) {
        const QSizeF size = bell.deviceIndependentSize();
        // Centred across but set at the tab's top edge; rounding keeps the image on whole points.
        // A bell 12 wide in a tab 16 wide starts 2 in.
        const QRectF target(std::round(btnRect.left() + (btnRect.width() - size.width()) * 0.5),
                            std::round(btnRect.top()), size.width(), size.height());
        painter.drawImage(target, bell);
    }
    painter.restore();
}

bool ChartCreateAlertRenderer::addTopInk(std::vector<QRectF>& areas, ChartWindow* /*window*/,
                                         const ChartWindowContainerBase& /*container*/,
                                         const ChartRendererDrawingAdvancedParams* /*params*/) const {
    // Where it is now, and the strip in which it follows the pointer.
    if (!btnRect.isEmpty()) {
        // The rectangle of the last paint, which may already lie away from the pointer.
        areas.push_back(btnRect);
    }
    if (tabAllowed() && chart.mainWindow && chart.mainWindow() != nullptr) {
        const QPointF pointer = chart.cursorPosition ? chart.cursorPosition() : QPointF(-1, -1);
        const QRectF client = chart.mainWindow()->clientRectangle();
        // Left edge and width must match those draw gives the tab. The band reaches one tab height
        // above and below the pointer, so it holds the tab that the next paint makes: at height
        // 200 the band is 184 to 216 and the tab 192 to 208.
        areas.emplace_back(client.right() - alertBtnWidth - offset, pointer.y() - alertBtnHeight,
                           alertBtnWidth, 2 * alertBtnHeight);
    }
    return true;
}

// Takes the press only on the tab; the flag lets the release know that the click began there.
bool ChartCreateAlertRenderer::processMouseDown(ChartMouseEvent& event) {
    if (btnRect.contains(event.location)) {
        mouseDownPressed = true;
        return true;
    }
    return false;
}

// A click counts only if it both starts and ends on the tab. The price is read where the button is
// released, and the flag is cleared whether or not an alert was made, so the next release needs
// its own press.
bool ChartCreateAlertRenderer::processMouseUp(ChartMouseEvent& event) {
    if (mouseDownPressed && btnRect.contains(event.location)) {
        ChartTradingDelegate* delegate = chart.tradingDelegate ? chart.tradingDelegate() : nullptr;
        if (const std::optional<AlortModel> alort = makeAlort(event.location); alort && delegate != nullptr) {
            delegate->createAlort(*alort);
        }
    }
    mouseDownPressed = false;
    return false;
}

// Tested against the chart's cursor position, the same source draw uses to place the tab, and not
// against the event's location.
std::optional<QCursor> ChartCreateAlertRenderer::getCursor(ChartMouseEvent& /*event*/) {
    if (chart.cursorPosition && btnRect.contains(chart.cursorPosition())) {
        return QCursor(Qt::PointingHandCursor);
    }
    return std::nullopt;
}

std::optional<QString> ChartCreateAlertRenderer::getTooltip(ChartMouseEvent& /*event*/) {
    if (chart.cursorPosition && btnRect.contains(chart.cursorPosition())) {
        return alertError ? *alertError : localizedText("alort.newalert.tooltip");
    }
    return std::nullopt;
}

DynPropertyList ChartCreateAlertRenderer::properties() {
    const std::shared_ptr<const DataCache> cache = chart.dataCache ? chart.dataCache() : nullptr;
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    if (main && !main->rules.allowAlorts) {
        return {};
    }
    // The callbacks hold the renderer weakly, so an edit made after it is gone does nothing. The
    // renderer must be owned by a shared_ptr, or this pointer is empty and edits are dropped.
    const std::weak_ptr<ChartCreateAlertRenderer> self = weak_from_this();
    DynPropertyList list;

    SelectorObjects channels;
    for (const std::int64_t raw : AlortNotifyTypes::allCases(cache.get())) {
        auto item = std::make_shared<SelectorObject>();
        item->key = std::to_string(raw);
        item->title = AlortNotifyTypes::localizedName(raw);
        // Selected only when all bits of the channel are in the mask. With a mask of 3, raw values
        // 1 and 2 are selected; 4 is not, nor is 6, which shares just one bit.
        item->selected = (alNotifyTypes.rawValue() & static_cast<AlortNotifyType::RawValue>(raw)) ==
                         static_cast<AlortNotifyType::RawValue>(raw);
        channels.push_back(std::move(item));
    }
    list.push_back(std::make_shared<MultiselectDynProperty>(
        std::move(channels), "settings.alort.notify", std::nullopt, EPropertyGroupID::alert,
        EPropertySubGroupID::view, CheckBoxTableViewType::noAll,
        [self](const std::vector<std::string>& keys) {
            const std::shared_ptr<ChartCreateAlertRenderer> renderer = self.lock();
            if (!renderer) {
                return;
            }
            // Rebuilt from nothing out of the selected keys, so a channel switched off drops out.
            // Keys "1" and "2" give 3.
            std::int64_t mask = 0;
            for (const std::string& key : keys) {
                try {
                    std::size_t used = 0;
                    const long long raw = std::stoll(key, &used);
                    // stoll stops at the first character that is no digit: "2x" reads as 2 with
                    // one character used. Comparing with the key's length drops such keys, and the
                    // catch also covers numbers out of range.
                    if (used == key.size()) {
                        mask |= raw;
                    }
                } catch (const std::exception&) {
                    // Not a number: no channel.
                }
            }
            // Fetched at the time of the edit and not captured, as the cache may have changed
            // since the list was built.
            const std::shared_ptr<const DataCache> current =
                renderer->chart.dataCache ? renderer->chart.dataCache() : nullptr;
            renderer->alNotifyTypes = AlortNotifyType(
                static_cast<AlortNotifyType::RawValue>(AlortNotifyTypes::typesFromMask(mask, current.get())));
        }));

    // The current choice is passed as the enum's integer, so these numbers must agree with the
    // enum's values and with the mapping in the callback below.
    std::vector<IntPopUpDynProperty::Item> importances = {
        {10, localized("alort.importance.low")},
        {5, localized("alort.importance.medium")},
        {1, localized("alort.importance.high")},
    };
    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::move(importances), static_cast<int>(alImportance),
        DynProperty::localizedInit("settings.alort.importance", "", std::nullopt, EPropertyGroupID::alert,
                                   EPropertySubGroupID::view),
        [self](int value) {
            if (const auto renderer = self.lock()) {
                // A value other than 10 or 1 becomes medium.
                renderer->alImportance = value == 10  ? AlortImportance::low
                                         : value == 1 ? AlortImportance::high
                                                      : AlortImportance::medium;
            }
        }));

    std::vector<IntPopUpDynProperty::Item> afterwards = {
        {0, localized("alort.afterEx.stop")},
        {1, localized("alort.afterEx.remove")},
    };
    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::move(afterwards), static_cast<int>(alAfterEx),
        DynProperty::localizedInit("settings.alort.afterExecute", "", std::nullopt, EPropertyGroupID::alert,
                                   EPropertySubGroupID::view),
        [self](int value) {
            if (const auto renderer = self.lock()) {
                // A value other than 1 becomes stop.
                renderer->alAfterEx = value == 1 ? AlortAfterEx::remove : AlortAfterEx::stop;
            }
        }));
    return list;
}

} // namespace quantelo
