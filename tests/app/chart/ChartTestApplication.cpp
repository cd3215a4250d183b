/*
 * Prepares the application once for the chart tests, with English texts, UTC times and the light
 * palette, and saves each picture given to it before comparing that picture with the baseline of
 * the same name.
 */
#include "ChartTestApplication.h"

#include "foundation/dates/FormatType.h"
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

QApplication& chartApplication() {
    // The static's initialiser runs on the first call alone, so later calls return the same
    // application without registering the per-test setup again.
    static QApplication* app = [] {
        QApplication* made = &testApplication();
        // The bundle's English texts and, as pictures compare with baselines,
        // times that read the same in every zone, for every test of the program.
        startEachTestWith([] {
            LanguageSwitch::setResourceRoot(bundleResourceFolder());
            AppLocale::setLanguage(AppLocale::English);
            FormatType::setGlobalTimeZone("UTC");
        });
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        return made;
    }();
    return *app;
}

std::filesystem::path chartArtefactFolder() { return artefactFolder("chart"); }

::testing::AssertionResult keepChartPicture(const QImage& picture, const std::string& name) {
    const std::filesystem::path folder = chartArtefactFolder();
    // Saved before the comparison, so the picture is there to look at when the baseline does not
    // match.
    picture.save(QString::fromStdString((folder / name).string()));
    return matchesBaseline(picture, sourceRoot() / "tests" / "app" / "chart" / "baselines" / name,
                           folder / "baseline-failures");
}

} // namespace quantelo::test
