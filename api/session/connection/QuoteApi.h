#pragma once

#include "session/connection/Api.h"

#include <span>

namespace quantelo {

// The market-data connection of a route: the base set and the quote set.
// Level 1 and level 4 quotes, by far its most frequent messages, are read
// straight from their frames into typed messages (frameReaders): no generic
// message is made for them while nothing records the connection's messages.
class QuoteApi : public Api {
public:
    struct FrameReading {
        std::int16_t type;
        FrameReader read;
    };
    // The readers its connection registers; each makes the typed message the
    // quote set's row hands on for that frame, as an Api record (asRecord).
    static std::span<const FrameReading> frameReaders() noexcept;

    static std::shared_ptr<QuoteApi> create(std::weak_ptr<ApiDelegate> delegate = {}, ApiTimings timings = {},
                                            std::shared_ptr<ApiSessionContext> context = nullptr);

    const char* className() const override { return "QuoteApi"; }
    std::int32_t connectionMode() const override { return 5; }

protected:
    // Registers frameReaders with its connection, so every QuoteApi (a
    // subclass's too) reads its quotes straight into typed messages.
    QuoteApi(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings,
             std::shared_ptr<ApiSessionContext> context = nullptr);
    void handleMessage(const std::shared_ptr<Message>& message) override;
};

} // namespace quantelo
