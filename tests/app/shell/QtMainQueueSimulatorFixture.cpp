/*
 * Runs simulator tests with Qt's event loop as the main queue. SetUp prepares the application,
 * language and theme, then installs the queue before the base fixture starts. Each wait drains the
 * queue before it looks at its condition.
 */
#include "QtMainQueueSimulatorFixture.h"

#include "ShellTestSupport.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "trading/TradingPropertyEditors.h"

#include <QCoreApplication>

namespace quantelo::test {

void QtMainQueueSimulatorFixture::SetUp() {
    shellApplication();
    installTradingPropertyEditors();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
    mainQueue_ = std::make_unique<ScopedQtMainQueue>();
    SimulatorFixture::SetUp();
}

void QtMainQueueSimulatorFixture::TearDown() {
    // The reverse of SetUp: the base fixture stops first, what it left posted is drained, and only
    // then does the queue go.
    SimulatorFixture::TearDown();
    drain();
    mainQueue_.reset();
}

bool QtMainQueueSimulatorFixture::waitFor(const std::function<bool()>& condition,
                                          std::chrono::milliseconds timeout) {
    return SimulatorFixture::waitFor(
        [&] {
            drain();
            return condition();
        },
        timeout);
}

void QtMainQueueSimulatorFixture::drain() {
    // Handling an event may post another, hence several passes; their fixed number bounds the
    // work.
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace quantelo::test
