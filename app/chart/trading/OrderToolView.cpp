/*
 * Turns an order into a row of blocks on its chart line, and the line's moved position back into a
 * changed copy of the order. The block closures read the view through weak pointers at each paint,
 * while the hover, move, modifying and scaling methods pass on to the child lines: the stop loss
 * with its limit leg, the take profit and stpToolView. tempPrice overrides the order's price
 * during a change until modifyingChanged(false) drops it. For a stop-limit order not yet
 * activated, this line stands for price2, and modifiedOperation takes the limit price and the
 * protection from stpToolView.
 */
#include "chart/trading/OrderToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/trading/ButtonTradingToolBlock.h"
#include "chart/trading/EditTextTradingToolBlock.h"
#include "chart/trading/SLLToolView.h"
#include "chart/trading/SLToolView.h"
#include "chart/trading/STPToolView.h"
#include "chart/trading/TPToolView.h"
#include "chart/trading/TradingToolMetrics.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "controls/views/ImageUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "platform/NamedImage.h"
#include "protocol/LocalizationUtils.h"
#include "theme/Colors.h"
#include "trading/MarginLeverage.h"
#include "trading/Order.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

// Loaded on the first call and shared by all views; the title images are tinted from it.
const QImage& orderLineImage() {
    static const QImage image = namedImage(QStringLiteral("chart-trading-order-blue"));
    return image;
}

// Auto-scale room for a stop loss or take profit that may be added, or not.
constexpr double kAllowedProtectionRoom = 20;
constexpr double kRefusedProtectionRoom = TradingToolMetrics::labelHeight / 2;

bool isStopLimitKind(OrderType type) {
    return type == OrderType::stopLimit || type == OrderType::stopLimitInsteadStop;
}

// The first room given for a price creates its entry and later ones can only raise it: 10 followed
// by 20 keeps 20, and so does 20 followed by 10.
void keepRoom(OrderToolView::RoomByPrice& table, double price, double room) {
    double& kept = table[price];
    kept = std::max(kept, room);
}

} // namespace

// Creation takes two steps because buildBlocks calls shared_from_this, which throws while no
// shared_ptr owns the view yet, as would be the case in the constructor.
std::shared_ptr<OrderToolView> OrderToolView::make(std::shared_ptr<const MarketOperation> operation,
                                                   std::weak_ptr<TradingToolsRenderer> renderer) {
    auto view = std::make_shared<OrderToolView>(std::move(operation), std::move(renderer));
    view->buildBlocks();
    return view;
}

OrderToolView::OrderToolView(std::shared_ptr<const MarketOperation> operation,
                             std::weak_ptr<TradingToolsRenderer> renderer)
    : TradingToolView(std::move(operation), std::move(renderer)) {}

OrderToolView::~OrderToolView() = default;

// The view owns the blocks and the blocks own these closures, so a strong pointer captured here
// would form a cycle and keep the view alive for good. Each call appends a full set to toolBlocks;
// make calls it once.
void OrderToolView::buildBlocks() {
    const std::weak_ptr<OrderToolView> weak = std::static_pointer_cast<OrderToolView>(shared_from_this());
    const auto background = [weak](bool) {
        const auto view = weak.lock();
        return view ? view->backgroundColor() : QColor(Qt::white);
    };
    const auto mainText = [weak]() {
        return weak.lock() ? Colors::shared().chart_TradingMainTextColor() : QColor(Qt::white);
    };
    const auto font = []() -> std::optional<QFont> { return TradingToolMetrics::font(); };

    toolBlocks.push_back(makeDragBlock(background));

    CommonTradingToolBlock::Content title;
    title.text = [weak]() -> std::optional<QString> {
        const auto view = weak.lock();
        // A missing title becomes an empty string, so the block has an empty text rather than
        // none.
        return view ? view->titleText().value_or(QString()) : QString();
    };
    title.background = background;
    title.contentColor = mainText;
    title.font = font;
    title.isVisible = [weak]() { return !weak.expired(); };
    titleToolBlock = std::make_shared<ButtonTradingToolBlock>(
        weak, title, TradingToolMetrics::minButtonWidth, [weak]() -> std::optional<QImage> {
            const auto view = weak.lock();
            if (!view) {
                return std::nullopt;
            }
            return view->isModifying ? view->titleMofifyImg() : view->titleImg();
        });
    toolBlocks.push_back(titleToolBlock);

    CommonTradingToolBlock::Content description;
    description.text = [weak]() -> std::optional<QString> {
        const auto view = weak.lock();
        return view ? view->descriptionText() : QString();
    };
    description.background = background;
    description.contentColor = [weak]() {
        const auto view = weak.lock();
        return view ? view->mainTextColor() : QColor(Qt::white);
    };
    description.font = font;
    // The type is tested when visibility is asked, not while building, so the same builder serves
    // an STPToolView, which hides this block.
    description.isVisible = [weak]() {
        const auto view = weak.lock();
        return view && dynamic_cast<const STPToolView*>(view.get()) == nullptr;
    };
    // With a null done action finishEditing does nothing, and isEditable answers false.
    descriptionToolBlock =
        std::make_shared<EditTextTradingToolBlock>(weak, description, nullptr, [] { return false; });
    toolBlocks.push_back(descriptionToolBlock);

    CommonTradingToolBlock::Content leverage;
    leverage.text = [weak]() -> std::optional<QString> {
        const auto view = weak.lock();
        return view ? view->leverageText() : QString();
    };
    leverage.background = background;
    leverage.contentColor = mainText;
    leverage.font = font;
    // Visibility asks for the leverage values each time, so the block disappears as soon as the
    // renderer, the operation or the service closure is gone or the service answers an empty list.
    leverage.isVisible = [weak]() {
        const auto view = weak.lock();
        return view && !view->leverageValues().empty();
    };
    leverageToolBlock =
        std::make_shared<ButtonTradingToolBlock>(weak, leverage, TradingToolMetrics::minButtonWidth, nullptr);
    toolBlocks.push_back(leverageToolBlock);

    CommonTradingToolBlock::Content close;
    close.background = [weak](bool hovered) {
        const auto view = weak.lock();
        if (!view) {
            return QColor(Qt::white);
        }
        QColor color = view->backgroundColor();
        // Hovering replaces the alpha of the background colour with 0.8 rather than scaling the
        // alpha it had.
        if (hovered) {
            color.setAlphaF(0.8F);
        }
        return color;
    };
    close.contentColor = mainText;
    close.isVisible = [weak]() {
        const auto view = weak.lock();
        return view && view->canClose();
    };
    // Answers true even when the view is gone or closeOperation found nothing to cancel, so the
    // tap counts as handled either way.
    close.tapAction = [weak]() {
        if (const auto view = weak.lock()) {
            view->closeOperation();
        }
        return true;
    };
    closeToolBlock = std::make_shared<ButtonTradingToolBlock>(
        weak, close, TradingToolMetrics::minButtonWidth, [weak]() -> std::optional<QImage> {
            const auto view = weak.lock();
            if (!view) {
                return std::nullopt;
            }
            if (view->isModifying) {
                return closeMofifyImg();
            }
            // A missing operation counts as a buy, as it does in side().
            const bool buy = !view->marketOperation || view->marketOperation->isBuy();
            return buy ? closeBuyImg() : closeSellImg();
        });
    toolBlocks.push_back(closeToolBlock);
}

QImage OrderToolView::titleImage() const { return tintedImage(orderLineImage(), mainTextColor()); }
QImage OrderToolView::titleModifyImage() const {
    return tintedImage(orderLineImage(), Colors::shared().chart_TradingIndefinitelyTextColor());
}

// Tinted on the first request and then served from the member. The answer is a reference into the
// view, so it must not be kept beyond the view's life.
const QImage& OrderToolView::titleImg() const {
    if (!titleImg_) {
        titleImg_ = titleImage();
    }
    return *titleImg_;
}

const QImage& OrderToolView::titleMofifyImg() const {
    if (!titleMofifyImg_) {
        titleMofifyImg_ = titleModifyImage();
    }
    return *titleMofifyImg_;
}

// Does nothing unless the operation is an Order and the renderer has a delegate. The local owner
// keeps the renderer alive while its raw delegate pointer is in use, and the delegate receives a
// copy, not the view's own order.
void OrderToolView::closeOperation() {
    const auto* order = dynamic_cast<const Order*>(marketOperation.get());
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    ChartTradingDelegate* delegate = owner ? owner->tradingDelegate() : nullptr;
    if (order == nullptr || delegate == nullptr) {
        return;
    }
    delegate->cancelOrders({Order::initCopy(*order)});
}

// Any missing link gives an empty list, which hides the leverage block. The service closure is
// tested first because calling an empty std::function throws.
std::vector<MarginLeverage> OrderToolView::leverageValues() const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!owner || !marketOperation || !owner->services.leverageValues) {
        return {};
    }
    return owner->services.leverageValues(*marketOperation);
}

// While this holds, the line stands for the stop price in price2 and the order's own price belongs
// to the limit leg. price() and modifiedOperation both depend on that split.
bool OrderToolView::isUnactivatedStopLimit() const {
    const auto* order = dynamic_cast<const Order*>(marketOperation.get());
    return order != nullptr && isStopLimitKind(order->orderType) && !order->isActivated;
}

std::optional<QString> OrderToolView::titleText() const {
    const auto* order = dynamic_cast<const Order*>(marketOperation.get());
    // Raised for any order not yet activated, whatever its type; an operation that is not an Order
    // leaves it false.
    const bool stopPart = order != nullptr && !order->isActivated;
    return QString::fromStdString(LocalizationUtils::shortOrderTypeText(orderType(), false, stopPart));
}

// Without an operation or a leverageShort value the text is built from 0.
QString OrderToolView::leverageText() const {
    const double leverage = marketOperation && marketOperation->leverageShort
                                ? static_cast<double>(*marketOperation->leverageShort)
                                : 0;
    return QString::fromStdString(LocalizationUtils::leverageText(leverage));
}

// A stop-limit order is placed at price2 until it is activated and at priceDouble afterwards. None
// means there is no operation or the stop price is not set.
std::optional<double> OrderToolView::price() const {
    if (!marketOperation) {
        return std::nullopt;
    }
    if (isUnactivatedStopLimit()) {
        // The static cast relies on isUnactivatedStopLimit having just found an Order by
        // dynamic_cast.
        const auto& stop = static_cast<const Order&>(*marketOperation).price2();
        return stop ? std::optional<double>(stop->doubleValue()) : std::nullopt;
    }
    return marketOperation->priceDouble();
}

// With no operation the type falls back to market and the side to buy, so callers need no null
// check of their own.
OrderType OrderToolView::orderType() const {
    return marketOperation ? marketOperation->orderType : OrderType::market;
}

MarketOperationType OrderToolView::side() const {
    return marketOperation ? marketOperation->operationType : MarketOperationType::buy;
}

// The account is tested before the validator gets its raw pointer. A line already being modified
// answers false.
bool OrderToolView::canDrag() const {
    const auto* order = dynamic_cast<const Order*>(marketOperation.get());
    if (order == nullptr || !order->account || isModifying) {
        return false;
    }
    return Validator::canModifyOperation(*TradingContext::of(*order), *order, order->account.get(), true,
                                         true, false, order->productType);
}

bool OrderToolView::canClose() const {
    // The tests run from left to right, so symbol and account are known to exist before the
    // validator call below uses them.
    if (!marketOperation || !marketOperation->symbol() || !marketOperation->account || !isActive() ||
        isModifying) {
        return false;
    }
    return Validator::canCancelOrder(*TradingContext::of(marketOperation->symbol().get()),
                                     marketOperation->symbol().get(), marketOperation->account.get(), true);
}

// An invalid price wins over the amount, and it is reported even when there is no operation.
QString OrderToolView::descriptionText() const {
    if (isPriceInvalid()) {
        return QString::fromStdString(localized("chart.visualTrading.Invalid price"));
    }
    if (!marketOperation) {
        return {};
    }
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    // Without a renderer regional formatting is assumed. If it is off, or no locale or symbol is
    // found, amountText formats the amount instead.
    const bool regional = !owner || owner->regionalFormatting();
    const std::optional<std::string> locale = regional ? NumberFormatting::numberLocale() : std::nullopt;
    const std::shared_ptr<const SymbolInfo> instrument = marketOperation->symbol();
    if (!locale || !instrument) {
        return QString::fromStdString(marketOperation->amountText(false, locale, true));
    }
    // Digits grouped as the user's region groups them ("12,345").
    const int decimals = instrument->lotStepPrecision();
    const Decimal& amount = marketOperation->amount();
    std::string text = NumberFormatting::formatNumberText(amount.description(), decimals, decimals,
                                                          NumberFormatting::RoundingMode::halfUp, *locale);
    // A sell of 12345 with no decimals reads "-12,345" where commas group the digits. A zero
    // amount gets no sign, and a negative one is not given a second.
    if (marketOperation->operationType == MarketOperationType::sell && amount.doubleValue() > 0) {
        text = "-" + text;
    }
    return QString::fromStdString(text);
}

// The limit leg follows its stop loss here, while activeChildrenToClick puts it first; the rest of
// the order is the same. The limit leg is reached through slOrder, so it is listed only when there
// is a stop loss.
std::vector<std::shared_ptr<CommonToolView>> OrderToolView::activeChildrenToDraw() const {
    std::vector<std::shared_ptr<CommonToolView>> children;
    if (slOrder) {
        children.push_back(slOrder);
        if (slOrder->sllToolView) {
            children.push_back(slOrder->sllToolView);
        }
    }
    if (tpOrder) {
        children.push_back(tpOrder);
    }
    if (stpToolView) {
        children.push_back(stpToolView);
    }
    return children;
}

// With the limit leg ahead of the stop loss, a caller that takes the first hit finds the leg where
// the two overlap.
std::vector<std::shared_ptr<CommonToolView>> OrderToolView::activeChildrenToClick() const {
    std::vector<std::shared_ptr<CommonToolView>> children;
    if (slOrder && slOrder->sllToolView) {
        children.push_back(slOrder->sllToolView);
    }
    if (slOrder) {
        children.push_back(slOrder);
    }
    if (tpOrder) {
        children.push_back(tpOrder);
    }
    if (stpToolView) {
        children.push_back(stpToolView);
    }
    return children;
}

// Hover travels upwards: a point on the limit leg alone marks the leg, then the stop loss, then
// this view. While the view is inactive its children are not updated.
bool OrderToolView::updateHover(QPointF point) {
    bool changed = CommonToolView::updateHover(point);
    if (!isActive()) {
        return changed;
    }
    bool childHovered = false;
    if (slOrder) {
        // The call stands left of || on purpose: with changed first, a true value would
        // short-circuit and the child's hover would not be updated. The qualified name runs the
        // base version, so the limit leg is handled here.
        changed = slOrder->CommonToolView::updateHover(point) || changed;
        if (slOrder->sllToolView) {
            changed = slOrder->sllToolView->CommonToolView::updateHover(point) || changed;
            if (slOrder->sllToolView->isHovered) {
                slOrder->isHovered = true;
            }
        }
        childHovered = childHovered || slOrder->isHovered;
    }
    if (tpOrder) {
        changed = tpOrder->CommonToolView::updateHover(point) || changed;
        childHovered = childHovered || tpOrder->isHovered;
    }
    if (stpToolView) {
        // This call is not qualified, so stpToolView runs its own updateHover.
        changed = stpToolView->updateHover(point) || changed;
        childHovered = childHovered || stpToolView->isHovered;
    }
    if (childHovered) {
        isHovered = true;
    }
    return changed;
}

// Unlike updateHover this does not stop at an inactive view, so no child keeps a hover from the
// time when it was active.
void OrderToolView::resetHover() {
    CommonToolView::resetHover();
    if (slOrder) {
        slOrder->resetHover();
        if (slOrder->sllToolView) {
            slOrder->sllToolView->resetHover();
        }
    }
    if (tpOrder) {
        tpOrder->resetHover();
    }
    if (stpToolView) {
        stpToolView->resetHover();
    }
}

// Records where every line of the group stands before a move. A line that already has a tempPrice
// starts from it: with a price of 100 and a tempPrice of 102 the move starts at 102.
void OrderToolView::beginMoving() {
    startMovingPrice = tempPrice ? tempPrice : price();
    if (stpToolView) {
        stpToolView->beginMoving();
    }
    if (slOrder) {
        slOrder->beginMoving();
        if (slOrder->sllToolView) {
            slOrder->sllToolView->beginMoving();
        }
    }
    if (tpOrder) {
        tpOrder->startMovingPrice = tpOrder->tempPrice ? tpOrder->tempPrice : tpOrder->price();
    }
}

// Spreads the modifying state to the lines that change together. The caller sets this view's own
// isModifying first, as the calls below do for the others. Ending the change drops tempPrice, so
// price lookups return to the operation's own price.
void OrderToolView::modifyingChanged(bool modifying) {
    if (!modifying) {
        tempPrice.reset();
    }
    // When there is an stpToolView, the protection lines are taken from it and not from this view.
    SLToolView* stopLoss = stpToolView ? stpToolView->slOrder.get() : slOrder.get();
    TPToolView* takeProfit = stpToolView ? stpToolView->tpOrder.get() : tpOrder.get();
    // Each flag is set before the next view is notified, and a view whose flag already matches is
    // skipped. That keeps linked views from calling each other without end.
    if (stpToolView && stpToolView->isModifying != modifying) {
        stpToolView->isModifying = modifying;
        if (!modifying) {
            stpToolView->tempPrice.reset();
        }
        if (const std::shared_ptr<TradingToolView> parent = stpToolView->linkedTool.lock();
            parent && parent.get() != this) {
            parent->isModifying = modifying;
            parent->modifyingChanged(modifying);
        }
    }
    if (stopLoss != nullptr && stopLoss->isModifying != modifying) {
        stopLoss->isModifying = modifying;
        stopLoss->modifyingChanged(modifying);
        // The limit leg is updated directly and not through its own modifyingChanged, so its
        // tempPrice has to be reset here.
        if (stopLoss->sllToolView && stopLoss->sllToolView->isModifying != modifying) {
            stopLoss->sllToolView->isModifying = modifying;
            if (!modifying) {
                stopLoss->sllToolView->tempPrice.reset();
            }
        }
    }
    if (takeProfit != nullptr && takeProfit->isModifying != modifying) {
        takeProfit->isModifying = modifying;
        takeProfit->modifyingChanged(modifying);
    }
}

// Widens min and max by the prices of this line and its children, and records the room needed
// beside the price. False comes back only when the window ends left of the tool; a tool without a
// price still answers true and changes nothing.
bool OrderToolView::findMinMax(double& min, double& max, RoomByPrice& roomAbove, RoomByPrice& roomBelow,
                               ChartWindow* window) {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (owner && !owner->showVisualTradingOnLeftSide) {
        // Must come before startRectX() is read, so that the comparison uses the current position.
        updateStartRectX();
        if (window != nullptr && window->rectangle.right() < startRectX()) {
            return false;
        }
    }
    // The first value present wins: displayPrice, then tempPrice, then the operation's price.
    std::optional<double> value = displayPrice();
    if (!value) {
        value = tempPrice ? tempPrice : price();
    }
    if (!value) {
        return true;
    }
    // Done before the test for activity, so an inactive line still widens the range but asks for
    // no room and adds no children.
    max = std::max(max, *value);
    min = std::min(min, *value);
    if (!marketOperation || !isActive()) {
        return true;
    }
    const bool stopLimit = owner && owner->useStopLimitInsteadStop();
    const double slRoom =
        Validator::canSetStopLoss(*TradingContext::of(*marketOperation), *marketOperation, true, stopLimit)
            ? kAllowedProtectionRoom
            : kRefusedProtectionRoom;
    const double tpRoom =
        Validator::canSetTakeProfit(*TradingContext::of(*marketOperation), *marketOperation, true)
            ? kAllowedProtectionRoom
            : kRefusedProtectionRoom;
    // Protection lies on opposite sides for the two directions. A buy at 100 that may take a stop
    // loss but no take profit keeps 20 below 100 and half a label height above; a sell swaps the
    // sides.
    if (side() == MarketOperationType::buy) {
        keepRoom(roomBelow, *value, slRoom);
        keepRoom(roomAbove, *value, tpRoom);
    } else {
        keepRoom(roomAbove, *value, slRoom);
        keepRoom(roomBelow, *value, tpRoom);
    }
    // A placeholder counts only while it is the very tool being modified, compared by address;
    // otherwise a protection line that is not set would stretch the scale.
    const auto takesPart = [&owner](const ClosingOrderToolView& line) {
        return !line.isPlaceholder() || (owner && owner->modifyingTool.get() == &line);
    };
    if (slOrder && takesPart(*slOrder)) {
        if (slOrder->sllToolView) {
            slOrder->sllToolView->CommonToolView::findMinMax(min, max);
        }
        slOrder->CommonToolView::findMinMax(min, max);
    }
    if (tpOrder && takesPart(*tpOrder)) {
        tpOrder->CommonToolView::findMinMax(min, max);
    }
    if (stpToolView) {
        // Shares the same tables, so rooms for an equal price merge to the larger one. Its answer
        // is ignored: this line has already been counted.
        stpToolView->findMinMax(min, max, roomAbove, roomBelow, window);
    }
    return true;
}

// Builds the order that the current line positions describe, on a copy, leaving marketOperation
// untouched. Null when the operation is not an Order or has no symbol. The order of steps matters:
// the new price is set first, because protection given as an offset is measured from it.
std::shared_ptr<MarketOperation> OrderToolView::modifiedOperation() const {
    const auto* order = dynamic_cast<const Order*>(marketOperation.get());
    if (order == nullptr || !order->symbol()) {
        return nullptr;
    }
    auto copy = std::make_shared<Order>(Order::initCopy(*order));
    const SymbolInfo& symbol = *copy->symbol();
    const bool stopLimit = isStopLimitKind(order->orderType) && !order->isActivated;
    const std::optional<double> y = roundedPrice();
    // Without a rounded price the copy keeps the price it was made with.
    if (y) {
        if (stopLimit) {
            copy->setPrice2(roundedDecimal(*y));
        } else {
            copy->setPrice(roundedDecimal(*y));
        }
    }
    // This line moved price2 above; the order's price comes from the limit leg.
    if (stopLimit && stpToolView) {
        if (const std::optional<double> limit = stpToolView->roundedPrice()) {
            copy->setPrice(roundedDecimal(*limit));
        }
    }
    if (copy->orderType == OrderType::trailingStop) {
        copy->trailingOffset = copy->currentTrailingOffset();
        // Without a line price the trailing stop price is emptied, not left at the copied value.
        copy->setTrailingStopPrice(y ? std::optional<Decimal>(roundedDecimal(*y)) : std::nullopt);
    }
    // Read after the price is set. For a stop-limit order this is the limit price, so offsets
    // count from the limit and not from the stop.
    const Decimal baseTicks = symbol.ticksForDecimalPrice(copy->price());
    const auto ticksOf = [&symbol](double value) {
        return symbol.ticksForDecimalPrice(roundedDecimal(value));
    };

    // One price type serves both protections: the stop loss's, else the take profit's, else the
    // renderer's setting. A trailing offset is passed over here because it describes the stop loss
    // alone: with a trailing stop loss and a take profit of type price, the type is price.
    PriceType type = order->slPriceType;
    if (type == PriceType::null || type == PriceType::trailingOffset) {
        type = order->tpPriceType;
    }
    if (type == PriceType::null) {
        const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
        type = owner && owner->priceInOffset() ? PriceType::offset : PriceType::price;
    }

    const OrderToolView* source = this;
    // A stop-limit order without a leg leaves source null, and both protections are then cleared
    // below.
    if (stopLimit) {
        source = stpToolView.get();
    }
    const SLToolView* stopLoss = source != nullptr ? source->slOrder.get() : nullptr;
    const TPToolView* takeProfit = source != nullptr ? source->tpOrder.get() : nullptr;

    // Three cases: no line, or a placeholder without a tempPrice, clears every stop loss field; a
    // line with a price rewrites them; a line without a price leaves the copied values alone.
    if (stopLoss == nullptr || (stopLoss->isPlaceholder() && !stopLoss->tempPrice)) {
        copy->slPriceType = PriceType::null;
        copy->stopLossPrice.reset();
        copy->slPriceDouble.reset();
        copy->slOffset.reset();
        copy->slLimitPrice.reset();
    } else if (const std::optional<double> s = stopLoss->roundedPrice()) {
        copy->slPriceType =
            stopLoss->orderType() == OrderType::trailingStop ? PriceType::trailingOffset : type;
        // NaN: no limit leg with a price.
        const double limit =
            stopLoss->sllToolView
                ? stopLoss->sllToolView->roundedPrice().value_or(std::numeric_limits<double>::quiet_NaN())
                : std::numeric_limits<double>::quiet_NaN();
        if (copy->slPriceType == PriceType::price) {
            copy->stopLossPrice = roundedDecimal(*s);
            if (!std::isnan(limit)) {
                copy->slLimitPrice = roundedDecimal(limit);
            }
        } else {
            // Here stopLossPrice holds a distance in ticks, not a price: with the order at tick
            // 1000, a stop at 990 or at 1010 both give 10.
            copy->stopLossPrice = (ticksOf(*s) - baseTicks).absoluteValue();
            if (!std::isnan(limit)) {
                const Decimal limitTicks = ticksOf(limit);
                const Decimal stopTicks = ticksOf(*s);
                // Positive when the limit lies beyond the stop: a buy with its stop at tick 990
                // and limit at 985 gives 5, a sell with 1010 and 1015 also 5. The sign is kept, so
                // a buy limit at 995 gives -5.
                copy->slLimitPrice = copy->isSell() ? limitTicks - stopTicks : stopTicks - limitTicks;
            }
        }
    }

    // Follows the same three cases as the stop loss, without a trailing type or a limit leg.
    if (takeProfit == nullptr || (takeProfit->isPlaceholder() && !takeProfit->tempPrice)) {
        copy->tpPriceType = PriceType::null;
        copy->takeProfitPrice.reset();
        copy->tpPriceDouble.reset();
        copy->tpOffset.reset();
    } else if (const std::optional<double> t = takeProfit->roundedPrice()) {
        copy->tpPriceType = type;
        // As an offset, a target at tick 1030 on a buy from 1000 is stored as 30, and so is 970 on
        // a sell; the order's side tells the direction.
        copy->takeProfitPrice =
            type == PriceType::price ? roundedDecimal(*t) : (ticksOf(*t) - baseTicks).absoluteValue();
    }
    return copy;
}

} // namespace quantelo
