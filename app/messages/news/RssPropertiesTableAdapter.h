#pragma once

// The feed settings table: a check box (the feed's switch), the name, the
// address and a remove button. The name and address cells are the ones the
// table offers for editing in place. The page fills the rows. Main thread only.

#include "tables/engine/view/QuickTableAdapter.h"

#include <string>

namespace quantelo {

class RssPropertiesTableAdapter : public QuickTableAdapter {
public:
    static constexpr const char* activeColumn = "panel.rssProperty.active";
    static constexpr const char* nameColumn = "panel.rssProperty.name";
    static constexpr const char* urlColumn = "panel.rssProperty.url";
    static constexpr const char* removeColumn = "panel.rssProperty.remove";

    explicit RssPropertiesTableAdapter(bool isSecondary = false);

    void createColumns() override;

    // What a text cell shows for a row without a feed.
    std::string nothing;
};

} // namespace quantelo
