/*
 * Computes option prices and greeks from closed formulas, searches for the volatility behind a
 * market price, and bounds the loss and profit of a leg. termsOf works out the values that price,
 * delta, gamma, theta and vega share, while rho works out its own. The FromPrice methods run
 * impliedVolatility first and hand its result to the plain greek, so a volatility of NaN or +∞
 * comes out as a NaN greek.
 */
#include "trading/OptionMasterUtils.h"

#include "instruments/SymbolInfo.h"
#include "protocol/OptionEnums.h"
#include "trading/OperationTicks.h"

#include <cmath>
#include <limits>

namespace quantelo {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The terms every formula shares.
struct ModelTerms {
    // Years left to expiry, after the days already passed are taken off.
    double T;
    double rootT;
    double d1;
    // d1 less one σ√T.
    double d2;
    // The present value of 1 paid at expiry.
    double discount;
};

// With 73 days left, S = K = 100, σ = 0.2 and r = 0, T is 0.2, rootT about 0.447, d1 about 0.045,
// d2 about -0.045 and the discount 1. The division by rootT * sigma means that T or σ of 0 sends
// d1 to an infinity, or to NaN when the numerator is 0 too.
ModelTerms termsOf(int expiration, double now, double S, double K, double sigma, double r) {
    ModelTerms terms{};
    terms.T = (static_cast<double>(expiration) - now) / 365.0;
    terms.rootT = std::sqrt(terms.T);
    terms.d1 = (std::log(S / K) + terms.T * (sigma * sigma * 0.5 + r)) / (terms.rootT * sigma);
    terms.d2 = terms.d1 - terms.rootT * sigma;
    terms.discount = std::exp(-r * terms.T);
    return terms;
}

// N(−y).
double complementNormal(double y) { return OptionMasterUtils::cumulativeNormal(-y); }

} // namespace

double OptionMasterUtils::cumulativeNormal(double x) {
    // The polynomial holds for x ≥ 0, so it is evaluated on |x| and gives the upper tail; the sign
    // of x then picks the side. For x = 1 the tail is about 0.1587, which gives 0.8413 for 1 and
    // 0.1587 for -1.
    const double t = std::fabs(x);
    const double p =
        ((((((5.383e-6 * t + 4.88906e-5) * t + 3.80036e-5) * t + 0.0032776263) * t + 0.0211410061) * t +
          0.049867347) *
             t +
         1.0);
    const double q = std::pow(p, 16.0);
    const double tail = 1 / (q + q);
    return x >= 0 ? 1 - tail : tail;
}

// Highest at 0, about 0.3989, and the same for x and -x.
double OptionMasterUtils::normalDensity(double x) { return std::exp(-x * x * 0.5) / 2.5066282746310002; }

double OptionMasterUtils::optionPrice(bool isCall, int expiration, double now, double S, double K,
                                      double sigma, double r) {
    const auto m = termsOf(expiration, now, S, K, sigma, r);
    if (isCall)
        return cumulativeNormal(m.d1) * S - m.discount * K * cumulativeNormal(m.d2);
    return m.discount * K * complementNormal(m.d2) - complementNormal(m.d1) * S;
}

double OptionMasterUtils::delta(bool isCall, int expiration, double now, double S, double K, double sigma,
                                double r) {
    const auto m = termsOf(expiration, now, S, K, sigma, r);
    // Between 0 and 1 for a call and between -1 and 0 for a put; at the same terms the two differ
    // by exactly 1.
    return isCall ? cumulativeNormal(m.d1) : cumulativeNormal(m.d1) - 1;
}

// Calls and puts share one gamma, so there is no isCall; the same goes for vega.
double OptionMasterUtils::gamma(int expiration, double now, double S, double K, double sigma, double r) {
    const auto m = termsOf(expiration, now, S, K, sigma, r);
    return normalDensity(m.d1) / (S * sigma * m.rootT);
}

double OptionMasterUtils::theta(bool isCall, int expiration, double now, double S, double K, double sigma,
                                double r) {
    const auto m = termsOf(expiration, now, S, K, sigma, r);
    // The time decay common to both types; the interest term is subtracted for a call and added
    // for a put. Both are yearly until the division by 365.
    const double a = -normalDensity(m.d1) * S * sigma / (2 * m.rootT);
    if (isCall)
        return (a - K * r * m.discount * cumulativeNormal(m.d2)) / 365;
    return (a + K * r * m.discount * complementNormal(m.d2)) / 365;
}

double OptionMasterUtils::vega(int expiration, double now, double S, double K, double sigma, double r) {
    const auto m = termsOf(expiration, now, S, K, sigma, r);
    return m.rootT * S * normalDensity(m.d1) / 100;
}

// Repeats the terms instead of calling termsOf because expiration is a double here, and termsOf
// takes an int that would cut off part of a day.
double OptionMasterUtils::rho(bool isCall, double now, double S, double K, double expiration, double sigma,
                              double r) {
    const double T = (expiration - now) / 365.0;
    const double rootT = std::sqrt(T);
    const double d1 = (std::log(S / K) + T * (sigma * sigma * 0.5 + r)) / (rootT * sigma);
    const double d2 = d1 - rootT * sigma;
    const double discount = std::exp(-r * T);
    if (isCall)
        return K * T * discount * cumulativeNormal(d2) / 100;
    return -K * T * discount * complementNormal(d2) / 100;
}

double OptionMasterUtils::impliedVolatility(int expiration, bool isCall, double now, double S, double K,
                                            double r, double marketPrice) {
    // A NaN fails every comparison in the scan, which would then return 0.10001 as if it were a
    // found volatility.
    if (std::isnan(marketPrice) || std::isnan(S) || std::isnan(K))
        return kNoValue;
    const double T = (static_cast<double>(expiration) - now) / 365.0;
    // At T = 0 the model price no longer responds to σ, and below that the square root is NaN, so
    // there is nothing to search for.
    if (T <= 0)
        return kNoValue;
    if (marketPrice < 0)
        return 1e-5;
    // Starts just above 0 because σ = 0 would divide by zero. A market price clearly below the
    // model price at this σ returns 1e-5 at once, as the refining loop does not run for so small a
    // σ.
    double sigma = 1e-5;
    double step = 0.1;
    for (;;) {
        double p = optionPrice(isCall, expiration, now, S, K, sigma, r);
        // Takes back the step that overshot and retries with a tenth of it. For a volatility of
        // 0.25 the scan tries 0.10001, 0.20001 and 0.30001, returns to 0.20001 and goes on from
        // 0.21001 in steps of 0.01.
        while (p > marketPrice && step > 1e-5 && sigma > 0.0001) {
            sigma -= step;
            step *= 0.1;
            sigma += step;
            p = optionPrice(isCall, expiration, now, S, K, sigma, r);
        }
        if (p - marketPrice > 1e-10)
            return sigma;
        sigma += step;
        // Ends the scan for prices the model cannot reach: a call is never worth more than S,
        // however high the volatility.
        if (sigma > 10000)
            return kInfinity;
        // p still belongs to the σ before this step. It is above the market price here only by
        // 1e-10 or less, which counts as a match.
        if (!(p <= marketPrice))
            return sigma;
    }
}

double OptionMasterUtils::deltaFromPrice(int expiration, bool isCall, double now, double S, double K,
                                         double r, double marketPrice) {
    // impliedVolatility takes expiration before isCall and the greeks take them the other way
    // round. int and bool convert silently, so a swapped pair would still compile.
    const double sigma = impliedVolatility(expiration, isCall, now, S, K, r, marketPrice);
    return delta(isCall, expiration, now, S, K, sigma, r);
}

double OptionMasterUtils::gammaFromPrice(int expiration, bool isCall, double now, double S, double K,
                                         double r, double marketPrice) {
    const double sigma = impliedVolatility(expiration, isCall, now, S, K, r, marketPrice);
    return gamma(expiration, now, S, K, sigma, r);
}

double OptionMasterUtils::thetaFromPrice(int expiration, bool isCall, double now, double S, double K,
                                         double r, double marketPrice) {
    const double sigma = impliedVolatility(expiration, isCall, now, S, K, r, marketPrice);
    return theta(isCall, expiration, now, S, K, sigma, r);
}

double OptionMasterUtils::vegaFromPrice(int expiration, bool isCall, double now, double S, double K, double r,
                                        double marketPrice) {
    const double sigma = impliedVolatility(expiration, isCall, now, S, K, r, marketPrice);
    return vega(expiration, now, S, K, sigma, r);
}

double OptionMasterUtils::rhoFromPrice(int expiration, bool isCall, double now, double S, double K, double r,
                                       double marketPrice) {
    const double sigma = impliedVolatility(expiration, isCall, now, S, K, r, marketPrice);
    // rho takes expiration after K and as a double, unlike the other greeks.
    return rho(isCall, now, S, K, static_cast<double>(expiration), sigma, r);
}

// A sold put with strike 100, premium 5, a = 1, b = 2 and multiplier 100 can lose (100 - 5) * 2 *
// 100 = 19000, reached when the underlying falls to 0. The buyer of the same put can lose the
// premium, 1000.
double OptionMasterUtils::maxLoss(const SymbolInfo& symbol, bool isSell, std::optional<double> premium,
                                  double a, double b) {
    if (!premium)
        return kNoValue;
    const double m = OperationTicks::contractMultiplierDouble(symbol);
    const double P = *premium;
    if (isCall(symbol.fields().optionType))
        return isSell ? kInfinity : P * a * b * m;
    return isSell ? (symbol.fields().strikePrice - P) * a * b * m : P * a * b * m;
}

// The mirror of maxLoss: the most one side can gain is the most the other can lose, so the two
// must change together.
double OptionMasterUtils::maxProfit(const SymbolInfo& symbol, bool isSell, std::optional<double> premium,
                                    double a, double b) {
    if (!premium)
        return kNoValue;
    const double m = OperationTicks::contractMultiplierDouble(symbol);
    const double P = *premium;
    if (isCall(symbol.fields().optionType))
        return isSell ? P * a * b * m : kInfinity;
    return isSell ? P * a * b * m : (symbol.fields().strikePrice - P) * a * b * m;
}

} // namespace quantelo
