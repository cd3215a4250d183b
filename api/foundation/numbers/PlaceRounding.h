#pragma once

namespace quantelo {

// A double cut or rounded to a number of decimal places, for the chart's
// position tool and the withdrawal form.
namespace Utils {

// Toward zero, after a 1e-10 nudge away from zero (so 0.29 stays 0.29 and
// -1.005 gives -1.0).
double truncated(double value, int places);
// Half away from zero (2.25 to one place gives 2.3).
double rounded(double value, int places);

} // namespace Utils

} // namespace quantelo
