#pragma once

#include "market/depth/DepthView.h"
#include "market/level2/ColoringMethod.h"
#include "properties/kinds/ColoringRule.h"
#include "theme/KXColor.h"
#include "theme/branding/MarketDepthInfoData.h"

#include <QColor>
#include <QFont>
#include <QPointer>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class Account;
class DepthHeaderRenderer;
class MarketDepthScrollRenderer;
class MarketDepthSeries;
class MarketDepthTableRenderer;
class MarketDepthTestObject;
class MarketDepthViewDelegate;
class SymbolInfo;

// The drawing surface of the Level 2 panel: a bid half on the left and an
// ask half on the right, each with its header band and its columns, above
// the rows, with a scroll bar at the right edge. It owns the column items of
// both halves, decides which of the ten kinds show and in which order, lays
// out its renderers and paints two layers: the main layer (background and
// headers) and the l2 layer (rows, scroll bar, the column being moved). The
// panel sets its instrument, account, flags, font and colours and asks it to
// rebuild columns, lay out and redraw. Main thread only.
class MarketDepthView : public DepthView {
    Q_OBJECT
public:
    static constexpr std::size_t kindCount = 10;

    // The forbidden kinds come from the broker's branding.
    explicit MarketDepthView(QWidget* parent = nullptr);
    // With the kinds the broker forbids given.
    explicit MarketDepthView(std::vector<MarketDepthInfoData> forbiddenColumns, QWidget* parent = nullptr);
    ~MarketDepthView() override;

    // The identifiers (and caption keys) of the kinds, in kind order.
    const std::string identifierTime = "panel.Level2.Time";
    const std::string identifierPrice = "panel.Level2.Price";
    const std::string identifierSize = "panel.Level2.Size";
    const std::string identifierSource = "panel.Level2.Source";
    const std::string identifierMpid = "panel.Level2.MPID";
    const std::string identifierTotalSize = "panel.Level2.TotalVol";
    const std::string identifierVwap = "panel.Level2.AvgPrice";
    const std::string identifierCounterCcy = "panel.Level2.Contr. CCY value";
    const std::string identifierCounterCcyTotal = "panel.Level2.Contr. CCY Total value";
    const std::string idenrifierNumberOfOrders = "panel.Level2.NumberOfOrders";

    // The columns the panel offers for showing and hiding: the bid column of
    // every kind the broker allows, kept from the first column build.
    std::vector<std::shared_ptr<CustomColumnItem>> columnsAll;
    bool fillColumns = true;
    std::shared_ptr<DepthHeaderRenderer> headerRendererBid;
    std::shared_ptr<DepthHeaderRenderer> headerRendererAsk;
    std::shared_ptr<MarketDepthScrollRenderer> scrollRenderer;
    std::shared_ptr<MarketDepthTableRenderer> marketDepthTableRenderer;

    bool allowTimeColumn = false;
    bool allowPriceColumn = false;
    bool allowSizeColumn = false;
    // Sizes summed by price level: no source columns then.
    bool aggregatedSize = false;
    bool _allowSourceColumn = false;
    bool allowMpidColumn = false;
    bool allowTotalSizeColumn = false;
    bool allowVwapColumn = false;
    bool allowCounterCcyValueColumn = false;
    bool allowCounterCcyTotalValueColumn = false;
    bool allowNumberOfOrdersColumn = false;
    bool allowSourceColumn() const { return _allowSourceColumn && !aggregatedSize; }

    // The column of each kind (indexed by MarketDepthInfoData) of each half,
    // renewed by every column build.
    std::array<std::shared_ptr<CustomColumnItem>, kindCount> columnsOfBid;
    std::array<std::shared_ptr<CustomColumnItem>, kindCount> columnsOfAsk;
    std::shared_ptr<CustomColumnItem> bidColumn(MarketDepthInfoData kind) const;
    std::shared_ptr<CustomColumnItem> askColumn(MarketDepthInfoData kind) const;

    std::vector<ColoringRule> sortedSourceRules;
    std::vector<ColoringRule> sortedVolumeRules;
    std::vector<ColoringRule> sourceColoringRules;
    std::vector<ColoringRule> volumeColoringRules;
    ColoringMethod coloringMethod = ColoringMethod::sizeHistogram;
    bool colorWholeBySource = false;
    bool colorWholeByVolume = false;
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const Account> account;
    std::shared_ptr<MarketDepthSeries> series;
    // The panel font of captions and rows.
    QFont font;
    QColor textColor;
    KXColor backgroundColor;
    KXColor gridColor;
    // The bid half runs from the middle outwards, mirroring the ask half.
    bool mirrorView = true;
    std::shared_ptr<MarketDepthTestObject> marketDepthTestObject;
    // Told the price of a clicked row; held weakly.
    QPointer<QObject> marketDepthViewDelegateLifetime;
    MarketDepthViewDelegate* marketDepthViewDelegate() const;
    void setMarketDepthViewDelegate(MarketDepthViewDelegate* delegate, QObject* lifetime);

    // Twenty new column items and both shown lists from the allow flags and
    // the mirror; the first build also fills `columnsAll`.
    void createColumns() override;
    // Adds the column to `columnsAll` unless its kind is unknown or forbidden.
    virtual void addColumnIfAllowed(const std::shared_ptr<CustomColumnItem>& column);
    virtual void setupRenderers();
    void calculateLayout() override;
    // Rebuilds the rows (with an instrument and an account): the main layer
    // only when they were rebuilt, the l2 layer always.
    void redraw() override;
    // The layout, the main layer marked and the redraw, less the redraw's
    // row build: the layout has just built the same rows.
    void updateAll() override;
    void drawContent(Layer layer, QPainter& painter) override;
    void columnVisibilityChanged(ColumnItem& column, bool isHidden) override;

    bool hasHalves() const override { return true; }
    bool mirrorsHalves() const override { return mirrorView; }
    QFont halvesFont() const override { return font; }

    // The scroll bar's width: none with overlay scroll bars.
    double scrollerWidth() const;

protected:
    QColor layerBackground() const override;

private:
    void commonInit();

    std::vector<MarketDepthInfoData> forbiddenColumns_;
    MarketDepthViewDelegate* delegate_ = nullptr;
};

} // namespace quantelo
