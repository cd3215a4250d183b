#include "chart/trading/ChartTradingRenderer.h"

#include "accounts/Account.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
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

constexpr double kLabelGap = 6;
constexpr double kLabelPadding = 4;

AccountTradingRules chartTradingRulesOf(const Account& account) {
    AccountTradingRules rules;
    rules.allowTradingOutOfSession = account.rules.allowTradingOutOfSession;
    rules.allowTrailing = account.rules.allowTrailing;
    rules.allowOCOOrders = account.rules.allowOCOOrders;
    return rules;
}

QFont chartTradingLabelFont() {
    QFont font;
    font.setPixelSize(11);
    return font;
}

} // namespace

bool ChartTradingRenderer::quickTradingAt(QPointF location) const {
    if (!mouseTradeEnabled || !isTradingArea(location) || !symbol || !account) {
        return false;
    }
    if (chart.tradingLineBusy && chart.tradingLineBusy()) {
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

std::optional<ChartTradingRenderer::QuickOrder>
ChartTradingRenderer::quickOrderAt(QPointF location, MarketOperationType side) const {
    if (!symbol || !account || !chart.priceAt) {
        return std::nullopt;
    }
    const std::optional<double> raw = chart.priceAt(location);
    const double bid = OperationTicks::bidForAccount(*symbol, account->accountID);
    const double ask = OperationTicks::askForAccount(*symbol, account->accountID);
    if (!raw || !std::isfinite(*raw) || !std::isfinite(bid) || !std::isfinite(ask)) {
        return std::nullopt;
    }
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
            const double ticks = services.limitOffsetTicks ? services.limitOffsetTicks().doubleValue() : 0;
            order.type = OrderType::stopLimit;
            order.stopPrice = price;
            order.price = symbol->priceForTicks(symbol->ticksForPrice(price) + (buy ? ticks : -ticks));
        } else {
            order.type = OrderType::stop;
        }
    }
    if (!symbol->isOrderTypeAllowed(order.type, chartTradingRulesOf(*account))) {
        return std::nullopt;
    }
    // An order outside the instrument's price limits is neither shown nor sent.
    if (Validator::checkPriceLimits(madeOrder(order))) {
        return std::nullopt;
    }
    return order;
}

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

QString ChartTradingRenderer::quickOrderText(const QuickOrder& order, const SymbolInfo& symbol) {
    const bool buy = order.side == MarketOperationType::buy;
    const char* key = nullptr;
    switch (order.type) {
    case OrderType::stop: key = buy ? "chart.quickTrading.buyStop" : "chart.quickTrading.sellStop"; break;
    case OrderType::stopLimit:
        key = buy ? "chart.quickTrading.buyStopLimit" : "chart.quickTrading.sellStopLimit";
        break;
    default: key = buy ? "chart.quickTrading.buyLimit" : "chart.quickTrading.sellLimit"; break;
    }
    const double shown = order.stopPrice ? *order.stopPrice : order.price;
    return QString::fromStdString(localized(key)) + QLatin1Char(' ') +
           QString::fromStdString(
               symbol.formatPrice(shown, true, false, std::nullopt, false, CurrencySymbolFormat::none));
}

std::vector<ChartTradingRenderer::Label> ChartTradingRenderer::labels() const {
    std::vector<Label> made;
    if (!pointer || !symbol || !quickTradingAt(*pointer)) {
        return made;
    }
    const QFontMetricsF metrics(chartTradingLabelFont());
    double y = pointer->y() - metrics.height() - 2 * kLabelPadding - kLabelGap;
    for (const MarketOperationType side : {MarketOperationType::buy, MarketOperationType::sell}) {
        const std::optional<QuickOrder> order = quickOrderAt(*pointer, side);
        if (!order) {
            continue;
        }
        const QString text = quickOrderText(*order, *symbol);
        const QRectF rect(pointer->x() + kLabelGap, y, metrics.horizontalAdvance(text) + 2 * kLabelPadding,
                          metrics.height() + 2 * kLabelPadding);
        made.push_back(Label{rect, text, side == MarketOperationType::buy});
        y = rect.bottom() + 2 * kLabelGap;
    }
    return made;
}

void ChartTradingRenderer::draw(QPainter& painter, ChartWindow* /*window*/,
                                ChartWindowContainerBase& /*container*/,
                                ChartRendererDrawingAdvancedParams* /*params*/) {
    const auto shown = labels();
    if (shown.empty()) {
        return;
    }
    const Colors& colors = Colors::shared();
    painter.save();
    painter.setFont(chartTradingLabelFont());
    for (const Label& label : shown) {
        painter.fillRect(label.rect, label.buy ? colors.buyButtonColor() : colors.sellButtonColor());
        painter.setPen(Qt::white);
        painter.drawText(label.rect, Qt::AlignCenter, label.text);
    }
    painter.restore();
}

bool ChartTradingRenderer::addTopInk(std::vector<QRectF>& areas, ChartWindow* /*window*/,
                                     const ChartWindowContainerBase& /*container*/,
                                     const ChartRendererDrawingAdvancedParams* /*params*/) const {
    for (const auto& label : labels()) {
        areas.push_back(label.rect.adjusted(-1, -1, 1, 1));
    }
    return true;
}

bool ChartTradingRenderer::processMouseDown(ChartMouseEvent& event) {
    if (!quickTradingAt(event.location)) {
        pressed_.reset();
        return false;
    }
    // The second press of a double click never trades.
    if (event.baseEvent != nullptr && event.baseEvent->type() == QEvent::MouseButtonDblClick) {
        pressed_.reset();
        return true;
    }
    pressed_ = Press{event.location, event.button.value_or(Qt::LeftButton), false};
    return true;
}

bool ChartTradingRenderer::processMouseDragged(ChartMouseEvent& event) {
    if (!pressed_) {
        return false;
    }
    pressed_->dragged = true;
    pointer = event.location;
    return true;
}

bool ChartTradingRenderer::processRightMouseDragged(ChartMouseEvent& event) {
    return processMouseDragged(event);
}

bool ChartTradingRenderer::processMouseUp(ChartMouseEvent& event) {
    if (!pressed_) {
        // The release of a double click's second press is the layer's too.
        return mouseTradeEnabled && isTradingArea(event.location);
    }
    const Press press = *pressed_;
    pressed_.reset();
    if (press.dragged || !quickTradingAt(event.location)) {
        return true;
    }
    const MarketOperationType side =
        press.button == Qt::RightButton ? MarketOperationType::sell : MarketOperationType::buy;
    const std::optional<QuickOrder> order = quickOrderAt(press.location, side);
    ChartTradingDelegate* delegate = chart.tradingDelegate ? chart.tradingDelegate() : nullptr;
    if (!order || delegate == nullptr) {
        return true;
    }
    const Order made = madeOrder(*order);
    // Mouse trading held on by the key ends with its order.
    if (cmndMouseTradingEnabled) {
        cmndMouseTradingEnabled = false;
        mouseTradeEnabled = false;
    }
    delegate->placeOrderAtPrice(made);
    if (chart.redisplay) {
        chart.redisplay();
    }
    return true;
}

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
    if ((before || pointer) && chart.redisplay) {
        chart.redisplay();
    }
    return false;
}

void ChartTradingRenderer::processMouseExit(ChartMouseEvent& /*event*/) {
    pointer.reset();
    pressed_.reset();
}

std::optional<QCursor> ChartTradingRenderer::getCursor(ChartMouseEvent& event) {
    if (!quickTradingAt(event.location)) {
        return std::nullopt;
    }
    // The labels stand in for the pointer.
    return QCursor(Qt::BlankCursor);
}

} // namespace quantelo
