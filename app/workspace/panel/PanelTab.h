#pragma once

class QString;

namespace quantelo {

// The tab that shows a panel, as the panel sees it: the containers' TabItem.
// Main thread.
class PanelTab {
public:
    virtual ~PanelTab() = default;

    // Shows the panel's name as the tab's title.
    virtual void showPanelName(const QString& name) = 0;
};

} // namespace quantelo
