/*
 * Gives the controls' tests their application, theme and picture folder. The theme is kept in one
 * place, from which the installed reader answers and which ScopedTheme changes.
 */
#include "ControlsTestSupport.h"

#include "platform/NotificationCenter.h"
#include "support/TestApplication.h"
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
    // Being local, the theme is initialised at first use; the returned reference lets apply change
    // what the reader answers.
    static ColorTheme theme = ColorTheme::light;
    return theme;
}
} // namespace

QApplication& controlsApplication() {
    // The lambda runs on the first call only, so the reader is installed once.
    static QApplication* app = [] {
        QApplication* made = &test::testApplication();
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
    // Stored before the announcement, so that listeners asking the reader already get the new
    // theme.
    themeInForce() = theme;
    ColorManager::applyTheme(theme);
    announceColorThemeChange();
}

ScopedTheme::ScopedTheme(ColorTheme theme) { apply(theme); }

ScopedTheme::~ScopedTheme() { apply(ColorTheme::light); }

} // namespace quantelo::test
