/*
 * Enters the long and short position tools into the maker, view and decoder tables. Maker and
 * decoder rows are filled only when empty, so calling this again does not replace them. The two
 * tools are registered alike, and what sets them apart lies in their own classes.
 */
#include "chart/tools/library/PositionTools.h"

#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/LongPositionDataCacheTool.h"
#include "chart/tools/library/LongPositionToolView.h"
#include "chart/tools/library/ShortPositionDataCacheTool.h"
#include "chart/tools/library/ShortPositionToolView.h"

namespace quantelo {

namespace {

// Binds the tool class and the JSON type at compile time, so one template yields the four decoder
// functions used below.
template <class T, class Json>
std::shared_ptr<DataCacheTool> decodePositionTool(const Json& in,
                                                  const DataCacheTool::Environment& environment) {
    return DataCacheTool::decodeAs<T>(in, environment);
}

} // namespace

void registerPositionTools() {
    // Rows already filled stay (a test may stand in its own class).
    const auto maker = [](DataCacheToolToolType type, DataCacheTool::Maker make) {
        if (!DataCacheTool::hasMaker(type)) {
            DataCacheTool::registerMaker(type, make);
        }
    };
    const auto decoder = [](std::string_view name, ToolViewEncoder::Decoder decode,
                            ToolViewEncoder::PlainDecoder plain) {
        // A null result means that no decoder is registered under this name yet.
        if (ToolViewEncoder::decoderOf(name) == nullptr) {
            ToolViewEncoder::registerClass(name, decode, plain);
        }
    };
    maker(DataCacheToolToolType::longPosition, &LongPositionDataCacheTool::make);
    maker(DataCacheToolToolType::shortPosition, &ShortPositionDataCacheTool::make);
    // These calls have no guard of their own, unlike the makers above and the decoders below.
    ToolView::registerView(DataCacheToolToolType::longPosition, &LongPositionToolView::make);
    ToolView::registerView(DataCacheToolToolType::shortPosition, &ShortPositionToolView::make);
    // The name must stay the one used in stored records, or their decoder is no longer found. The
    // ordered JSON version comes first and the plain one second, matching the helper's parameters.
    decoder("LongPositionDataCacheTool",
            &decodePositionTool<LongPositionDataCacheTool, nlohmann::ordered_json>,
            &decodePositionTool<LongPositionDataCacheTool, nlohmann::json>);
    decoder("ShortPositionDataCacheTool",
            &decodePositionTool<ShortPositionDataCacheTool, nlohmann::ordered_json>,
            &decodePositionTool<ShortPositionDataCacheTool, nlohmann::json>);
}

} // namespace quantelo
