/*
 * Gives the workspace tests their application, pictures, file helpers and temporary folders.
 * WorkspaceFolders makes a data folder and a bundle folder, keeps both in force through guards
 * while it lives, and then removes them. Its registry starts empty, and registerFakeKind adds
 * decoders that turn JSON into FakePanels.
 */
#include "WorkspaceTestSupport.h"

#include "support/ProcessStatePerTest.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quantelo::test {

QApplication& workspaceApplication() {
    // The initialiser runs once, so the hook for each test is registered a single time however
    // often this is called.
    static QApplication* app = [] {
        QApplication* made = &testApplication();
        // Each test starts in the light theme, whatever an earlier one of
        // the program switched to.
        startEachTestWith([] {
            installColorThemeReader([] { return ColorTheme::light; });
            ColorManager::applyTheme(ColorTheme::light);
        });
        return made;
    }();
    return *app;
}

QImage saveWorkspacePicture(QWidget& widget, const std::string& file) {
    const std::filesystem::path folder = test::artefactFolder("workspace");
    const QImage picture = widget.grab().toImage();
    picture.save(QString::fromStdString((folder / file).string()));
    return picture;
}

std::map<std::string, std::string> folderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    // The error code keeps a missing folder from throwing.
    if (!std::filesystem::is_directory(folder, error)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Folders themselves are skipped, so an empty one leaves no trace in the result.
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Keyed from the folder down: a file b.txt in its subfolder a is found as "a/b.txt".
        files[std::filesystem::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // Replaces a file already there. The temporary stream closes with this statement, so the text
    // can be read right afterwards.
    std::ofstream(path, std::ios::binary) << text;
}

WorkspaceFolders::WorkspaceFolders()
    : data_(makeTempDir("workspace-data")), bundleParent_(makeTempDir("workspace-bundle")),
      bundle_(bundleParent_ / "Resources") {
    std::filesystem::create_directories(bundle_);
    workspaceApplication();
    dataGuard_.emplace(data_.string());
    bundleGuard_.emplace(bundle_);
}

WorkspaceFolders::~WorkspaceFolders() {
    // The guards go before the folders, in the reverse order of their making, so that neither is
    // in force over a folder already removed.
    bundleGuard_.reset();
    dataGuard_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
    std::filesystem::remove_all(bundleParent_, ignored);
}

void WorkspaceFolders::registerFakeKind(const std::string& name) {
    PanelFactory factory;
    // Captures this to count calls, so a copy of the factory must not be used after this object is
    // gone.
    factory.decode = [this, name](const PanelContext&,
                                  const nlohmann::json& json) -> std::unique_ptr<BaseViewController> {
        // Counted before the check, so refused calls count too.
        ++decodeCalls;
        if (!json.is_object() || json.value("panel", std::string()) != name) {
            return nullptr;
        }
        // Keeps the whole object as its state, so encode writes back the name and any further
        // keys.
        auto panel = std::make_unique<FakePanel>(name, std::string(), json);
        panel->isNewController = false;
        return panel;
    };
    registry.registerPanel(name, std::move(factory));
}

} // namespace quantelo::test
