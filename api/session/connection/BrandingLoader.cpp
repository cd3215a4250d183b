/*
 * Fetches branding rules and files from a branding server and keeps the rules in the user defaults
 * between runs. A rules request first hands the delegate the cached rules, then opens a connection
 * and asks the server; the answer goes to the delegate and replaces the cache. Rules and files use
 * separate connection slots, guarded by one mutex, and an incoming message is sorted by the slot
 * its connection occupies. The cache carries the build's date and time, so that rules tied to a
 * build can be dropped when another build reads them.
 */
#include "session/connection/BrandingLoader.h"

#include "codec/requests/MessageBuilder.h"
#include "codec/transport/QLConnection.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "decoders/general/ReplyMessageDecoders.h"
#include "foundation/concurrency/IdGenerator.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iostream>

namespace quantelo {

namespace {

constexpr std::uint16_t kDefaultBrandingPort = 8888;

// The rules whose values are web addresses, or a value that switches the
// feature off.
constexpr const char* kAddressRules[] = {
    "BRANDING_DEMOREGISTRATION_URL",
    "BRANDING_FORGOTPWD_URL",
    "BRANDING_COMPANY_URL",
    "BRANDING_IP_SERVICE_URL",
    "BRANDING_EXTERNAL_AUTHENTICATION_URL",
};

constexpr const char* kExternalAuthenticationRules[] = {
    "BRANDING_EXTERNAL_AUTHENTICATION_URL",
    "BRANDING_EXTERNAL_AUTHENTICATION_IOS_CLIENTID",
    "BRANDING_EXTERNAL_AUTHENTICATION_IOS_VERSION",
};

// Only the text is folded to lower case, and only for ASCII letters, so the prefix must be passed
// in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool isAcceptableAddress(std::string_view value) {
    if (value.empty() || value == "-1" || value == "0")
        return true;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (startsWithNoCase(value, scheme) && value.size() > scheme.size())
            return true;
    }
    return false;
}

// For "a,,b" the result is "a" and "b". The last piece ends at text.size(), which moves start one
// past it and ends the loop. The pieces are views, so the text must outlive them.
std::vector<std::string_view> splitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Every piece, empty ones included.
std::vector<std::string_view> splitAll(std::string_view text, char separator) {
    // Keeping empty pieces lets the constructor see "host:" as two pieces, the second empty, and
    // give it the default port.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The overrides belong to the process, not to one loader; read or set them only while holding
// buildStampMutex().
std::optional<std::string>& buildDateOverride() {
    static std::optional<std::string> value;
    return value;
}
std::optional<std::string>& buildTimeOverride() {
    static std::optional<std::string> value;
    return value;
}
Mutex& buildStampMutex() {
    static Mutex mutex;
    return mutex;
}

} // namespace

std::string brandingCompilerDate();
std::string brandingCompilerTime();

BrandingLoader::BrandingLoader(std::weak_ptr<BrandingLoaderDelegate> delegate,
                               std::optional<ServerSetting> serverSetting, UserDefaults& defaults,
                               SerialQueue& queue)
    : delegate_(std::move(delegate)), serverSetting_(std::move(serverSetting)), defaults_(defaults),
      queue_(queue) {
    if (!serverSetting_)
        return;
    secure_ = serverSetting_->brandingSsl;
    brandingKey_ = serverSetting_->brandingKey;
    const auto addresses = splitNonEmpty(serverSetting_->brandingUrl, ',');
    if (addresses.empty())
        return;
    const auto pieces = splitAll(addresses.front(), ':');
    // Only the first address of the list is used, and it must have exactly one colon. "host" or
    // "a:1:2" leaves host_ and port_ unset, which turns both requests into no-ops.
    if (pieces.size() != 2)
        return;
    host_ = std::string(pieces[0]);
    std::uint16_t port = 0;
    // The whole piece must be a number that fits 16 bits. "80x" stops before the end and "70000"
    // overflows, so both give 8888.
    const char* first = pieces[1].data();
    const char* last = first + pieces[1].size();
    const auto [end, error] = std::from_chars(first, last, port);
    port_ = (!pieces[1].empty() && error == std::errc() && end == last) ? port : kDefaultBrandingPort;
}

// The loader must be owned by a shared_ptr, because reconnect() passes weak_from_this() to the
// connection as its observer.
std::shared_ptr<BrandingLoader> BrandingLoader::create(std::weak_ptr<BrandingLoaderDelegate> delegate,
                                                       std::optional<ServerSetting> serverSetting,
                                                       UserDefaults& defaults, SerialQueue& queue) {
    return std::shared_ptr<BrandingLoader>(
        new BrandingLoader(std::move(delegate), std::move(serverSetting), defaults, queue));
}

// The new connection takes its slot before it connects, so its messages are recognised from the
// start, while a late message of the replaced one matches no slot and is dropped. The old one is
// disconnected after the lock is released, since the message callback takes the same mutex. Null
// means connecting failed and nothing may be sent.
std::shared_ptr<QLConnection> BrandingLoader::reconnect(bool forRules) {
    auto connection = QLConnection::create(weak_from_this());
    std::shared_ptr<QLConnection> previous;
    {
        MutexLock lock(mutex_);
        oldWasRequested_ = false;
        previous = std::exchange(forRules ? bConnection_ : csConnection_, connection);
    }
    if (previous)
        previous->disconnect();
    // The socket checks the server's certificate in every case; checkSSL only
    // says whether a refusal is announced to the user.
    if (!connection->connect(*host_, *port_, secure_, false, queue_))
        return nullptr;
    return connection;
}

void BrandingLoader::requestBranding() {
    if (!host_ || !port_)
        return;
    // The cache is read before connecting so that the delegate has rules to work with even if the
    // server cannot be reached.
    loadRulesFromCache();
    if (auto connection = reconnect(true))
        connection->send(MessageBuilder().brandingRules(brandingKey_));
}

void BrandingLoader::requestFile(const std::string& name) {
    if (!host_ || !port_)
        return;
    if (auto connection = reconnect(false))
        connection->send(
            MessageBuilder().fileRequest(name, static_cast<std::int32_t>(IdGenerator::nextID())));
}

// The key holds the full address list, not just the address in use, so a change to any part of it
// starts a separate cache entry.
std::string BrandingLoader::cacheKey() const {
    const std::string url = serverSetting_ ? serverSetting_->brandingUrl : std::string();
    const std::string key = serverSetting_ ? serverSetting_->brandingKey : std::string();
    return "BrandingLoading_" + url + "_" + key;
}

void BrandingLoader::saveRulesToCache(const BrandingRules& rules) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, value] : rules)
        object[name] = value;
    // The stamps go in after the rules and so win over a rule of the same name. An empty stamp
    // erases that name, so a server's rule cannot pass for a stamp.
    const std::string date = buildDate();
    const std::string time = buildTime();
    if (date.empty())
        object.erase(kCompileDateKey);
    else
        object[kCompileDateKey] = date;
    if (time.empty())
        object.erase(kCompileTimeKey);
    else
        object[kCompileTimeKey] = time;
    std::string text;
    try {
        text = object.dump();
    } catch (const nlohmann::json::exception&) {
        return; // a rule that is not UTF-8: nothing is stored
    }
    defaults_.setString(text, cacheKey());
}

// The cache is taken whole or not at all: one value that is not a string, or one unacceptable
// address, removes the entry and reads as no cache.
std::optional<BrandingRules> BrandingLoader::readCache() {
    const std::string key = cacheKey();
    const auto text = defaults_.stringForKey(key);
    if (!text)
        return std::nullopt;
    // With exceptions switched off, malformed text gives a discarded value, which the next line
    // tests.
    const nlohmann::json object = nlohmann::json::parse(*text, nullptr, false);
    bool sound = !object.is_discarded() && object.is_object();
    BrandingRules rules;
    if (sound) {
        for (const auto& [name, value] : object.items()) {
            if (!value.is_string()) {
                sound = false;
                break;
            }
            rules.emplace(name, value.get<std::string>());
        }
    }
    if (sound) {
        for (const char* rule : kAddressRules) {
            auto found = rules.find(rule);
            if (found != rules.end() && !isAcceptableAddress(found->second)) {
                sound = false;
                break;
            }
        }
    }
    if (!sound) {
        std::cout << "Branding cache " << key << " is damaged and is dropped" << std::endl;
        defaults_.removeObject(key);
        return std::nullopt;
    }
    return rules;
}

void BrandingLoader::loadRulesFromCache() {
    auto delegate = delegate_.lock();
    std::optional<BrandingRules> cached = readCache();
    if (!cached) {
        // Without a usable cache the delegate still gets a call, with an empty rule set marked as
        // cached.
        if (delegate)
            delegate->rulesReceived({}, true);
        return;
    }
    auto storedValue = [&](const char* name) -> std::optional<std::string> {
        auto found = cached->find(name);
        return found == cached->end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    // An empty stamp counts as absent, matching how saveRulesToCache() leaves it out; otherwise a
    // build without stamps would never match its own cache.
    auto current = [](const std::string& value) {
        return value.empty() ? std::nullopt : std::optional<std::string>(value);
    };
    // A difference in either stamp means another build wrote the cache. The external
    // authentication rules are then removed from the copy handed on, while the stored entry stays
    // as it is until the server answers.
    if (storedValue(kCompileDateKey) != current(buildDate()) ||
        storedValue(kCompileTimeKey) != current(buildTime())) {
        for (const char* rule : kExternalAuthenticationRules)
            cached->erase(rule);
    }
    if (delegate)
        delegate->rulesReceived(*cached, true);
}

void BrandingLoader::connectionDidFailCoding(QLConnection&, const CodingError&) {}

void BrandingLoader::connectionDidReceiveMessage(QLConnection& connection, std::shared_ptr<Message> message) {
    if (!message)
        return;
    std::shared_ptr<QLConnection> rulesConnection;
    std::shared_ptr<QLConnection> fileConnection;
    {
        // The slots are copied under the lock and compared after it, so decoding and the
        // delegate's calls run without the mutex held, and the delegate may start a new request
        // from inside them.
        MutexLock lock(mutex_);
        rulesConnection = bConnection_;
        fileConnection = csConnection_;
    }
    const auto type = messageIDFromRaw(static_cast<std::uint16_t>(message->type()));
    if (&connection == rulesConnection.get()) {
        // Only the rules answer: a reject or logout on this connection must not
        // wipe the rules in force and the cache.
        if (type != MessageID::brandingRulesResp)
            return;
        const auto response = BrandingRulesResponseDecoder::decode(*message);
        if (auto delegate = delegate_.lock())
            delegate->rulesReceived(response->rulesMap, false);
        // Saved even when the delegate is gone, so the next request starts from these rules.
        saveRulesToCache(response->rulesMap);
    } else if (&connection == fileConnection.get()) {
        if (type != MessageID::fileResponse)
            return;
        const auto file = FileMessageDecoder::decode(*message);
        if (auto delegate = delegate_.lock())
            delegate->fileReceived(*file);
    }
}

// An override that is set but empty still wins over the compiler's date, and then counts as no
// stamp.
std::string BrandingLoader::buildDate() {
    MutexLock lock(buildStampMutex());
    return buildDateOverride() ? *buildDateOverride() : brandingCompilerDate();
}

std::string BrandingLoader::buildTime() {
    MutexLock lock(buildStampMutex());
    return buildTimeOverride() ? *buildTimeOverride() : brandingCompilerTime();
}

// Affects every loader in the process. Passing nullopt for either value brings back the compiler's
// own.
void BrandingLoader::setBuildStampForTesting(std::optional<std::string> date,
                                             std::optional<std::string> time) {
    MutexLock lock(buildStampMutex());
    buildDateOverride() = std::move(date);
    buildTimeOverride() = std::move(time);
}

} // namespace quantelo
