#pragma once

#include "session/requests/ServerRequests.h"

#include <functional>
#include <memory>

namespace quantelo {

class DataCache;

// The accounts the request senders pick connections by, read from the data
// cache the source answers at each request (none when it answers nullptr).
ServerRequests::AccountSource requestAccountsOf(std::function<std::shared_ptr<DataCache>()> cacheSource);

} // namespace quantelo
