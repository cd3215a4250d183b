/*
 * Keeps a risk-free rate and a name in memory behind the IOptionSettings interface; the setters
 * store what they get without checking it.
 */
#pragma once

#include "trading/IOptionSettings.h"

#include <string>
#include <utility>

namespace quantelo {

// Option analysis settings as a plain value.
class OptionSettings final : public IOptionSettings {
public:
    OptionSettings() = default;
    explicit OptionSettings(Decimal riskFreeRate, std::string name = {})
        : riskFreeRate_(std::move(riskFreeRate)), name_(std::move(name)) {}

    Decimal riskFreeRate() const override { return riskFreeRate_; }
    void setRiskFreeRate(Decimal rate) { riskFreeRate_ = std::move(rate); }
    // Refers to the member itself, so it shows later setName() calls and must not outlive the
    // object.
    const std::string& name() const override { return name_; }
    void setName(std::string name) override { name_ = std::move(name); }

private:
    Decimal riskFreeRate_;
    std::string name_;
};

} // namespace quantelo
