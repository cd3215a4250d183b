// quantelo-sim: the simulated trading platform as a program. Prints the
// addresses it listens on and runs until interrupted.

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "foundation/concurrency/Mutex.h"
#include "sim/CertificateMaker.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"

#include <openssl/sha.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace quantelo;
using namespace quantelo::sim;

namespace {

const char* kUsage =
    "usage: quantelo-sim [--scenario FILE] [--tls CERT KEY] [--port N] [--trade-port N]\n"
    "                    [--branding-port N] [--recovery-port N] [--quote-port N]\n"
    "                    [--history-port N] [--host NAME]\n"
    "                    [--silent ROLE] [--repeat MATCH[:COUNT]] [--delay MATCH:MS]\n"
    "                    [--drop-mid-frame MATCH] [--record FILE] [--tokens FILE] [--quiet]\n"
    "       quantelo-sim --make-pki DIR\n"
    "\n"
    "  --scenario FILE       the scenario to play (default: the demo scenario)\n"
    "  --tls CERT KEY        every listener speaks TLS with this certificate chain and key (PEM)\n"
    "  --port N              the entry point's port (default: any free port)\n"
    "  --trade-port N        the trade node's port (default: any free port)\n"
    "  --branding-port N     the branding server's port (default: any free port)\n"
    "  --recovery-port N     the password recovery server's port (default: any free port)\n"
    "  --quote-port N        the quote node's port (default: any free port)\n"
    "  --history-port N      the history node's port (default: any free port)\n"
    "  --host NAME           the host name handed to clients in addresses (default: 127.0.0.1)\n"
    "  --silent ROLE         the role (entry, trade, branding, recovery, quote, history) answers\n"
    "                        nothing\n"
    "  --repeat MATCH:COUNT  matching messages are sent COUNT more times (default 1)\n"
    "  --delay MATCH:MS      matching messages are held MS milliseconds\n"
    "  --drop-mid-frame MATCH  the first matching message is cut and its connection dropped\n"
    "  --record FILE         every received message, with its connection and time, to FILE\n"
    "  --tokens FILE         the issued tokens are kept in FILE (as digests), and a simulator\n"
    "                        started again with the same FILE and scenario still takes them\n"
    "  --quiet               no log of connections and messages on standard output\n"
    "  --make-pki DIR        writes a certificate authority (DIR/ca.pem) and a server certificate\n"
    "                        for 127.0.0.1, ::1 and localhost signed by it (DIR/server.pem,\n"
    "                        DIR/server.key) for --tls, then exits\n"
    "\n"
    "  MATCH is a message type name, optionally with the text of its name field:\n"
    "  property/finishblocktransfer\n";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

uint16_t portArgument(const std::string& text) {
    try {
        size_t used = 0;
        const long value = std::stol(text, &used);
        if (used == text.size() && value >= 0 && value <= 65535)
            return static_cast<uint16_t>(value);
    } catch (const std::exception&) {
    }
    throw UsageError("not a port: " + text);
}

long numberArgument(const std::string& text, const std::string& what) {
    try {
        size_t used = 0;
        const long value = std::stol(text, &used);
        if (used == text.size() && value >= 0)
            return value;
    } catch (const std::exception&) {
    }
    throw UsageError("not a " + what + ": " + text);
}

// "type" or "type/name".
MessageMatch matchArgument(const std::string& text) {
    const size_t slash = text.find('/');
    const std::string type = text.substr(0, slash);
    const auto& types = messageIDAllTypesByName();
    auto it = types.find(type);
    if (it == types.end())
        throw UsageError("unknown message type: " + type);
    MessageMatch match;
    match.type = static_cast<int16_t>(it->second);
    if (slash != std::string::npos)
        match.fields.push_back(Field(FieldID::name, text.substr(slash + 1)));
    return match;
}

// "match:number" split at the last colon; the number may be optional.
std::pair<std::string, std::optional<std::string>> splitCount(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return {text, std::nullopt};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

std::string timestamp(std::chrono::system_clock::time_point time) {
    const auto seconds = std::chrono::system_clock::to_time_t(time);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::ostringstream out;
    out << std::put_time(&utc, "%Y-%m-%dT%H:%M:%S") << '.' << std::setw(3) << std::setfill('0') << millis
        << 'Z';
    return out.str();
}

// The SHA-256 of the file's bytes, in hexadecimal; empty when it cannot be read.
std::string scenarioDigest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        return {};
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    std::ostringstream out;
    for (unsigned char byte : digest)
        out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(byte);
    return out.str();
}

struct Arguments {
    std::string scenario = QUANTELO_SIM_DEFAULT_SCENARIO;
    SimulatorOptions options;
    std::vector<SimRole> silent;
    std::vector<std::pair<MessageMatch, int>> repeats;
    std::vector<std::pair<MessageMatch, long>> delays;
    std::vector<MessageMatch> cuts;
    std::string record;
    bool quiet = false;
    std::string makePki;
};

Arguments parse(int argc, char** argv) {
    Arguments args;
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc)
            throw UsageError(std::string(argv[i]) + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--scenario") {
            args.scenario = value(i);
        } else if (flag == "--tls") {
            TlsFiles files;
            files.certificateChain = value(i);
            files.privateKey = value(i);
            args.options.tls = files;
        } else if (flag == "--port") {
            args.options.entryPort = portArgument(value(i));
        } else if (flag == "--trade-port") {
            args.options.tradePort = portArgument(value(i));
        } else if (flag == "--branding-port") {
            args.options.brandingPort = portArgument(value(i));
        } else if (flag == "--recovery-port") {
            args.options.recoveryPort = portArgument(value(i));
        } else if (flag == "--quote-port") {
            args.options.quotePort = portArgument(value(i));
        } else if (flag == "--history-port") {
            args.options.historyPort = portArgument(value(i));
        } else if (flag == "--host") {
            args.options.advertisedHost = value(i);
        } else if (flag == "--silent") {
            const std::string role = value(i);
            auto parsed = simRoleFromText(role);
            if (!parsed)
                throw UsageError("unknown role: " + role +
                                 " (entry, trade, branding, recovery, quote or history)");
            args.silent.push_back(*parsed);
        } else if (flag == "--repeat") {
            auto [match, count] = splitCount(value(i));
            args.repeats.emplace_back(matchArgument(match),
                                      count ? static_cast<int>(numberArgument(*count, "count")) : 1);
        } else if (flag == "--delay") {
            auto [match, ms] = splitCount(value(i));
            if (!ms)
                throw UsageError("--delay needs MATCH:MS");
            args.delays.emplace_back(matchArgument(match), numberArgument(*ms, "number of milliseconds"));
        } else if (flag == "--drop-mid-frame") {
            args.cuts.push_back(matchArgument(value(i)));
        } else if (flag == "--tokens") {
            args.options.tokenFile = value(i);
        } else if (flag == "--record") {
            args.record = value(i);
        } else if (flag == "--make-pki") {
            args.makePki = value(i);
        } else if (flag == "--quiet") {
            args.quiet = true;
        } else if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            throw UsageError("unknown argument: " + flag);
        }
    }
    return args;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    try {
        args = parse(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "quantelo-sim: " << error.what() << "\n" << kUsage;
        return 2;
    }

    if (!args.makePki.empty()) {
        try {
            const DemoPki pki = makeDemoPki(args.makePki);
            std::cout << "authority " << pki.authorityCertificate.string() << "\n"
                      << "server " << pki.serverChain.string() << " " << pki.serverKey.string() << std::endl;
            return 0;
        } catch (const std::exception& error) {
            std::cerr << "quantelo-sim: " << error.what() << "\n";
            return 1;
        }
    }

    Scenario scenario;
    try {
        scenario = loadScenario(args.scenario);
    } catch (const ScenarioError& error) {
        std::cerr << "quantelo-sim: " << error.what() << "\n";
        return 2;
    }
    // Tokens belong to the scenario they were issued for, as its file reads.
    if (!args.options.tokenFile.empty())
        args.options.tokenScope = scenarioDigest(args.scenario);

    // The faults of the command line are on from the start.
    for (SimRole role : args.silent)
        scenario.controls.silent.push_back(role);
    for (auto& [match, count] : args.repeats)
        scenario.controls.repeat.push_back({match, count});
    for (auto& [match, ms] : args.delays)
        scenario.controls.delay.push_back({match, std::chrono::milliseconds(ms)});
    for (auto& match : args.cuts)
        scenario.controls.dropMidFrame.push_back(match);

    // Interrupts are taken by sigwait below; blocked before any thread starts,
    // so the simulator's thread never sees them.
    // A shell starts background programs with SIGINT ignored; taken here all the same.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Keeps the record's and the log's lines whole.
    Mutex outputMutex;
    std::ofstream record;
    if (!args.record.empty()) {
        record.open(args.record, std::ios::app);
        if (!record) {
            std::cerr << "quantelo-sim: cannot write " << args.record << "\n";
            return 1;
        }
        args.options.onReceived = [&](const ReceivedMessage& received) {
            MutexLock lock(outputMutex);
            record << timestamp(received.time) << " connection " << received.connection << " "
                   << toString(received.role) << " " << received.message->fullDescription() << std::endl;
        };
    }
    if (!args.quiet) {
        args.options.log = [&](const std::string& line) {
            MutexLock lock(outputMutex);
            std::cout << timestamp(std::chrono::system_clock::now()) << " " << line << std::endl;
        };
    }

    std::unique_ptr<Simulator> simulator;
    try {
        simulator = std::make_unique<Simulator>(std::move(scenario), args.options);
    } catch (const std::exception& error) {
        std::cerr << "quantelo-sim: " << error.what() << "\n";
        return 1;
    }
    {
        MutexLock lock(outputMutex);
        const char* kind = simulator->isSecure() ? " (TLS)" : " (plain)";
        for (SimRole role : kAllSimRoles)
            std::cout << toString(role) << " " << simulator->address(role) << kind << "\n";
        std::string list;
        for (const std::string& address : simulator->entryAddresses())
            list += (list.empty() ? "" : ",") + address;
        if (const std::string news = simulator->newsFeedAddress(); !news.empty())
            std::cout << "news " << news << "\n";
        std::cout << "entry addresses " << list << std::endl;
        if (!simulator->isSecure())
            std::cout << "note: without --tls a client sends no token logon (nor a password in clear)"
                      << std::endl;
    }

    int signal = 0;
    sigwait(&stopSignals, &signal);
    simulator->stop();
    return 0;
}
