#include "market/superdom/SuperDOMView.h"

#include "controls/views/EmptyContentView.h"
#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "market/depth/DepthHeaderRenderer.h"
#include "market/superdom/SuperDOMDepthRenderer.h"
#include "market/superdom/SuperDomCursorRenderer.h"
#include "market/superdom/SuperDomIndicatorRenderer.h"
#include "market/superdom/SuperDomInfoRenderer.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTableRenderer.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <utility>

namespace quantelo {

std::optional<OperationPriority> operationPriorityFromRaw(int raw) {
    if (raw < 0 || raw > 2) {
        return std::nullopt;
    }
    return static_cast<OperationPriority>(raw);
}

std::optional<SizeColoringScheme> sizeColoringSchemeFromRaw(int raw) {
    if (raw < 0 || raw > 1) {
        return std::nullopt;
    }
    return static_cast<SizeColoringScheme>(raw);
}

SuperDOMView::SuperDOMView(QWidget* parent)
    : DepthView(parent), highBackground(QColor()), highTextColor(QColor()), lowBackground(QColor()),
      lowTextColor(QColor()), buyBackground(QColor()), sellBackground(QColor()), bidBackground(QColor()),
      bidTextColor(QColor()), askBackground(QColor()), askTextColor(QColor()), settlementBackground(QColor()),
      settlementTextColor(QColor()), prevSettlementBackground(QColor()), prevSettlementTextColor(QColor()),
      askSizeTextColor(QColor()), askSizeBackground(QColor()), bidSizeTextColor(QColor()),
      bidSizeBackground(QColor()), lastBackground(QColor()), lastTextColor(QColor()), gridColor(QColor()),
      maximumVolume(Decimal::fromDouble(1000)), domBackgroundColor(QColor()), backgroundColor_(QColor()) {
    applyThemeColors();
    mouseMovingTime = now();
    commonInit();
}

void SuperDOMView::applyThemeColors() {
    // The pairs hold both themes' colours: a panel's stored settings (the
    // first panel's become the defaults of the next) show the theme in
    // force, whichever it was stored under.
    const Colors& colors = Colors::shared();
    highBackground = themedColor(ColorEntry::superDOMHighBackground);
    highTextColor = themedColor(ColorEntry::superDOMHighTextColor);
    lowBackground = themedColor(ColorEntry::superDOMLowBackground);
    lowTextColor = themedColor(ColorEntry::superDOMLowTextColor);
    buyBackground = themedColor(ColorEntry::superDOMBuyBackground);
    sellBackground = themedColor(ColorEntry::superDOMSellBackground);
    bidBackground = themedColor(ColorEntry::superDOMBestBidBackground);
    bidTextColor = themedColor(ColorEntry::superDOMBestBidTextColor);
    askBackground = themedColor(ColorEntry::superDOMBestAskBackground);
    askTextColor = themedColor(ColorEntry::superDOMBestAskTextColor);
    settlementBackground = themedColor(ColorEntry::superDOMSettlementBackground);
    settlementTextColor = themedColor(ColorEntry::superDOMSettlementTextColor);
    prevSettlementBackground = themedColor(ColorEntry::superDOMPrevSettlementBackground);
    prevSettlementTextColor = themedColor(ColorEntry::superDOMPrevSettlementTextColor);
    askSizeTextColor = themedColor(ColorEntry::superDOMSizeTextColor);
    askSizeBackground = themedColor(ColorEntry::superDOMSizeBackground);
    bidSizeTextColor = themedColor(ColorEntry::superDOMSizeTextColor);
    bidSizeBackground = themedColor(ColorEntry::superDOMSizeBackground);
    hoverPen = Pen::make(colors.superDOMHoverColor(), 2, DashStyle::solid);
    spreadBackgroundColor = colors.superDOMTableBackground();
    spreadTextColor = colors.tableBlackTextColor();
    lastBackground = themedColor(ColorEntry::superDOMLastBackground);
    lastTextColor = themedColor(ColorEntry::superDOMLastTextColor);
    indicatorBackground = colors.superDOMIndicatorLineColor();
    currentBackground = colors.superDOMIndicatorKnobColor();
    gridColor = themedColor(ColorEntry::superDOMTableGridColor);
    domBackgroundColor = themedColor(ColorEntry::superDOMBackground);
    backgroundColor_ = themedColor(ColorEntry::superDOMTableBackground);
    if (buyColumn) {
        buyColumn->backgroundColor = buyBackground;
        sellColumn->backgroundColor = sellBackground;
        priceColumn->textColor = themedColor(ColorEntry::tableBlackTextColor);
    }
    if (headerRenderer) {
        headerRenderer->applyThemeColors();
    }
    if (tradingRenderer) {
        tradingRenderer->applyColors();
    }
    setLayerNeedsDisplay(Layer::main);
}

SuperDOMView::~SuperDOMView() = default;

void SuperDOMView::commonInit() {
    series = std::make_unique<SuperDomSeries>(this);
    emptyView = new EmptyContentView(this);
    emptyView->setGeometry(rect());
    emptyView->hide();
    emptyView->emptyLabel()->setText(QString::fromStdString(localized("chart.noAvailableData")));
    createColumns();
    setAttribute(Qt::WA_AcceptTouchEvents);
    // A click takes the focus, so that losing it (another window, another
    // field) ends a marker's drag with the marker back where it was.
    setFocusPolicy(Qt::ClickFocus);
    createRenderers();
}

void SuperDOMView::createColumns() {
    const QFont font = Font::face(Font::regularFaceName(), 12);
    const auto make = [&](const char* key, const KXColor& background, Qt::Alignment alignment) {
        auto column = std::make_shared<CustomColumnItem>(key, false, true, Qt::AlignCenter,
                                                         ColumnFilterType::none, false);
        column->width = 20;
        column->minWidth = 20;
        column->font = font;
        column->textColor = KXColor(QColor(Qt::white));
        column->backgroundColor = background;
        column->alignment = alignment;
        column->hideTextColor = true;
        column->setColumnItemDelegate(this, this);
        columns.push_back(column);
        return column;
    };
    const KXColor clear(QColor(0, 0, 0, 0));
    buyColumn = make("panel.superDOM.column.buy", buyBackground, Qt::AlignCenter);
    priceColumn = make("panel.superDOM.column.price", clear, Qt::AlignRight);
    // The ladder's prices are drawn in the column's ink: the table's text
    // colour of the theme.
    priceColumn->textColor = themedColor(ColorEntry::tableBlackTextColor);
    sizeColumn = make("panel.superDOM.column.size", clear, Qt::AlignCenter);
    sellColumn = make("panel.superDOM.column.sell", sellBackground, Qt::AlignCenter);
}

void SuperDOMView::createRenderers() {
    headerRenderer = std::make_shared<DepthHeaderRenderer>(this, DepthColumnType::dom);
    mainRenderers.push_back(headerRenderer);
    superDomTableRenderer = std::make_shared<SuperDomTableRenderer>(this);
    superDomTableRenderer->textPadding = 4;
    superDomTableRenderer->gridType = GridType::vertical;
    mainRenderers.push_back(superDomTableRenderer);
    depthRenderer = std::make_shared<SuperDOMDepthRenderer>(this);
    depthRenderer->textPadding = 3;
    indicatorRenderer = std::make_shared<SuperDomIndicatorRenderer>(this);
    mainRenderers.push_back(indicatorRenderer);
    tradingRenderer = std::make_shared<SuperDomTradingRenderer>(this);
    cursorRenderer = std::make_shared<SuperDomCursorRenderer>(this);
    cursorRenderers.push_back(cursorRenderer);
    infoRenderer = std::make_shared<SuperDomInfoRenderer>(this);
    cursorRenderers.push_back(infoRenderer);
    // The main renderers, the sizes, the cursor layer's, then the markers.
    std::vector<DepthBaseRenderer*> interactive;
    for (const auto& renderer : mainRenderers) {
        interactive.push_back(renderer.get());
    }
    interactive.push_back(depthRenderer.get());
    for (const auto& renderer : cursorRenderers) {
        interactive.push_back(renderer.get());
    }
    interactive.push_back(tradingRenderer.get());
    setInteractiveRenderers(std::move(interactive));
}

void SuperDOMView::setServices(LadderServices services) {
    services_ = std::move(services);
    tradingRenderer->setServices(services_);
}

void SuperDOMView::setBackgroundColor(const KXColor& color) {
    backgroundColor_ = color;
    setLayerNeedsDisplay(Layer::main);
}

bool SuperDOMView::allowsAutocenter() const {
    if (tradingRenderer && (tradingRenderer->movingTradingBox || tradingRenderer->infoTradingBox)) {
        return false;
    }
    const double time = now();
    if (time - lastScrollEventTime <= 1.5) {
        return false;
    }
    if (tradingRenderer && tradingRenderer->hoveredTradingBase) {
        return false;
    }
    // The rows stay where the user sees them while the pointer is on them.
    return !pointerOver && !isMousePressed();
}

void SuperDOMView::calculateLayout() {
    DepthView::calculateLayout();
    // Screen coordinates grow downwards: the strip on top, the header under
    // it, the table to the bottom.
    const double stripHeight = showDayHighLow ? SuperDomIndicatorRenderer::stripHeight : 0;
    indicatorRenderer->rectangle = QRectF(0, layerFrame.top(), layerFrame.width(), stripHeight);
    headerRenderer->rectangle =
        QRectF(0, indicatorRenderer->rectangle.bottom(), layerFrame.width(), headerHeight);
    const double tableTop = headerRenderer->rectangle.bottom();
    const QRectF table(0, tableTop, width(), std::max(0.0, layerFrame.height() - tableTop));
    superDomTableRenderer->rectangle = table;
    depthRenderer->rectangle = table;
    tradingRenderer->rectangle = table;
    cursorRenderer->rectangle = table;
    infoRenderer->rectangle = table;
    double x = 0;
    const auto columnRect = [&](const CustomColumnItem& column) {
        const QRectF area(x, table.top(), column.width - 0.5, table.height());
        x += column.width;
        return area;
    };
    buyRect = columnRect(*buyColumn);
    priceRect = columnRect(*priceColumn);
    sizeRect = columnRect(*sizeColumn);
    sellRect = columnRect(*sellColumn);
    buyColumn->rect = buyRect;
    priceColumn->rect = priceRect;
    sizeColumn->rect = sizeRect;
    sellColumn->rect = sellRect;
    series->buildRows(false);
}

void SuperDOMView::updateFrame() {
    DepthView::updateFrame();
    if (width() > 0 && height() > 0) {
        setLayerNeedsDisplay(Layer::trading);
        // Painted again at once, not only at the next pointer move.
        setLayerNeedsDisplay(Layer::cursor);
    }
}

void SuperDOMView::redraw() {
    calculateLayout();
    setLayerNeedsDisplay(Layer::main);
    refreshData();
    tradingRenderer->updateHover();
    setLayerNeedsDisplay(Layer::trading);
    setLayerNeedsDisplay(Layer::cursor);
}

void SuperDOMView::refreshData() {
    if (!account || !symbol) {
        return;
    }
    if (series->buildRows(false)) {
        setLayerNeedsDisplay(Layer::main);
    }
    setLayerNeedsDisplay(Layer::l2);
}

void SuperDOMView::clearData() {
    series->clear(false);
    redraw();
}

std::vector<DepthView::Layer> SuperDOMView::usedLayers() const {
    return {Layer::main, Layer::l2, Layer::trading, Layer::cursor};
}

void SuperDOMView::drawContent(Layer layer, QPainter& painter) {
    if (symbol && account) {
        if (!emptyView->isHidden()) {
            emptyView->hide();
        }
        switch (layer) {
        case Layer::main:
            for (const auto& renderer : mainRenderers) {
                renderer->draw(painter);
            }
            break;
        case Layer::trading: tradingRenderer->draw(painter); break;
        case Layer::l2: depthRenderer->draw(painter); break;
        case Layer::cursor:
            for (const auto& renderer : cursorRenderers) {
                renderer->draw(painter);
            }
            break;
        }
        return;
    }
    if (layer == Layer::main) {
        painter.fillRect(QRectF(0, 0, width(), height()), backgroundColor_.currentColor());
    }
    if (emptyView->isHidden()) {
        emptyView->show();
    }
}

bool SuperDOMView::bottomLayerFillsFrame() const {
    if (backgroundColor_.currentColor().alpha() != 255 || layerFrame != QRectF(rect())) {
        return false;
    }
    if (!symbol || !account) {
        return true;
    }
    return (!showDayHighLow || domBackgroundColor.currentColor().alpha() == 255) &&
           headerRenderer->headerRowBack.alpha() == 255;
}

void SuperDOMView::drawOverLayer(Layer layer, QPainter& painter) {
    if (layer == Layer::trading && symbol && account) {
        tradingRenderer->drawGrid(painter);
    }
}

void SuperDOMView::resizeEvent(QResizeEvent* event) {
    DepthView::resizeEvent(event);
    emptyView->setGeometry(rect());
}

void SuperDOMView::enterEvent(QEnterEvent* event) {
    DepthView::enterEvent(event);
    mouseIn = true;
    pointerOver = true;
    const QPointF position = mapFromGlobal(QCursor::pos());
    cursorPosition = QPointF(std::abs(position.x()), position.y());
    tradingRenderer->updateHover();
    redraw();
}

void SuperDOMView::focusOutEvent(QFocusEvent* event) {
    DepthView::focusOutEvent(event);
    tradingRenderer->discardMovingTradingBox();
}

void SuperDOMView::leaveEvent(QEvent* event) {
    DepthView::leaveEvent(event);
    mouseIn = false;
    pointerOver = false;
    tradingRenderer->hoveredRow.reset();
    tradingRenderer->hoveredTradingBase.reset();
    redraw();
}

void SuperDOMView::mouseMoveEvent(QMouseEvent* event) {
    DepthView::mouseMoveEvent(event);
    // A move without a button is over the view (an enter may have gone
    // unseen, as when the view appeared under the pointer).
    if ((event->buttons() & Qt::LeftButton) == 0 && rect().contains(event->position().toPoint())) {
        pointerOver = true;
    }
    if ((event->buttons() & Qt::LeftButton) != 0) {
        // The dragged markers' protective levels follow the pointer's row.
        cursorRenderer->followDrag();
    }
    setLayerNeedsDisplay(Layer::cursor);
    if ((event->buttons() & Qt::LeftButton) == 0) {
        mouseMovingTime = now();
    }
}

} // namespace quantelo
