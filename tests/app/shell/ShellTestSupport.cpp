#include "ShellTestSupport.h"

#include "foundation/crypto/KeychainManager.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <QCoreApplication>
#include <QEvent>

#include <fstream>
#include <sstream>

namespace quantelo::test {

QApplication& shellApplication() {
    static int argc = 1;
    static char name[] = "quantelo-shell-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of other tests may outlive any one test. What a
    // test left to be deleted later goes before its session does.
    static auto* app = [] {
        auto* made = new QApplication(argc, argv);
        beforeEachSessionEnds([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
        ProgramMainQueue::installOnce();
        return made;
    }();
    return *app;
}

ShellSandbox::ShellSandbox()
    : root_(makeTempDir("quantelo-shell")),
      dataFolder_(std::make_unique<ScopedDataFolder>((root_ / "support" / "Quantelo").string())),
      defaults_(std::make_unique<UserDefaults>((root_ / "defaults.json").string())),
      keychain_(std::make_shared<InMemoryKeychain>()),
      previousKeychain_(KeychainManager::setStore(keychain_)) {}

ShellSandbox::~ShellSandbox() {
    KeychainManager::setStore(previousKeychain_);
    dataFolder_.reset();
    defaults_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quantelo::test
