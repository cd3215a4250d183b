#include "messages/ExpirationDateGroup.h"

#include "foundation/numbers/SameBits.h"

#include <cmath>

namespace quantelo {

namespace {

// Calls on their side; every other kind, futures and undefined included, as a put.
void file(OptionStrikeLayer& row, const std::shared_ptr<OptionContractGroup>& contract) {
    if (isCall(contract->optionType)) {
        row.callGroup = contract;
    } else {
        row.putGroup = contract;
    }
}

} // namespace

bool ExpirationDateGroup::cacheMatchesContracts() const {
    if (previousContractDictionaryCount_ != static_cast<std::int64_t>(optionContractDictionary.size()) ||
        builtFrom_.size() != optionContractDictionary.size()) {
        return false;
    }
    auto stamp = builtFrom_.begin();
    for (const auto& [key, contract] : optionContractDictionary) {
        if (stamp->key != key || stamp->contract != contract) {
            return false;
        }
        if (contract && (!sameBits(stamp->strikePrice, contract->strikePrice) ||
                         stamp->optionType != contract->optionType)) {
            return false;
        }
        ++stamp;
    }
    return true;
}

std::vector<OptionStrikeLayer> ExpirationDateGroup::strikeLayers() {
    if (cacheMatchesContracts()) {
        return sortedContracts_;
    }

    // Ordered by strike with exact comparison: strikes one bit apart are two rows.
    std::map<double, OptionStrikeLayer> rows;
    std::vector<OptionStrikeLayer> unordered; // NaN strikes compare with nothing
    std::vector<ContractStamp> stamps;
    stamps.reserve(optionContractDictionary.size());

    for (const auto& [key, contract] : optionContractDictionary) {
        stamps.push_back({key, contract, contract ? contract->strikePrice : 0.0,
                          contract ? contract->optionType : SymbolOptionType::undefined});
        if (!contract) {
            continue;
        }
        const double strike = contract->strikePrice;
        if (std::isnan(strike)) {
            OptionStrikeLayer row;
            row.strike = strike;
            file(row, contract);
            unordered.push_back(std::move(row));
            continue;
        }
        auto [it, inserted] = rows.try_emplace(strike);
        if (inserted) {
            it->second.strike = strike;
        }
        file(it->second, contract);
    }

    std::vector<OptionStrikeLayer> layers;
    layers.reserve(rows.size() + unordered.size());
    for (auto& [strike, row] : rows) {
        layers.push_back(std::move(row));
    }
    for (auto& row : unordered) {
        layers.push_back(std::move(row));
    }

    sortedContracts_ = std::move(layers);
    builtFrom_ = std::move(stamps);
    previousContractDictionaryCount_ = static_cast<std::int64_t>(optionContractDictionary.size());
    return sortedContracts_;
}

} // namespace quantelo
