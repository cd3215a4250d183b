/*
 * Registers the shape, Gann and Elliott wave tools so that the chart can make them, show them and
 * read them back from storage. One table row ties a tool type to its maker, its view maker, its
 * stored class name and its decoders, and registerShapeTools passes the rows to the three
 * registries. A later call meets filled rows and leaves the makers and decoders in place.
 */
#include "chart/tools/library/ShapeTools.h"

#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/AndrewsPitchforkDataCacheTool.h"
#include "chart/tools/library/AndrewsPitchforkToolView.h"
#include "chart/tools/library/BaseElliottWaveDataCacheTool.h"
#include "chart/tools/library/BaseElliottWaveToolView.h"
#include "chart/tools/library/BaseGannDataCacheTool.h"
#include "chart/tools/library/GannFanToolView.h"
#include "chart/tools/library/GannGridDataCacheTool.h"
#include "chart/tools/library/GannGridToolView.h"
#include "chart/tools/library/GannLineToolView.h"
#include "chart/tools/library/PolygonDataCacheTool.h"
#include "chart/tools/library/PolygonToolView.h"
#include "chart/tools/library/PriceChannelDataCacheTool.h"
#include "chart/tools/library/PriceChannelToolView.h"
#include "chart/tools/library/RectangleDataCacheTool.h"
#include "chart/tools/library/RectangleToolView.h"
#include "chart/tools/library/TriangleDataCacheTool.h"

#include <QCoreApplication>
#include <QThread>

namespace quantelo {

namespace {

// One template serves both JSON types, since the encoder takes a separate function pointer for
// ordered and for plain JSON.
template <class T, class Json>
std::shared_ptr<DataCacheTool> decodeShape(const Json& in, const DataCacheTool::Environment& environment) {
    return DataCacheTool::decodeAs<T>(in, environment);
}

// What the registries need to know about one tool. The class name is a view of a string literal,
// so it stays valid for the whole run.
struct ShapeRow {
    DataCacheToolToolType type;
    std::string_view className;
    DataCacheTool::Maker maker;
    ToolView::Maker view;
    ToolViewEncoder::Decoder decoder;
    ToolViewEncoder::PlainDecoder plainDecoder;
};

// Fills a row from the model class, so that maker and decoders cannot belong to different classes.
// The view is passed apart because several models share one: triangle and polygon use
// PolygonToolView, the five waves BaseElliottWaveToolView.
template <class T>
ShapeRow shapeRow(DataCacheToolToolType type, std::string_view className, ToolView::Maker view) {
    return {type,
            className,
            &T::make,
            view,
            &decodeShape<T, nlohmann::ordered_json>,
            &decodeShape<T, nlohmann::json>};
}

} // namespace

void registerShapeTools() {
    // The thread is not compared while there is no application object, as there is then no main
    // thread to compare with. In a release build Q_ASSERT does nothing.
    Q_ASSERT(QCoreApplication::instance() == nullptr ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
    using Kind = DataCacheToolToolType;
    // A further tool needs one row here and the includes of its model and view; the table lives
    // for the length of the call.
    const ShapeRow rows[] = {
        shapeRow<RectangleDataCacheTool>(Kind::rectangle, "RectangleDataCacheTool", &RectangleToolView::make),
        shapeRow<TriangleDataCacheTool>(Kind::triangle, "TriangleDataCacheTool", &PolygonToolView::make),
        shapeRow<PolygonDataCacheTool>(Kind::polygon, "PolygonDataCacheTool", &PolygonToolView::make),
        shapeRow<PriceChannelDataCacheTool>(Kind::priceChanel, "PriceChannelDataCacheTool",
                                            &PriceChannelToolView::make),
        shapeRow<AndrewsPitchforkDataCacheTool>(Kind::andrewsPitchFork, "AndrewsPitchforkDataCacheTool",
                                                &AndrewsPitchforkToolView::make),
        shapeRow<GannLineDataCacheTool>(Kind::gannLine, "GannLineDataCacheTool", &GannLineToolView::make),
        shapeRow<GannFanDataCacheTool>(Kind::gannFan, "GannFanDataCacheTool", &GannFanToolView::make),
        shapeRow<GannGridDataCacheTool>(Kind::gannGrid, "GannGridDataCacheTool", &GannGridToolView::make),
        shapeRow<ElliottImpulseWaveDataCacheTool>(Kind::elliottImpulseWave, "ElliottImpulseWaveDataCacheTool",
                                                  &BaseElliottWaveToolView::make),
        shapeRow<ElliottCorrectionWaveDataCacheTool>(Kind::elliottCorrectionWave,
                                                     "ElliottCorrectionWaveDataCacheTool",
                                                     &BaseElliottWaveToolView::make),
        shapeRow<ElliottTriangleWaveDataCacheTool>(
            Kind::elliottTriangleWave, "ElliottTriangleWaveDataCacheTool", &BaseElliottWaveToolView::make),
        shapeRow<ElliottTripleComboWaveDataCacheTool>(Kind::elliottTripleComboWave,
                                                      "ElliottTripleComboWaveDataCacheTool",
                                                      &BaseElliottWaveToolView::make),
        shapeRow<ElliottDoubleComboWaveDataCacheTool>(Kind::elliottDoubleComboWave,
                                                      "ElliottDoubleComboWaveDataCacheTool",
                                                      &BaseElliottWaveToolView::make),
    };
    // Rows already filled stay (a test may stand in its own class).
    for (const ShapeRow& row : rows) {
        // Makers and decoders are tested apart, so a type that has a maker already still gets a
        // missing decoder.
        if (!DataCacheTool::hasMaker(row.type)) {
            DataCacheTool::registerMaker(row.type, row.maker);
        }
        ToolView::registerView(row.type, row.view);
        if (ToolViewEncoder::decoderOf(row.className) == nullptr) {
            ToolViewEncoder::registerClass(row.className, row.decoder, row.plainDecoder);
        }
    }
}

} // namespace quantelo
