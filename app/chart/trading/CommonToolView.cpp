/*
 * Lays out, paints and hit-tests a price-anchored trading label with its line and price marker. A
 * dragged price in tempPrice takes precedence over price() throughout, and modifyingChanged(false)
 * ends that. Drawing comes first in the cycle: draw or drawBadge records the label's place in
 * fullRect, and updateHover and processClick then test the pointer against that stored rectangle.
 * Hover and selection feed back into the next draw, where they decide whether the line and the
 * marker appear. Selection is toggled on the root of the linkedTool chain, so a click on a child
 * acts on the tool it hangs on.
 */
#include "chart/trading/CommonToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/DrawPointer.h"
#include "chart/core/IPointConverter.h"
#include "chart/trading/DragTradingToolBlock.h"
#include "chart/trading/TradingToolMetrics.h"
#include "chart/trading/TradingToolView.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "theme/Colors.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace quantelo {

namespace {

// Replaces the alpha rather than scaling it: a colour that is already translucent also ends at
// 0.7.
QColor faded(QColor color) {
    color.setAlphaF(0.7F);
    return color;
}

// The pen as Qt strokes it, its dashes from phase 0.
QPen strokePen(const Pen& pen) {
    QPen stroke = pen.qPen();
    stroke.setDashOffset(0);
    return stroke;
}

} // namespace

CommonToolView::CommonToolView(std::weak_ptr<TradingToolsRenderer> renderer)
    : hoveredIndefinedBkg(Colors::shared().chart_TradingIndefinitelyBackgroundColor()),
      hoveredIndefinedSelectedBkg(Colors::shared().chart_TradingSelectedIndefinitelyButtonBkg()),
      noHoveredIndefinedBkg(faded(Colors::shared().chart_TradingIndefinitelyBackgroundColor())),
      renderer(std::move(renderer)) {}

CommonToolView::~CommonToolView() = default;

// Tests the rectangle left by the last draw, so a tool that has not been drawn, or whose draw
// found no place for it, is not hovered through its own rectangle.
bool CommonToolView::updateHover(QPointF point) {
    const bool was = isHovered;
    isHovered = fullRect.contains(point);
    bool changed = was != isHovered;
    for (const std::shared_ptr<TradingToolBlock>& block : toolBlocks) {
        // Every block is told, whatever the others answered.
        changed = block->updateHover(point) || changed;
    }
    return changed;
}

void CommonToolView::resetHover() {
    isHovered = false;
    for (const std::shared_ptr<TradingToolBlock>& block : toolBlocks) {
        block->resetHover();
    }
}

Pen CommonToolView::pen() const { return Pen::make(QColor(Qt::white), 1, DashStyle::solid); }

// Takes a snapshot, so later changes to tempPrice leave the starting price as it was. It is empty
// when the tool has neither price.
void CommonToolView::beginMoving() { startMovingPrice = tempPrice ? tempPrice : price(); }

// The renderer is locked only for the duration of the call, so the returned pointer carries no
// ownership.
ChartWindow* CommonToolView::mainWindow() const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    return owner ? owner->mainWindow() : nullptr;
}

double CommonToolView::startRectX() const {
    const ChartWindow* window = mainWindow();
    return (window ? window->clientRectangle().left() : 0.0) + TradingToolMetrics::labelLeftMargin;
}

std::optional<double> CommonToolView::displayPrice() { return tempPrice ? tempPrice : price(); }

bool CommonToolView::isPriceInvalid() const {
    const std::optional<double> shown = tempPrice ? tempPrice : price();
    return shown && *shown < 0;
}

QColor CommonToolView::textColor() const { return Colors::shared().chart_TradingMainTextColor(); }

void CommonToolView::modifyingChanged(bool modifying) {
    // Once the dragged price is gone, every reader here falls back to price(). Passing true leaves
    // tempPrice alone.
    if (!modifying) {
        tempPrice.reset();
    }
}

QColor CommonToolView::dividerColor() const {
    return Colors::shared().chart_TradingIndefinitelyDividerColor();
}

std::optional<double> CommonToolView::roundedPrice() const {
    // Reads the dragged or own price directly instead of displayPrice(), so an override that moves
    // the label does not alter the rounded value.
    const std::optional<double> value = tempPrice ? tempPrice : price();
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    const std::shared_ptr<const SymbolInfo> symbol = owner ? owner->symbol() : nullptr;
    if (!value || !symbol) {
        return std::nullopt;
    }
    return symbol->roundPrice(*value, true);
}

void CommonToolView::draw(QPainter& painter, ChartWindow* window) {
    // Must run before anything asks for startRectX(), which places both the blocks and fullRect.
    updateStartRectX();
    const std::optional<double> linePrice = tempPrice ? tempPrice : price();
    if (!linePrice) {
        // An empty rectangle contains no point, so the place of an earlier draw can no longer take
        // hovers or clicks on the label. Both early returns come before painter.save(), which
        // keeps the save and restore calls paired.
        fullRect = QRectF();
        return;
    }
    const std::optional<double> labelPrice = displayPrice();
    if (!labelPrice || window == nullptr || !window->pointConverter) {
        fullRect = QRectF();
        return;
    }
    const IPointConverter& converter = *window->pointConverter;
    const double yLine = converter.yFromValue(*linePrice);
    // The label and the line have separate heights: an override of displayPrice() can shift the
    // label while the line stays at the tool's price.
    const double yLabel = converter.yFromValue(*labelPrice);
    const Pen divider = Pen::make(dividerColor(), 1, DashStyle::solid);

    painter.save();
    painter.setClipRect(window->clientRectangle());

    // Hidden blocks are dropped before the layout so that the first and last flags fall on blocks
    // really shown. With A hidden and B and C visible, B is drawn as the first and C as the last.
    std::vector<TradingToolBlock*> visible;
    for (const std::shared_ptr<TradingToolBlock>& block : toolBlocks) {
        if (block->isVisible()) {
            visible.push_back(block.get());
        }
    }
    double x = startRectX();
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const bool last = i + 1 == visible.size();
        const QRectF drawn = visible[i]->draw(x, yLabel, painter, i == 0, last);
        // Each block starts where the previous one ended: from x = 10, blocks 20 and 60 wide cover
        // 10 to 30 and 30 to 90.
        x = drawn.right();
        // The divider sits on the left edge of every visible block but the first, and is painted
        // after the block so that the block's background does not cover it.
        if (i > 0) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(strokePen(divider));
            painter.drawLine(QPointF(drawn.left(), drawn.top()), QPointF(drawn.left(), drawn.bottom()));
            painter.restore();
        }
    }
    const std::optional<QRectF> first = visible.empty() ? std::nullopt : visible.front()->rect();
    const std::optional<QRectF> lastRect = visible.empty() ? std::nullopt : visible.back()->rect();
    if (first && lastRect) {
        // The width spans from the first block's left to the last one's right, for example 90 - 10
        // = 80. The top comes from the first block and the height from the last, so the row is
        // taken to have one common height.
        fullRect = QRectF(startRectX(), first->top(), lastRect->right() - first->left(), lastRect->height());
    } else {
        fullRect = QRectF();
    }

    if (isActive() || isHovered) {
        const Pen line = pen();
        const double end = window->priceScaleRenderer ? window->priceScaleRenderer->rectangle.left() : 0.0;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(strokePen(line));
        painter.drawLine(QPointF(fullRect.right(), yLine), QPointF(end, yLine));
        painter.restore();
        // The marker carries the line's price, not the label's, so the scale matches the line even
        // when the label is shifted.
        addPriceMarker(window, line.color.isValid() ? line.color : QColor(Qt::white), *linePrice);
    }
    if (isActive()) {
        // Children come after fullRect is settled because a protective line starts to the right of
        // its parent's label.
        for (const std::shared_ptr<CommonToolView>& child : activeChildrenToDraw()) {
            if (child) {
                child->draw(painter, window);
            }
        }
    }
    painter.restore();
}

void CommonToolView::drawBadge(QPainter& painter, double anchorX, double anchorY, double y) {
    const double side = TradingToolMetrics::labelHeight;
    // Set before the connector is drawn and also used for hit-testing, so a collapsed badge reacts
    // to the pointer just as a full label does.
    fullRect = QRectF(startRectX(), y - side / 2, side, side);
    // The connector ends at the badge's left edge: drawn first, so that the
    // badge covers it rather than it striking through the title.
    const Pen line = pen();
    drawConnector(painter, line.color, line.lineWidth, y, anchorX, anchorY);
    // The radius stops half a point short of a full circle: a side of 20 gives 9.5.
    const double half = side / 2 - 0.5;
    const double radius = fullRect.width() / 2 > half ? half : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath badge;
    badge.addRoundedRect(fullRect, radius, radius);
    painter.fillPath(badge, isHovered ? hoveredIndefinedBkg : noHoveredIndefinedBkg);
    painter.restore();
    // The text and its colour are kept from the first draw; a changed title or palette shows only
    // after fakeAttributedString is reset.
    if (!fakeAttributedString) {
        fakeAttributedString = std::make_shared<const TradingToolText>(
            titleText().value_or(QString()), TradingToolMetrics::font(),
            Colors::shared().chart_TradingMainTextColor());
    }
    const double textHeight = fakeAttributedString->size().height();
    fakeAttributedString->draw(painter,
                               QRectF(fullRect.left(), fullRect.top() + (fullRect.height() - textHeight) / 2,
                                      fullRect.width(), textHeight));
}

void CommonToolView::drawConnector(QPainter& painter, const QColor& color, double lineWidth, double y,
                                   double anchorX, double anchorY) const {
    if (std::isnan(y) || std::abs(y - anchorY) <= TradingToolMetrics::labelThreshold) {
        return;
    }
    // Starts at the edge of the label facing y. With a threshold of 11 and an anchor at 200, a y
    // of 150 starts the connector at 189 and a y of 250 at 211, while 205 draws nothing.
    const double from = y < anchorY ? anchorY - TradingToolMetrics::labelThreshold
                                    : anchorY + TradingToolMetrics::labelThreshold;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(strokePen(Pen::make(color, lineWidth, DashStyle::shaped)));
    // One continuous path, so the dashes run on around the corner instead of starting afresh on
    // the horizontal part.
    QPainterPath connector;
    connector.moveTo(anchorX, from);
    connector.lineTo(anchorX, y);
    connector.lineTo(startRectX(), y);
    painter.drawPath(connector);
    painter.restore();
}

QString CommonToolView::priceMarkerText(double value) const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    const std::shared_ptr<const SymbolInfo> symbol = owner ? owner->symbol() : nullptr;
    if (!symbol) {
        return {};
    }
    const std::optional<std::string> locale =
        owner->regionalFormatting() ? NumberFormatting::numberLocale() : std::nullopt;
    return QString::fromStdString(
        symbol->formatPrice(value, true, true, locale, true, CurrencySymbolFormat::full));
}

QString CommonToolView::defaultPrecisionPriceText(double value) const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    const std::shared_ptr<const SymbolInfo> symbol = owner ? owner->symbol() : nullptr;
    if (!symbol) {
        return {};
    }
    // Without a default tick group, or with a negative precision, the price is shown with no
    // decimals. QString::number ignores the user's region and always writes a decimal point.
    const int precision = symbol->defaultTickGroup() ? symbol->defaultTickGroup()->precision() : 0;
    return QString::number(value, 'f', std::max(precision, 0));
}

void CommonToolView::addPriceMarker(ChartWindow* window, const QColor& color, double value) const {
    if (window == nullptr) {
        return;
    }
    DrawPointer marker;
    marker.drawPointerTypeEnum = DrawPointerTypeEnum::visualTrading;
    marker.priceValue = value;
    marker.backgroundBrush = color;
    marker.formatPriceValue = priceMarkerText(value);
    // The scale's white text would vanish on the modifying colour of the
    // light theme: the label takes the palette's text colour for it.
    if (isModifying) {
        marker.textColor = Colors::shared().chart_TradingIndefinitelyTextColor();
    }
    window->toolsDrawPointers.push_back(std::move(marker));
}

bool CommonToolView::findMinMax(double& min, double& max) {
    // An override of displayPrice() may yield nothing; the tool's own price then still counts
    // towards the range.
    std::optional<double> value = displayPrice();
    if (!value) {
        value = tempPrice ? tempPrice : price();
    }
    if (value) {
        // The two bounds are tested independently, so a range that starts inverted closes onto the
        // value. A range of 100 to 110 with a price of 115 becomes 100 to 115.
        if (max < *value) {
            max = *value;
        }
        if (min > *value) {
            min = *value;
        }
    }
    return true;
}

bool CommonToolView::processClick(QPointF point) {
    if (isActive()) {
        // A child that handles the click ends the search, so this tool's blocks and selection stay
        // untouched.
        for (const std::shared_ptr<CommonToolView>& child : activeChildrenToClick()) {
            if (child && child->processClick(point)) {
                return true;
            }
        }
    }
    if (!fullRect.contains(point)) {
        return false;
    }
    bool handled = false;
    // The loop walks toolBlocks itself, so a tap action must leave that list unchanged. When every
    // tap returns false, the click still goes on to toggle the selection.
    for (const std::shared_ptr<TradingToolBlock>& block : toolBlocks) {
        const std::function<bool()>& tap = block->tapAction();
        if (tap && block->isVisible() && block->rect() && block->rect()->contains(point)) {
            // Every block under the point runs.
            handled = tap() || handled;
        }
    }
    if (handled) {
        return true;
    }
    CommonToolView* root = this;
    // Keeps the current ancestor alive while root points at it, since linkedTool is only a weak
    // link.
    std::shared_ptr<TradingToolView> held;
    for (std::shared_ptr<TradingToolView> parent = linkedTool.lock(); parent;
         parent = parent->linkedTool.lock()) {
        held = parent;
        root = held.get();
    }
    // The new state is the opposite of the clicked view's, not of the root's. A protective line
    // always reports itself active, so clicking it deselects the root.
    root->setActive(!isActive());
    return true;
}

std::shared_ptr<TradingToolBlock>
CommonToolView::makeDragBlock(std::function<QColor(bool hovered)> background) {
    // The view owns its blocks, so a strong capture here would form a cycle and neither would be
    // freed. weak_from_this() is still empty inside a constructor, so blocks have to be built
    // after the view is held by a shared_ptr, as ClosingOrderToolView::make does.
    const std::weak_ptr<CommonToolView> weak = weak_from_this();
    CommonTradingToolBlock::Content drag;
    drag.background = std::move(background);
    drag.contentColor = [weak]() {
        const auto view = weak.lock();
        return view ? view->dividerColor() : QColor(Qt::white);
    };
    drag.isVisible = [weak]() {
        const auto view = weak.lock();
        return view && view->canDrag();
    };
    return std::make_shared<DragTradingToolBlock>(weak, drag, TradingToolMetrics::dragHandleWidth, nullptr);
}

} // namespace quantelo
