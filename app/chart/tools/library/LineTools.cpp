#include "chart/tools/library/LineTools.h"

#include "chart/tools/HorizontalLineDataCacheTool.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/HorizontalLineToolView.h"
#include "chart/tools/library/LineDataCacheTool.h"
#include "chart/tools/library/LineToolView.h"
#include "chart/tools/library/VerticalLineDataCacheTool.h"
#include "chart/tools/library/VerticalLineToolView.h"

namespace quantelo {

namespace {

template <class T>
std::shared_ptr<DataCacheTool> decodeTool(const nlohmann::ordered_json& in,
                                          const DataCacheTool::Environment& environment) {
    return DataCacheTool::decodeAs<T>(in, environment);
}

} // namespace

void registerLineTools() {
    // Rows already filled stay (a test may stand in its own class).
    const auto maker = [](DataCacheToolToolType type, DataCacheTool::Maker make) {
        if (!DataCacheTool::hasMaker(type)) {
            DataCacheTool::registerMaker(type, make);
        }
    };
    const auto decoder = [](std::string_view name, ToolViewEncoder::Decoder decode) {
        if (ToolViewEncoder::decoderOf(name) == nullptr) {
            ToolViewEncoder::registerClass(name, decode);
        }
    };
    maker(DataCacheToolToolType::line, &LineDataCacheTool::make);
    maker(DataCacheToolToolType::horizontalLine, &HorizontalLineDataCacheTool::make);
    maker(DataCacheToolToolType::verticalLine, &VerticalLineDataCacheTool::make);
    ToolView::registerView(DataCacheToolToolType::line, &LineToolView::make);
    ToolView::registerView(DataCacheToolToolType::horizontalLine, &HorizontalLineToolView::make);
    ToolView::registerView(DataCacheToolToolType::verticalLine, &VerticalLineToolView::make);
    decoder("LineDataCacheTool", &decodeTool<LineDataCacheTool>);
    decoder("HorizontalLineDataCacheTool", &decodeTool<HorizontalLineDataCacheTool>);
    decoder("VerticalLineDataCacheTool", &decodeTool<VerticalLineDataCacheTool>);
}

} // namespace quantelo
