#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Message;
struct RequestError;

// The first answer to one trading request (a new order, a replace, a
// cancel, a close, a reverse, a position change or an exercise), as the view
// that sent it hears it: the server took the request (its first report of the
// order or position came), refused it (a business reject, the library's own
// check, no connection to send it on), or did not answer within the
// connection's reply time-out. What the request did arrives as usual through
// the order and position messages; the answer only ends the request's road.
struct TradeAnswer {
    enum class Kind { accepted, refused, timedOut };
    Kind kind = Kind::accepted;
    // Why, for a refusal or a time-out: the server's comment or the
    // library's text, in the user's language; empty for an acceptance.
    std::string text;
    // A refusal the session's event log has told the user of already (a
    // business reject it announces); any other refusal is the hearer's to
    // tell.
    bool toldByEventLog = false;

    static TradeAnswer accepted() { return {}; }
    static TradeAnswer refused(std::string text);
    static TradeAnswer timedOut();
    // The answer a request's completion carries: a reply is an acceptance,
    // unless it is the order's first report with the status refused (a
    // refusal in the report's comment); a business reject or a failure to
    // send is a refusal, the reply time-out a time-out.
    static TradeAnswer ofReply(const std::shared_ptr<Message>& reply,
                               const std::optional<RequestError>& error);

    bool isAccepted() const { return kind == Kind::accepted; }
};

// Runs once per request, on "trade_queue" or on the caller's thread when the
// request never left (a refusal of the library's own check).
using TradeAnswerHandler = std::function<void(const TradeAnswer& answer)>;

// The request completion that hands the request's first answer to the
// handler; none without a handler, so that the request is sent and forgotten.
std::function<void(const std::shared_ptr<Message>& reply, const std::optional<RequestError>& error)>
answeringCompletion(TradeAnswerHandler answer);
// Runs the handler, when there is one, with the answer.
void answerNow(const TradeAnswerHandler& handler, const TradeAnswer& answer);
// The answer about one of the operations of a call that sends several (the
// order or position id it is about).
using TradeAnswersHandler = std::function<void(std::int64_t id, const TradeAnswer& answer)>;

} // namespace quantelo
