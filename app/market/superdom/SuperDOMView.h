#pragma once

// The decimal type's headers are beyond moc's parser.
#ifndef Q_MOC_RUN
#include "foundation/numbers/Decimal.h"
#endif
#include "market/depth/DepthView.h"
#include "market/superdom/LadderServices.h"
#include "theme/KXColor.h"
#include "theme/Pen.h"

#include <QColor>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Account;
class ChartTradingDelegate;
class DepthHeaderRenderer;
class EmptyContentView;
class SymbolInfo;
class SuperDOMDepthRenderer;
class SuperDomCursorRenderer;
class SuperDomIndicatorRenderer;
class SuperDomInfoRenderer;
class SuperDomSeries;
class SuperDomTradingRenderer;

// The order in which several orders of one price are cancelled or replaced.
enum class OperationPriority { lifo = 0, fifo = 1, maxVolume = 2 };
std::optional<OperationPriority> operationPriorityFromRaw(int raw);

// How the ladder's size bars are scaled: by the largest volume shown, or by
// the view's fixed maximum.
enum class SizeColoringScheme { relativeBarByVolume = 0, relativeBarByMaxVolume = 1 };
std::optional<SizeColoringScheme> sizeColoringSchemeFromRaw(int raw);

// The SuperDOM price ladder of one instrument for one account: a buy, a
// price, a size and a sell column under a header and, while shown, the
// day-range strip at the top; one row per price tick with higher prices
// higher up. It owns the ladder series, the renderers, the four columns, the
// empty-state cover and every colour and switch the panel's settings edit;
// it decides no trading action itself (those go through `tradingDelegate`).
// Four layers: the main layer (background, header, table, strip), the l2
// layer (quote cells), the trading layer (markers) and the cursor layer
// (hover and drag feedback). Main thread only.
class SuperDOMView : public DepthView {
    Q_OBJECT
public:
    explicit SuperDOMView(QWidget* parent = nullptr);
    ~SuperDOMView() override;

    // The panel's trade host, held weakly.
    std::weak_ptr<ChartTradingDelegate> tradingDelegate;
    KXColor highBackground;
    KXColor highTextColor;
    KXColor lowBackground;
    KXColor lowTextColor;
    KXColor buyBackground;
    KXColor sellBackground;
    KXColor bidBackground;
    KXColor bidTextColor;
    KXColor askBackground;
    KXColor askTextColor;
    KXColor settlementBackground;
    KXColor settlementTextColor;
    KXColor prevSettlementBackground;
    KXColor prevSettlementTextColor;
    KXColor askSizeTextColor;
    KXColor askSizeBackground;
    KXColor bidSizeTextColor;
    KXColor bidSizeBackground;
    Pen hoverPen;
    QColor spreadBackgroundColor;
    QColor spreadTextColor;
    KXColor lastBackground;
    KXColor lastTextColor;
    bool shiftPressed = false;
    QColor indicatorBackground;
    QColor currentBackground;
    KXColor gridColor;
    QRectF buyRect;
    QRectF priceRect;
    QRectF sizeRect;
    QRectF sellRect;
    SizeColoringScheme sizeColoringScheme = SizeColoringScheme::relativeBarByVolume;
    Decimal maximumVolume;
    OperationPriority cancelationPriority = OperationPriority::fifo;
    OperationPriority replacingPriority = OperationPriority::fifo;
    bool mouseTradingEnabled = false;
    // Told, by the key of its text, why a click on the buy or sell column
    // placed no order (mouse trading off, trading not possible); none: said
    // nowhere.
    std::function<void(const std::string& messageKey)> refusedClick;
    bool compressSpread = true;
    bool autocentring = true;
    bool showDayHighLow = true;
    bool showLastPriceIndicator = true;
    bool showSettlementPrice = false;
    bool showPrevSettlementPrice = false;
    bool antagonisticSizeBars = true;
    std::unique_ptr<SuperDomSeries> series;
    KXColor domBackgroundColor;
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const Account> account;
    EmptyContentView* emptyView = nullptr;
    std::shared_ptr<SuperDomIndicatorRenderer> indicatorRenderer;
    std::shared_ptr<DepthHeaderRenderer> headerRenderer;
    std::shared_ptr<SuperDomTradingRenderer> tradingRenderer;
    std::shared_ptr<SuperDomCursorRenderer> cursorRenderer;
    std::shared_ptr<SuperDomInfoRenderer> infoRenderer;
    std::shared_ptr<SuperDOMDepthRenderer> depthRenderer;
    std::shared_ptr<CustomColumnItem> buyColumn;
    std::shared_ptr<CustomColumnItem> priceColumn;
    std::shared_ptr<CustomColumnItem> sizeColumn;
    std::shared_ptr<CustomColumnItem> sellColumn;
    // Seconds on the view's clock of the last pointer move over the view.
    double mouseMovingTime = 0;
    bool fullCellSize = true;

    // What the ladder reads of the session; setting them follows the new
    // centre's news.
    const LadderServices& services() const { return services_; }
    void setServices(LadderServices services);

    // Every colour again from the theme in force (the rows' texts are made
    // again only once the series is cleared).
    void applyThemeColors();

    // The background of the whole view; setting it repaints the main layer.
    const KXColor& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const KXColor& color);

    // Whether the ladder may centre itself now: not while a marker is moved,
    // shown in its info list or hovered, nor within 1.5 s of a scroll, and
    // never while the pointer is over the ladder or a button is down on it
    // (the row under it would move between a look and a click).
    bool allowsAutocenter() const;
    // Whether the pointer is over the view (between its enter and leave).
    bool pointerOver = false;

    void createColumns() override;
    void calculateLayout() override;
    void updateFrame() override;
    void redraw() override;
    void refreshData();
    void clearData();
    void drawContent(Layer layer, QPainter& painter) override;
    // The markers' grid over the trading layer.
    void drawOverLayer(Layer layer, QPainter& painter) override;

protected:
    std::vector<Layer> usedLayers() const override;
    QColor layerBackground() const override { return backgroundColor_.currentColor(); }
    // The strip, the header band and the table, one under the other, each
    // filled with an opaque background; without an instrument or account
    // the background over the whole frame.
    bool bottomLayerFillsFrame() const override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A drag ends, its markers back, when the ladder loses the focus.
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void commonInit();
    void createRenderers();

    KXColor backgroundColor_;
    LadderServices services_;
};

} // namespace quantelo
