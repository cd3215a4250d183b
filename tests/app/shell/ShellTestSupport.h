#pragma once

#include "platform/AppFolders.h"
#include "platform/UserDefaults.h"
#include "support/InMemoryKeychain.h"

#include <QApplication>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace quantelo::test {

// The test program's one QApplication (offscreen), made on first use.
QApplication& shellApplication();

// What a launch touches, kept apart from the user's: an empty data folder, a
// user-defaults file and an in-memory secret store, all put back afterwards.
class ShellSandbox {
public:
    ShellSandbox();
    ~ShellSandbox();
    ShellSandbox(const ShellSandbox&) = delete;
    ShellSandbox& operator=(const ShellSandbox&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path data() const { return root_ / "support" / "Quantelo"; }
    UserDefaults& defaults() { return *defaults_; }
    InMemoryKeychain& keychain() { return *keychain_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<ScopedDataFolder> dataFolder_;
    std::unique_ptr<UserDefaults> defaults_;
    std::shared_ptr<InMemoryKeychain> keychain_;
    std::shared_ptr<KeychainStore> previousKeychain_;
};

// The demo's risk plan 1 with entries of its own for the instrument: general,
// which may open, and intraday, which may only close.
void addCloseOnlyIntradayEntries(nlohmann::ordered_json& scenario, std::int32_t route, std::int64_t tradable);

// Picks the item of the localized key in the trade column's product type
// pop-up as the trader does, with the keys on the focused pop-up, visible
// and enabled; a choice rebuilds the column's rows, the pop-up among them,
// so each press finds it again. `waitFor` waits for a condition while the
// test's queues run. False when the pop-up or its item is not there.
bool chooseProductType(QWidget& column, const std::string& key,
                       const std::function<bool(const std::function<bool()>&)>& waitFor);

void writeText(const std::filesystem::path& path, const std::string& text);
std::string readText(const std::filesystem::path& path);

} // namespace quantelo::test
