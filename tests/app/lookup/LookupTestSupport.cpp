/*
 * Prepares the one Qt application that the lookup tests share, with the light theme, English texts
 * and the bundle's resources, and saves pictures of widgets in the test artefact folder.
 */
#include "LookupTestSupport.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/ProcessStatePerTest.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QApplication>
#include <QWidget>

namespace quantelo::test {

QApplication& lookupApplication() {
    // The lambda runs on the first call only. Later calls return the same application and do not
    // set the theme or language again, so a test that changes them has to put them back.
    static QApplication* app = [] {
        QApplication* made = &test::testApplication();
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        // The bundle's texts for every test of the program.
        startEachTestWith([] { LanguageSwitch::setResourceRoot(bundleResourceFolder()); });
        AppLocale::setCurrent(AppLocale::English);
        return made;
    }();
    return *app;
}

QImage saveLookupPicture(QWidget& widget, const std::string& file) {
    const QImage picture = widget.grab().toImage();
    picture.save(QString::fromStdString((test::artefactFolder("lookup") / file).string()));
    return picture;
}

} // namespace quantelo::test
