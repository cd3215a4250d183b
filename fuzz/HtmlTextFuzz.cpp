// libFuzzer target of the HTML-to-text reader (notification and message texts).
#include "foundation/text/HtmlText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const quantelo::Bytes html(data, data + size);
    (void)quantelo::htmlPlainText(html);
    return 0;
}
