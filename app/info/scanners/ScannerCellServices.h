#pragma once

#include <functional>
#include <memory>

namespace quantelo {

class DataCache;

// What the scanner tables' cells read besides their row: the data cache now
// (the symbol's name and quantity text) and the settings' choice of plain
// numbers. Read anew for every cell; an empty member reads as none / off.
struct ScannerCellServices {
    std::function<std::shared_ptr<DataCache>()> dataCache;
    std::function<bool()> disableRegionalFormattingNumbers;
};

} // namespace quantelo
