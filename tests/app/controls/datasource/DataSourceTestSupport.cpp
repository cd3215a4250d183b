#include "DataSourceTestSupport.h"

#include "../ControlsTestSupport.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"

namespace quantelo::test {

ControlsApplicationFirst::ControlsApplicationFirst() {
    controlsApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
}

} // namespace quantelo::test
