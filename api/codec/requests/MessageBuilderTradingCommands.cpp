// Trading requests written from plain values: the commands on a price alert,
// and the client order ids every order request carries.

#include "codec/requests/MessageBuilder.h"

#include "codec/requests/MessageBuilderSupport.h"
#include "protocol/AlortEnums.h"

#include <atomic>

namespace quantelo {

using namespace messagebuilder;

namespace {

std::atomic<std::int64_t> clientOrderCounter{0};

} // namespace

std::int64_t MessageBuilder::nextClientOrderID() {
    return clientOrderCounter.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Message> MessageBuilder::commandAlort(std::int64_t alortID, AlortCommand command) const {
    auto message = makeRequest(MessageID::commandAlort);
    setInt64(*message, FieldID::alortId, alortID);
    setInt8(*message, FieldID::alortCommand, static_cast<std::int8_t>(command));
    return message;
}

} // namespace quantelo
