#pragma once

#include "platform/AppFolders.h"
#include "platform/UserDefaults.h"
#include "support/InMemoryKeychain.h"

#include <QApplication>

#include <filesystem>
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

void writeText(const std::filesystem::path& path, const std::string& text);
std::string readText(const std::filesystem::path& path);

} // namespace quantelo::test
