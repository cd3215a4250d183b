#pragma once

#include "chart/renderers/BarTimeTexts.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/TextPictureCache.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

struct Account;
class ChartCashItemSeries;
class ChartMVCModel;
class SymbolInfo;

// The kind of a row of the info window.
enum class InfoWindowItemType {
    none,
    bars,
    date,
    time,
    open,
    high,
    low,
    close,
    highMinusLow,
    change,
    ticks,
    volume,
    bid,
    ask,
    funding,
    countdown,
};
std::string_view infoWindowItemTypeRaw(InfoWindowItemType type);
// Exactly the sixteen case names; none for any other text.
std::optional<InfoWindowItemType> infoWindowItemTypeFromRaw(std::string_view raw);

// Which row list applies.
enum class InfoWindowShowingType { none, intradayAbsoluteChart, ticksAbsoluteChart, optionAnalyzer };
enum class InfoWindowDockingType { none = 0, top = 1, bottom = 2 };
enum class InfoWindowModeType { separate = 0, attached = 1, hidden = 2 };

// One row: caption, value text and their widths.
struct InfoWindowDescriptionItem {
    QString label;
    QString value;
    double labelWidth = 0;
    double valueWidth = 0;
    bool visible = true;
    bool allowed = true;
};

// The info window over the main pane: label/value rows of the bar under the
// pointer (the last bar otherwise). It keeps its rows, labels and
// values, stands free (dragged with the left button, snapping to the top or
// bottom of the main pane's client area), docked to either edge, or follows
// the pointer; hidden, it draws and answers nothing. Coordinates are Qt's
// (y down): "docked top" lies at the client's top(). Main thread.
class ChartInfoWindowRenderer : public ChartBaseRenderer,
                                public std::enable_shared_from_this<ChartInfoWindowRenderer> {
public:
    // What it asks of its chart; each part may be empty.
    struct ChartLink {
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        std::function<ChartMVCModel*()> model;
        // The pointer is over the chart.
        std::function<bool()> mouseIn;
        // The time at a view x of the main pane; none without a converter.
        std::function<std::optional<double>(double)> timeFromX;
        // Prices without regional formatting.
        std::function<bool()> disableRegionalFormatting;
        // The funding text of an instrument for an account; none for none.
        std::function<std::optional<QString>(const SymbolInfo&, const Account&)> fundingText;
        // Now, in milliseconds since 1970.
        std::function<std::int64_t()> now;
        // A drawing tool is being dragged.
        std::function<bool()> isToolDragged;
        // Repaints the top layer, or the whole chart (refresh(false, false)).
        std::function<void()> redisplay;
        std::function<void()> refresh;
        // Opens the chart properties on the info window's tab.
        std::function<void()> showProperties;
        // The client area of the main pane (view coordinates).
        std::function<QRectF()> clientRectangle;
    };
    enum class MouseState { none, moving };

    ChartInfoWindowRenderer();

    ChartLink chart;
    std::map<InfoWindowItemType, std::shared_ptr<InfoWindowDescriptionItem>> dictItems;
    std::map<InfoWindowShowingType, std::vector<InfoWindowItemType>> dictItemsShowingType;
    InfoWindowShowingType lastInfoWindowShowingType = InfoWindowShowingType::intradayAbsoluteChart;
    QRectF lastBounds;
    double curLabelWidthMax = 0;
    double curValueWidthMax = 0;
    double curTotalWidth = 0;
    int lastDrawCount = 0;
    MouseState mouseState = MouseState::none;
    double rowHeight = 0;
    double leftIndent = 4;
    InfoWindowDockingType docked = InfoWindowDockingType::top;
    QPointF lastMouseLocation;
    QString emptyString = QStringLiteral("---");
    QFont font;
    // The last text measured for each row (none: the reset's dashes) and its
    // width, in `measuredFont`.
    std::map<InfoWindowItemType, std::pair<QString, double>> measuredValues;
    // Every text measured in `measuredFont`, by text.
    QHash<QString, double> measuredTexts;
    QFont measuredFont;
    // The rows' captions and values as pictures over the window's
    // background, copied while a text repeats.
    TextPictureCache textPictures;
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const Account> account;
    bool shortMode = false;
    InfoWindowModeType mode = InfoWindowModeType::hidden;

    // Nine rows: open, high, low, close, high-low, ticks, volume, bid, ask.
    void fillDefaultItems();
    void updateTexts() override;
    // The row's caption and its width, for the mode and font.
    void updateText(InfoWindowItemType type, InfoWindowDescriptionItem& item) const;
    void resetValues();
    // The values of the bar under the pointer for the paint's symbol and
    // account; the previous values stay without series, bars or model.
    void updateValues(const std::shared_ptr<const SymbolInfo>& paintSymbol,
                      const std::shared_ptr<const Account>& paintAccount);
    void fillValues(std::int64_t index, const ChartCashItemSeries& series);
    bool containsItem(InfoWindowItemType type) const { return dictItems.count(type) != 0; }
    void setItemShown(bool show, InfoWindowItemType type);
    // Sets the mode; visible unless hidden.
    void setMode(InfoWindowModeType value);
    // The rows the current showing type draws, in order.
    std::vector<InfoWindowItemType> shownRows() const;

    double textWidth(const QString& text) const;
    // The width of a row's value: measured again only when its text or the
    // font changed since it was measured (the pointer moves from bar to bar,
    // and most values, the dashes of the empty ones among them, repeat).
    double valueWidth(InfoWindowItemType type, const QString& text);
    // The page of the chart settings window: general (mode, short mode,
    // colours) and the fields; the short-mode and field entries are enabled
    // while the window is not hidden.
    DynPropertyList properties() override;

    // ---- Layout, drawing and the pointer (view coordinates, y down)
    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // Nowhere while hidden; else it does not tell (its size follows the
    // values).
    bool addTopInk(std::vector<QRectF>& areas, ChartWindow* window, const ChartWindowContainerBase& container,
                   const ChartRendererDrawingAdvancedParams* params) const override;
    // The rows to draw; places `lastBounds` in the client area.
    std::vector<InfoWindowItemType> layoutItems(const QRectF& client);
    // False when the rectangle starts at or right of the client's right
    // edge; else cuts it there.
    static bool clipToWindow(QRectF& rectangle, const QRectF& client);
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;
    bool processRightMouseDragged(ChartMouseEvent& event) override;
    std::unique_ptr<QMenu> fillContextMenu(ChartMouseEvent& event) override;
    // Moves the window with the pointer; whether it was moving.
    bool trackMouse(ChartMouseEvent& event);
    QColor textColor() const;
    QColor backgroundColor() const;
    // Colours set from the settings page; the palette's when none.
    std::optional<QColor> customTextColor;
    std::optional<QColor> customBackgroundColor;

private:
    // The date (or time) text of a bar time in a zone and locale.
    QString dateTimeText(bool date, std::int64_t time, const std::string& zone, const std::string& locale);
    // The date and the time texts of bar times, for one zone and locale.
    BarTimeTexts dateTexts_{4096};
    BarTimeTexts timeTexts_{4096};
    void drawItems(QPainter& painter, const std::vector<InfoWindowItemType>& rows, const QRectF& client);
    QRectF client() const;
};

} // namespace quantelo
