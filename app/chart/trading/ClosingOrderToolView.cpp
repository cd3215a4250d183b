/*
 * Draws and runs the chart tool of an order that closes another one, a stop loss or a take profit,
 * hung on the tool of its parent position or order. The tool may hold an operation of its own or
 * none, and then its price is read from the parent's operation. That price, or tempPrice where one
 * is set, feeds the validity check, the profit and offset texts and the line drawn. buildBlocks()
 * sets up the row of blocks, whose closures ask the view for text, colour and visibility whenever
 * they are called. Removal goes out through the renderer's trading delegate, either as a cancelled
 * order or as a changed copy of the parent order. Parent and renderer are held weakly, so methods
 * lock them and have an answer ready for when they are gone.
 */
#include "chart/trading/ClosingOrderToolView.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/trading/ButtonTradingToolBlock.h"
#include "chart/trading/EditTextTradingToolBlock.h"
#include "chart/trading/OrderToolView.h"
#include "chart/trading/PositionToolView.h"
#include "chart/trading/TradingToolMetrics.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "controls/views/ImageUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "platform/NamedImage.h"
#include "theme/ColorShades.h"
#include "theme/Colors.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

// Loaded on the first call and kept for the rest of the run, so the returned reference stays
// valid. The three tinted hooks below start from this one image.
const QImage& hookImage() {
    static const QImage image = namedImage(QStringLiteral("hook"));
    return image;
}

} // namespace

// A null operation is allowed: the tool then shows a price carried by the parent, or is a
// placeholder. The parent is kept as a weak link, so a child does not keep its parent's tool
// alive.
ClosingOrderToolView::ClosingOrderToolView(std::weak_ptr<TradingToolsRenderer> renderer,
                                           std::weak_ptr<TradingToolView> parent,
                                           std::shared_ptr<const MarketOperation> operation)
    : TradingToolView(std::move(operation), std::move(renderer)) {
    linkedTool = std::move(parent);
}

ClosingOrderToolView::~ClosingOrderToolView() = default;

// The blocks are appended in the order drag, title, description, ticks, trailing, close. Calling
// this twice would append a second set, since toolBlocks is not cleared here.
void ClosingOrderToolView::buildBlocks() {
    // shared_from_this() needs a view already owned by a shared_ptr, which is why this work cannot
    // be done in the constructor. The closures capture the weak pointer because the view owns the
    // blocks, and a strong one would make a cycle that never frees the view.
    const std::weak_ptr<ClosingOrderToolView> weak =
        std::static_pointer_cast<ClosingOrderToolView>(shared_from_this());
    const auto background = [weak](bool) {
        const auto view = weak.lock();
        return view ? view->backgroundColor() : QColor(Qt::white);
    };
    // The lock here is just a test that the view still lives; the colour itself comes from the
    // theme at each call, so it follows a theme change.
    const auto mainText = [weak]() {
        return weak.lock() ? Colors::shared().chart_TradingMainTextColor() : QColor(Qt::white);
    };
    // Unlike mainText, this colour is the view's own answer and can change with its state.
    const auto ownText = [weak]() {
        const auto view = weak.lock();
        return view ? view->mainTextColor() : QColor(Qt::white);
    };
    const auto font = []() -> std::optional<QFont> { return TradingToolMetrics::font(); };
    // The alpha is replaced, not multiplied: a colour with alpha 0.5 comes out at 0.8 when
    // hovered, more opaque than before.
    const auto hoveredAlpha = [](QColor color, bool hovered) {
        if (hovered) {
            color.setAlphaF(0.8F);
        }
        return color;
    };

    toolBlocks.push_back(makeDragBlock(background));

    CommonTradingToolBlock::Content title;
    title.text = [weak]() -> std::optional<QString> {
        const auto view = weak.lock();
        return view ? view->titleText().value_or(QString()) : QString();
    };
    title.background = background;
    title.contentColor = mainText;
    title.font = font;
    title.isVisible = [weak]() { return !weak.expired(); };
    titleToolBlock =
        std::make_shared<ButtonTradingToolBlock>(weak, title, TradingToolMetrics::minButtonWidth, nullptr);
    toolBlocks.push_back(titleToolBlock);

    CommonTradingToolBlock::Content description;
    description.text = [weak]() -> std::optional<QString> {
        const auto view = weak.lock();
        return view ? view->descriptionText() : QString();
    };
    description.background = background;
    description.contentColor = ownText;
    description.font = font;
    // Hidden for a stop-limit that has not triggered. An invalid price does not hide this block,
    // because descriptionText() then puts the message here.
    description.isVisible = [weak]() {
        const auto view = weak.lock();
        return view && !view->isUntriggeredStopLimit();
    };
    descriptionToolBlock =
        std::make_shared<EditTextTradingToolBlock>(weak, description, nullptr, [] { return false; });
    toolBlocks.push_back(descriptionToolBlock);

    CommonTradingToolBlock::Content ticks;
    ticks.text = [weak]() -> std::optional<QString> {
        const auto view = weak.lock();
        return view ? view->offsetText().value_or(QString()) : QString();
    };
    ticks.background = background;
    ticks.contentColor = ownText;
    ticks.font = font;
    // Hidden for an invalid price as well, where a distance in ticks would mean nothing and the
    // description already carries the message.
    ticks.isVisible = [weak]() {
        const auto view = weak.lock();
        return view && !view->isUntriggeredStopLimit() && !view->isPriceInvalid();
    };
    ticksToolBlock = std::make_shared<EditTextTradingToolBlock>(weak, ticks, nullptr, [] { return false; });
    toolBlocks.push_back(ticksToolBlock);

    CommonTradingToolBlock::Content trailing;
    // The steps build on each other: a trailing stop first takes the neutral colour if it is being
    // modified, then is lightened by 20 to look switched on, and the hover alpha comes last. Other
    // order types keep the plain background, modified or not.
    trailing.background = [weak, hoveredAlpha](bool hovered) {
        const auto view = weak.lock();
        if (!view) {
            return QColor(Qt::white);
        }
        QColor color = view->backgroundColor();
        if (view->orderType() == OrderType::trailingStop) {
            if (view->isModifying) {
                color = view->hoveredIndefinedSelectedBkg;
            }
            color = lighter(color, 20);
        }
        return hoveredAlpha(color, hovered);
    };
    trailing.contentColor = mainText;
    trailing.font = font;
    trailing.isVisible = [weak]() {
        const auto view = weak.lock();
        return view && view->isTrailingAllowed();
    };
    // The tap returns true even when the view is gone, so the result does not depend on whether
    // toggleTrailing() ran.
    trailing.tapAction = [weak]() {
        if (const auto view = weak.lock()) {
            view->toggleTrailing();
        }
        return true;
    };
    // The hook is neutral while modifying or once the order trails. Otherwise it has the colour of
    // the closing side, the opposite of the parent's: a buy parent gives the sell hook. A missing
    // parent counts as a buy.
    trailingToolBlock = std::make_shared<ButtonTradingToolBlock>(
        weak, trailing, TradingToolMetrics::minButtonWidth, [weak]() -> std::optional<QImage> {
            const auto view = weak.lock();
            if (!view) {
                return std::nullopt;
            }
            if (view->isModifying || view->orderType() == OrderType::trailingStop) {
                return view->trailingMofifyImg();
            }
            const auto parent = view->linkedTool.lock();
            const bool buyParent = !parent || parent->side() == MarketOperationType::buy;
            return buyParent ? view->sellTrailingImg() : view->buyTrailingImg();
        });
    toolBlocks.push_back(trailingToolBlock);

    CommonTradingToolBlock::Content close;
    close.background = [weak, hoveredAlpha](bool hovered) {
        const auto view = weak.lock();
        return view ? hoveredAlpha(view->backgroundColor(), hovered) : QColor(Qt::white);
    };
    close.contentColor = mainText;
    close.isVisible = [weak]() {
        const auto view = weak.lock();
        return view && view->canClose();
    };
    close.tapAction = [weak]() {
        if (const auto view = weak.lock()) {
            view->removeClosingOrder();
        }
        return true;
    };
    // The same choice by the parent's side as for the hook, but neutral while modifying and in no
    // other case.
    closeToolBlock = std::make_shared<ButtonTradingToolBlock>(
        weak, close, TradingToolMetrics::minButtonWidth, [weak]() -> std::optional<QImage> {
            const auto view = weak.lock();
            if (!view) {
                return std::nullopt;
            }
            if (view->isModifying) {
                return closeMofifyImg();
            }
            const auto parent = view->linkedTool.lock();
            const bool buyParent = !parent || parent->side() == MarketOperationType::buy;
            return buyParent ? closeSellImg() : closeBuyImg();
        });
    toolBlocks.push_back(closeToolBlock);
}

// Tinted on first use and then kept, so it has the theme's colour of that moment for as long as
// buyTrailingImg_ holds a value. The other two hooks work the same way.
const QImage& ClosingOrderToolView::buyTrailingImg() const {
    if (!buyTrailingImg_) {
        buyTrailingImg_ = tintedImage(hookImage(), Colors::shared().chart_TradingBuyTextColor());
    }
    return *buyTrailingImg_;
}

const QImage& ClosingOrderToolView::sellTrailingImg() const {
    if (!sellTrailingImg_) {
        sellTrailingImg_ = tintedImage(hookImage(), Colors::shared().chart_TradingSellTextColor());
    }
    return *sellTrailingImg_;
}

const QImage& ClosingOrderToolView::trailingMofifyImg() const {
    if (!trailingMofifyImg_) {
        trailingMofifyImg_ = tintedImage(hookImage(), Colors::shared().chart_TradingIndefinitelyTextColor());
    }
    return *trailingMofifyImg_;
}

// Returns a shared pointer, so the operation stays alive for the caller even if the parent's tool
// drops it meanwhile. Null when there is no parent or the parent holds no operation; callers must
// test for it.
std::shared_ptr<const MarketOperation> ClosingOrderToolView::parentOperation() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    return parent ? parent->marketOperation : nullptr;
}

bool ClosingOrderToolView::stopLimitFlag() const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    return owner && owner->useStopLimitInsteadStop();
}

// Without an own Order to ask, a stop-limit type counts as untriggered. Once the order is
// activated this turns false, and the description and ticks blocks may show again.
bool ClosingOrderToolView::isUntriggeredStopLimit() const {
    if (orderType() != OrderType::stopLimit) {
        return false;
    }
    const auto* own = dynamic_cast<const Order*>(marketOperation.get());
    return own == nullptr || !own->isActivated;
}

// A placeholder stands for protection not set yet. With no operation of its own, a tool on a
// position is one in any case, while a tool on an order is one until that order carries a price.
// An order whose takeProfitPrice is set therefore gives false here.
bool ClosingOrderToolView::isPlaceholder() const {
    if (marketOperation) {
        return false;
    }
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    if (!operation || dynamic_cast<const Order*>(operation.get()) == nullptr) {
        return true;
    }
    return !parentCarriesPrice();
}

// Answers whether a price is present, while parentProtectivePrice() gives its value. Both must
// look at the same side of the parent, or a tool could count as set and yet have no price to draw.
bool ClosingOrderToolView::parentCarriesPrice() const {
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    return operation && operation->takeProfitPrice.has_value();
}

// NaN is turned into no value here, so it does not reach the comparisons and the drawing, where it
// would fail silently.
std::optional<double> ClosingOrderToolView::parentProtectivePrice() const {
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    if (!operation) {
        return std::nullopt;
    }
    const std::optional<Decimal> value = operation->takeProfitPriceValue();
    if (!value || value->isNaN()) {
        return std::nullopt;
    }
    return value->doubleValue();
}

// An own order is read just when the parent is a position; under a parent order the price is a
// field of that order. A stop-limit that has not triggered gives price2, and after activation the
// order's main price takes over. Without a parent there is no price, even if the tool has an
// order.
std::optional<double> ClosingOrderToolView::price() const {
    const auto* own = dynamic_cast<const Order*>(marketOperation.get());
    const std::shared_ptr<const MarketOperation> parent = parentOperation();
    if (!parent) {
        return std::nullopt;
    }
    if (own != nullptr && dynamic_cast<const Position*>(parent.get()) != nullptr) {
        if (own->orderType == OrderType::stopLimit && !own->isActivated) {
            return own->price2() ? std::optional<double>(own->price2()->doubleValue()) : std::nullopt;
        }
        return own->priceDouble();
    }
    return parentProtectivePrice();
}

// Closing goes against the parent: a buy is closed by a sell. A missing parent gives buy.
MarketOperationType ClosingOrderToolView::side() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    return parent && parent->side() == MarketOperationType::buy ? MarketOperationType::sell
                                                                : MarketOperationType::buy;
}

// Each child starts a fixed indent right of its parent; without one it falls back to a fixed
// start.
double ClosingOrderToolView::startRectX() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    return parent ? parent->startRectX() + TradingToolMetrics::childIndent
                  : TradingToolMetrics::orphanChildStart;
}

// Just the colour turns neutral; width and dash stay those of the side's pen, so the line does not
// change shape when a drag starts.
Pen ClosingOrderToolView::pen() const {
    Pen side = sidePen();
    if (isModifying || isPlaceholder()) {
        return Pen::make(Colors::shared().chart_TradingIndefinitelyBackgroundColor(), side.lineWidth,
                         side.dashStyle);
    }
    return side;
}

// The price that the closing price is compared with. For a position it is the price at which it
// would close now, not its entry; for a parent order it is that order's rounded price. Failures
// give numbers, not an empty value: 0 without a parent, account or symbol, and -1 when the parent
// order has no price.
double ClosingOrderToolView::referencePrice() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    if (!parent) {
        return 0;
    }
    const auto* position = dynamic_cast<const Position*>(parent->marketOperation.get());
    if (position == nullptr) {
        return parent->roundedPrice().value_or(-1);
    }
    if (!position->account || !position->symbol()) {
        return 0;
    }
    return Position::closePriceInfo(*position->symbol(), position->account.get(), position->operationType)
        .price;
}

// Takes the current close price just for a trailing stop on a position. In the other cases it is
// the parent's own rounded price, which for a position differs from referencePrice().
double ClosingOrderToolView::trailingReferencePrice() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    if (!parent) {
        return 0;
    }
    if (dynamic_cast<const Position*>(parent->marketOperation.get()) != nullptr &&
        orderType() == OrderType::trailingStop) {
        return referencePrice();
    }
    return parent->roundedPrice().value_or(-1);
}

// The checks run from cheap and absolute to relative: no price is not an error, a negative one is,
// then the limits, then the side of the reference. The caller's texts and the ticks block depend
// on the result.
bool ClosingOrderToolView::isPriceInvalid() const {
    const std::optional<double> p = roundedPrice();
    if (!p) {
        return false;
    }
    if (*p < 0) {
        return true;
    }
    // The limits are tested on the price before rounding, while the comparisons below use the
    // rounded one. A true result from checkPriceInLimits() is treated as invalid.
    const std::optional<double> q = tempPrice ? tempPrice : price();
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    const std::shared_ptr<const SymbolInfo> symbol = owner ? owner->symbol() : nullptr;
    if (q && symbol && Validator::checkPriceInLimits(*q, symbol.get(), orderType())) {
        return true;
    }
    // An activated stop loss is past its trigger, so the market may already be on its other side;
    // the comparison with the reference is skipped for it.
    if (isStopLoss()) {
        const auto* own = dynamic_cast<const Order*>(marketOperation.get());
        if (own != nullptr && own->isActivated) {
            return false;
        }
    }
    const double reference = referencePrice();
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    const bool buyParent = parent && parent->side() == MarketOperationType::buy;
    // A price level with the reference is invalid for both kinds, since it would neither limit a
    // loss nor take a profit.
    if (*p == reference) {
        return true;
    }
    // With a buy parent and a reference of 100, a stop loss at 101 and a take profit at 99 are
    // invalid, while 99 and 101 are fine. For a sell parent both tests turn round.
    if (buyParent) {
        return isStopLoss() ? *p > reference : *p < reference;
    }
    return isStopLoss() ? *p < reference : *p > reference;
}

// Gives the money gained or lost if the parent closed at this tool's price. Any part lacking on
// the way, from symbol to profit service, gives no text, and descriptionText() then shows its
// message.
std::optional<QString> ClosingOrderToolView::profitText() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    const std::shared_ptr<const MarketOperation> operation = parent ? parent->marketOperation : nullptr;
    if (!operation || !operation->symbol() || !operation->account || operation->amount().isNaN()) {
        return std::nullopt;
    }
    const Account& account = *operation->account;
    // The first asset account supplies the currency format by default, and an account without any
    // leaves it null, which ends in no text below.
    std::shared_ptr<const AssetAccount> asset =
        account.assetAccounts.empty() ? nullptr : account.assetAccounts.begin()->second;
    if (account.isMultiAsset()) {
        if (!operation->symbol()->instrument()) {
            return std::nullopt;
        }
        // A multi-asset account shows the result in the operation's asset. If the account holds no
        // such asset the pointer becomes null, so the amount is not labelled with another
        // currency; if the operation names no asset the first account stays.
        if (const std::shared_ptr<const AssetType> quote = operation->operationAsset(true)) {
            const auto found = account.assetAccounts.find(quote->assetID);
            asset = found == account.assetAccounts.end() ? nullptr : found->second;
        }
    }
    std::optional<double> open;
    // A position's open price is used unrounded, since an average entry can fall between ticks and
    // rounding would shift the profit. A parent order uses the rounded price.
    if (dynamic_cast<const Position*>(operation.get()) != nullptr) {
        open = parent->tempPrice ? parent->tempPrice : parent->price();
    } else {
        open = parent->roundedPrice();
    }
    const std::optional<double> close = roundedPrice();
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!open || !close || !owner || !owner->services.profit || !asset || !asset->assetType) {
        return std::nullopt;
    }
    // Side and amount are the parent's, not those of the closing order, so that a buy closed above
    // its open price comes out as a gain.
    const std::optional<double> value =
        owner->services.profit(*operation->symbol(), account, operation->operationType,
                               operation->amount().doubleValue(), *open, *close);
    if (!value) {
        return std::nullopt;
    }
    return QString::fromStdString(
        asset->assetType->formattedText(value, CurrencySymbolFormat::acronym, true));
}

// The message stands in both for a price that fails the check and for a profit that could not be
// worked out, so it can appear at a valid price too.
QString ClosingOrderToolView::descriptionText() const {
    const QString profit = profitText().value_or(QString());
    if (!isPriceInvalid() && !profit.isEmpty()) {
        return profit;
    }
    return QString::fromStdString(localized("chart.visualTrading.Invalid price"));
}

std::optional<QString> ClosingOrderToolView::offsetText() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    const std::shared_ptr<const MarketOperation> operation = parent ? parent->marketOperation : nullptr;
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!operation || !operation->symbol() || !owner) {
        return std::nullopt;
    }
    const std::optional<double> from = parent->roundedPrice();
    const std::optional<double> to = roundedPrice();
    if (!from || !to) {
        return std::nullopt;
    }
    const SymbolInfo& symbol = *operation->symbol();
    // Both prices are turned into ticks before subtracting, and the sign is dropped: 1000 and 985
    // ticks give 15, just as 985 and 1000 do. The text therefore does not tell the direction.
    const double ticks = std::abs(symbol.ticksForPrice(*from) - symbol.ticksForPrice(*to));
    if (!std::isfinite(ticks)) {
        return std::nullopt;
    }
    return QString::fromStdString(NumberFormatting::formatPipsOrPoints(
        roundedDecimal(ticks), symbol, owner->offsetType(), OffsetSuffixFormatType::short_, false));
}

// What must be permitted depends on what a drag would do: on a position's placeholder it places a
// new order, on a position with protection it changes an existing order, and on a parent order it
// changes that order itself. A tool already being modified cannot be dragged.
bool ClosingOrderToolView::canDrag() const {
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    if (isModifying || !operation || !operation->symbol() || !operation->account) {
        return false;
    }
    const SymbolInfo* symbol = operation->symbol().get();
    const Account* account = operation->account.get();
    if (const auto* position = dynamic_cast<const Position*>(operation.get())) {
        if (isPlaceholder()) {
            return Validator::canPlaceOrder(*TradingContext::of(symbol), symbol, account, true, true,
                                            operation->productType);
        }
        const std::optional<Order>& order =
            position->stopLossOrder() ? position->stopLossOrder() : position->takeProfitOrder();
        return order && Validator::canModifyOperation(*TradingContext::of(*order), *order, account, false,
                                                      false, true, operation->productType);
    }
    const auto* order = dynamic_cast<const Order*>(operation.get());
    return order != nullptr && Validator::canModifyOperation(*TradingContext::of(*order), *order, account,
                                                             true, false, false, order->productType);
}

// Follows the two ways of removeClosingOrder(): under a position the closing order is cancelled,
// under a parent order that order is modified, so a different permission is asked for.
bool ClosingOrderToolView::canClose() const {
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    if (isModifying || !operation || !operation->symbol() || !operation->account) {
        return false;
    }
    if (dynamic_cast<const Position*>(operation.get()) != nullptr) {
        return Validator::canCancelOrder(*TradingContext::of(operation->symbol().get()),
                                         operation->symbol().get(), operation->account.get(), true);
    }
    const auto* order = dynamic_cast<const Order*>(operation.get());
    return order != nullptr &&
           Validator::canModifyOperation(*TradingContext::of(*order), *order, order->account.get(), true,
                                         false, true, order->productType);
}

// Protection that is an order of its own is cancelled. Protection that is a field of a parent
// order is removed by sending a copy of that order without it. A placeholder has nothing to
// remove, and without a delegate nothing happens.
void ClosingOrderToolView::removeClosingOrder() {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    ChartTradingDelegate* delegate = owner ? owner->tradingDelegate() : nullptr;
    if (delegate == nullptr) {
        return;
    }
    if (const auto* own = dynamic_cast<const Order*>(marketOperation.get())) {
        delegate->cancelOrders({Order::initCopy(*own)});
        return;
    }
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    const auto* parent = dynamic_cast<const Order*>(operation.get());
    if (parent == nullptr || isPlaceholder()) {
        return;
    }
    // The parent's operation is const and still on show, so the changes go into a copy and the
    // chart keeps the old state here.
    Order copy = Order::initCopy(*parent);
    // Offset, price type, both price forms and the linked order's id are cleared together; one
    // left behind would still describe protection on the order sent. The other side's fields stay
    // untouched.
    if (isStopLoss()) {
        copy.slOffset.reset();
        copy.slPriceType = PriceType::null;
        copy.stopLossPrice.reset();
        copy.slPriceDouble.reset();
        copy.stopLossOrderID = -1;
    } else {
        copy.tpOffset.reset();
        copy.tpPriceType = PriceType::null;
        copy.tpPriceDouble.reset();
        copy.takeProfitPrice.reset();
        copy.takeProfitOrderID = -1;
    }
    if (parent->orderType == OrderType::trailingStop) {
        // The stop follows the current quote; without one the order keeps
        // its own stop rather than losing it.
        if (const std::optional<Decimal> stop = copy.currentTrailingStopPrice()) {
            copy.setTrailingStopPrice(stop);
        }
    }
    delegate->modifyOrders({copy});
}

// A closing price under an order is part of that order, so the parent's tool turns to modifying
// with it; a position's tool is left alone. The parent's flag is set before its handler runs, and
// the comparison stops the two tools from calling each other without end.
void ClosingOrderToolView::modifyingChanged(bool modifying) {
    TradingToolView::modifyingChanged(modifying);
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    if (dynamic_cast<OrderToolView*>(parent.get()) != nullptr &&
        dynamic_cast<PositionToolView*>(parent.get()) == nullptr && parent->isModifying != modifying) {
        parent->isModifying = modifying;
        parent->modifyingChanged(modifying);
    }
}

// Has three outcomes: nothing, a badge beside the parent's line for a placeholder at rest, or the
// full tool with a connector to the parent. Where no tool is drawn fullRect is emptied, so no old
// rectangle stays behind.
void ClosingOrderToolView::draw(QPainter& painter, ChartWindow* window) {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    const std::optional<double> parentPrice = parent ? parent->displayPrice() : std::nullopt;
    if (!parent || !parentPrice || !parent->marketOperation) {
        fullRect = QRectF();
        return;
    }
    // Reads the rectangle of the parent as it was last laid out, so the parent must be drawn first
    // or the connector would start from an old place.
    const double x0 = parent->fullRect.left();
    const IPointConverter* converter = window != nullptr ? window->pointConverter.get() : nullptr;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Without a converter the vertical positions are NaN, meaning no known place, and not 0, which
    // would be a real one at the top.
    const double yP = converter != nullptr ? converter->yFromValue(*parentPrice) : nan;
    // Once a placeholder has a tempPrice, as in a drag, it skips this branch and is drawn as a
    // line at that price.
    if (isPlaceholder() && !tempPrice) {
        fullRect = QRectF();
        if (!canDrag()) {
            return;
        }
        const MarketOperation& operation = *parent->marketOperation;
        const bool allowed =
            isStopLoss()
                ? Validator::canSetStopLoss(*TradingContext::of(operation), operation, true, stopLimitFlag())
                : Validator::canSetTakeProfit(*TradingContext::of(operation), operation, true);
        if (!allowed) {
            return;
        }
        // A buy's stop loss and a sell's take profit lie at lower prices, so both badges go below
        // the line. The two equal tests cover this: for a sell's take profit, false == false gives
        // true.
        const bool below = (parent->side() == MarketOperationType::buy) == isStopLoss();
        // Screen y grows downwards, so the distance is added to go below: with yP at 200 and a
        // distance of 20, the badge is at 220 below or 180 above.
        const double y = std::isnan(yP) ? nan
                                        : yP + (below ? TradingToolMetrics::badgeDistance
                                                      : -TradingToolMetrics::badgeDistance);
        drawBadge(painter, parent->startRectX() + TradingToolMetrics::badgeIndent, yP, y);
        return;
    }
    // A temporary price wins over the stored one, so the line follows the drag before the order
    // has changed.
    const std::optional<double> linePrice = tempPrice ? tempPrice : price();
    const double yLine = linePrice && converter != nullptr ? converter->yFromValue(*linePrice) : nan;
    CommonToolView::draw(painter, window);
    const Pen line = pen();
    const bool neutral = isModifying || isPlaceholder();
    const QColor color = neutral ? Colors::shared().chart_TradingIndefinitelyBackgroundColor() : line.color;
    // Joins the tool's line at yLine with the parent's at yP, in the neutral colour while the tool
    // is modified or a dragged placeholder.
    drawConnector(painter, color, line.lineWidth, yLine, x0 + TradingToolMetrics::connectorIndent, yP);
}

} // namespace quantelo
