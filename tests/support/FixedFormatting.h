#pragma once

#include "foundation/numbers/FormattingSettings.h"
#include "support/ScopedInstall.h"

#include <memory>
#include <optional>

namespace quantelo::test {

// Number formatting settings with fixed answers: numbers in the regional
// format (of the system's current locale) unless regionalOff, quantities in
// units unless inLots.
class FixedFormattingSettings final : public FormattingSettings {
public:
    FixedFormattingSettings(bool regionalOff, bool inLots) : regionalOff_(regionalOff), inLots_(inLots) {}
    bool disableRegionalFormattingNumbers() const override { return regionalOff_; }
    bool showQuantityInLots() const override { return inLots_; }

private:
    const bool regionalOff_;
    const bool inLots_;
};

// The process's number formatting settings for the life of the guard; set()
// replaces them, and the guard's end puts back the ones before the first.
class ScopedFormatting {
public:
    ScopedFormatting(bool regionalOff, bool inLots) { set(regionalOff, inLots); }
    void set(bool regionalOff, bool inLots) {
        installed_.reset();
        installed_.emplace(std::make_shared<FixedFormattingSettings>(regionalOff, inLots));
    }

private:
    std::optional<ScopedInstall<FormattingSettings>> installed_;
};

} // namespace quantelo::test
