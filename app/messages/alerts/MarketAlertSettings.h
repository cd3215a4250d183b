#pragma once

#include "properties/model/IProperty.h"
#include "properties/model/SessionLookups.h"
#include "protocol/AlortEnums.h"

#include <memory>
#include <string>

namespace quantelo {

// The defaults a new price alert starts with: how it notifies, what it
// watches and how it compares, its importance and what happens to it once it
// fired. One per run, owned by the application root and handed to the alerts
// panel and the alert form; the alerts panel's settings dialog edits it. It
// is never stored (no properties key, no change handling): every run starts
// from the initial values below. Main thread only.
class MarketAlertSettings final : public IProperty, public std::enable_shared_from_this<MarketAlertSettings> {
public:
    QUANTELO_PROPERTY_HOLDER(MarketAlertSettings)

    // The session's cache, whose main account's rules decide what is offered.
    explicit MarketAlertSettings(SessionLookups lookups = {});

    // Pop-up and sound.
    AlortNotifyType alNotifyTypes{3};
    AlortType alType = AlortType::last;
    AlortCondition alCondition = AlortCondition::more;
    AlortImportance alImportance = AlortImportance::medium;
    AlortAfterEx alAfterEx = AlortAfterEx::remove;

    // The five settings, built anew at each call; empty while the main
    // account's rules do not allow alerts. Each change writes this object
    // (held weakly: nothing once it is gone).
    DynPropertyList getProperties() override;

private:
    SessionLookups lookups_;
};

} // namespace quantelo
