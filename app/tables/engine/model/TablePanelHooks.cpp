/*
 * Holds one process-wide set of hooks, null until install is called.
 */
#include "tables/engine/model/TablePanelHooks.h"

#include <utility>

namespace quantelo {

namespace {

std::shared_ptr<const TablePanelHooks>& installedHooks() {
    static std::shared_ptr<const TablePanelHooks> hooks;
    return hooks;
}

} // namespace

const TablePanelHooks* TablePanelHooks::installed() { return installedHooks().get(); }

std::shared_ptr<const TablePanelHooks>
TablePanelHooks::install(std::shared_ptr<const TablePanelHooks> hooks) {
    // The caller receives the previous hooks and can reinstall them; installed() pointers don't
    // keep them alive.
    return std::exchange(installedHooks(), std::move(hooks));
}

} // namespace quantelo
