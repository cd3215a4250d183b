#pragma once

#include "sim/WireTemplate.h"

#include <cstdint>
#include <random>
#include <vector>

namespace quantelo::sim {

// The results of a market scanner as they change from one round of a timed
// reply to the next: a copy of the scripted answers whose rows walk.
//
// A gainers and losers row or a high and low row keeps the reference price
// its last price and change imply (the previous close); each step its price
// moves by a random relative step of about 0.08 %, and its change in per
// cent (and absolute change) follow that price. A gainers and losers row
// turns into a loser when its change falls below 0 and back; a high and low
// row widens its high and low with the price, tells a touched or broken high
// or low, trades a few lots more and carries the step's time. A market
// consensus row moves by a few quarter points, and the long and the short
// share of one instrument keep adding up to 100. Prices keep five
// significant digits, changes two decimals. Rows of other types, and fields
// a row lacks, stay as written.
class ScannerWalk {
public:
    ScannerWalk(std::vector<WireTemplate> answers, uint32_t seed);
    // The rows point into the answers, which a move keeps and a copy would not.
    ScannerWalk(const ScannerWalk&) = delete;
    ScannerWalk& operator=(const ScannerWalk&) = delete;
    ScannerWalk(ScannerWalk&&) = default;
    ScannerWalk& operator=(ScannerWalk&&) = default;

    // The answers as they stand now (as written before the first step).
    const std::vector<WireTemplate>& current() const { return answers_; }

    // One round: every row moves once; `nowMilliseconds` is the high and low
    // rows' trade time.
    void step(int64_t nowMilliseconds);

    // A price to five significant digits.
    static double roundedPrice(double price);

private:
    struct Row {
        WireTemplate* item = nullptr;
        // The walked price, unrounded, and the price the change is measured from.
        double price = 0;
        double reference = 0;
    };

    void collect(WireTemplate& item);
    void stepPriced(Row& row, int64_t nowMilliseconds);
    void stepConsensus(WireTemplate& answer);

    std::vector<WireTemplate> answers_;
    std::vector<Row> rows_;
    std::mt19937 random_;
};

} // namespace quantelo::sim
