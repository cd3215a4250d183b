#pragma once

#include "sim/Scenario.h"
#include "sim/WireTemplate.h"

#include <memory>
#include <vector>

namespace quantelo {
class Message;
} // namespace quantelo

namespace quantelo::sim {

// The trade node's instrument searches, answered from the scenario's
// instruments (its catalogue and the instruments of its transfer): an
// instrument-list request gets one short record per instrument whose name or
// description holds the request's text (any case), with its routes and its
// expirations without their option contracts, so that each option series
// reaches the client as a placeholder; a strikes request gets the option
// contracts of the expiration of its contract id. Runs on the simulator's
// thread only.
class InstrumentCatalogue {
public:
    explicit InstrumentCatalogue(const Scenario& scenario);

    static bool handles(const Message& request);
    // The answers to an instrument-list or strikes request.
    std::vector<std::shared_ptr<Message>> answer(const Message& request,
                                                 const Placeholders& placeholders) const;

private:
    std::shared_ptr<Message> listAnswer(const Message& request, const Placeholders& placeholders) const;
    std::shared_ptr<Message> strikesAnswer(const Message& request, const Placeholders& placeholders) const;

    std::vector<const WireTemplate*> instruments_;
};

} // namespace quantelo::sim
