#include "ChartTestApplication.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

namespace quantelo::test {

QApplication& chartApplication() {
    static QApplication* app = [] {
        QApplication* made = &testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        return made;
    }();
    return *app;
}

std::filesystem::path chartArtefactFolder() { return artefactFolder("chart"); }

} // namespace quantelo::test
