#pragma once

#include <optional>

namespace quantelo {

class SymbolInfo;

// European option prices and greeks by the Black–Scholes model, the implied
// volatility of a market price and the loss and profit bounds of one leg.
//
// Units: expiration is whole days from now to expiry; now is the days already
// passed in the analysis (0 for the present); T = (expiration − now) / 365
// years; S the underlying's price, K the strike, σ the yearly volatility and r
// the yearly rate, both as fractions. Inputs are not checked: a non-positive
// T or a zero σ gives what the floating-point operations give.
//
// Pure functions; any thread.
class OptionMasterUtils {
public:
    OptionMasterUtils() = delete;

    // The cumulative normal distribution by the polynomial of Abramowitz and
    // Stegun (26.2.19); exactly 0.5 at 0.
    static double cumulativeNormal(double x);
    // The standard normal density.
    static double normalDensity(double x);

    static double optionPrice(bool isCall, int expiration, double now, double S, double K, double sigma,
                              double r);
    static double delta(bool isCall, int expiration, double now, double S, double K, double sigma, double r);
    static double gamma(int expiration, double now, double S, double K, double sigma, double r);
    // Per calendar day.
    static double theta(bool isCall, int expiration, double now, double S, double K, double sigma, double r);
    // Per volatility point.
    static double vega(int expiration, double now, double S, double K, double sigma, double r);
    // Per rate point.
    static double rho(bool isCall, double now, double S, double K, double expiration, double sigma, double r);

    // The volatility at which the model first prices above the market price,
    // scanned upwards with a tenfold finer step each time it overshoots: NaN
    // for a NaN price, S or K or for T ≤ 0; 1e-5 for a negative price; +∞ when
    // the model does not get there below σ = 10000.
    static double impliedVolatility(int expiration, bool isCall, double now, double S, double K, double r,
                                    double marketPrice);
    // The greek at the implied volatility of the market price.
    static double deltaFromPrice(int expiration, bool isCall, double now, double S, double K, double r,
                                 double marketPrice);
    static double gammaFromPrice(int expiration, bool isCall, double now, double S, double K, double r,
                                 double marketPrice);
    static double thetaFromPrice(int expiration, bool isCall, double now, double S, double K, double r,
                                 double marketPrice);
    static double vegaFromPrice(int expiration, bool isCall, double now, double S, double K, double r,
                                double marketPrice);
    static double rhoFromPrice(int expiration, bool isCall, double now, double S, double K, double r,
                               double marketPrice);

    // The largest loss and profit of one option leg of premium P over the
    // quantities a and b (they only multiply): a call is a vanilla or binary
    // call, every other type follows the put rules; NaN without a premium.
    static double maxLoss(const SymbolInfo& symbol, bool isSell, std::optional<double> premium, double a,
                          double b);
    static double maxProfit(const SymbolInfo& symbol, bool isSell, std::optional<double> premium, double a,
                            double b);
};

} // namespace quantelo
