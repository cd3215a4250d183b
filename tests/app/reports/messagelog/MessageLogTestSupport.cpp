/*
 * Gives the message log tests a world without a network: a fake session, a cache with two routes,
 * test settings and a temporary data folder. The session plugs into the PanelContext through
 * callbacks, so a panel that switches logging on and sets a listener receives what a test passes
 * to log(). Work put on the main queue waits until a test drains it.
 */
#include "MessageLogTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Route.h"
#include "platform/BundleResources.h"
#include "settings/Settings.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <chrono>
#include <unordered_map>
#include <utility>

namespace quantelo::test {

// A record is dropped silently while logging is off or once the listener is gone; the weak
// reference doesn't keep a panel alive.
void FakeMessageLogSession::log(std::shared_ptr<KXMessageWrapper> record) {
    if (!enabled) {
        return;
    }
    if (const auto attached = listener.lock()) {
        attached->didLogMessage(std::move(record));
    }
}

// The callbacks capture this, so the session must outlive their use.
void FakeMessageLogSession::install(PanelContext& context) {
    context.messageLog.setEnabled = [this](bool on) {
        enabled = on;
        // Repeated values are kept too, so a test can check the exact sequence of switches.
        switches.push_back(on);
    };
    context.messageLog.setListener = [this](std::weak_ptr<SessionLoggingDelegate> given) {
        listener = std::move(given);
    };
    context.messageLog.isListener = [this](const SessionLoggingDelegate* asked) {
        const auto attached = listener.lock();
        // Without the null check, asking about null with no listener attached would compare null
        // with null and answer true.
        return asked != nullptr && attached.get() == asked;
    };
    context.messageLog.handOver = [this](std::vector<std::shared_ptr<KXMessageWrapper>> records) {
        handedOver.push_back(std::move(records));
    };
    context.connection.status = [this] { return status; };
}

std::shared_ptr<KXMessageWrapper> loggedMessage(std::int16_t type, const std::function<void(Message&)>& fill,
                                                KXMessageWrapperDirection direction, std::string host,
                                                std::uint16_t port) {
    // A negative type builds a Message without giving it one.
    auto message = type >= 0 ? std::make_shared<Message>(type) : std::make_shared<Message>();
    if (fill) {
        fill(*message);
    }
    return std::make_shared<KXMessageWrapper>(std::move(host), port, std::move(message), direction,
                                              "session-7");
}

MessageLogWorld::MessageLogWorld() : folder_(makeTempDir("messagelog")) {
    testApplication();
    // The panels' settings files go to a folder of the test's own.
    dataFolder_ = std::make_unique<ScopedDataFolder>(folder_.string());
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
    std::unordered_map<std::int32_t, std::shared_ptr<const Route>> byID;
    std::unordered_map<std::string, std::shared_ptr<const Route>> byName;
    for (const auto& [id, name] : {std::pair<std::int32_t, std::string>{7, "SIMDEMO"}, {8, "SIMSTOCKS"}}) {
        auto route = std::make_shared<Route>();
        route->routeID = id;
        route->name = name;
        // Both maps share one Route object, so a lookup by id and one by name reach the same
        // instance.
        byID.emplace(id, route);
        byName.emplace(name, route);
    }
    cache->routesDictionary.set(std::move(byID));
    cache->routeByNameDictionary.set(std::move(byName));
    context.lookups = SessionLookups::over(cache);
    context.settings = Settings::makeForTesting();
    session->install(context);
}

MessageLogWorld::~MessageLogWorld() {
    // Queued work runs while the context and session still exist. The context is then reset, which
    // drops the callbacks into the session, and the data folder override ends before its folder is
    // deleted. The error code keeps a failed removal from throwing out of the destructor.
    main.queue().drain();
    context = PanelContext();
    installColorThemeReader(nullptr);
    dataFolder_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool MessageLogWorld::drainUntil(const std::function<bool()>& condition) {
    // Waits five seconds at most, so a condition that is never met can't hang the run.
    return main.queue().drainUntil(condition, std::chrono::seconds(5));
}

void MessageLogWorld::drain() { main.queue().drain(); }

} // namespace quantelo::test
