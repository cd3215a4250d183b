/*
 * Holds a snapshot of the process-wide settings, taken when the listener is built, and after each
 * test compares it with a fresh one, setting back what differs. The listener is driven by the test
 * framework: at a test's start it runs the added steps, at its end it restores the snapshot. The
 * install call has to come before a step is added for the step to be repeated; without a listener
 * the step runs just once, at the call.
 */
#include "support/ProcessStatePerTest.h"

#include "foundation/concurrency/Mutex.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace quantelo::test {

namespace {

std::optional<std::string> machineZoneVariable() {
    const char* zone = std::getenv("TZ");
    // Copied into a string, since a later setenv may overwrite what getenv points at. An unset
    // variable gives nullopt and stays distinct from one set to an empty text.
    return zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
}

// Whether a crash writes a core file: the terminal's start turns both off.
struct CoreDumpState {
    int dumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
    rlim_t softLimit = [] {
        rlimit limit{};
        // A limit that cannot be read counts as unlimited; restore() then cuts it to the hard
        // limit.
        return ::getrlimit(RLIMIT_CORE, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
    }();
    bool operator==(const CoreDumpState&) const = default;

    void restore() const {
        ::prctl(PR_SET_DUMPABLE, dumpable, 0, 0, 0);
        rlimit limit{};
        if (::getrlimit(RLIMIT_CORE, &limit) == 0) {
            // setrlimit refuses a soft limit above the hard one, so a saved "unlimited" under a
            // hard limit of 0 is set as 0.
            limit.rlim_cur = std::min(softLimit, limit.rlim_max);
            ::setrlimit(RLIMIT_CORE, &limit);
        }
    }
};

// What a write past a file-size limit does: the terminal's start ignores
// SIGXFSZ.
struct FileSizeSignalState {
    struct sigaction action = [] {
        struct sigaction now {};
        ::sigaction(SIGXFSZ, nullptr, &now);
        return now;
    }();
    bool operator==(const FileSizeSignalState& other) const {
        // struct sigaction has no comparison of its own; the handler and the flags decide whether
        // restore() runs.
        return action.sa_handler == other.action.sa_handler && action.sa_flags == other.action.sa_flags;
    }
    void restore() const { ::sigaction(SIGXFSZ, &action, nullptr); }
};

void setMachineZoneVariable(const std::optional<std::string>& zone) {
    if (zone) {
        ::setenv("TZ", zone->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

// The member initialisers read the live settings, so making a ProcessState is taking the snapshot:
// ProcessState{} holds the values of that moment.
struct ProcessState {
    std::filesystem::path resourceRoot = LanguageSwitch::resourceRoot();
    AppLocale language = AppLocale::current();
    std::string globalTimeZone = FormatType::globalTimeZone();
    std::string currentLocale = FormatType::currentLocale();
    std::string systemTimeZone = quantelo::systemTimeZone();
    std::optional<std::string> machineTimeZone = machineZoneVariable();
    CoreDumpState coreDumps;
    FileSizeSignalState fileSizeSignal;

    // Only what differs is set again: setting the resource folder drops the
    // tables read from it (the switched language's among them), setting the
    // locale counts as a change.
    void restoreOver(const ProcessState& now) const {
        if (now.resourceRoot != resourceRoot) {
            LanguageSwitch::setResourceRoot(resourceRoot);
        }
        if (now.language != language) {
            AppLocale::setCurrent(language);
        }
        if (now.globalTimeZone != globalTimeZone) {
            FormatType::setGlobalTimeZone(globalTimeZone);
        }
        if (now.currentLocale != currentLocale) {
            FormatType::setCurrentLocale(currentLocale);
        }
        if (now.systemTimeZone != systemTimeZone) {
            setSystemTimeZone(systemTimeZone);
        }
        if (now.machineTimeZone != machineTimeZone) {
            setMachineZoneVariable(machineTimeZone);
        }
        if (!(now.coreDumps == coreDumps)) {
            coreDumps.restore();
        }
        if (!(now.fileSizeSignal == fileSizeSignal)) {
            fileSizeSignal.restore();
        }
    }
};

class ProcessStatePerTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        for (const auto& step : startSteps()) {
            step();
        }
    }

    // After the listeners appended later (the test's session) have ended.
    void OnTestEnd(const ::testing::TestInfo&) override { programStart_.restoreOver(ProcessState{}); }

    void addStartStep(std::function<void()> step) {
        MutexLock lock(mutex_);
        steps_.push_back(std::move(step));
    }

private:
    // Hands out a copy so that the steps run without the lock held. A step may then add another
    // step, which this round's loop does not see and the next test's start does.
    std::vector<std::function<void()>> startSteps() {
        MutexLock lock(mutex_);
        return steps_;
    }

    // Taken before any step is added through the listener, so it lacks what the steps set. If the
    // program starts in language A and a step sets B, each test's end goes back to A and the next
    // start sets B again.
    const ProcessState programStart_{};
    Mutex mutex_;
    std::vector<std::function<void()>> steps_ GUARDED_BY(mutex_);
};

ProcessStatePerTest*& installedListener() {
    static ProcessStatePerTest* listener = nullptr;
    return listener;
}

} // namespace

void installProcessStatePerTest() {
    // A second call does nothing: one listener, one snapshot, and the settings of the first call
    // stay the ones restored.
    if (installedListener() == nullptr) {
        // Owned by the test framework's listener list once appended.
        installedListener() = new ProcessStatePerTest;
        ::testing::UnitTest::GetInstance()->listeners().Append(installedListener());
    }
}

void startEachTestWith(std::function<void()> step) {
    // Has to run before the move below, which leaves `step` without a usable target.
    step();
    if (ProcessStatePerTest* listener = installedListener()) {
        listener->addStartStep(std::move(step));
    }
}

} // namespace quantelo::test
