// libFuzzer target of the SVG reader: downloaded image bytes, repaired as
// UTF-8 and parsed as XML with an <svg> root.
#include "foundation/svg/SVGNode.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    quantelo::SVGError error;
    quantelo::SVGNodePtr node = quantelo::svgNodeFromData(bytes, &error);
    if (node) {
        (void)node->boundingBox();
        (void)node->source().size();
    }
    return 0;
}
