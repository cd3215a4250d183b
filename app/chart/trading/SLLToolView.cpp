/*
 * Shows the limit price of a stop-limit stop loss as a line of its own, with the result expected
 * at that price and its distance from the parent's price. The view reaches its data through two
 * weak links: `linkedTool` is the stop-loss line, and that line's own `linkedTool` is the order or
 * position above it. `price()` takes the limit from there or derives it from the stop, and the
 * texts build on the rounded price. Without a limit price, drawing leaves a badge beside the stop
 * loss instead of a line. Either link may be gone at the time of a call, so they are locked and
 * tested on use.
 */
#include "chart/trading/SLLToolView.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/trading/ButtonTradingToolBlock.h"
#include "chart/trading/EditTextTradingToolBlock.h"
#include "chart/trading/TradingToolMetrics.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "controls/views/ImageUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

const QImage& limitLegImage() {
    static const QImage image = namedImage(QStringLiteral("chart-trading-order-blue"));
    return image;
}

// A badge's anchor without a stop-loss line.
constexpr double kOrphanBadgeX = 25;

} // namespace

std::shared_ptr<SLLToolView> SLLToolView::make(std::weak_ptr<TradingToolsRenderer> renderer,
                                               const std::shared_ptr<TradingToolView>& stopLoss) {
    auto view = std::make_shared<SLLToolView>(std::move(renderer), stopLoss);
    // The blocks need `shared_from_this()`, which throws until a shared pointer owns the view, so
    // this cannot move into the constructor.
    view->buildBlocks();
    return view;
}

SLLToolView::SLLToolView(std::weak_ptr<TradingToolsRenderer> renderer,
                         const std::shared_ptr<TradingToolView>& stopLoss)
    : TradingToolView(stopLoss ? stopLoss->marketOperation : nullptr, std::move(renderer)) {
    linkedTool = stopLoss;
}

SLLToolView::~SLLToolView() = default;

void SLLToolView::buildBlocks() {
    // The view owns the blocks and the blocks keep these callbacks, so a strong capture would form
    // a cycle and the view would never be freed. Each callback locks the view anew and falls back
    // to white or an empty text.
    const std::weak_ptr<SLLToolView> weak = std::static_pointer_cast<SLLToolView>(shared_from_this());
    const auto background = [weak](bool) {
        const auto view = weak.lock();
        return view ? view->backgroundColor() : QColor(Qt::white);
    };
    const auto ownText = [weak]() {
        const auto view = weak.lock();
        return view ? view->mainTextColor() : QColor(Qt::white);
    };
    const auto font = []() -> std::optional<QFont> { return TradingToolMetrics::font(); };

    toolBlocks.push_back(makeDragBlock(background));

    CommonTradingToolBlock::Content title;
    title.text = [weak]() -> std::optional<QString> {
        const auto view = weak.lock();
        return view ? view->titleText().value_or(QString()) : QString();
    };
    title.background = background;
    title.contentColor = [weak]() {
        return weak.lock() ? Colors::shared().chart_TradingMainTextColor() : QColor(Qt::white);
    };
    title.font = font;
    title.isVisible = [weak]() { return !weak.expired(); };
    titleToolBlock = std::make_shared<ButtonTradingToolBlock>(
        weak, title, TradingToolMetrics::minButtonWidth, [weak]() -> std::optional<QImage> {
            const auto view = weak.lock();
            if (!view) {
                return std::nullopt;
            }
            // Chosen at call time, so the picture follows `isModifying` without the block being
            // rebuilt.
            return view->isModifying ? view->titleMofifyImg() : view->titleImg();
        });
    toolBlocks.push_back(titleToolBlock);

    // This helper captures locals by reference and must not outlive the function. The callbacks it
    // stores hold copies, so they may.
    const auto textBlock = [&](std::function<std::optional<QString>()> text) {
        CommonTradingToolBlock::Content content;
        content.text = std::move(text);
        content.background = background;
        content.contentColor = ownText;
        content.font = font;
        content.isVisible = [weak]() { return !weak.expired(); };
        return std::make_shared<EditTextTradingToolBlock>(weak, content, nullptr, [] { return false; });
    };
    descriptionToolBlock = textBlock([weak]() -> std::optional<QString> {
        const auto view = weak.lock();
        return view ? view->descriptionText() : QString();
    });
    toolBlocks.push_back(descriptionToolBlock);
    ticksToolBlock = textBlock([weak]() -> std::optional<QString> {
        const auto view = weak.lock();
        return view ? view->offsetText().value_or(QString()) : QString();
    });
    toolBlocks.push_back(ticksToolBlock);
}

// Tinted at the first use and then reused. The reference points into the view and must not outlive
// it.
const QImage& SLLToolView::titleImg() const {
    if (!titleImg_) {
        titleImg_ = tintedImage(limitLegImage(), mainTextColor());
    }
    return *titleImg_;
}

const QImage& SLLToolView::titleMofifyImg() const {
    if (!titleMofifyImg_) {
        titleMofifyImg_ = tintedImage(limitLegImage(), Colors::shared().chart_TradingIndefinitelyTextColor());
    }
    return *titleMofifyImg_;
}

std::shared_ptr<TradingToolView> SLLToolView::grandparent() const {
    const std::shared_ptr<TradingToolView> stopLoss = linkedTool.lock();
    return stopLoss ? stopLoss->linkedTool.lock() : nullptr;
}

std::optional<QString> SLLToolView::titleText() const {
    return QString::fromStdString(localized("short.order.type.SLLimit"));
}

// Indents the label one step further than the stop loss's, so the chain of parent and children
// reads from left to right.
double SLLToolView::startRectX() const {
    const std::shared_ptr<TradingToolView> stopLoss = linkedTool.lock();
    return stopLoss ? stopLoss->startRectX() + TradingToolMetrics::childIndent
                    : TradingToolMetrics::orphanChildStart;
}

MarketOperationType SLLToolView::side() const {
    const std::shared_ptr<TradingToolView> stopLoss = linkedTool.lock();
    return stopLoss ? stopLoss->side() : MarketOperationType::buy;
}

// Dragging depends on the stop loss too: if that is gone or cannot be dragged, neither can its
// limit.
bool SLLToolView::canDrag() const {
    const std::shared_ptr<TradingToolView> stopLoss = linkedTool.lock();
    return !isModifying && stopLoss && stopLoss->canDrag();
}

// `slLimitPrice` has two meanings. With the price type `price` it is the limit itself; with
// another type it is a distance in ticks from the stop. For a stop at 9950 ticks and a distance of
// 10, a buy-side stop loss gives 9960 and a sell-side one 9940, turned back into a price.
std::optional<double> SLLToolView::limitPrice(const Order& order) const {
    if (order.slPriceType == PriceType::price || !order.slLimitPrice) {
        return order.slLimitPrice ? std::optional<double>(order.slLimitPrice->doubleValue()) : std::nullopt;
    }
    const std::shared_ptr<TradingToolView> stopLoss = linkedTool.lock();
    // The distance is taken from the stop line's rounded price, so the limit moves along while the
    // stop is dragged.
    const std::optional<double> stop = stopLoss ? stopLoss->roundedPrice() : std::nullopt;
    if (!stop || !order.symbol()) {
        return std::nullopt;
    }
    const Decimal ticks = order.symbol()->ticksForDecimalPrice(roundedDecimal(*stop));
    const bool buy = !stopLoss || stopLoss->side() == MarketOperationType::buy;
    return order.symbol()
        ->decimalPriceForTicks(buy ? ticks + *order.slLimitPrice : ticks - *order.slLimitPrice)
        .doubleValue();
}

// Tries three sources in turn: for a position, the price of the stop loss's own operation; for an
// order, its stored limit; otherwise the stop price shifted by the renderer's limit offset. The
// first case returns even when that price is empty, with no fallback.
std::optional<double> SLLToolView::price() const {
    const std::shared_ptr<TradingToolView> stopLoss = linkedTool.lock();
    const std::shared_ptr<TradingToolView> top = grandparent();
    const std::shared_ptr<const MarketOperation> operation = top ? top->marketOperation : nullptr;
    if (dynamic_cast<const Position*>(operation.get()) != nullptr && stopLoss && stopLoss->marketOperation) {
        return stopLoss->marketOperation->priceDouble();
    }
    if (const auto* order = dynamic_cast<const Order*>(operation.get())) {
        if (const std::optional<double> limit = limitPrice(*order)) {
            return limit;
        }
    }
    // NaN: the stop loss has no price.
    const double stop = stopLoss ? stopLoss->roundedPrice().value_or(std::numeric_limits<double>::quiet_NaN())
                                 : std::numeric_limits<double>::quiet_NaN();
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!operation || !operation->symbol() || std::isnan(stop) || !owner) {
        return std::nullopt;
    }
    const double offset = owner->limitOffsetTicks().doubleValue();
    const bool buy = !stopLoss || stopLoss->side() == MarketOperationType::buy;
    const SymbolInfo& symbol = *operation->symbol();
    // The offset is added in ticks, not in price: a stop at 9950 ticks with an offset of 10 gives
    // 9960 for the buy side and 9940 for the sell side.
    return symbol.priceForTicks(symbol.ticksForPrice(stop) + (buy ? offset : -offset));
}

// The result of entering at the parent's price and leaving at this line's price, for the parent's
// whole amount. The stop price itself plays no part.
std::optional<QString> SLLToolView::profitText() const {
    const std::shared_ptr<TradingToolView> top = grandparent();
    const std::shared_ptr<const MarketOperation> operation = top ? top->marketOperation : nullptr;
    if (!operation || !operation->symbol() || !operation->account) {
        return std::nullopt;
    }
    const Account& account = *operation->account;
    std::shared_ptr<const AssetAccount> asset =
        account.assetAccounts.empty() ? nullptr : account.assetAccounts.begin()->second;
    if (account.isMultiAsset()) {
        if (!operation->symbol()->instrument()) {
            return std::nullopt;
        }
        if (const std::shared_ptr<const AssetType> quote = operation->operationAsset(true)) {
            const auto found = account.assetAccounts.find(quote->assetID);
            // As for a position's own text, an asset the account lacks gives no text rather than
            // one in the wrong currency.
            asset = found == account.assetAccounts.end() ? nullptr : found->second;
        }
    }
    const std::optional<double> open = top->roundedPrice();
    const std::optional<double> close = roundedPrice();
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!open || !close || !owner || !owner->services.profit || !asset || !asset->assetType) {
        return std::nullopt;
    }
    // The direction passed on is the parent operation's, not `side()`, which comes from the stop
    // loss.
    const std::optional<double> value =
        owner->services.profit(*operation->symbol(), account, operation->operationType,
                               operation->amount().doubleValue(), *open, *close);
    if (!value) {
        return std::nullopt;
    }
    return QString::fromStdString(
        asset->assetType->formattedText(value, CurrencySymbolFormat::acronym, false));
}

// A profit that cannot be computed, for instance because the renderer or account is missing, shows
// the same words as a refused price.
QString SLLToolView::descriptionText() const {
    const QString profit = profitText().value_or(QString());
    if (isPriceInvalid() || profit.isEmpty()) {
        return QString::fromStdString(localized("chart.visualTrading.Invalid price"));
    }
    return profit;
}

// The distance runs from the parent's price, not from the stop: a parent at 10000 ticks and a
// limit at 9940 give 60, whichever of them is higher. The renderer's offset type then decides
// between pips and points.
std::optional<QString> SLLToolView::offsetText() const {
    const std::shared_ptr<TradingToolView> top = grandparent();
    const std::shared_ptr<const MarketOperation> operation = top ? top->marketOperation : nullptr;
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    const std::optional<double> from = top ? top->roundedPrice() : std::nullopt;
    const std::optional<double> to = roundedPrice();
    if (!operation || !operation->symbol() || !owner || !from || !to) {
        return std::nullopt;
    }
    const SymbolInfo& symbol = *operation->symbol();
    const double ticks = std::abs(symbol.ticksForPrice(*from) - symbol.ticksForPrice(*to));
    // Infinite or NaN ticks are turned away before the conversion to a decimal number.
    if (!std::isfinite(ticks)) {
        return std::nullopt;
    }
    return QString::fromStdString(NumberFormatting::formatPipsOrPoints(
        roundedDecimal(ticks), symbol, owner->offsetType(), OffsetSuffixFormatType::short_, false));
}

void SLLToolView::draw(QPainter& painter, ChartWindow* window) {
    const std::shared_ptr<TradingToolView> stopLoss = linkedTool.lock();
    const IPointConverter* converter = window != nullptr ? window->pointConverter.get() : nullptr;
    // A price being dragged goes ahead of the stored one, for this line and for the stop loss, so
    // the connector follows the drag on either end.
    const std::optional<double> own = tempPrice ? tempPrice : price();
    const std::optional<double> stopPrice =
        stopLoss ? (stopLoss->tempPrice ? stopLoss->tempPrice : stopLoss->price()) : std::nullopt;
    if (!own && !isModifying) {
        // The emptied rectangle keeps the area of an earlier drawing from lingering while just the
        // badge is shown.
        fullRect = QRectF();
        if (stopPrice && converter != nullptr) {
            const double anchorY = converter->yFromValue(*stopPrice);
            const bool buy = !stopLoss || stopLoss->side() == MarketOperationType::buy;
            const double anchorX =
                stopLoss ? stopLoss->startRectX() + TradingToolMetrics::badgeIndent : kOrphanBadgeX;
            // Screen y grows downward, so the minus puts the badge above the stop line for the buy
            // side and below it for the sell side.
            drawBadge(painter, anchorX, anchorY,
                      anchorY +
                          (buy ? -TradingToolMetrics::badgeDistance : TradingToolMetrics::badgeDistance));
        }
        return;
    }
    // The connector is drawn before the base class paints the line and label, so these lie on top
    // of it. Its x comes from the stop loss's `fullRect` as it stands now; nothing here refreshes
    // it.
    if (stopLoss && stopPrice && own && converter != nullptr) {
        const Pen line = pen();
        drawConnector(painter, line.color, line.lineWidth, converter->yFromValue(*own),
                      stopLoss->fullRect.left() + TradingToolMetrics::connectorIndent,
                      converter->yFromValue(*stopPrice));
    }
    CommonToolView::draw(painter, window);
}

} // namespace quantelo
