#pragma once

// The market scanners' messages: the announcement of an algorithm and the
// results of each kind of scanner. A result message reads its algorithm id
// (0 when not sent), name (empty) and, where it has one, top-list size (0),
// then its realtime and delayed lists. Where results come wrapped in several
// wrapper groups, the records of every wrapper are kept, wrapper after
// wrapper; where a record has a delayed flag, every record of the delayed list
// carries it.

#include "messages/ScannerMessages.h"

#include <memory>

namespace quantelo {

class Message;

// A type that is not sent reads as raw 0 (highLow); kinds that name no case
// read as none, inactive and none. The country is -1 and the filter name empty
// when not sent; a time range without its kind or count is left out.
class AlgorithmAvailableMessageDecoder {
public:
    static std::shared_ptr<AlgorithmAvailableMessage> decode(const Message& message);
};

class AlgorithmGainersLosersMessageDecoder {
public:
    static std::shared_ptr<AlgorithmGainersLosersMessage> decode(const Message& message);
};

class AlgorithmHighLowMessageDecoder {
public:
    static std::shared_ptr<AlgorithmHighLowMessage> decode(const Message& message);
};

// The instrument id is -1 when not sent.
class AlgorithmTopVolumeMessageDecoder {
public:
    static std::shared_ptr<AlgorithmTopVolumeMessage> decode(const Message& message);
};

// One record per data group, also for a group without instruments.
class AlgorithmMostTradedMessageDecoder {
public:
    static std::shared_ptr<AlgorithmMostTradedMessage> decode(const Message& message);
};

class AlgorithmHistoricalGainersLosersMessageDecoder {
public:
    static std::shared_ptr<AlgorithmHistoricalGainersLosersMessage> decode(const Message& message);
};

// The name stays absent when not sent; the message is a snapshot unless the
// server says otherwise.
class AlgorithmHeatmapMessageDecoder {
public:
    static std::shared_ptr<AlgorithmHeatmapMessage> decode(const Message& message);
};

// The algorithm id stays absent when not sent.
class AlgorithmMarketConsensusMessageDecoder {
public:
    static std::shared_ptr<AlgorithmMarketConsensusMessage> decode(const Message& message);
};

} // namespace quantelo
