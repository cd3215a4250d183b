/*
 * Turns the outcome of a trading request into one TradeAnswer and hands it to the waiting handler.
 * The completion made by answeringCompletion passes its reply and error to ofReply, which goes by
 * the error when there is one and otherwise looks into the reply. A refusal shows the words of the
 * reject or report when there are some, else a localized text.
 */
#include "stores/TradeAnswer.h"

#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "decoders/trading/MarketOperationDecoders.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/MarketOperationMessages.h"
#include "protocol/OrderEnums.h"
#include "services/EventLogBox.h"
#include "session/requests/ServerRequests.h"

namespace quantelo {

TradeAnswer TradeAnswer::refused(std::string text) {
    TradeAnswer answer;
    answer.kind = Kind::refused;
    answer.text = text.empty() ? localized("alert.trading.refused") : std::move(text);
    return answer;
}

TradeAnswer TradeAnswer::timedOut() {
    TradeAnswer answer;
    answer.kind = Kind::timedOut;
    answer.text = localized("alert.trading.noAnswer");
    return answer;
}

namespace {

// A server may refuse an order with the order's own first report (its
// status refused, the reason in its comment) rather than a business reject.
bool isRefusedOrderReport(const Message& reply, std::string& comment) {
    // The type is compared before decoding, so only an open-order message reaches the order
    // decoder.
    if (messageIDFromRaw(static_cast<std::uint16_t>(reply.type())) != MessageID::openOrder) {
        return false;
    }
    const std::shared_ptr<OrderMessage> report = OrderMessageDecoder::decode(reply);
    if (!report || report->status != OrderStatus::refused) {
        return false;
    }
    // A report without a comment leaves the text empty, which refused() replaces with the general
    // refusal text.
    comment = report->comment.value_or(std::string());
    return true;
}

} // namespace

TradeAnswer TradeAnswer::ofReply(const std::shared_ptr<Message>& reply,
                                 const std::optional<RequestError>& error) {
    // Without an error, even a missing reply counts as an acceptance.
    if (!error) {
        std::string comment;
        if (reply && isRefusedOrderReport(*reply, comment)) {
            return refused(std::move(comment));
        }
        return accepted();
    }
    switch (error->kind) {
    case RequestError::Kind::rejected: {
        TradeAnswer answer = refused(error->text);
        // Stays false for a reject without a code, so the hearer then has to tell the user.
        answer.toldByEventLog =
            error->rejectCode && EventLogBox::announcesReject(*error->rejectCode, error->text);
        return answer;
    }
    case RequestError::Kind::timedOut: return timedOut();
    case RequestError::Kind::noConnection:
    case RequestError::Kind::connection: return refused(localized("alert.trading.notSent"));
    case RequestError::Kind::refused: break;
    }
    // A request that could not be built: the library's own words stay in the
    // log; the user learns it was not sent.
    return refused(localized("alert.trading.notSent"));
}

RequestCompletion answeringCompletion(TradeAnswerHandler answer) {
    if (!answer) {
        // An empty completion can be tested for; a lambda around an empty handler would throw
        // std::bad_function_call when run.
        return {};
    }
    return [answer = std::move(answer)](const std::shared_ptr<Message>& reply,
                                        const std::optional<RequestError>& error) {
        answer(TradeAnswer::ofReply(reply, error));
    };
}

void answerNow(const TradeAnswerHandler& handler, const TradeAnswer& answer) {
    if (handler) {
        handler(answer);
    }
}

} // namespace quantelo
