#pragma once

#include <string>
#include <utility>

namespace quantelo {

// The name and description of an instrument (or the caption and tooltip of a
// broker button) in one language. Set once when made; never changed.
class InstrumentLocalizationGroup {
public:
    InstrumentLocalizationGroup(std::string name, std::string owerview, std::string key)
        : name_(std::move(name)), owerview_(std::move(owerview)), key_(std::move(key)) {}

    const std::string& name() const { return name_; }
    // The localized description.
    const std::string& owerview() const { return owerview_; }
    // The language key; also the key of the record in a localization map.
    const std::string& key() const { return key_; }

private:
    std::string name_;
    std::string owerview_;
    std::string key_;
};

} // namespace quantelo
