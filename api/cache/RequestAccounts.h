#pragma once

#include "session/requests/ServerRequests.h"

#include <functional>
#include <memory>

namespace quantelo {

class DataCache;

// What the request senders read of the session's caches: the accounts, the
// user and the product-history request ids from the data cache the source
// answers at each request, and the user's instrument look-up right from the
// setup cache (none when a source answers nullptr or is missing).
ServerRequests::AccountSource requestAccountsOf(std::function<std::shared_ptr<DataCache>()> cacheSource,
                                                std::function<std::shared_ptr<DataCache>()> setupSource = {});

} // namespace quantelo
