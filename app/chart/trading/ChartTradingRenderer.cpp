/*
 * Shows at the pointer which orders a click would place and sends one on release: a left click
 * buys, a right click sells. Mouse moves keep the pointer while it is over the trading area, and
 * draw and addTopInk both take the marker and labels from it through the same helpers, so painted
 * and reported areas agree. quickTradingAt gates display and click alike, and quickOrderAt chooses
 * type and price for both. A press waits in pressed_ for its release; a drag, a double click or
 * the pointer leaving keeps it from trading.
 */
#include "chart/trading/ChartTradingRenderer.h"

#include "accounts/Account.h"
#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "trading/OperationTicks.h"
#include "trading/Order.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quantelo {

namespace {

// A label's edge lies this far from the pointer; its text has this much
// more room than it needs across and down.
constexpr double kLabelGap = 10;
constexpr double kLabelExtraWidth = 4;
constexpr double kLabelExtraHeight = 2;

// Carries over just these three rules for the order type check; the other fields keep the defaults
// of AccountTradingRules.
AccountTradingRules chartTradingRulesOf(const Account& account) {
    AccountTradingRules rules;
    rules.allowTradingOutOfSession = account.rules.allowTradingOutOfSession;
    rules.allowTrailing = account.rules.allowTrailing;
    rules.allowOCOOrders = account.rules.allowOCOOrders;
    return rules;
}

// Whole points, halves away from zero.
double wholePoint(double value) { return std::round(value); }

} // namespace

ChartTradingRenderer::ChartTradingRenderer()
    : buySellImage(namedImage(QStringLiteral("chartTradingMouse"))),
      tradingPlateColor(Colors::shared().color(ColorEntry::chart_TradingCursorPlateColor)) {}

// Image and plate colour are held from construction, so a theme change reaches them only through
// this call.
void ChartTradingRenderer::restyle() {
    buySellImage = namedImage(QStringLiteral("chartTradingMouse"));
    tradingPlateColor = Colors::shared().color(ColorEntry::chart_TradingCursorPlateColor);
}

bool ChartTradingRenderer::quickTradingAt(QPointF location) const {
    // Symbol and account must be there before the validator call below, which dereferences what it
    // gets for the symbol.
    if (!mouseTradeEnabled || !isTradingArea(location) || !symbol || !account) {
        return false;
    }
    // An unset callback raises no objection, here and in the tests that follow.
    if (chart.tradingLineBusy && chart.tradingLineBusy()) {
        return false;
    }
    // Not while history loads (the price under the pointer is about to
    // move), not without a bar, and not while a hint over the chart holds
    // mouse trading back.
    if ((chart.loading && chart.loading()) || (chart.hasBars && !chart.hasBars()) ||
        (chart.allowMouseTrading && !chart.allowMouseTrading())) {
        return false;
    }
    // Checked for the trade panel's product type while it shows, else general.
    const ChartTradingDelegate* delegate = chart.tradingDelegate ? chart.tradingDelegate() : nullptr;
    const ProductType productType = delegate != nullptr
                                        ? delegate->quickTradingProductType().value_or(ProductType::general)
                                        : ProductType::general;
    return Validator::canPlaceOrder(*TradingContext::of(symbol.get()), symbol.get(), account.get(), true,
                                    false, productType);
}

// The side of the market decides the type. With bid 100 and ask 101, a buy at 101 or above and a
// sell at 100 or below become stops; elsewhere the type stays as QuickOrder sets it.
std::optional<ChartTradingRenderer::QuickOrder>
ChartTradingRenderer::quickOrderAt(QPointF location, MarketOperationType side) const {
    if (!symbol || !account || !chart.priceAt) {
        return std::nullopt;
    }
    const std::optional<double> raw = chart.priceAt(location);
    const double bid = OperationTicks::bidForAccount(*symbol, account->accountID);
    const double ask = OperationTicks::askForAccount(*symbol, account->accountID);
    // Both quotes are required for either side, so a missing bid also holds back a buy.
    if (!raw || !std::isfinite(*raw) || !std::isfinite(bid) || !std::isfinite(ask)) {
        return std::nullopt;
    }
    // Rounded before it is compared with the quotes, so the type is chosen for the price that is
    // sent and not for the raw one under the pointer.
    const double price = symbol->roundPrice(*raw, true);
    if (!(price > 0)) {
        return std::nullopt;
    }
    QuickOrder order;
    order.side = side;
    order.price = price;
    const bool buy = side == MarketOperationType::buy;
    const bool stop = buy ? price >= ask : price <= bid;
    if (stop) {
        const bool stopLimit = services.useStopLimitInsteadStop && services.useStopLimitInsteadStop();
        if (stopLimit) {
            // Without the callback the offset is 0 and the limit is the stop price rounded to a
            // tick.
            const double ticks = services.limitOffsetTicks ? services.limitOffsetTicks().doubleValue() : 0;
            order.type = OrderType::stopLimit;
            order.stopPrice = price;
            // The pointed price becomes the trigger, and the limit moves past it in the order's
            // direction: with an offset of 5 ticks, 5 ticks higher for a buy and 5 lower for a
            // sell. That leaves room to fill once the stop has triggered.
            order.price = symbol->priceForTicks(symbol->ticksForPrice(price) + (buy ? ticks : -ticks));
        } else {
            order.type = OrderType::stop;
        }
    }
    // Asked after the choice between stop and stop limit, since it is the final type that must be
    // allowed.
    if (!symbol->isOrderTypeAllowed(order.type, chartTradingRulesOf(*account))) {
        return std::nullopt;
    }
    // An order outside the instrument's price limits is neither shown nor sent.
    if (Validator::checkPriceLimits(madeOrder(order))) {
        return std::nullopt;
    }
    return order;
}

// Used both for the price limit check and for the order sent, so the two cannot differ in how they
// are filled. A stop limit carries its limit in the price and its trigger in the second price; a
// plain stop carries the trigger in the price and leaves the second unset.
Order ChartTradingRenderer::madeOrder(const QuickOrder& order) const {
    Order made;
    made.orderType = order.type;
    made.operationType = order.side;
    made.setPrice(Decimal::fromDouble(order.price));
    if (order.stopPrice) {
        made.setPrice2(Decimal::fromDouble(*order.stopPrice));
    }
    if (account) {
        made.accountID = account->accountID;
    }
    if (symbol) {
        made.symbolID = symbol->symbolID();
        made.setSymbol(symbol);
    }
    return made;
}

// Empty for a type without a caption; labels() then leaves that side out.
QString ChartTradingRenderer::quickOrderText(const QuickOrder& order) {
    const bool buy = order.side == MarketOperationType::buy;
    const char* key = nullptr;
    switch (order.type) {
    case OrderType::limit:
        key = buy ? "chart.quickTrading.Buy limit" : "chart.quickTrading.Sell limit";
        break;
    case OrderType::stop: key = buy ? "chart.quickTrading.Buy stop" : "chart.quickTrading.Sell stop"; break;
    case OrderType::stopLimit:
    case OrderType::stopLimitInsteadStop:
        key = buy ? "chart.quickTrading.Buy stop limit" : "chart.quickTrading.Sell stop limit";
        break;
    default: return {};
    }
    return QString::fromStdString(localized(key));
}

// Worked out anew at each call from the last pointer position, so the marker goes as soon as
// trading is held back, even if the mouse has not moved.
bool ChartTradingRenderer::showsMarker() const {
    return pointer && (!chart.mouseIn || chart.mouseIn()) && quickTradingAt(*pointer);
}

QRectF ChartTradingRenderer::markerRect() const {
    if (!showsMarker() || buySellImage.isNull()) {
        return {};
    }
    const QSizeF size = buySellImage.deviceIndependentSize();
    return QRectF(pointer->x() - size.width() / 2, pointer->y() - size.height() / 2, size.width(),
                  size.height());
}

// At most two labels, the buy first. A side whose order cannot be made is left out without
// affecting the other.
std::vector<ChartTradingRenderer::Label> ChartTradingRenderer::labels() const {
    std::vector<Label> made;
    if (!symbol || !showsMarker()) {
        return made;
    }
    const QFontMetricsF metrics(Font::chartTrading());
    for (const MarketOperationType side : {MarketOperationType::buy, MarketOperationType::sell}) {
        const std::optional<QuickOrder> order = quickOrderAt(*pointer, side);
        if (!order) {
            continue;
        }
        const QString text = quickOrderText(*order);
        if (text.isEmpty()) {
            continue;
        }
        const double width = metrics.horizontalAdvance(text) + kLabelExtraWidth;
        const double height = metrics.height() + kLabelExtraHeight;
        // The left button's order on the pointer's left, the right button's
        // on its right.
        const bool buy = side == MarketOperationType::buy;
        // With the pointer at 300 and a text 60 wide, the label is 64 wide: a buy spans 226 to
        // 290, a sell 310 to 374. Both hang down from the pointer's height.
        const double x = buy ? pointer->x() - width - kLabelGap : pointer->x() + kLabelGap;
        made.push_back(Label{QRectF(wholePoint(x), wholePoint(pointer->y()), width, height), text, buy});
    }
    return made;
}

void ChartTradingRenderer::draw(QPainter& painter, ChartWindow* /*window*/,
                                ChartWindowContainerBase& /*container*/,
                                ChartRendererDrawingAdvancedParams* /*params*/) {
    if (!showsMarker() || !symbol || !account) {
        return;
    }
    const QRectF area = chart.priceArea ? chart.priceArea() : QRectF();
    painter.save();
    if (!area.isEmpty()) {
        // Intersecting keeps a clip that the caller has already set; restore() at the end brings
        // it back.
        painter.setClipRect(area, Qt::IntersectClip);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (const QRectF marker = markerRect(); !marker.isEmpty()) {
        painter.drawImage(marker, buySellImage);
    }
    const QFont& font = Font::chartTrading();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    // The text colour follows the theme at each draw.
    const QColor textColor = Colors::shared().color(ColorEntry::chart_TradingCursorTextColor);
    for (const Label& label : labels()) {
        // One point lower at the top and higher at the bottom than the label, while the text is
        // centred in the full rectangle.
        QRectF plate(label.rect.x(), label.rect.y() + 1, label.rect.width(), label.rect.height() - 2);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tradingPlateColor);
        // Corners of radius 2 take up 4 points in each direction, so a smaller plate is drawn
        // square.
        if (plate.width() > 4 && plate.height() > 4) {
            painter.drawRoundedRect(plate, 2, 2);
        } else {
            painter.drawRect(plate);
        }
        painter.setPen(textColor);
        painter.setBrush(Qt::NoBrush);
        painter.drawText(label.rect, Qt::AlignCenter,
                         metrics.elidedText(label.text, Qt::ElideRight, label.rect.width()));
    }
    painter.restore();
}

bool ChartTradingRenderer::addTopInk(std::vector<QRectF>& areas, ChartWindow* /*window*/,
                                     const ChartWindowContainerBase& /*container*/,
                                     const ChartRendererDrawingAdvancedParams* /*params*/) const {
    if (const QRectF marker = markerRect(); !marker.isEmpty()) {
        // One point wider on each side, to take in smoothed edges.
        areas.push_back(marker.adjusted(-1, -1, 1, 1));
    }
    for (const auto& label : labels()) {
        areas.push_back(label.rect.adjusted(-1, -1, 1, 1));
    }
    return true;
}

bool ChartTradingRenderer::processMouseDown(ChartMouseEvent& event) {
    const Qt::MouseButton button = event.button.value_or(Qt::LeftButton);
    // Only a right press is the layer's while mouse trading is on: the
    // chart's menu stays shut. A left press stays the chart's, so a left
    // drag pans.
    const bool keepsRight = button == Qt::RightButton && mouseTradeEnabled && isTradingArea(event.location) &&
                            !(chart.tradingLineBusy && chart.tradingLineBusy());
    // The second press of a double click never trades.
    const bool secondPress =
        event.baseEvent != nullptr && event.baseEvent->type() == QEvent::MouseButtonDblClick;
    // A press that may not trade also clears an earlier one, so its release cannot send an order
    // left waiting.
    if (secondPress || !quickTradingAt(event.location)) {
        pressed_.reset();
        return keepsRight;
    }
    // The location is kept because the release prices the order at the press point, not where the
    // button comes up.
    pressed_ = Press{event.location, button, false};
    return keepsRight;
}

bool ChartTradingRenderer::processMouseDragged(ChartMouseEvent& event) {
    // A drag never trades, and stays the chart's.
    if (pressed_) {
        // One drag event is enough: moving back to the starting point does not make the press a
        // click again.
        pressed_->dragged = true;
    }
    // Set without an area test; quickTradingAt makes that test before the marker or a label is
    // shown.
    pointer = event.location;
    return false;
}

bool ChartTradingRenderer::processRightMouseDragged(ChartMouseEvent& event) {
    return processMouseDragged(event);
}

bool ChartTradingRenderer::processMouseUp(ChartMouseEvent& event) {
    if (!pressed_) {
        // The release of a right double click's second press keeps the
        // menu shut too.
        return event.button == Qt::RightButton && mouseTradeEnabled && isTradingArea(event.location);
    }
    // Copied and cleared first, so each way out below, and the delegate call too, finds no press
    // waiting.
    const Press press = *pressed_;
    pressed_.reset();
    if (press.dragged) {
        // After a left drag the release is the chart's; a right one keeps
        // the menu shut.
        return press.button == Qt::RightButton && mouseTradeEnabled;
    }
    // Asked again, because loading, a busy line or the account's state may have changed while the
    // button was down.
    if (!quickTradingAt(event.location)) {
        return press.button == Qt::RightButton;
    }
    const MarketOperationType side =
        press.button == Qt::RightButton ? MarketOperationType::sell : MarketOperationType::buy;
    // Price from the press, quotes from now: if the market has crossed that price in between, the
    // order changes between stop and the other type.
    const std::optional<QuickOrder> order = quickOrderAt(press.location, side);
    ChartTradingDelegate* delegate = chart.tradingDelegate ? chart.tradingDelegate() : nullptr;
    if (!order || delegate == nullptr) {
        // The click is used up even though nothing was sent.
        return true;
    }
    const Order made = madeOrder(*order);
    // Mouse trading held on by the key ends with its order; the panel's
    // pressed button keeps it on.
    const bool heldKeyOnly =
        cmndMouseTradingEnabled && !(chart.mouseTradingButtonPressed && chart.mouseTradingButtonPressed());
    // Cleared only after heldKeyOnly has read it. The order goes out next, before mouse trading is
    // switched off.
    cmndMouseTradingEnabled = false;
    delegate->placeOrderAtPrice(made);
    if (heldKeyOnly) {
        // Off as the chart turns it off: the panel's button shows it.
        if (chart.endMouseTrading) {
            chart.endMouseTrading();
        } else {
            // With no callback to tell the chart, the flag is dropped here directly.
            mouseTradeEnabled = false;
        }
    }
    if (chart.redisplay) {
        chart.redisplay();
    }
    return true;
}

// Drops a waiting press, so the end of a double click cannot send a second order.
bool ChartTradingRenderer::processDoubleClick(ChartMouseEvent& event) {
    pressed_.reset();
    return mouseTradeEnabled && isTradingArea(event.location);
}

bool ChartTradingRenderer::processMouseMove(ChartMouseEvent& event) {
    const bool before = pointer.has_value();
    if (mouseTradeEnabled && isTradingArea(event.location)) {
        pointer = event.location;
    } else {
        pointer.reset();
    }
    // Also repaints when the pointer has just left the area, to remove the old marker. Moves that
    // start and end outside it cause no repaint.
    if ((before || pointer) && chart.redisplay) {
        chart.redisplay();
    }
    return false;
}

// Forgetting the press means that a button released after the pointer has left and come back does
// not trade.
void ChartTradingRenderer::processMouseExit(ChartMouseEvent& /*event*/) {
    pointer.reset();
    pressed_.reset();
}

// While a press waits, and where trading is not possible, the choice of cursor is left to others.
std::optional<QCursor> ChartTradingRenderer::getCursor(ChartMouseEvent& event) {
    if (pressed_ || !quickTradingAt(event.location)) {
        return std::nullopt;
    }
    // The marker stands in for the pointer.
    return QCursor(Qt::BlankCursor);
}

} // namespace quantelo
