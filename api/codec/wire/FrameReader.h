#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace quantelo {

// A record read straight from a received frame by a FrameReader. The codec only
// carries it from the reader to the connection's receiver; its type is the one
// the receiver that registered the reader expects.
using ReadRecord = std::shared_ptr<void>;

// Reads the body of one whole received frame of the type it was registered
// for (MessageDecoder::readFramesOf) into its record, in one pass that checks
// the body as MessageDecoder checks a body it keeps. Answers null to leave the
// frame to the ordinary road: a body it cannot read in full, one that could
// fail, or one its receiver must see as a message. Called on the decoding
// thread; throws nothing but a failed allocation.
using FrameReader = ReadRecord (*)(std::span<const std::uint8_t> body);

} // namespace quantelo
