/*
 * Supplies the store behind PanelScannerStore::none(): queries answer empty lists and subscription
 * calls drop their receiver, so a caller without a real store needs no null check. All callers
 * share one static instance, built on the first call.
 */
#include "workspace/panel/PanelScannerStore.h"

namespace quantelo {

namespace {

class NoScannerStore final : public PanelScannerStore {
public:
    std::vector<Available> availableAlgorithms(AlgorithmType,
                                               const std::vector<std::int64_t>&) const override {
        return {};
    }
    std::vector<Available> availableAlgorithmsOfTypes(const std::vector<AlgorithmType>&) const override {
        return {};
    }
    void subscribe(AlgorithmType, const Receiver&) override {}
    void subscribeToAlgorithms(const std::vector<std::int64_t>&, const Receiver&) override {}
    void unsubscribe(const Receiver&) override {}
};

} // namespace

PanelScannerStore& PanelScannerStore::none() {
    static NoScannerStore store;
    return store;
}

} // namespace quantelo
