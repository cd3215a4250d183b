#pragma once

#include "history/series/CashItemEnvironment.h"

#include <memory>

namespace quantelo {

class Session;

// What the session's bar series read of it: the instruments of its current
// cache, history loads through its server and the live data of its quote
// store. The series may outlive the session: once it has begun to go they
// read nothing of it (no instrument, no server, no delay) and start nothing.
std::shared_ptr<const CashItemEnvironment> makeCashItemEnvironment(Session& session);

} // namespace quantelo
