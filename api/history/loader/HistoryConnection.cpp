/*
 * Opens history connections over QLConnection and passes their reports to a listener. The factory
 * built by protocolHistoryConnections() makes a relay that tags reports with the request's entry
 * number, connects, and returns a wrapper that owns both. A null result means that no connection
 * was started, while a later failure arrives through historyConnectionFailed().
 */
#include "history/loader/HistoryConnection.h"

#include "codec/transport/QLConnection.h"
#include "codec/wire/MessageID.h"
#include "platform/SerialQueue.h"

namespace quantelo {

namespace {

// Relays one QLConnection's reports to its listener with the entry number.
class HistoryConnectionRelay final : public QLConnectionDelegate {
public:
    // The listener is held weakly: once it is gone, reports are dropped without effect.
    HistoryConnectionRelay(std::weak_ptr<HistoryConnectionListener> listener, std::size_t entry)
        : listener_(std::move(listener)), entry_(entry) {}

    // An answer that cannot be decoded is reported as a failed connection, so the waiting request
    // ends at once instead of running into its timeout.
    void connectionDidFailCoding(QLConnection&, const CodingError&) override {
        if (auto listener = listener_.lock())
            listener->historyConnectionFailed(entry_, "the history answer could not be decoded");
    }
    void connectionDidReceiveMessage(QLConnection&, std::shared_ptr<Message> message) override {
        if (auto listener = listener_.lock())
            listener->historyConnectionReceived(entry_, message);
    }
    void connectionSocketDidFail(QLConnection&, std::error_code error) override {
        if (auto listener = listener_.lock())
            listener->historyConnectionFailed(entry_, "the history connection ended: " + error.message());
    }
    std::string name() const override { return "History;"; }

private:
    const std::weak_ptr<HistoryConnectionListener> listener_;
    const std::size_t entry_;
};

class ProtocolHistoryConnection final : public HistoryConnection {
public:
    ProtocolHistoryConnection(std::shared_ptr<HistoryConnectionRelay> relay,
                              std::shared_ptr<QLConnection> connection)
        : relay_(std::move(relay)), connection_(std::move(connection)) {}
    // Dropping the wrapper disconnects too, so an owner that never calls close() leaves no
    // connection running. After close() this is a second disconnect().
    ~ProtocolHistoryConnection() override { connection_->disconnect(); }

    void send(const std::shared_ptr<Message>& message) override { connection_->send(message); }
    void close() override { connection_->disconnect(); }

private:
    // Members are destroyed in reverse order, so the wrapper lets go of the connection before the
    // relay that it reports to.
    const std::shared_ptr<HistoryConnectionRelay> relay_;
    const std::shared_ptr<QLConnection> connection_;
};

} // namespace

HistoryConnectionFactory protocolHistoryConnections(ConnectionObservers observers,
                                                    std::chrono::milliseconds connectBudget) {
    return [observers = std::move(observers),
            connectBudget](const ServerInfo& server, SerialQueue& queue,
                           std::weak_ptr<HistoryConnectionListener> listener,
                           std::size_t entry) -> std::shared_ptr<HistoryConnection> {
        const auto host = server.host();
        const int port = server.port();
        // The range is checked before the port is narrowed to 16 bits, where 65536 would turn into
        // 0.
        if (!host || host->empty() || port <= 0 || port > 65535)
            return nullptr;
        auto relay = std::make_shared<HistoryConnectionRelay>(std::move(listener), entry);
        auto connection = QLConnection::create(relay, observers, connectBudget);
        // The node reads history answers in place (HistoryAnswerDecoder).
        connection->keepBodiesOf(static_cast<std::int16_t>(MessageID::historyFilesResponse));
        // checkSSL only decides whether a refused certificate is announced;
        // the socket verifies the certificate either way.
        if (!connection->connect(*host, static_cast<std::uint16_t>(port), server.secure(), false, queue))
            return nullptr;
        return std::make_shared<ProtocolHistoryConnection>(std::move(relay), std::move(connection));
    };
}

} // namespace quantelo
