#pragma once

#include "tables/engine/view/QuickTableAdapter.h"

#include <array>

namespace quantelo {

// The message log's seven text columns, in order: "Time", "Message name",
// "Fields", "Server", "Session", "Direction", "Message with fields names"
// (their keys are their header texts). Each text is made once, when the row
// is first shown. No rows are loaded: the panel adds them. Main thread only.
class FullLoggingTableAdapter : public QuickTableAdapter {
public:
    static constexpr std::array<const char*, 7> kColumnKeys = {
        "Time", "Message name", "Fields", "Server", "Session", "Direction", "Message with fields names",
    };

    FullLoggingTableAdapter();

    void createColumns() override;
};

} // namespace quantelo
