#pragma once

#include "properties/model/DynProperty.h"
#include "properties/model/EPropertyGroupID.h"
#include "properties/model/IProperty.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quantelo {

// The properties window shows each tab in a settings page that the workspace
// layer makes; the application installs that maker at launch, so this layer
// never reaches up for it. Without one a tab shows an empty page.
using PropertyTabPageMaker =
    std::function<QWidget*(DynPropertyList properties, std::optional<GroupPriorities> priorities,
                           QString title, EPropertyGroupID category)>;

// Replaces the maker (an empty one restores the empty page). Main thread only.
void installPropertyTabPageMaker(PropertyTabPageMaker maker);

// A new page for one tab, owned by the caller.
QWidget* makePropertyTabPage(DynPropertyList properties, std::optional<GroupPriorities> priorities,
                             QString title, EPropertyGroupID category);

} // namespace quantelo
