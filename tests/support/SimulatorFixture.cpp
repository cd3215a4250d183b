#include "support/SimulatorFixture.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "support/TestPaths.h"
#include "support/TestPki.h"
#include "support/TestSession.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quantelo::test {

namespace {

std::filesystem::path scenarioFile(const std::string& file) {
    return sourceRoot() / "sim" / "scenarios" / file;
}

} // namespace

void trustTestRoot() {
    setenv("SSL_CERT_FILE", testPki().rootCert.c_str(), 1);
    setenv("SSL_CERT_DIR", testPki().emptyDir.c_str(), 1);
}

sim::Scenario scenario(const std::string& file) { return sim::loadScenario(scenarioFile(file)); }

sim::Scenario scenario(const std::string& file, const std::function<void(nlohmann::ordered_json&)>& edit) {
    std::ifstream in(scenarioFile(file));
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.str());
    edit(json);
    return sim::parseScenario(json.dump(), file);
}

void withoutGbpUsdScannerRight(nlohmann::ordered_json& json) {
    for (auto& message : json["transfer"]) {
        if (message["type"] == "productMessage" && message["fields"]["productID"] == 700) {
            message["groups"][0]["fields"]["instrumentIDs"] = {101, 401};
        }
    }
}

void withoutTimedReplies(nlohmann::ordered_json& json) {
    if (!json.contains("replies")) {
        return;
    }
    for (auto& rule : json["replies"]) {
        rule.erase("every");
    }
}

void timedRepliesEvery(nlohmann::ordered_json& json, std::chrono::milliseconds period) {
    if (!json.contains("replies")) {
        return;
    }
    for (auto& rule : json["replies"]) {
        if (rule.contains("every")) {
            rule["every"]["milliseconds"] = period.count();
        }
    }
}

void makeDemoTradable(nlohmann::ordered_json& json, std::int64_t accountID) {
    json["quotes"].erase("randomWalkMilliseconds");
    auto& transfer = json["transfer"];
    for (auto& message : transfer) {
        if (message["type"] == "route") {
            // Quotes and trading (bits 0 and 1) on the route.
            message["fields"]["tradeMode"] = 3;
        }
    }
    for (auto it = transfer.begin(); it != transfer.end(); ++it) {
        if ((*it)["type"] == "property" && (*it)["fields"]["value"] == "FUNCTION_TRADING=1" &&
            (*it)["fields"]["id"] == accountID) {
            for (const char* value : {"FUNCTION_TRADING_OUT_OF_SESSION=1", "SELF_TRADING=1",
                                      "VISIBILITY_ROUTE=-1", "VISIBILITY_INSTRUMENT_GROUP=-1"}) {
                auto rule = *it;
                rule["fields"]["value"] = value;
                it = transfer.insert(it + 1, rule);
            }
            break;
        }
    }
}

sim::SimulatorOptions simulatorOptions(bool tls) {
    sim::SimulatorOptions options;
    options.advertisedHost = "localhost";
    if (tls) {
        options.tls = sim::TlsFiles{testPki().leafChain, testPki().leafKey};
    }
    return options;
}

sim::SimulatorOptions simulatorOptions(const std::filesystem::path& chain, const std::filesystem::path& key) {
    auto options = simulatorOptions(false);
    options.tls = sim::TlsFiles{chain, key};
    return options;
}

namespace {

// The first port the system hands out to a socket bound to port 0 or
// connecting without a bind.
int firstEphemeralPort() {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 0;
    if (range >> low && low > 1024)
        return low;
    return 32768;
}

bool loopbackPortIsFree(uint16_t port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return false;
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = ::bind(socket, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    ::close(socket);
    return free;
}

// Ports below the ephemeral range are given by nobody but this helper, in
// this and the other test processes running side by side. Each port it gives
// is claimed for the rest of the process by a lock on a file named after it,
// so that no other process picks it while this one's platform is away (a
// restart's gap) or between the pick and the bind. The kernel drops a lock
// when its process ends, however it ends; a process that exits removes its
// files (still locked, so that no other process takes a file on its way out)
// and the folder once it is empty.
class PortClaims {
public:
    static PortClaims& shared() {
        static PortClaims claims;
        return claims;
    }

    bool claim(uint16_t port) {
        if (!folderMade_)
            return true; // nowhere to claim: the bind check alone decides
        const std::string file = folder_ + "/" + std::to_string(port);
        const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return true;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(descriptor);
            return false;
        }
        // A file its holder removed on its way out, locked here before the
        // removal, is no claim: the name may belong to a new file already.
        struct stat opened {};
        struct stat named {};
        if (::fstat(descriptor, &opened) != 0 || ::stat(file.c_str(), &named) != 0 ||
            opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
            ::close(descriptor);
            return false;
        }
        MutexLock lock(mutex_);
        held_.emplace_back(file, descriptor);
        return true;
    }

    ~PortClaims() {
        // A forked child's exit leaves its parent's claims alone.
        if (::getpid() != owner_)
            return;
        MutexLock lock(mutex_);
        for (const auto& [file, descriptor] : held_) {
            ::unlink(file.c_str());
            ::close(descriptor);
        }
        ::rmdir(folder_.c_str());
    }

private:
    PortClaims() { folderMade_ = ::mkdir(folder_.c_str(), 0700) == 0 || errno == EEXIST; }

    const std::string folder_ = "/tmp/quantelo-test-ports-" + std::to_string(::getuid());
    const pid_t owner_ = ::getpid();
    bool folderMade_ = false;
    Mutex mutex_;
    std::vector<std::pair<std::string, int>> held_ GUARDED_BY(mutex_);
};

} // namespace

void pinPortsBelowTheEphemeralRange(sim::SimulatorOptions& options) {
    const int end = firstEphemeralPort();
    const int begin = std::max(1025, end - 16384);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pick(begin, end - 1);
    std::set<uint16_t> taken;
    const auto freePort = [&] {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const auto port = static_cast<uint16_t>(pick(random));
            if (!taken.count(port) && loopbackPortIsFree(port) && PortClaims::shared().claim(port)) {
                taken.insert(port);
                return port;
            }
        }
        throw std::runtime_error("no free port below the ephemeral range");
    };
    for (uint16_t* port : {&options.entryPort, &options.tradePort, &options.brandingPort,
                           &options.recoveryPort, &options.quotePort, &options.historyPort})
        *port = freePort();
}

void SimulatorFixture::SetUp() {
    trustTestRoot();
    test::session().setServerProtocol(ServerProtocol(1, 14));
}

void SimulatorFixture::TearDown() {
    test::session().stop(std::nullopt);
    test::session().queues().tradeQueue().sync([] {});
    main_->drain();
    if (sim_) {
        sim_->stop();
    }
}

void SimulatorFixture::startSimulator(sim::Scenario scenario, bool tls) {
    sim_ = std::make_unique<sim::Simulator>(std::move(scenario), simulatorOptions(tls));
}

void SimulatorFixture::logOn(const std::string& connectionName, const std::string& appInstallID) {
    auto& session = test::session();
    UserParams user;
    user.login = "demo";
    user.password = "demo";
    user.appInstallID = appInstallID;
    session.connect(user, ServerInfo(sim_->address(sim::SimRole::entryPoint), sim_->isSecure()),
                    connectionName);
    ASSERT_TRUE(
        waitFor([&] { return session.sessionStatus() == SessionStatus::ready; }, std::chrono::seconds(20)))
        << "status " << static_cast<int>(session.sessionStatus());
}

bool SimulatorFixture::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    if (!main_->drainUntil(condition, timeout)) {
        return false;
    }
    // What the trade queue's item posts reaches the main queue when the item
    // ends, which may be a moment after the change the condition saw: let it
    // end and run what it posted, so the caller reads every notification of
    // the change (a logon's transfer end and status, say) on return.
    test::session().queues().tradeQueue().sync([] {});
    main_->drain();
    return true;
}

std::size_t SimulatorFixture::receivedCount(MessageID type, bool withAccessToken) const {
    std::size_t count = 0;
    for (const auto& received : sim_->received()) {
        if (received.message->type() == static_cast<std::int16_t>(type) &&
            (!withAccessToken || received.message->fieldByID(FieldID::accessToken))) {
            ++count;
        }
    }
    return count;
}

} // namespace quantelo::test
