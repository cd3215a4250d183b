#include "session/connection/ServerDelegate.h"

#include <string>

namespace quantelo {

namespace {

class ServerErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "server"; }
    std::string message(int value) const override {
        switch (static_cast<ServerErrc>(value)) {
        case ServerErrc::connectionError: return "connectionError";
        case ServerErrc::noEncryptedTradeAddress: return "no encrypted address for the trade node";
        case ServerErrc::noEncryptedQuoteAddress: return "no encrypted address for the quote node";
        case ServerErrc::noEncryptedHistoryAddress: return "no encrypted address for the history node";
        case ServerErrc::transferTimedOut: return "the initial transfer did not finish in time";
        }
        return "server error " + std::to_string(value);
    }
};

} // namespace

const std::error_category& serverErrorCategory() noexcept {
    static const ServerErrorCategory category;
    return category;
}

std::error_code make_error_code(ServerErrc errc) noexcept {
    return {static_cast<int>(errc), serverErrorCategory()};
}

bool ServerFailure::isNodeRefused() const {
    const auto* code = std::get_if<std::error_code>(&cause);
    return code && (*code == make_error_code(ServerErrc::noEncryptedTradeAddress) ||
                    *code == make_error_code(ServerErrc::noEncryptedQuoteAddress) ||
                    *code == make_error_code(ServerErrc::noEncryptedHistoryAddress));
}

std::string ServerFailure::reason() const {
    if (const auto* code = std::get_if<std::error_code>(&cause))
        return code->message();
    return description();
}

std::string ServerFailure::description() const {
    if (const auto* code = std::get_if<std::error_code>(&cause))
        return code->category().name() + std::string(": ") + code->message();
    return std::visit([](const auto& error) { return std::string("coding: ") + error.what(); },
                      std::get<CodingError>(cause));
}

void ServerDelegate::serverDidFinishTradesTransfer(Server&) {}
void ServerDelegate::serverDidLogonQuoteConnections(Server&) {}
void ServerDelegate::serverDidFinishTransfer(Server&) {}
void ServerDelegate::serverDidFailWithError(Server&, const ServerFailure&) {}
void ServerDelegate::serverDidLogoutWithReason(Server&, const std::string&, bool, LogoutType) {}
void ServerDelegate::serverDidReceiveMessage(Server&) {}

void ServerDelegate::serverDidChangeSilence(Server&, bool) {}

} // namespace quantelo
