#pragma once

// Where the scanner panels take their market scanners: the PanelContext's
// port, over the session's scanner store in the application (tests hand in
// their own). Receivers are held weakly: a panel owns its receiver, and a
// released one drops out by itself. Any thread; deliveries come on the
// store's thread.

#include "cache/AlgorithmDelegate.h"
#include "instruments/AlgorithmAvailable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo {

class PanelScannerStore {
public:
    using Available = std::shared_ptr<const AlgorithmAvailable>;
    using Receiver = std::shared_ptr<AlgorithmDelegate>;

    virtual ~PanelScannerStore() = default;

    // The available algorithms of the type; with ids, only those listed.
    virtual std::vector<Available> availableAlgorithms(AlgorithmType type,
                                                       const std::vector<std::int64_t>& ids) const = 0;
    // The available algorithms of each type in turn.
    virtual std::vector<Available>
    availableAlgorithmsOfTypes(const std::vector<AlgorithmType>& types) const = 0;
    // Every available algorithm of the type, the current lists handed over at once.
    virtual void subscribe(AlgorithmType type, const Receiver& receiver) = 0;
    virtual void subscribeToAlgorithms(const std::vector<std::int64_t>& ids, const Receiver& receiver) = 0;
    // Out of every algorithm's list; an algorithm left without receivers is stopped.
    virtual void unsubscribe(const Receiver& receiver) = 0;

    // A store that offers and subscribes nothing (a context without one). Stateless.
    static PanelScannerStore& none();
};

} // namespace quantelo
