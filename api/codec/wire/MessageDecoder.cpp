#include "codec/wire/MessageDecoder.h"

#include "codec/wire/CodecLimits.h"
#include "codec/wire/DataScanner.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "platform/QueueAffinity.h"

#include <algorithm>

namespace quantelo {

namespace {

constexpr int16_t kCompressedType = 432;
constexpr uint16_t kMaxMessageType = 1500;

int32_t readLength(const uint8_t* p) noexcept {
    const uint32_t v = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                       (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
    return static_cast<int32_t>(v);
}

} // namespace

MessageDecoder::MessageDecoder() : fieldCoders_(FieldIDCoders::shared()) {}

std::optional<Bytes> MessageDecoder::tail() const {
    if (pending_.empty()) {
        return std::nullopt;
    }
    return pending_;
}

void MessageDecoder::setTail(std::optional<Bytes> tail) {
    if (tail) {
        pending_ = std::move(*tail);
    } else {
        pending_.clear();
        pending_.shrink_to_fit();
    }
}

void MessageDecoder::growTail(std::size_t needed, int32_t declaredLength) {
    // Grow in large steps, but never past the frame that is being gathered,
    // and never to more than eight times what has actually arrived: a frame
    // arriving in many small chunks is moved only a few times, and a peer that
    // merely announces a huge frame does not get memory for it.
    std::size_t room = needed * 8;
    if (declaredLength >= 0 && declaredLength <= kMaxFrameBytes) {
        room = std::min(room, static_cast<std::size_t>(declaredLength) + 4);
    }
    pending_.reserve(std::max(room, needed));
}

void MessageDecoder::keepTail(const uint8_t* begin, const uint8_t* end) {
    const auto have = static_cast<std::size_t>(end - begin);
    pending_.clear();
    if (have > pending_.capacity()) {
        growTail(have, have >= 4 ? readLength(begin) : -1);
    }
    pending_.insert(pending_.end(), begin, end);
}

std::size_t MessageDecoder::cutFrames(const uint8_t* data, std::size_t size, bool nested, int depth,
                                      std::vector<std::shared_ptr<Message>>& out) {
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t remaining = size - pos;
        if (remaining <= 4) {
            // A length on its own waits for the next chunk, even a zero one.
            if (nested) {
                throw MessageCoderError::invalidTail();
            }
            return pos;
        }
        const int32_t length = readLength(data + pos);
        const std::size_t body = pos + 4;
        if (length >= 0 && static_cast<uint64_t>(length) > size - body) {
            if (nested) {
                throw MessageCoderError::invalidTail();
            }
            return pos;
        }
        if (length < 0) {
            // No field can be read into a negative length.
            throw MessageCoderError::incorrectParsingLenght();
        }
        const std::size_t end = body + static_cast<std::size_t>(length);

        auto message = std::make_shared<Message>();
        // The scanner ends with the frame: a value that runs past the frame's
        // length fails as incorrectParsingLenght without reading the next frame.
        DataScanner scanner(data, end, static_cast<int64_t>(body));
        while (static_cast<std::size_t>(scanner.pointer()) < end) {
            fieldCoders_.readField(scanner, *message);
        }

        const IField* typeField = message->fieldByID(FieldID::messageType);
        const int16_t* typeValue = typeField ? typeField->getIf<int16_t>() : nullptr;
        const int16_t type = typeValue ? *typeValue : int16_t{-1};
        message->setType(type);
        if (static_cast<uint16_t>(type) > kMaxMessageType) {
            throw MessageCoderError::incorrectParsingMsgFieldID();
        }

        if (type == kCompressedType) {
            const IField* content = message->fieldByID(FieldID::compressedData);
            const Bytes* bytes = content ? content->getIf<Bytes>() : nullptr;
            if (!bytes || depth >= kMaxContainerDepth) {
                throw MessageCoderError::incorrectDecompression();
            }
            cutFrames(bytes->data(), bytes->size(), true, depth + 1, out);
        } else {
            out.push_back(std::move(message));
        }
        pos = end;
    }
    return pos;
}

MessageDecoder::Result MessageDecoder::decodeGuarded(const uint8_t* data, std::size_t size, bool nested,
                                                     std::vector<std::shared_ptr<Message>>& out,
                                                     std::size_t& consumed) {
    Result result;
    try {
        consumed = cutFrames(data, size, nested, 0, out);
    } catch (const MessageCoderError& error) {
        result.error = error;
        consumed = size;
    } catch (const ZstdError& error) {
        result.error = error;
        consumed = size;
    }
    result.messages = std::move(out);
    return result;
}

MessageDecoder::Result MessageDecoder::decode(const uint8_t* data, std::size_t size, bool nested) {
#if QUANTELO_QUEUE_CHECKS
    if (auto queue = queue_.lock()) {
        assertOnQueue(*queue);
    }
#endif
    std::vector<std::shared_ptr<Message>> out;
    std::size_t consumed = 0;

    if (nested || pending_.empty()) {
        // Straight from the caller's bytes; only what is left over is copied.
        Result result = decodeGuarded(data, size, nested, out, consumed);
        if (!nested && !result.error && consumed < size) {
            keepTail(data + consumed, data + size);
        }
        return result;
    }

    if (pending_.size() > static_cast<std::size_t>(kMaxFrameBytes)) {
        Result result;
        result.error = MessageCoderError::invalidTail();
        return result;
    }
    const std::size_t needed = pending_.size() + size;
    if (needed > pending_.capacity()) {
        uint8_t head[4] = {};
        const std::size_t have = std::min<std::size_t>(pending_.size(), 4);
        std::copy(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(have), head);
        std::copy(data, data + std::min<std::size_t>(4 - have, size), head + have);
        growTail(needed, needed >= 4 ? readLength(head) : -1);
    }
    pending_.insert(pending_.end(), data, data + size);
    if (pending_.size() >= 4) {
        const int32_t length = readLength(pending_.data());
        if (length >= 0 && static_cast<uint64_t>(length) > pending_.size() - 4) {
            // The frame is still incomplete: nothing to decode yet.
            return {};
        }
    }
    Bytes work;
    work.swap(pending_);
    Result result = decodeGuarded(work.data(), work.size(), false, out, consumed);
    if (!result.error && consumed < work.size()) {
        if (consumed == 0) {
            pending_.swap(work);
        } else {
            keepTail(work.data() + consumed, work.data() + work.size());
        }
    }
    return result;
}

} // namespace quantelo
