#pragma once

#include "chart/renderers/SingleLineText.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace quantelo {

class CashItem;
class ChartCashItemSeries;
class ChartCashItemSeriesSettings;

// What a painted plate looked like, for the chart's test snapshot; `y` is
// the row's top.
struct IndicatorTestPlate {
    QString name;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// One plate of a pane's plate row: a band with a close cross, the item's
// name, a value box per line on the line's colour and an eye icon. It
// measures itself (calculateWidth), then paints where the row puts it
// (draw) and keeps the rectangles of its parts for the row's hit tests. What
// it prints comes from the overridable operations; this base has no lines
// and no value source. Main thread; only the value texts are read on the
// value source's queue, in one synchronous item per measurement (or one for
// all the plates that read the same source, `readValueTexts`), run on the
// main thread itself while the queue has nothing else to run.
// Texts are laid out and measured once while the text and the font stay the
// same, and drawn from that layout.
class PlateBase : public std::enable_shared_from_this<PlateBase> {
public:
    PlateBase();
    virtual ~PlateBase() = default;
    PlateBase(const PlateBase&) = delete;
    PlateBase& operator=(const PlateBase&) = delete;

    QRectF clientRectangle;
    QRectF closeRectangle;
    QRectF indicatorsRectangle;
    QRectF editRectangle;
    bool closePressed = false;
    bool selected = false;
    std::optional<QFont> font;
    double stringHeight = 0;
    double nameWidth = 0;
    QImage closeDef;
    QImage closeClick;
    QImage indicatorsVisible;
    QImage indicatorsUnvisible;
    QColor plateDefaultBrush;
    QColor plateSelectedBrush;
    QColor plateLineNotActiveTextColor;
    QColor plateLineActiveTextColor;
    QColor plateTextColorActive;
    QColor plateTextColorNotActive;
    QColor plateDividerColor;
    double lastWidth = 30;
    // One entry per line; grown when the item gains lines.
    std::vector<double> lastWidths;
    std::vector<QString> lastTexts;
    double closePadding = 4;
    double namePadding = 2;
    double settingsPadding = 2;
    double linePadding = 2;
    std::optional<IndicatorTestPlate> indicatorTestPlate;

    virtual bool hover() const { return hover_; }
    virtual void setHover(bool value) { hover_ = value; }
    virtual bool visibility() const { return visibility_; }
    virtual void setVisibility(bool value) { visibility_ = value; }

    // The font, images and colours from the theme.
    virtual void loadStyle();
    virtual QString name() const { return {}; }
    virtual QString valueText(std::int64_t bar, int line, const ChartCashItemSeriesSettings* settings) const;
    virtual QColor lineColor(int line) const;
    virtual int linesCount() const { return 0; }
    virtual bool isLineVisible(int /*line*/) const { return true; }
    virtual std::shared_ptr<CashItem> valueSource() const { return nullptr; }

    // Measures the plate for the bar under the pointer (or -1); the texts of
    // the value boxes are read then. A box grows to its text but never
    // shrinks.
    double calculateWidth(const ChartCashItemSeries* series, std::int64_t bar);
    // A plate whose value texts are wanted, for the series and bar it
    // measures against.
    struct ValueRequest {
        std::shared_ptr<PlateBase> plate;
        const ChartCashItemSeries* series = nullptr;
        std::int64_t bar = -1;
    };
    // The texts of the plates' value boxes, one list per request (empty for
    // a plate without lines or value source, and for a plate gone
    // meanwhile; a hidden line's text is empty): one synchronous hop onto
    // each value source's queue for all the plates reading it.
    static std::vector<std::vector<QString>> readValueTexts(const std::vector<ValueRequest>& requests);
    static std::vector<std::vector<QString>>
    readValueTexts(const std::vector<std::shared_ptr<PlateBase>>& plates, const ChartCashItemSeries* series,
                   std::int64_t bar);
    // Measures the plate with the texts read for it (`readValueTexts`; a line
    // without a text shows an empty box), as calculateWidth does.
    double measure(const std::vector<QString>& texts);
    // Paints the plate with its row top at (x, y) and the row's height;
    // `referenceHeight` is the chart's height.
    void draw(QPainter& painter, double x, double y, double height, double referenceHeight);

protected:
    // Sizes the per-line lists to linesCount (never down).
    void fitLines();

private:
    // The texts of the first `lines` lines at the bar (a hidden line's is
    // empty); on the value source's queue.
    std::vector<QString> textsAt(std::int64_t bar, int lines,
                                 const ChartCashItemSeriesSettings* settings) const;
    // A value box as a picture, drawn once and blended where the box shows
    // while its size, corners, colour and place within a pixel stay.
    struct BoxTile {
        double width = 0;
        double height = 0;
        double offsetX = 0;
        double offsetY = 0;
        double radius = 0;
        QColor colour;
        QImage image;
    };

    // Fills a line's value box, a rectangle with rounded corners.
    void fillBox(QPainter& painter, std::size_t line, const QRectF& box, double radius, const QColor& colour);

    bool hover_ = false;
    bool visibility_ = true;
    // The name, laid out while it and the font stay.
    SingleLineText name_;
    // The last value text measured for each line.
    std::vector<SingleLineText> measuredValues_;
    std::vector<BoxTile> boxTiles_;
};

} // namespace quantelo
