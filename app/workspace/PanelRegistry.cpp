/*
 * Keeps the process-wide table from panel names to the factories that build them, and turns a
 * name, or a name plus saved JSON, into a controller. A name has to be in the fixed name list
 * before a factory can be stored under it, so lookups can only succeed for listed names. Building
 * a new panel runs through the same decoder as restoring a saved one, with a bundled template as
 * the input. Failures on the way come back as nullptr, so callers have to test the result.
 * Factories and context must be installed before panels are built.
 */
#include "workspace/PanelRegistry.h"

#include "platform/BundleResources.h"
#include "platform/JsonFileStore.h"
#include "workspace/BaseViewController.h"

#include <algorithm>
#include <cstdio>

namespace quantelo {

const std::array<std::string_view, PanelRegistry::registryNameCount>& PanelRegistry::panelRegistryNames() {
    // The array size comes from registryNameCount, so a new entry needs that constant raised too:
    // too many names do not compile, while too few leave empty names at the end that would match
    // an empty string.
    static const std::array<std::string_view, registryNameCount> names = {
        "WatchListTableViewController",
        "PositionsTableViewController",
        "FilledOrdersTableViewController",
        "MarketDepthTableViewController",
        "OrdersHistoryTableViewController",
        "WorkingOrdersTableViewController",
        "TimeSalesTableViewController",
        "AccountDetailsTableViewController",
        "OrderEntryViewController",
        "ChartPanelViewController",
        "ReportViewController",
        "SymbolInfoViewController",
        "EventLogTableViewController",
        "HighLowListViewController",
        "GainersLosersListViewController",
        "FullLoggingTableViewController",
        "AggressorBalanceViewController",
        "AssetsPanelViewController",
        "SuperDOMViewController",
        "BrandingToolController",
        "RssTableViewController",
        "ProductsViewController",
        "MarketConsensusViewController",
    };
    return names;
}

const std::array<std::string_view, PanelRegistry::panelNameCount>& PanelRegistry::panelNames() {
    static const std::array<std::string_view, panelNameCount> names = [] {
        std::array<std::string_view, panelNameCount> all{};
        // The registry names fill indexes 0 to registryNameCount - 1 and the extra names follow
        // directly. With the 23 names above, the three extras land at 23, 24 and 25. These extras
        // can be registered and decoded, but registryName() does not search them.
        std::copy(panelRegistryNames().begin(), panelRegistryNames().end(), all.begin());
        all[registryNameCount] = "NotificationsViewController";
        all[registryNameCount + 1] = "WithdrawalViewController";
        all[registryNameCount + 2] = "ChangePasswordViewController";
        return all;
    }();
    return names;
}

bool PanelRegistry::isPanelName(std::string_view name) {
    const auto& names = panelNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

PanelRegistry& PanelRegistry::shared() {
    static PanelRegistry registry;
    return registry;
}

bool PanelRegistry::registerPanel(std::string_view name, PanelFactory factory) {
    if (!isPanelName(name)) {
        return false;
    }
    // Registering a name again replaces its earlier factory, and the call still returns true;
    // false only means that the name is not listed.
    factories_.insert_or_assign(std::string(name), std::move(factory));
    return true;
}

// The returned pointer refers to the entry inside the map, so it must not be kept across clear().
const PanelFactory* PanelRegistry::factory(std::string_view name) const {
    const auto found = factories_.find(name);
    return found == factories_.end() ? nullptr : &found->second;
}

void PanelRegistry::clear() { factories_.clear(); }

void PanelRegistry::setContext(std::shared_ptr<const PanelContext> context) { context_ = std::move(context); }

const PanelContext& PanelRegistry::context() const {
    // Callers get a valid reference even before setContext() has run or after it was given null. A
    // reference to a set context lasts only as long as something still owns that context, so fetch
    // it again rather than store it.
    static const PanelContext empty;
    return context_ ? *context_ : empty;
}

// The panel's own class name wins; the name of its table controller is tried only when the first
// is not in the registry list. A panel with neither name listed, or a null panel, has no registry
// name.
std::optional<std::string> registryName(const BaseViewController* panel) {
    if (panel == nullptr) {
        return std::nullopt;
    }
    const auto& names = PanelRegistry::panelRegistryNames();
    const std::string_view holder = panel->holderClassName();
    if (std::find(names.begin(), names.end(), holder) != names.end()) {
        return std::string(holder);
    }
    const std::string table = panel->tableControllerName();
    if (std::find(names.begin(), names.end(), table) != names.end()) {
        return table;
    }
    return std::nullopt;
}

std::unique_ptr<BaseViewController> decodePanelController(std::string_view name, const std::string& data) {
    const PanelFactory* factory =
        PanelRegistry::isPanelName(name) ? PanelRegistry::shared().factory(name) : nullptr;
    if (factory == nullptr || !factory->decode) {
        return nullptr;
    }
    // With exceptions switched off, malformed or empty text yields a discarded value instead of a
    // throw, which the next test catches.
    const nlohmann::json json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_discarded()) {
        return nullptr;
    }
    // Well-formed JSON can still lack a key or hold the wrong type, and the decoder may throw for
    // it. Catching here lets one bad panel fail alone, as nullptr, instead of ending the caller's
    // work.
    try {
        return factory->decode(PanelRegistry::shared().context(), json);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<BaseViewController> makePanelController(std::string_view name) {
    const PanelFactory* factory =
        PanelRegistry::isPanelName(name) ? PanelRegistry::shared().factory(name) : nullptr;
    // Checked before the template is looked up, so a name that has no decoder costs no file
    // access.
    if (factory == nullptr || !factory->decode) {
        return nullptr;
    }
    const std::string templatePath = bundleResourcePath(name, "json");
    if (templatePath.empty()) {
        return nullptr;
    }
    const std::optional<std::string> data = readFileData(templatePath);
    if (!data) {
        std::printf("### CONTROLLER NO LOCAL DATA\n");
        return nullptr;
    }
    std::unique_ptr<BaseViewController> panel = decodePanelController(name, *data);
    if (!panel) {
        std::printf("### CONTROLLER DECODE FAILED 🤬\n");
        return nullptr;
    }
    // Set after decoding, because the decoder is also used for saved panels and cannot tell a
    // template from one. Panels that come straight from decodePanelController() do not get the
    // flag from it.
    panel->isNewController = true;
    return panel;
}

std::unique_ptr<BaseViewController> makeModalController(std::string_view name) {
    // Each pair is the requested name and the name its factory is registered under.
    // "ChangeTradingPasswordViewController" is not a panel name itself and borrows the factory of
    // "ChangePasswordViewController".
    static const std::array<std::pair<std::string_view, std::string_view>, 5> modal = {{
        {"WithdrawalViewController", "WithdrawalViewController"},
        {"ReportViewController", "ReportViewController"},
        {"ChangePasswordViewController", "ChangePasswordViewController"},
        {"ChangeTradingPasswordViewController", "ChangePasswordViewController"},
        {"ProductsViewController", "ProductsViewController"},
    }};
    const auto entry =
        std::find_if(modal.begin(), modal.end(), [&](const auto& pair) { return pair.first == name; });
    if (entry == modal.end()) {
        return nullptr;
    }
    const PanelFactory* factory = PanelRegistry::shared().factory(entry->second);
    if (factory == nullptr) {
        return nullptr;
    }
    const PanelContext& context = PanelRegistry::shared().context();
    if (factory->makeModal) {
        // The requested name is passed on, not the factory's, so the shared password factory can
        // tell its two uses apart. The makeNew fallback below receives no name and cannot.
        return factory->makeModal(context, name);
    }
    return factory->makeNew ? factory->makeNew(context) : nullptr;
}

} // namespace quantelo
