#include "ShellTestSupport.h"

#include "controls/buttons/Alert.h"
#include "foundation/crypto/KeychainManager.h"
#include "foundation/locale/LanguageSwitch.h"
#include "support/ProcessStatePerTest.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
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

void addCloseOnlyIntradayEntries(nlohmann::ordered_json& scenario, std::int32_t route,
                                 std::int64_t tradable) {
    for (auto& message : scenario["transfer"]) {
        if (message["type"] != "riskPlan" || message["fields"]["riskPlanID"] != 1) {
            continue;
        }
        for (const auto& [productType, closeOnly] : {std::pair{0, false}, std::pair{1, true}}) {
            nlohmann::ordered_json entry;
            entry["type"] = "riskPlanEntryGroup";
            entry["fields"] = {
                {"isShortable", true},           {"routeId", route}, {"tradableInstrumentId", tradable},
                {"productType", productType},    {"maxLot", 100},    {"minimalLot", 0.01},
                {"positionCloseOnly", closeOnly}};
            message["groups"].push_back(entry);
        }
    }
}

bool chooseProductType(QWidget& column, const std::string& key,
                       const std::function<bool(const std::function<bool()>&)>& waitFor) {
    const QString intraday = QString::fromStdString(localized("symbolInfo.ProductType.intraday"));
    const QString title = QString::fromStdString(localized(key));
    const auto productTypes = [&]() -> QComboBox* {
        for (QComboBox* box : column.findChildren<QComboBox*>()) {
            if (box->findText(intraday) >= 0 && box->isVisible() && box->isEnabled()) {
                return box;
            }
        }
        return nullptr;
    };
    for (int press = 0; press < 4; ++press) {
        QComboBox* box = nullptr;
        if (!waitFor([&] { return (box = productTypes()) != nullptr; })) {
            return false;
        }
        const int index = box->findText(title);
        if (index < 0) {
            return false;
        }
        if (box->currentIndex() == index) {
            return true;
        }
        box->setFocus();
        QKeyEvent keyPress(QEvent::KeyPress, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up,
                           Qt::NoModifier);
        QApplication::sendEvent(box, &keyPress);
    }
    return false;
}

} // namespace quantelo::test
