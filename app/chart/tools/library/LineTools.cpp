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
    DataCacheTool::registerMaker(DataCacheToolToolType::line, &LineDataCacheTool::make);
    DataCacheTool::registerMaker(DataCacheToolToolType::horizontalLine, &HorizontalLineDataCacheTool::make);
    DataCacheTool::registerMaker(DataCacheToolToolType::verticalLine, &VerticalLineDataCacheTool::make);
    ToolView::registerView(DataCacheToolToolType::line, &LineToolView::make);
    ToolView::registerView(DataCacheToolToolType::horizontalLine, &HorizontalLineToolView::make);
    ToolView::registerView(DataCacheToolToolType::verticalLine, &VerticalLineToolView::make);
    ToolViewEncoder::registerClass("LineDataCacheTool", &decodeTool<LineDataCacheTool>);
    ToolViewEncoder::registerClass("HorizontalLineDataCacheTool", &decodeTool<HorizontalLineDataCacheTool>);
    ToolViewEncoder::registerClass("VerticalLineDataCacheTool", &decodeTool<VerticalLineDataCacheTool>);
}

} // namespace quantelo
