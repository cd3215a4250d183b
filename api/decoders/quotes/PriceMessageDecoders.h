#pragma once

// The rest of a quote connection's market data, and the snapshot answer that
// any connection receives. The day prices and the instrument prices always
// name their instrument (a missing tradable id or route id reads as 0); the
// subscription answer and the snapshot carry the moment they were decoded.

#include "codec/wire/FieldOwner.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/WireFields.h"
#include "messages/PriceMessages.h"

#include <cstdint>
#include <memory>
#include <span>

namespace quantelo {

// The day bar is the first quoteBar element; further elements are ignored. A
// bar type that names no case stays absent.
class InstrumentDayPricesMessageDecoder {
public:
    static std::shared_ptr<InstrumentDayPricesMessage> decode(const Message& message);
};

// A bar of a quote or history answer; every field absent until sent. The three
// sizes arrive as whole numbers and are kept as doubles.
class QuoteBarGroupDecoder {
public:
    static QuoteBarGroup decode(const FieldOwner& element);
    // An element of a kept body read in place (its group body, see
    // wire::WireField::groupBody): what decode answers for its records.
    static QuoteBarGroup decodeKept(std::span<const std::uint8_t> element);
};

// A history answer (historyFilesResponse) as its node reads it. An answer
// that kept its body (MessageDecoder::keepBodiesOf) is read in place and
// makes no records; any other is read from its records, with the same
// results.
class HistoryAnswerDecoder {
public:
    struct Head {
        std::int32_t requestId = 0; // 0 when not sent
        bool responceEnd = false;
        bool depthLimitReached = false;
    };
    static Head decodeHead(const Message& answer);

    // Calls visit(const QuoteBarGroup&) for every quoteBar element, in order.
    template <class Visit>
    static void forEachBar(const Message& answer, Visit&& visit) {
        if (answer.hasView()) {
            constexpr auto kBarGroup = static_cast<std::int32_t>(GroupType::quoteBar);
            wire::forEachWireField(answer.viewBody(), [&visit](const wire::WireField& field) {
                if ((field.kind == CoderKind::group || field.kind == CoderKind::longGroup) &&
                    field.groupType == kBarGroup)
                    visit(static_cast<const QuoteBarGroup&>(
                        QuoteBarGroupDecoder::decodeKept(field.groupBody())));
            });
            return;
        }
        if (const auto* groups = answer.groupsForType(GroupType::quoteBar))
            for (const auto& group : *groups)
                visit(static_cast<const QuoteBarGroup&>(QuoteBarGroupDecoder::decode(*group)));
    }
};

// The time is 0 when not sent; an empty auction end time stays absent, and so
// does a remaining side that names no case.
class InstrumentPricesMessageDecoder {
public:
    static std::shared_ptr<InstrumentPricesMessage> decode(const Message& message);
};

// One result per fieldSubscribe element, in order.
class SubscribeResponseMessageDecoder {
public:
    static std::shared_ptr<SubscribeResponseMessage> decode(const Message& message);
};

// A status or a subscribed kind that names no case reads as ok or none.
class SubscribeResponseGroupDecoder {
public:
    static SubscribeResponseGroup decode(const FieldOwner& element);
};

// One rate per crossRate element, in order; missing numbers read as 0.
class CrossRatesMessageDecoder {
public:
    static std::shared_ptr<CrossRatesMessage> decode(const Message& message);
};

// The instrument and the request number are -1 when not sent.
class SnapshotMessageDecoder {
public:
    static std::shared_ptr<SnapshotMessage> decode(const Message& message);
};

} // namespace quantelo
