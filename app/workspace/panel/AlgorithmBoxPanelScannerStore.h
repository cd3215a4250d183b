#pragma once

#include "workspace/panel/PanelScannerStore.h"

#include <functional>
#include <memory>

namespace quantelo {

class AlgorithmBox;

// The panels' scanner port over the session's scanner store, asked for at
// each call (a data reset brings a new store with no subscribers). Without a
// store every question answers nothing and nothing is subscribed.
class AlgorithmBoxPanelScannerStore final : public PanelScannerStore {
public:
    explicit AlgorithmBoxPanelScannerStore(std::function<std::shared_ptr<AlgorithmBox>()> box)
        : box_(std::move(box)) {}

    std::vector<Available> availableAlgorithms(AlgorithmType type,
                                               const std::vector<std::int64_t>& ids) const override;
    std::vector<Available> availableAlgorithmsOfTypes(const std::vector<AlgorithmType>& types) const override;
    void subscribe(AlgorithmType type, const Receiver& receiver) override;
    void subscribeToAlgorithms(const std::vector<std::int64_t>& ids, const Receiver& receiver) override;
    void unsubscribe(const Receiver& receiver) override;

private:
    std::function<std::shared_ptr<AlgorithmBox>()> box_;
};

} // namespace quantelo
