#pragma once

#include <cstdint>

namespace quantelo {

// What a series drives of a calculator computed over its bars, on the series'
// queue: the indicators' IndDataSource is the one. The series knows no
// indicator beyond this.
class SeriesIndicator {
public:
    virtual ~SeriesIndicator() = default;

    // Every output over the whole series.
    virtual void build() = 0;
    // One value more on every output once a build has completed.
    virtual void addNewBar() = 0;
    // Every output at one bar index.
    virtual void calculate(std::int64_t index) = 0;
    // Still over a series, with its last build complete: a bar that opens is
    // calculated at once.
    virtual bool readyForNewBars() const = 0;
};

} // namespace quantelo
