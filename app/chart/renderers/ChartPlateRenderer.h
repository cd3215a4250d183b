#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/PlateBase.h"

#include <QImage>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class ChartCashItemSeries;

// The info plates of a pane's header: one per overlay and per indicator
// shown in the pane. Its `rectangle` is the header band (moved 1 point left),
// `colloapserRectangle` the collapse button. It paints its plates left to
// right in the band, scrolls them with two arrows when they do not fit, and
// turns clicks on a plate into selection, removal of its indicator (the
// cross), switching its visibility (the eye) and opening its settings (the
// edit area). Main thread only.
class ChartPlateRenderer : public ChartBaseRenderer {
public:
    using PlateList = std::vector<std::shared_ptr<PlateBase>>;

    PlateList platesIndicator;
    PlateList platesOverlay;
    // The overlays' plates, then the indicators'.
    PlateList plates;
    std::shared_ptr<PlateBase> selectedPlate;
    QRectF colloapserRectangle;
    // The series and the bar under the pointer the plates measure against;
    // none and -1 when not set.
    std::function<std::shared_ptr<ChartCashItemSeries>()> series;
    std::function<std::int64_t()> hoverBar;
    // Gap between plates and from the band's left edge.
    double plateSpacing = 4;

    // What the plates ask of their chart; every member may be empty.
    struct ChartLink {
        // The plate stands for an indicator (only those are selected,
        // removed or edited).
        std::function<bool(const PlateBase&)> isIndicatorPlate;
        // Removes the plate's indicator from the chart.
        std::function<void(PlateBase&)> removePlate;
        // Opens the settings of the plate's indicator (a window the chart's
        // delegate opens without waiting for it).
        std::function<void(PlateBase&)> editPlate;
        std::function<void()> refresh;
    };
    ChartLink chart;

    // Where the plates are drawn and hit-tested, from the last drawing;
    // none before the first.
    std::optional<QRectF> clientRectangle;
    QRectF leftArrowRectangle;
    QRectF rightArrowRectangle;
    // Kept free of plates at the right end; nothing sets it.
    QRectF rollUpArrowRectangle;
    bool leftArrowPressed = false;
    bool rightArrowPressed = false;
    QImage scrollLeftDef;
    QImage scrollLeftClick;
    QImage scrollRightDef;
    QImage scrollRightClick;
    // The collapse arrow of an expanded and of a collapsed indicator pane.
    QImage indicatorsArrowDown;
    QImage indicarorsArrowUp;
    // How far the plates move per arrow click.
    double scrollStep = 25;
    // Offset of the first plate from the left of the client area; 0 or less.
    double scrollX = 0;
    // The width of all plates from the last drawing.
    double platesWidth = 0;
    // The width of an arrow without its picture.
    double arrowWidth = 12;

    ChartPlateRenderer();

    bool hasPlates() const { return !platesIndicator.empty() || !platesOverlay.empty(); }

    // Rebuilds `plates`; the selected plate stays while listed, else the
    // first plate (none for an empty row) becomes selected.
    void updatePlates();

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // Its strip while it draws plates.
    bool addTopInk(std::vector<QRectF>& areas, ChartWindow* window, const ChartWindowContainerBase& container,
                   const ChartRendererDrawingAdvancedParams* params) const override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    void processMouseExit(ChartMouseEvent& event) override;
    std::optional<QCursor> getCursor(ChartMouseEvent& event) override;

    // Lays out the arrows and the client area for plates `platesWidth` wide.
    void layoutArrows();

    // Reads the value texts of the rows' plates for their next drawing, one
    // hop onto each value source's queue for the plates of all the rows (a
    // row drawn without it reads its own texts).
    static void readRows(const std::vector<ChartPlateRenderer*>& rows);

private:
    // Texts readRows read, for the plates, series and bar they were read for.
    struct ReadTexts {
        PlateList plates;
        std::shared_ptr<ChartCashItemSeries> series;
        std::int64_t bar;
        std::vector<std::vector<QString>> texts;
    };

    // Whether the row draws now (and so measures its plates).
    bool drawsPlates() const;

    std::optional<ReadTexts> read_;

    bool isIndicatorPlate(const PlateBase& plate) const;
    void select(const std::shared_ptr<PlateBase>& plate);
    void drawArrow(QPainter& painter, const QRectF& area, const QImage& image, bool pointsLeft) const;
    // The pane's collapse arrow (shown only; the container takes its clicks).
    void drawCollapser(QPainter& painter, bool collapsed) const;
};

} // namespace quantelo
