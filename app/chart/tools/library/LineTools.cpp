/*
 * Connects the three line tools to the tables that create them, show them and decode them from
 * JSON. Makers and decoders pass through local helpers that look for an existing row first, so a
 * repeated call leaves those rows as they are. A new line tool needs an entry in all three groups
 * to be created, displayed and read back.
 */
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

// Gives each pair of tool class and JSON type its own function, whose address can be handed to the
// decoder table.
template <class T, class Json>
std::shared_ptr<DataCacheTool> decodeTool(const Json& in, const DataCacheTool::Environment& environment) {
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
    const auto decoder = [](std::string_view name, ToolViewEncoder::Decoder decode,
                            ToolViewEncoder::PlainDecoder plain) {
        if (ToolViewEncoder::decoderOf(name) == nullptr) {
            ToolViewEncoder::registerClass(name, decode, plain);
        }
    };
    maker(DataCacheToolToolType::line, &LineDataCacheTool::make);
    maker(DataCacheToolToolType::horizontalLine, &HorizontalLineDataCacheTool::make);
    maker(DataCacheToolToolType::verticalLine, &VerticalLineDataCacheTool::make);
    // Views are passed on without a check here, so registerView decides what happens to a row
    // already filled.
    ToolView::registerView(DataCacheToolToolType::line, &LineToolView::make);
    ToolView::registerView(DataCacheToolToolType::horizontalLine, &HorizontalLineToolView::make);
    ToolView::registerView(DataCacheToolToolType::verticalLine, &VerticalLineToolView::make);
    // The string is the key the decoder is looked up by, so renaming the class must not change it.
    // Each class is registered for both JSON types, ordered and plain.
    decoder("LineDataCacheTool", &decodeTool<LineDataCacheTool, nlohmann::ordered_json>,
            &decodeTool<LineDataCacheTool, nlohmann::json>);
    decoder("HorizontalLineDataCacheTool", &decodeTool<HorizontalLineDataCacheTool, nlohmann::ordered_json>,
            &decodeTool<HorizontalLineDataCacheTool, nlohmann::json>);
    decoder("VerticalLineDataCacheTool", &decodeTool<VerticalLineDataCacheTool, nlohmann::ordered_json>,
            &decodeTool<VerticalLineDataCacheTool, nlohmann::json>);
}

} // namespace quantelo
