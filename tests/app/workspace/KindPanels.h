#pragma once

// Fake panels whose own class names are the panel kinds', as the real panels'
// are: the open-panel counts match kinds by class name.

#include "WorkspaceTestSupport.h"

#include <utility>

namespace quantelo::test {

class ChartPanelViewController : public FakePanel {
public:
    explicit ChartPanelViewController(nlohmann::json state = nlohmann::json::object())
        : FakePanel("ChartPanelViewController", {}, std::move(state)) {}
};

class WatchListTableViewController : public FakePanel {
public:
    explicit WatchListTableViewController(nlohmann::json state = nlohmann::json::object())
        : FakePanel("WatchListTableViewController", {}, std::move(state)) {}
};

class ReportViewController : public FakePanel {
public:
    explicit ReportViewController(nlohmann::json state = nlohmann::json::object())
        : FakePanel("ReportViewController", {}, std::move(state)) {}
};

class OrderEntryViewController : public FakePanel {
public:
    OrderEntryViewController() : FakePanel("OrderEntryViewController") {}
};

class EventMessageTableViewController : public FakePanel {
public:
    EventMessageTableViewController() : FakePanel("EventMessageTableViewController") {}
};

} // namespace quantelo::test
