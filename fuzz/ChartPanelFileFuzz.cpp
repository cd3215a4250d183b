// libFuzzer target of a chart panel's file (ChartPanelViewController(<id>).json
// in the workspace folder, read at restore with its drawings and indicators):
// the input is read as the file through the panel registry. A file that reads
// writes a text that reads again; one that does not is kept aside and the
// template's panel takes its place.
#include "AppFuzzSupport.h"

#include "chart/panel/ChartPanelViewController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quantelo::fuzz::ensureApplication();
    static quantelo::PanelRegistry* registry = [] {
        auto* made = new quantelo::PanelRegistry();
        quantelo::registerChartPanel(*made);
        return made;
    }();
    const std::string folder = quantelo::fuzz::writeInput(data, size, "ChartPanelViewController(1)");
    quantelo::WindowObject node;
    node.contentClassName = "ChartPanelViewController";
    node.id = 1;
    std::string keptAside;
    std::unique_ptr<quantelo::BaseViewController> panel =
        quantelo::makeController(*registry, node, folder, &keptAside);
    if (panel && !panel->isNewController) {
        const std::string written = panel->encoded().dump();
        if (!quantelo::decodePanelController(*registry, node.contentClassName, written)) {
            __builtin_trap();
        }
    }
    return 0;
}
