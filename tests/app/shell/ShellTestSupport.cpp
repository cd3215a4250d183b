#include "ShellTestSupport.h"

#include "controls/buttons/Alert.h"
#include "foundation/crypto/KeychainManager.h"
#include "support/ProcessStatePerTest.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <fstream>
#include <sstream>
#include <vector>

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
        // Every test starts with no key held, as a keyboard gives them all
        // back between two of a trader's presses: a press simulated with
        // Shift or Ctrl leaves them held in Qt's state (the key's release
        // carries them), which the next test's panels read (a ladder's click
        // with Shift held places a stop). A release with none held, through
        // the window system's road, gives them back.
        //
        // And with no message box of an earlier test on screen or waiting:
        // the application's boxes open one at a time, so a box an earlier
        // test left open would hold every box of this one back. A box opened
        // through the queue belongs to itself (it goes when closed); it goes
        // now without an answer, its callbacks, which reach the earlier
        // test's objects, never run.
        startEachTestWith([] {
            static QWindow* keys = new QWindow;
            QTest::keyRelease(keys, Qt::Key_Shift, Qt::NoModifier);
            std::vector<QPointer<Alert>> left;
            for (QWidget* widget : QApplication::allWidgets()) {
                if (auto* box = dynamic_cast<Alert*>(widget);
                    box && box->testAttribute(Qt::WA_DeleteOnClose)) {
                    left.emplace_back(box);
                }
            }
            for (const QPointer<Alert>& box : left) {
                delete box.data();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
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
