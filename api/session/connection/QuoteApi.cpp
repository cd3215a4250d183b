/*
 * Runs a connection that decodes level 1 and level 4 quote frames straight into typed records and
 * dispatches its other messages through the quote message set. The constructor walks the reader
 * table and registers each entry with the connection under its frame type. From then on a reader
 * turns a frame body into a record, or returns null when the decoder yields no quote.
 */
#include "session/connection/QuoteApi.h"

#include "codec/transport/QLConnection.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldOwner.h"
#include "codec/wire/MessageID.h"
#include "decoders/quotes/QuoteMessageDecoders.h"

namespace quantelo {

namespace {

// A quote that answers a request goes the message road, where its reply
// handler sees the message.
constexpr std::uint64_t kQuoteLeftIds = FieldOwner::idMaskBit(static_cast<std::uint64_t>(FieldID::requestId));

// Each instantiation fixes one message type at compile time, so its plain function address fits
// the table below and no state has to be carried along.
template <MessageID Type>
ReadRecord readQuoteFrame(std::span<const std::uint8_t> body) {
    auto quote = QuoteMessageDecoder::readFrame(body, static_cast<std::int16_t>(Type), kQuoteLeftIds);
    if (!quote)
        return nullptr;
    return Api::asRecord(std::move(quote));
}

constexpr QuoteApi::FrameReading kQuoteFrameReaders[] = {
    {static_cast<std::int16_t>(MessageID::level1Quote), &readQuoteFrame<MessageID::level1Quote>},
    {static_cast<std::int16_t>(MessageID::level4Quote), &readQuoteFrame<MessageID::level4Quote>},
};

} // namespace

std::span<const QuoteApi::FrameReading> QuoteApi::frameReaders() noexcept { return kQuoteFrameReaders; }

QuoteApi::QuoteApi(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings,
                   std::shared_ptr<ApiSessionContext> context)
    : Api(std::move(delegate), timings, std::move(context)) {
    for (const FrameReading& reader : frameReaders())
        connection().readFramesOf(reader.type, reader.read);
}

std::shared_ptr<QuoteApi> QuoteApi::create(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings,
                                           std::shared_ptr<ApiSessionContext> context) {
    // make_shared cannot reach the protected constructor, so the object is built with new inside a
    // member function.
    return std::shared_ptr<QuoteApi>(new QuoteApi(std::move(delegate), timings, std::move(context)));
}

void QuoteApi::handleMessage(const std::shared_ptr<Message>& message) {
    dispatch(ApiMessageSet::quote, message);
}

} // namespace quantelo
