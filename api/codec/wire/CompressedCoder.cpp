/*
 * Carries a byte-run field as a compressed container on the wire and back. Reading takes a length
 * and an algorithm byte from the scanner, inflates the payload within the room left, charges the
 * result to the frame's budget and hands it to the owner under the same field ID. Writing always
 * uses zlib. The two decompressors get their limit as an argument and know nothing of the budget.
 */
#include "codec/wire/FieldCoders.h"

#include "codec/wire/CodecLimits.h"
#include "codec/wire/DataScanner.h"
#include "codec/wire/DecodeBudget.h"
#include "codec/wire/FieldOwner.h"
#include "codec/wire/MessageCoderError.h"
#include "codec/wire/WireWriter.h"
#include "codec/wire/ZstdError.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <limits>

namespace quantelo {

namespace {

constexpr uint8_t kAlgorithmZlib = 0;
constexpr size_t kInflateChunk = 64 * 1024;

} // namespace

Bytes CompressedCoder::inflateZlib(const uint8_t* payload, size_t size, int64_t limit) {
    const size_t most = static_cast<size_t>(std::max<int64_t>(limit, 0));
    // Header (2 bytes), raw DEFLATE data, Adler-32 (4 bytes, not compared).
    if (size < 7)
        throw MessageCoderError::incorrectDecompression();
    // Raw mode below never sees these two bytes, so they are checked by hand: low nibble 8 means
    // DEFLATE, and the big-endian pair must divide by 31. For 78 5E that is 30814 = 31 * 994.
    const unsigned header = (static_cast<unsigned>(payload[0]) << 8) | payload[1];
    if ((payload[0] & 0x0F) != 8 || header % 31 != 0)
        throw MessageCoderError::incorrectDecompression();

    z_stream stream{};
    // Negative window bits select raw DEFLATE: zlib then expects neither the header skipped here
    // nor the trailer that avail_in leaves out.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw MessageCoderError::incorrectDecompression();
    // The payload came with a 4-byte signed length, so it fits an uInt.
    stream.next_in = const_cast<Bytef*>(payload + 2);
    stream.avail_in = static_cast<uInt>(size - 6);

    Bytes out;
    for (;;) {
        if (out.size() > most) {
            inflateEnd(&stream);
            throw MessageCoderError::incorrectDecompression();
        }
        // Never grow past one byte over the limit, so an oversized stream is
        // caught without allocating its whole content.
        const size_t chunk = std::min(kInflateChunk, most + 1 - out.size());
        const size_t before = out.size();
        out.resize(before + chunk);
        stream.next_out = out.data() + before;
        stream.avail_out = static_cast<uInt>(chunk);
        const int status = inflate(&stream, Z_NO_FLUSH);
        out.resize(before + (chunk - stream.avail_out));
        if (status == Z_STREAM_END)
            break;
        // Input used up with output room to spare means the end marker never came. A full output
        // buffer is no failure, even with no input left, since zlib may still hold output for the
        // next round.
        const bool starved = stream.avail_in == 0 && stream.avail_out != 0; // truncated stream
        if ((status != Z_OK && status != Z_BUF_ERROR) || starved ||
            (status == Z_BUF_ERROR && stream.avail_out != 0)) {
            inflateEnd(&stream);
            throw MessageCoderError::incorrectDecompression();
        }
    }
    inflateEnd(&stream);
    // The stream may end exactly on the one extra byte, which leaves the loop before its own check
    // runs.
    if (out.size() > most)
        throw MessageCoderError::incorrectDecompression();
    return out;
}

Bytes CompressedCoder::decompressZstd(const uint8_t* payload, size_t size, int64_t limit) {
    const unsigned long long stated = ZSTD_getFrameContentSize(payload, size);
    if (stated == ZSTD_CONTENTSIZE_ERROR)
        throw ZstdError(0, "not a zstd frame");
    // The stated size decides the allocation, so a frame without one is refused, and so is one
    // that states 0. An empty content therefore cannot arrive through zstd.
    if (stated == ZSTD_CONTENTSIZE_UNKNOWN || stated == 0)
        throw ZstdError(0, "frame states no content size");
    if (stated > static_cast<unsigned long long>(std::max<int64_t>(limit, 0)))
        throw MessageCoderError::incorrectDecompression();
    Bytes out(static_cast<size_t>(stated));
    const size_t result = ZSTD_decompress(out.data(), out.size(), payload, size);
    if (ZSTD_isError(result))
        throw ZstdError(static_cast<size_t>(ZSTD_getErrorCode(result)), ZSTD_getErrorName(result));
    if (result != out.size())
        throw ZstdError(0, "content shorter than stated");
    return out;
}

Bytes CompressedCoder::deflateZlib(const uint8_t* data, size_t size) {
    // Level 5 gives the header 78 5E.
    uLongf bound = compressBound(static_cast<uLong>(size));
    // bound goes in as the buffer's capacity and comes back as the length actually written, hence
    // the second resize.
    Bytes out(bound);
    if (compress2(out.data(), &bound, data, static_cast<uLong>(size), 5) != Z_OK)
        throw MessageCoderError::incorrectDecompression();
    out.resize(bound);
    return out;
}

void CompressedCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    const int64_t start = s.pointer();
    const int32_t length = s.readInt32();
    const uint8_t algorithm = s.readUInt8();
    // The algorithm byte is already read here and is not counted in length, so remaining() covers
    // the payload alone.
    if (length < 0 || length > s.remaining()) {
        s.setPointer(start);
        throw MessageCoderError::incorrectParsingLenght();
    }
    const uint8_t* payload = s.readRaw(length);
    // Inside a received frame, every container nested in it draws on the
    // frame's one budget, so nesting cannot multiply the limit.
    DecodeBudget* budget = s.budget();
    const int64_t room = budget != nullptr ? budget->inflateRoom() : kMaxFrameBytes;
    // Algorithm 0 is zlib; any other value is tried as zstd and fails there if the payload is no
    // such frame.
    Bytes inflated = algorithm == kAlgorithmZlib ? inflateZlib(payload, static_cast<size_t>(length), room)
                                                 : decompressZstd(payload, static_cast<size_t>(length), room);
    if (budget != nullptr)
        budget->chargeInflated(static_cast<int64_t>(inflated.size()));
    owner.setFieldByID(Field(id, std::move(inflated)));
}

void CompressedCoder::writeField(const IField& record, Bytes& out) const {
    const auto* value = record.getIf<std::vector<uint8_t>>();
    if (!value)
        throw MessageCoderError::incorrectTypeCast(record.wireID());
    // uLong is narrower than size_t on some platforms, where the casts in deflateZlib would cut
    // the size.
    if (value->size() > static_cast<size_t>(std::numeric_limits<uLong>::max()))
        throw MessageCoderError::incorrectTypeCast(record.wireID());
    Bytes stream;
    try {
        stream = deflateZlib(value->data(), value->size());
    } catch (const MessageCoderError&) {
        throw MessageCoderError::incorrectTypeCast(record.wireID());
    }
    if (stream.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw MessageCoderError::incorrectParsingLenght();
    // The size checks and the compression come before the first append, so their failures leave
    // out as it was. The length excludes the algorithm byte: a 20-byte stream is written as 20,
    // followed by 21 bytes.
    wire::appendFieldID(out, record.wireID());
    wire::appendBigEndian(out, static_cast<int32_t>(stream.size()));
    out.push_back(kAlgorithmZlib);
    out.insert(out.end(), stream.begin(), stream.end());
}

} // namespace quantelo
