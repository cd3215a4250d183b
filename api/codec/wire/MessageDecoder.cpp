#include "codec/wire/MessageDecoder.h"

#include "codec/wire/CodecLimits.h"
#include "codec/wire/DataScanner.h"
#include "codec/wire/DecodeBudget.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "platform/QueueAffinity.h"

#include <algorithm>
#include <cstdint>

namespace quantelo {

namespace {

constexpr int16_t kCompressedType = 432;

// The market-data types whose decoders read a kept body in place: a message
// of these types keeps its body instead of making records (see
// FieldOwner::makeView) when the body begins with its type.
constexpr bool keepsBody(int16_t type) noexcept {
    switch (type) {
    case 1:   // level1Quote
    case 102: // level2Quote
    case 104: // level4Quote
    case 111: // level2QuoteAggregated
        return true;
    default: return false;
    }
}

constexpr uint16_t kMaxMessageType = 1500;
// The tail's buffer is kept for the next partial frame up to this capacity.
constexpr std::size_t kKeptTailCapacity = 64 * 1024;

int32_t readLength(const uint8_t* p) noexcept {
    const uint32_t v = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                       (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
    return static_cast<int32_t>(v);
}

} // namespace

MessageDecoder::MessageDecoder(DecodeLimits limits)
    : fieldCoders_(FieldIDCoders::shared()), limits_(limits) {}

void MessageDecoder::keepBodiesOf(int16_t type) {
    if (!keepsBody(type) && std::find(keptTypes_.begin(), keptTypes_.end(), type) == keptTypes_.end())
        keptTypes_.push_back(type);
}

void MessageDecoder::readFramesOf(int16_t type, FrameReader reader) {
    for (TypeReader& known : readers_) {
        if (known.type == type) {
            known.read = reader;
            return;
        }
    }
    readers_.push_back(TypeReader{type, reader});
}

FrameReader MessageDecoder::readerOf(int16_t type) const noexcept {
    for (const TypeReader& known : readers_) {
        if (known.type == type)
            return known.read;
    }
    return nullptr;
}

bool MessageDecoder::keepsBodyOf(int16_t type) const noexcept {
    return keepsBody(type) || std::find(keptTypes_.begin(), keptTypes_.end(), type) != keptTypes_.end();
}

MessageDecoder::SizeHint& MessageDecoder::sizeHintFor(const uint8_t* body, int32_t length) noexcept {
    // Keyed by the message type when the body begins with it (as every server
    // message does) and by the length; a miss only costs the count.
    uint32_t key = static_cast<uint32_t>(length);
    if (length >= 4 && body[0] == 0 && body[1] == 0) {
        key = key * 0x9E3779B1u + (static_cast<uint32_t>(body[2]) << 8 | body[3]);
    }
    SizeHint& hint = sizeHints_[(key * 0x85EBCA6Bu) >> (32 - kSizeHintBits)];
    if (hint.key != key) {
        hint = SizeHint{key, -1, 0};
    }
    return hint;
}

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

inline void MessageDecoder::addMessage(Result& out, std::shared_ptr<Message>&& message) {
    if (out.messages.empty() && !out.records.empty()) [[unlikely]] {
        // The chunk's first message: the records before it get their places.
        out.messages.resize(out.records.size());
    }
    out.messages.push_back(std::move(message));
}

std::size_t MessageDecoder::cutFrames(const uint8_t* data, std::size_t size, bool nested, int depth,
                                      DecodeBudget* budget, Result& out, bool firstDeclined) {
    // A message, its control block and its place in the result list, with
    // room for the lists' growth.
    constexpr int64_t kMessageMemory = static_cast<int64_t>(sizeof(Message)) + 64;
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

        // A frame of a type a receiver reads itself goes to its reader, which
        // checks it in the same pass; one it declines goes on below. Only the
        // frames of a chunk: none from a container's content, nor a frame
        // whose reader has declined it already (readLeadingFrames).
        if (!nested && depth == 0 && !readers_.empty() && !readersPaused_ && !(firstDeclined && pos == 0) &&
            takeByReader(data + body, static_cast<std::size_t>(length), out)) {
            pos = end;
            continue;
        }

        // Every frame of the chunk has a budget of its own; the frames inside
        // its containers, at any depth, draw on it.
        DecodeBudget frameBudget(limits_);
        DecodeBudget& spending = depth == 0 ? frameBudget : *budget;
        if (depth > 0) {
            spending.chargeMemory(kMessageMemory);
        }
        // A frequent market-data message keeps its body, checked in one pass,
        // when nothing in it can fail: the frames of a connection only.
        if (depth == 0 && length >= 4 && data[body] == 0 && data[body + 1] == 0 &&
            keepsBodyOf(static_cast<int16_t>(data[body + 2] << 8 | data[body + 3]))) {
            FieldIDCoders::BodyScan scan;
            if (fieldCoders_.scanView(data + body, static_cast<std::size_t>(length), scan) &&
                keepsBodyOf(scan.type)) {
                auto message = FieldOwner::makeView<Message>(data + body, static_cast<std::size_t>(length),
                                                             scan.records, scan.ids);
                message->setType(scan.type);
                addMessage(out, std::move(message));
                pos = end;
                continue;
            }
        }
        // One allocation for the message and its records, sized from the frame.
        SizeHint& hint = sizeHintFor(data + body, length);
        const std::size_t expected =
            hint.length == length ? hint.fields
                                  : fieldCoders_.countFields(data + body, static_cast<std::size_t>(length));
        auto message = FieldOwner::makeForReading<Message>(expected);
        // The scanner ends with the frame: a value that runs past the frame's
        // length fails as incorrectParsingLenght without reading the next frame.
        DataScanner scanner(data, end, static_cast<int64_t>(body));
        scanner.setBudget(&spending, depth > 0);
        fieldCoders_.readFields(scanner, *message, static_cast<int64_t>(end));
        message->finishReading();
        hint.length = length;
        hint.fields = static_cast<uint32_t>(std::min<std::size_t>(message->fields().size(), UINT32_MAX));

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
            cutFrames(bytes->data(), bytes->size(), true, depth + 1, &spending, out);
        } else {
            addMessage(out, std::move(message));
        }
        pos = end;
    }
    return pos;
}

__attribute__((always_inline)) inline bool MessageDecoder::takeFrame(const uint8_t* body, std::size_t length,
                                                                     Result& out) {
    if (length < 4 || body[0] != 0 || body[1] != 0) {
        return false;
    }
    const FrameReader read = readerOf(static_cast<int16_t>(body[2] << 8 | body[3]));
    if (read == nullptr) {
        return false;
    }
    ReadRecord record = read({body, length});
    if (!record) {
        return false;
    }
    out.records.push_back(std::move(record));
    // Until the chunk has a message, its records stand alone.
    if (!out.messages.empty()) {
        out.messages.emplace_back();
    }
    return true;
}

bool MessageDecoder::takeByReader(const uint8_t* body, std::size_t length, Result& out) {
    return takeFrame(body, length, out);
}

std::size_t MessageDecoder::readLeadingFrames(const uint8_t* data, std::size_t size, Result& out,
                                              bool& declined) {
    // The frames a reader takes, one after another from the start of a chunk,
    // without the general cutting's set-up; the first frame that is anything
    // else (incomplete, of another type, declined) is left to cutFrames, which
    // takes the rest of the chunk as if it were a chunk of its own.
    declined = false;
    if (readers_.empty() || readersPaused_) {
        return 0;
    }
    std::size_t pos = 0;
    while (size - pos > 4) {
        const int32_t length = readLength(data + pos);
        if (length < 0 || static_cast<uint64_t>(length) > size - pos - 4) {
            break;
        }
        if (!takeFrame(data + pos + 4, static_cast<std::size_t>(length), out)) {
            declined = true;
            break;
        }
        pos += 4 + static_cast<std::size_t>(length);
    }
    return pos;
}

void MessageDecoder::decodeGuarded(const uint8_t* data, std::size_t size, bool nested, Result& out,
                                   std::size_t& consumed, bool firstDeclined) {
    try {
        consumed = cutFrames(data, size, nested, 0, nullptr, out, firstDeclined);
    } catch (const MessageCoderError& error) {
        out.error = error;
        consumed = size;
    } catch (const ZstdError& error) {
        out.error = error;
        consumed = size;
    }
}

void MessageDecoder::recycle(Result&& result) noexcept {
    result.messages.clear();
    if (result.messages.capacity() > spare_.capacity()) {
        spare_.swap(result.messages);
    }
    result.records.clear();
    if (result.records.capacity() > spareRecords_.capacity()) {
        spareRecords_.swap(result.records);
    }
}

void MessageDecoder::giveBackLists(Result& out) noexcept {
    // Nothing was decoded: the lists serve the next decode.
    spare_.swap(out.messages);
    spareRecords_.swap(out.records);
}

void MessageDecoder::appendTail(const uint8_t* data, std::size_t size) {
    const std::size_t needed = pending_.size() + size;
    if (needed > pending_.capacity()) {
        uint8_t head[4] = {};
        const std::size_t have = std::min<std::size_t>(pending_.size(), 4);
        std::copy(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(have), head);
        std::copy(data, data + std::min<std::size_t>(4 - have, size), head + have);
        growTail(needed, needed >= 4 ? readLength(head) : -1);
    }
    pending_.insert(pending_.end(), data, data + size);
}

std::optional<std::size_t> MessageDecoder::completePending(const uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    if (pending_.size() < 4) {
        used = std::min<std::size_t>(4 - pending_.size(), size);
        appendTail(data, used);
        if (pending_.size() < 4) {
            return std::nullopt;
        }
    }
    const int32_t length = readLength(pending_.data());
    if (length < 0) {
        return used; // cutting the frame reports it
    }
    const std::size_t frame = 4 + static_cast<std::size_t>(length);
    const std::size_t missing = frame > pending_.size() ? frame - pending_.size() : 0;
    if (missing > size - used) {
        appendTail(data + used, size - used);
        return std::nullopt;
    }
    appendTail(data + used, missing);
    return used + missing;
}

void MessageDecoder::checkQueue() const {
#if QUANTELO_QUEUE_CHECKS
    if (auto queue = queue_.lock()) {
        assertOnQueue(*queue);
    }
#endif
}

__attribute__((always_inline)) inline void MessageDecoder::decodeInto(const uint8_t* data, std::size_t size,
                                                                      bool nested, Result& out) {
    checkQueue();
    if (nested || pending_.empty()) {
        bool declined = false;
        const std::size_t read = nested ? 0 : readLeadingFrames(data, size, out, declined);
        if (read == size) {
            return;
        }
        // Straight from the caller's bytes; only what is left over is copied.
        std::size_t consumed = 0;
        decodeGuarded(data + read, size - read, nested, out, consumed, declined);
        consumed += read;
        if (!nested && !out.error && consumed < size) {
            keepTail(data + consumed, data + size);
        }
        return;
    }

    std::size_t consumed = 0;
    if (pending_.size() > static_cast<std::size_t>(kMaxFrameBytes)) {
        out.error = MessageCoderError::invalidTail();
        return;
    }
    // First the frame begun in an earlier chunk, from the tail; then the rest
    // of the chunk straight from the caller's bytes.
    const std::optional<std::size_t> used = completePending(data, size);
    if (!used) {
        return;
    }
    Bytes work;
    work.swap(pending_);
    const int32_t length = readLength(work.data());
    if (length <= 0 || work.size() != 4 + static_cast<std::size_t>(length)) {
        // An empty or negative length, or a tail set to more than one frame:
        // all of it is cut together with the chunk, as from one chunk.
        pending_.swap(work);
        appendTail(data + *used, size - *used);
        work.swap(pending_);
        decodeGuarded(work.data(), work.size(), false, out, consumed);
        if (!out.error && consumed < work.size()) {
            keepTail(work.data() + consumed, work.data() + work.size());
        }
        return;
    }
    decodeGuarded(work.data(), work.size(), false, out, consumed);
    if (out.error) {
        return; // the rest of the chunk is dropped
    }
    // The tail's buffer serves again unless a large frame made it large.
    if (work.capacity() <= kKeptTailCapacity) {
        work.clear();
        pending_.swap(work);
    }
    decodeGuarded(data + *used, size - *used, false, out, consumed);
    if (!out.error && consumed < size - *used) {
        keepTail(data + *used + consumed, data + size);
    }
}

MessageDecoder::Result MessageDecoder::decode(const uint8_t* data, std::size_t size, bool nested) {
    // Made from the kept lists, which the moves leave empty.
    Result out(std::move(spare_), std::move(spareRecords_));
    decodeInto(data, size, nested, out);
    if (out.messages.empty() && out.records.empty()) {
        giveBackLists(out);
    }
    return out;
}

std::unique_ptr<MessageDecoder::Result> MessageDecoder::decodeReused(const uint8_t* data, std::size_t size) {
    std::unique_ptr<Result> out = std::move(keptResult_);
    if (!out) [[unlikely]] {
        out = std::make_unique<Result>();
    }
    decodeInto(data, size, false, *out);
    return out;
}

} // namespace quantelo
