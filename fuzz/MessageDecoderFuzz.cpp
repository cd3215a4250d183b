// libFuzzer target of the stream decoder: the input is cut into chunks whose
// sizes come from its first two bytes, and fed to one decoder as a connection
// would feed it. Every decoded message is rendered once, to reach the texts.
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t step = 1 + ((static_cast<size_t>(data[0]) << 8 | data[1]) % 1024);
    data += 2;
    size -= 2;

    quantelo::MessageDecoder decoder;
    size_t pos = 0;
    while (pos < size) {
        const size_t n = size - pos < step ? size - pos : step;
        quantelo::MessageDecoder::Result result = decoder.decode(data + pos, n);
        for (const auto& message : result.messages) {
            (void)message->description();
        }
        pos += n;
    }
    // The whole input in one piece must not crash either.
    quantelo::MessageDecoder whole;
    (void)whole.decode(data, size);
    return 0;
}
