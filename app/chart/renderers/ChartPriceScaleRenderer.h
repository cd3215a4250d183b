#pragma once

#include "chart/renderers/ChartNumberScaleRenderer.h"
#include "chart/renderers/ChartTimeScaleRendererSettings.h"

#include <QFont>

#include <memory>

namespace quantelo {

class ChartCashItemSeries;
class SymbolInfo;

// A pane's price scale as the container needs it: the only renderer a
// collapsed pane still draws, and the strip its price labels are drawn in.
// It holds the chart's shared scale settings as its number settings. The
// scale's own drawing comes with its labels.
class ChartPriceScaleRenderer : public ChartNumberScaleRenderer {
public:
    // Without settings the scale makes its own.
    explicit ChartPriceScaleRenderer(std::shared_ptr<ChartTimeScaleRendererSettings> scaleSettings = nullptr)
        : ChartNumberScaleRenderer(scaleSettings ? scaleSettings
                                                 : std::make_shared<ChartTimeScaleRendererSettings>()),
          settings(std::static_pointer_cast<ChartTimeScaleRendererSettings>(numberSettings)) {}

    // The width the scale asks for with the series and symbol shown; every
    // pane of a drawing pass gets the widest.
    virtual double preferredWidth(const ChartCashItemSeries* /*series*/, const SymbolInfo* /*symbol*/) const {
        return 40;
    }

    // The height of the auto-scale band at the top of the scale.
    double autoScaleFullHeight = 0;
    // The font of the scale's texts and of the labels drawn on it.
    QFont scaleFont;
    std::shared_ptr<ChartTimeScaleRendererSettings> settings;
};

} // namespace quantelo
