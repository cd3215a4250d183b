#pragma once

namespace quantelo {

// Told when a feed cell's edit field is no longer being edited: it lost the
// keyboard focus, or the application went inactive.
class RssEditableFieldDelegate {
public:
    virtual ~RssEditableFieldDelegate() = default;
    virtual void editingEnded() = 0;
};

} // namespace quantelo
