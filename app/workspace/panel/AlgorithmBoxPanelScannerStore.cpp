/*
 * Passes each scanner question and subscription on to the AlgorithmBox that box_ answers at that
 * moment, and keeps no store between calls. A missing getter and a getter that answers null are
 * treated alike: questions give an empty list and subscriptions do nothing. Subscribers must
 * therefore subscribe again after the store is replaced.
 */
#include "workspace/panel/AlgorithmBoxPanelScannerStore.h"

#include "cache/AlgorithmBox.h"

namespace quantelo {

std::vector<PanelScannerStore::Available>
AlgorithmBoxPanelScannerStore::availableAlgorithms(AlgorithmType type,
                                                   const std::vector<std::int64_t>& ids) const {
    const auto box = box_ ? box_() : nullptr;
    return box ? box->availableAlgorithms(type, ids) : std::vector<Available>{};
}

std::vector<PanelScannerStore::Available>
AlgorithmBoxPanelScannerStore::availableAlgorithmsOfTypes(const std::vector<AlgorithmType>& types) const {
    const auto box = box_ ? box_() : nullptr;
    return box ? box->availableAlgorithmsOfTypes(types) : std::vector<Available>{};
}

void AlgorithmBoxPanelScannerStore::subscribe(AlgorithmType type, const Receiver& receiver) {
    // The shared pointer holds the store for the whole call, and an empty receiver is not passed
    // on.
    if (const auto box = box_ ? box_() : nullptr; box && receiver) {
        box->subscribeToType(type, receiver);
    }
}

void AlgorithmBoxPanelScannerStore::subscribeToAlgorithms(const std::vector<std::int64_t>& ids,
                                                          const Receiver& receiver) {
    if (const auto box = box_ ? box_() : nullptr; box && receiver) {
        box->subscribeToAlgorithms(ids, receiver);
    }
}

void AlgorithmBoxPanelScannerStore::unsubscribe(const Receiver& receiver) {
    if (const auto box = box_ ? box_() : nullptr; box && receiver) {
        box->removeDelegate(receiver);
    }
}

} // namespace quantelo
