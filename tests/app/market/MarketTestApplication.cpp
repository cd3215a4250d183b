#include "MarketTestApplication.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/PictureBaseline.h"
#include "support/ProcessStatePerTest.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

namespace quantelo::test {

namespace {

ColorTheme& marketTheme() {
    static ColorTheme theme = ColorTheme::light;
    return theme;
}

} // namespace

QApplication& marketApplication() {
    static QApplication* app = [] {
        QApplication* made = &testApplication();
        // The bundle's English texts for every test of the program.
        startEachTestWith([] {
            LanguageSwitch::setResourceRoot(bundleResourceFolder());
            AppLocale::setLanguage(AppLocale::English);
        });
        installColorThemeReader([] { return marketTheme(); });
        ColorManager::applyTheme(ColorTheme::light);
        return made;
    }();
    return *app;
}

void applyMarketTheme(bool dark) {
    marketApplication();
    marketTheme() = dark ? ColorTheme::dark : ColorTheme::light;
    ColorManager::applyTheme(marketTheme());
}

::testing::AssertionResult keepDepthPicture(const QImage& picture, const std::string& name) {
    const std::filesystem::path folder = artefactFolder("market");
    picture.save(QString::fromStdString((folder / name).string()));
    return matchesBaseline(picture, sourceRoot() / "tests" / "app" / "market" / "baselines" / name,
                           folder / "baseline-failures");
}

} // namespace quantelo::test
