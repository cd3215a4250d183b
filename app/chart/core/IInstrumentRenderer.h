#pragma once

#include <memory>

namespace quantelo {

class SymbolInfo;

// A renderer that follows the chart's instrument: the chart hands it the
// model's symbol whenever the instrument changes.
class IInstrumentRenderer {
public:
    virtual ~IInstrumentRenderer() = default;
    virtual void setSymbol(std::shared_ptr<const SymbolInfo> symbol) = 0;
};

} // namespace quantelo
