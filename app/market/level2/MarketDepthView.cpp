/*
 * Lays out and paints a two-sided depth table: the bid half on the left, the ask half on the
 * right, headers on top, rows and a scroll bar beneath. createColumns makes the column objects of
 * both halves and picks the drawn ones; calculateLayout gives them widths and positions, sets the
 * renderers' rectangles and has the series build its rows. New data comes in through redraw, which
 * skips the layout, while updateAll runs it in full. Both only mark layers as stale, and
 * drawContent later paints each layer from the state they left.
 */
#include "market/level2/MarketDepthView.h"

#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "market/depth/DepthHeaderRenderer.h"
#include "market/level2/MarketDepthScrollRenderer.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthViewDelegate.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/records/MarketDepthTestObject.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

// The kinds whose caption names the quote currency.
bool captionTakesCurrency(MarketDepthInfoData kind) {
    return kind == MarketDepthInfoData::counterValue || kind == MarketDepthInfoData::counterTotalValue ||
           kind == MarketDepthInfoData::numberOfOrders;
}

std::string captionWithCurrency(const std::string& identifier, const std::string& currency) {
    // Without an instrument the currency is empty, and the trim then drops the gap the placeholder
    // leaves: a caption "Total %@" becomes "Total", not "Total ".
    QString text = QString::fromStdString(localized(identifier));
    text.replace(QStringLiteral("%@"), QString::fromStdString(currency));
    return text.trimmed().toStdString();
}

} // namespace

MarketDepthView::MarketDepthView(QWidget* parent)
    : MarketDepthView(KXBrandingSettings::shared().forbiddenMarketDepthColumns, parent) {}

MarketDepthView::MarketDepthView(std::vector<MarketDepthInfoData> forbiddenColumns, QWidget* parent)
    : DepthView(parent), font(Font::face(Font::regularFaceName(), 12)),
      textColor(Colors::shared().columnTextColor()), backgroundColor(Colors::shared().tableBackgroundColor()),
      gridColor(Colors::shared().tableGridColor()), forbiddenColumns_(std::move(forbiddenColumns)) {
    // Runs in the body because createColumns needs the font and the forbidden kinds already set.
    // It filters columnsAll by that list on its first run only, so a later change to the list
    // would not alter the offered columns.
    commonInit();
}

MarketDepthView::~MarketDepthView() = default;

void MarketDepthView::commonInit() {
    // The series and the renderers must exist before the first layout, as calculateLayout uses
    // them without a null check.
    series = std::make_shared<MarketDepthSeries>(this);
    createColumns();
    setupRenderers();
}

// The kind's raw value is the index. The object is the one made by the last createColumns, whether
// or not the kind is drawn, so a pointer kept across a rebuild no longer refers to a column in
// use.
std::shared_ptr<CustomColumnItem> MarketDepthView::bidColumn(MarketDepthInfoData kind) const {
    return columnsOfBid[static_cast<std::size_t>(kind)];
}

std::shared_ptr<CustomColumnItem> MarketDepthView::askColumn(MarketDepthInfoData kind) const {
    return columnsOfAsk[static_cast<std::size_t>(kind)];
}

MarketDepthViewDelegate* MarketDepthView::marketDepthViewDelegate() const {
    return marketDepthViewDelegateLifetime ? delegate_ : nullptr;
}

// The delegate counts only together with its lifetime object: with a null lifetime the getter
// returns null even if a delegate was given.
void MarketDepthView::setMarketDepthViewDelegate(MarketDepthViewDelegate* delegate, QObject* lifetime) {
    delegate_ = delegate;
    marketDepthViewDelegateLifetime = lifetime;
}

// Replaces all column objects of both halves, so widths set before are lost and the new columns
// have no position until the next calculateLayout. Needed after a change of symbol, allow flag or
// mirrorView.
void MarketDepthView::createColumns() {
    std::string currency;
    if (symbol && symbol->instrument()) {
        currency = symbol->instrument()->exp2;
    }
    const std::vector<MarketDepthInfoData> kinds = allCases<MarketDepthInfoData>();
    // Each kind is made once per half, since the layout stores a width and a rectangle in every
    // column object.
    const auto make = [&](MarketDepthInfoData kind) {
        const std::string identifier(captionKey(kind));
        auto column = std::make_shared<CustomColumnItem>(identifier, false, true, Qt::AlignCenter,
                                                         ColumnFilterType::none, false);
        // Made at the column's own minimum, which every start width is
        // below; the drag minimum is lower.
        column->width = ColumnItem::minimumWidth;
        column->minWidth = 20;
        column->font = font;
        column->textColor = themedColor(ColorEntry::notificationViewTextColor);
        column->setColumnItemDelegate(this, this);
        column->hideTextColor = true;
        if (captionTakesCurrency(kind)) {
            column->title = captionWithCurrency(identifier, currency);
        }
        return column;
    };
    for (const MarketDepthInfoData kind : kinds) {
        columnsOfBid[static_cast<std::size_t>(kind)] = make(kind);
    }
    for (const MarketDepthInfoData kind : kinds) {
        columnsOfAsk[static_cast<std::size_t>(kind)] = make(kind);
    }
    columnsBid.clear();
    columnsAsk.clear();
    if (fillColumns) {
        for (const auto& column : columnsOfBid) {
            addColumnIfAllowed(column);
        }
        fillColumns = false;
    } else {
        // The offered columns stay those of the first build; only the
        // currency captions follow the instrument.
        for (const auto& column : columnsAll) {
            // columnsAll still holds the objects of the first build while the bid array was
            // refilled above, so the new caption has to be copied across.
            if (column->identifier == identifierCounterCcy) {
                column->title = bidColumn(MarketDepthInfoData::counterValue)->title;
            } else if (column->identifier == identifierCounterCcyTotal) {
                column->title = bidColumn(MarketDepthInfoData::counterTotalValue)->title;
            }
        }
    }
    // The flags must stand in the order of the kinds' raw values, because the loop below uses one
    // index for the flags and for both column arrays.
    const std::array<bool, kindCount> allowed{allowTimeColumn,
                                              allowPriceColumn,
                                              allowSizeColumn,
                                              allowSourceColumn(),
                                              allowMpidColumn,
                                              allowTotalSizeColumn,
                                              allowVwapColumn,
                                              allowCounterCcyValueColumn,
                                              allowCounterCcyTotalValueColumn,
                                              allowNumberOfOrdersColumn};
    for (std::size_t i = 0; i < kindCount; ++i) {
        if (allowed[i]) {
            columnsBid.push_back(columnsOfBid[i]);
            columnsAsk.push_back(columnsOfAsk[i]);
        }
    }
    // Only the bid half is turned round, so the halves mirror each other about the centre: kinds
    // A, B, C are drawn as C, B, A on the bid side and A, B, C on the ask side.
    if (mirrorView) {
        std::reverse(columnsBid.begin(), columnsBid.end());
    }
}

void MarketDepthView::addColumnIfAllowed(const std::shared_ptr<CustomColumnItem>& column) {
    // An identifier that maps to no kind is left out just like a forbidden one.
    const std::optional<MarketDepthInfoData> kind =
        fromRawValue<MarketDepthInfoData>(rawValueForCaptionKey(column->identifier));
    if (!kind ||
        std::find(forbiddenColumns_.begin(), forbiddenColumns_.end(), *kind) != forbiddenColumns_.end()) {
        return;
    }
    columnsAll.push_back(column);
}

// Meant to run once per view: mainRenderers is appended to without being cleared, so a second call
// would draw the headers twice.
void MarketDepthView::setupRenderers() {
    headerRendererBid = std::make_shared<DepthHeaderRenderer>(this, DepthColumnType::bid);
    headerRendererAsk = std::make_shared<DepthHeaderRenderer>(this, DepthColumnType::ask);
    mainRenderers.push_back(headerRendererBid);
    mainRenderers.push_back(headerRendererAsk);
    marketDepthTableRenderer = std::make_shared<MarketDepthTableRenderer>(this);
    scrollRenderer = std::make_shared<MarketDepthScrollRenderer>(this);
    // The headers, the scroll bar, then the rows.
    std::vector<DepthBaseRenderer*> interactive;
    for (const auto& renderer : mainRenderers) {
        interactive.push_back(renderer.get());
    }
    interactive.push_back(scrollRenderer.get());
    interactive.push_back(marketDepthTableRenderer.get());
    // The list holds raw pointers that the shared pointers in the members keep alive; replacing a
    // renderer means setting this list again.
    setInteractiveRenderers(std::move(interactive));
}

// Transient scroll bars float over the content and take no width, which leaves the whole frame to
// the two halves.
double MarketDepthView::scrollerWidth() const {
    return style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) != 0 ? 0 : 13;
}

void MarketDepthView::calculateLayout() {
    DepthView::calculateLayout();
    // The scroll bar is placed first because the halves share what it leaves: a frame 813 wide
    // with a bar of 13 gives 800, so 400 for each half.
    const double scrollWidth = scrollerWidth();
    // Screen coordinates grow downwards: the headers along the top, the rows
    // and the scroll bar under them.
    scrollRenderer->rectangle = QRectF(layerFrame.right() - scrollWidth, headerHeight, scrollWidth,
                                       std::max(0.0, layerFrame.height() - headerHeight));
    const double padding = scrollRenderer->scrollPadding;
    const QRectF padded = scrollRenderer->rectangle.adjusted(padding, padding, -padding, -padding);
    // Padding can exceed the bar's size, for instance at width 0, and the negative rectangle is
    // then stored as an empty one.
    scrollRenderer->paddingRect = padded.isValid() ? padded : QRectF();
    headerTextHeight = QFontMetricsF(font).height();
    const double available = layerFrame.width() - scrollRenderer->rectangle.width();
    const double half = available * 0.5;
    headerRendererBid->rectangle = QRectF(0, 0, half, headerHeight);
    headerRendererAsk->rectangle = QRectF(headerRendererBid->rectangle.right(), 0, half, headerHeight);
    marketDepthTableRenderer->rectangle =
        QRectF(0, headerRendererBid->rectangle.bottom(), available,
               std::max(0.0, layerFrame.height() - headerRendererBid->rectangle.bottom()));
    const auto sum = [](const std::vector<std::shared_ptr<CustomColumnItem>>& list) {
        double total = 0;
        for (const auto& column : list) {
            total += column->width;
        }
        return total;
    };
    // Both totals are taken before place overwrites the widths they are summed from.
    const double sumBid = sum(columnsBid);
    const double sumAsk = sum(columnsAsk);
    // The captions sit at the bottom of their band.
    const double captionTop = headerHeight - headerTextHeight;
    double x = 0;
    const auto place = [&](const std::vector<std::shared_ptr<CustomColumnItem>>& list, double total) {
        for (const auto& column : list) {
            if (total > 0) {
                // Old widths act as weights within half the available width: 30 and 60 with 300
                // available become 50 and 100. The minimum wins over the share, so a half's
                // columns can add up to more than its width. The results are the weights of the
                // next layout.
                column->width = std::max(column->minWidth, available * column->width * 0.5 / total);
            }
            column->rect = QRectF(x, captionTop, column->width, headerTextHeight);
            x += column->width;
        }
    };
    place(columnsBid, sumBid);
    place(columnsAsk, sumAsk);
    series->buildRows();
}

void MarketDepthView::redraw() {
    if (!account || !symbol) {
        return;
    }
    // The main layer, with background and headers, is repainted only when buildRows returns true;
    // the rows' layer is repainted on each call.
    if (series->buildRows()) {
        setLayerNeedsDisplay(Layer::main);
    }
    setLayerNeedsDisplay(Layer::l2);
}

void MarketDepthView::updateAll() {
    // A wheel step and every full refresh come here: building the rows twice
    // from one book, start row and layout would double their cost.
    calculateLayout();
    setLayerNeedsDisplay(Layer::main);
    // Background and headers are painted even without an account or symbol; only the rows' layer
    // waits for both, as in redraw.
    if (account && symbol) {
        setLayerNeedsDisplay(Layer::l2);
    }
}

void MarketDepthView::drawContent(Layer layer, QPainter& painter) {
    if (layer == Layer::main) {
        painter.fillRect(QRectF(0, 0, width(), height()), backgroundColor.currentColor());
        for (const auto& renderer : mainRenderers) {
            renderer->draw(painter);
        }
    } else if (layer == Layer::l2) {
        marketDepthTableRenderer->draw(painter);
        scrollRenderer->draw(painter);
        // Drawn last so that a header image being moved lies above the rows and the scroll bar.
        headerRendererAsk->drawMovingImage(painter);
        headerRendererBid->drawMovingImage(painter);
    }
}

// Nothing to do here: the drawn lists come from the allow flags when createColumns runs, not from
// a column's hidden state.
void MarketDepthView::columnVisibilityChanged(ColumnItem& /*column*/, bool /*isHidden*/) {}

QColor MarketDepthView::layerBackground() const { return backgroundColor.currentColor(); }

} // namespace quantelo
