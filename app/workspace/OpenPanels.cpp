/*
 * Tracks open panels in two lists of QPointers, one for docked tabs and one for detached windows,
 * and counts those of a kind. A destroyed object turns its entry null, so counting skips it even
 * if it was not removed. Kinds are matched against class names read from run-time type
 * information, so renaming a panel class can change the counts.
 */
#include "workspace/OpenPanels.h"

#include "workspace/BaseViewController.h"
#include "workspace/TabItem.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace quantelo {

namespace {
// A substring match: "Chart" fits every class name containing it, and an empty kind fits every
// non-null panel.
bool openPanelOfKind(const BaseViewController* panel, std::string_view kind) {
    return panel != nullptr && panelClassName(*panel).find(kind) != std::string::npos;
}
} // namespace

std::string panelClassName(const BaseViewController& panel) {
    const char* mangled = typeid(panel).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; if it fails, the mangled
    // name is used.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(mangled);
    // Only the class's own name: namespaces (and template arguments) dropped.
    if (const std::size_t angle = name.find('<'); angle != std::string::npos) {
        // Cut before the namespaces, since template arguments may hold "::" too:
        // quantelo::Panel<quantelo::Order> becomes quantelo::Panel, then Panel.
        name.erase(angle);
    }
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

void OpenPanels::appendTab(TabItem* item) {
    if (item != nullptr) {
        openedTabItemsList.emplace_back(item);
    }
}

// Works only while the tab exists: afterwards its entry reads null and no longer matches. A null
// item drops the entries of destroyed tabs.
void OpenPanels::removeTab(const TabItem* item) {
    std::erase_if(openedTabItemsList,
                  [item](const QPointer<TabItem>& entry) { return entry.data() == item; });
}

void OpenPanels::appendWindow(BaseViewController* content) {
    if (content != nullptr) {
        opendTabWindowsList.emplace_back(content);
    }
}

void OpenPanels::removeWindow(const BaseViewController* content) {
    std::erase_if(opendTabWindowsList,
                  [content](const QPointer<BaseViewController>& entry) { return entry.data() == content; });
}

int OpenPanels::countOpen(std::string_view kind) const {
    const auto tabs = std::count_if(openedTabItemsList.begin(), openedTabItemsList.end(),
                                    [kind](const QPointer<TabItem>& item) {
                                        return item && openPanelOfKind(item->tabController.data(), kind);
                                    });
    const auto windows = std::count_if(opendTabWindowsList.begin(), opendTabWindowsList.end(),
                                       [kind](const QPointer<BaseViewController>& content) {
                                           return openPanelOfKind(content.data(), kind);
                                       });
    return static_cast<int>(tabs + windows);
}

} // namespace quantelo
