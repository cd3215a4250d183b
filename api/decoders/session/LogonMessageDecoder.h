#pragma once

#include "messages/ClusterNodeGroup.h"
#include "messages/LogonMessage.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// The logon reply: the session, its tokens, the server's time zone and the
// cluster's nodes. A pure function of the message: the reply's word on plain
// connections for quotes and history is kept in the result for the server
// connection to act on.
class LogonMessageDecoder {
public:
    // The server's time zone is the zone of the reply's timeZoneId when the
    // system knows it, else the current zone, so a decoded reply always has one.
    static std::shared_ptr<LogonMessage> decode(const Message& message);
};

// One cluster node with its addresses by protocol (0 plain, 1 TLS, 2 FIX; a
// later address of a protocol replaces an earlier one; other protocols are
// skipped) and its history aggregations.
class ClusterNodeGroupDecoder {
public:
    static ClusterNodeGroup decode(const FieldOwner& element);
};

} // namespace quantelo
