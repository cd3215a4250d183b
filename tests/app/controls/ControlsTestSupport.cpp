#include "ControlsTestSupport.h"

#include "platform/NotificationCenter.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ThemeNotification.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

namespace quantelo::test {

namespace {
ColorTheme& themeInForce() {
    static ColorTheme theme = ColorTheme::light;
    return theme;
}
} // namespace

QApplication& controlsApplication() {
    static int argc = 1;
    static char name[] = "quantelo";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (made == nullptr) {
            made = new QApplication(argc, argv);
        }
        installColorThemeReader([] { return themeInForce(); });
        ColorManager::applyTheme(themeInForce());
        return made;
    }();
    return *app;
}

std::filesystem::path controlsArtefactFolder() {
    const std::filesystem::path folder = test::artefactFolder("controls");
    return folder;
}

QImage savePicture(QWidget& widget, const std::string& file) {
    const QImage picture = widget.grab().toImage();
    picture.save(QString::fromStdString((controlsArtefactFolder() / file).string()));
    return picture;
}

void ScopedTheme::apply(ColorTheme theme) {
    controlsApplication();
    themeInForce() = theme;
    ColorManager::applyTheme(theme);
    NotificationCenter::defaultCenter()->post(colorThemeNotification());
}

ScopedTheme::ScopedTheme(ColorTheme theme) { apply(theme); }

ScopedTheme::~ScopedTheme() { apply(ColorTheme::light); }

} // namespace quantelo::test
