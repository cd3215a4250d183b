#pragma once

#include "codec/wire/CodecLimits.h"
#include "codec/wire/FrameReader.h"
#include "codec/wire/MessageCoderError.h"
#include "codec/wire/ZstdError.h"
#include "foundation/text/ByteBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace quantelo {

class DecodeBudget;
class FieldIDCoders;
class Message;
class SerialQueue;

// A failure of decoding: the codec's own error, or the zstd component's error
// from a compressed field, passed on unchanged.
using CodingError = std::variant<MessageCoderError, ZstdError>;

// Cuts the byte chunks of one connection, whatever their sizes, into messages.
//
// A frame is a 4-byte big-endian signed body length L (not counting itself)
// and L body bytes of fields, each a 2-byte field id and its coder's value
// bytes. A message of type 432 (compressed) is a container: its field
// compressedData holds further whole frames, which take its place among the
// results. Containers may nest (kMaxContainerDepth); all the containers of one
// received frame share one budget (DecodeLimits): together they inflate to at
// most kMaxFrameBytes, and the messages they carry take at most
// kMaxFrameMemoryBytes, else the frame fails with incorrectDecompression.
//
// The bytes after the last whole frame are kept as the tail and joined with the
// next chunk. They live in one growable buffer: a frame that arrives in many
// chunks is appended chunk by chunk and decoded once complete, so the cost is
// linear in the bytes received. A tail over 50,000,000 bytes fails the next
// chunk with invalidTail and is kept.
//
// On a failure the messages of the frames before the failing one are still
// returned, together with the error; the rest of the chunk is dropped and the
// tail is absent (except for the size limit above). The next chunk is taken to
// begin a frame.
//
// Each message is one allocation: its records are sized from its frame and
// stored with it; small blocks are recycled (wire::takeBlock). A frame of a
// frequent market-data type (level 1, level 2, level 4 quotes and depth
// packages) whose body holds only numbers, texts and groups of them, all
// whole, keeps its body instead: the typed decoders read it in place, and the
// records are made on first use (FieldOwner::makeView). A connection whose
// reader reads another type in place may ask for its bodies to be kept too
// (keepBodiesOf). A receiver that wants a type's frames as its own records
// registers a reader (readFramesOf): such a frame then makes no message at all.
// Bodies that could fail are always read record by record, so failures are
// reported as for any type. A caller that hands each result back with
// recycle() once it has delivered the messages spares the result lists'
// allocations as well; one that decodes with decodeReused() gets the decoder's
// own result, used again chunk after chunk, and moves no lists at all.
//
// Not thread-safe: used by one connection's receive path at a time. A decoder
// bound to a queue checks that it decodes on that queue (in builds with queue
// checks, see platform/QueueAffinity.h).
class MessageDecoder {
public:
    struct Result {
        // Written out: a defaulted constructor cleared the whole result,
        // error storage included, which cost more than the rest of a
        // one-frame decode's set-up.
        Result() noexcept {}
        Result(std::vector<std::shared_ptr<Message>>&& kept, std::vector<ReadRecord>&& keptRecords) noexcept
            : messages(std::move(kept)), records(std::move(keptRecords)) {}

        // In stream order. A null entry stands for the next of `records`: a
        // frame a reader read (readFramesOf). A chunk of such frames alone
        // has no entries: when `messages` is empty, `records` are all there
        // is, in stream order.
        std::vector<std::shared_ptr<Message>> messages;
        std::vector<ReadRecord> records;
        std::optional<CodingError> error;
    };

    explicit MessageDecoder(DecodeLimits limits = {});

    // Ties decode() to the queue: decoding anywhere else stops the program in
    // builds with queue checks. Unbound (the default), any one thread at a time
    // may decode.
    void bindToQueue(std::weak_ptr<const SerialQueue> queue) { queue_ = std::move(queue); }

    // Keeps the bodies of frames of the raw message type `type` as those of
    // the market-data types, for a receiver that reads them in place; other
    // decoders make their records as before.
    void keepBodiesOf(int16_t type);

    // Hands the frames of the raw message type `type` that come whole in a
    // chunk (not from inside a container) to `reader`; a frame it declines
    // goes the ordinary road. A later reader of the same type replaces the
    // earlier one.
    void readFramesOf(int16_t type, FrameReader reader);
    // While paused, every frame goes the ordinary road (for a receiver that
    // must see every message, such as a message log).
    void pauseFrameReaders(bool paused) noexcept { readersPaused_ = paused; }

    // Decodes a chunk (nested false) or a container's content (nested true: no
    // tail is used or kept, and an incomplete frame at its end is invalidTail).
    Result decode(const uint8_t* data, std::size_t size, bool nested = false);
    Result decode(const Bytes& chunk, bool nested = false) {
        return decode(chunk.data(), chunk.size(), nested);
    }

    // Takes back a result whose messages have been delivered: the messages are
    // released and the list is kept for the next decode.
    void recycle(Result&& result) noexcept;

    // Decodes a chunk as decode() does, into a result the decoder keeps for
    // the next chunk once it is handed back (recycle): for a receiver that
    // hands back every result, a chunk moves no lists, only the result.
    std::unique_ptr<Result> decodeReused(const uint8_t* data, std::size_t size);
    std::unique_ptr<Result> decodeReused(const Bytes& chunk) {
        return decodeReused(chunk.data(), chunk.size());
    }
    // Takes back a result of decodeReused() whose messages have been delivered.
    void recycle(std::unique_ptr<Result>&& result) noexcept {
        if (result) {
            result->messages.clear();
            result->records.clear();
            result->error.reset();
            if (!keptResult_) {
                keptResult_ = std::move(result);
            }
        }
    }

    // The pending bytes, absent when none are pending.
    std::optional<Bytes> tail() const;
    void setTail(std::optional<Bytes> tail);
    std::size_t tailSize() const noexcept { return pending_.size(); }

private:
    void checkQueue() const;
    void decodeInto(const uint8_t* data, std::size_t size, bool nested, Result& out);
    // Cuts frames from [data, data + size) into `out`; answers the offset of the
    // first byte that does not belong to a whole frame. Throws on failure.
    // firstDeclined: the first frame was offered to the readers already.
    std::size_t cutFrames(const uint8_t* data, std::size_t size, bool nested, int depth, DecodeBudget* budget,
                          Result& out, bool firstDeclined = false);
    // cutFrames into `out`, a failure as its error.
    void decodeGuarded(const uint8_t* data, std::size_t size, bool nested, Result& out, std::size_t& consumed,
                       bool firstDeclined = false);
    void giveBackLists(Result& out) noexcept;
    // Appends a message, giving the chunk's records before it their places.
    static void addMessage(Result& out, std::shared_ptr<Message>&& message);
    // Hands the whole frames at the start of [data, data + size) to their
    // readers while they take them; answers the bytes they took. `declined`
    // tells whether the frame after them is whole and no reader took it.
    std::size_t readLeadingFrames(const uint8_t* data, std::size_t size, Result& out, bool& declined);
    // Hands a whole frame's body to the reader of its type; true when the
    // reader took it (its record, and a null message once the chunk has
    // messages, are then in `out`).
    bool takeByReader(const uint8_t* body, std::size_t length, Result& out);
    // takeByReader for readLeadingFrames, where it is inline.
    bool takeFrame(const uint8_t* body, std::size_t length, Result& out);
    // The reader of a frame whose body begins with the type `type`; null when none.
    FrameReader readerOf(int16_t type) const noexcept;

    // Keeps [begin, end) as the tail.
    void keepTail(const uint8_t* begin, const uint8_t* end);
    // Makes room in the tail for `needed` bytes of a frame of the declared body
    // length (-1 while unknown).
    void growTail(std::size_t needed, int32_t declaredLength);

    // Completes the pending frame from the chunk; answers the chunk bytes used,
    // or nothing when the chunk ends before the frame does.
    std::optional<std::size_t> completePending(const uint8_t* data, std::size_t size);
    // Appends [data, data + size) to the tail.
    void appendTail(const uint8_t* data, std::size_t size);

    // How many records the last frame of a type and length held: the next
    // such frame (a quote like the last one) is sized without counting.
    struct SizeHint {
        uint32_t key = 0;
        int32_t length = -1;
        uint32_t fields = 0;
    };
    static constexpr int kSizeHintBits = 6;
    SizeHint& sizeHintFor(const uint8_t* body, int32_t length) noexcept;
    bool keepsBodyOf(int16_t type) const noexcept;

    const FieldIDCoders& fieldCoders_;
    const DecodeLimits limits_;
    Bytes pending_;
    std::array<SizeHint, std::size_t{1} << kSizeHintBits> sizeHints_{};
    std::vector<std::shared_ptr<Message>> spare_;
    std::vector<ReadRecord> spareRecords_;
    std::unique_ptr<Result> keptResult_;
    std::vector<int16_t> keptTypes_; // besides the market-data types
    struct TypeReader {
        int16_t type;
        FrameReader read;
    };
    std::vector<TypeReader> readers_;
    bool readersPaused_ = false;
    std::weak_ptr<const SerialQueue> queue_;
};

} // namespace quantelo
