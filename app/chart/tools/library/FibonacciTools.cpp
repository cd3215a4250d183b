/*
 * Connects each Fibonacci drawing to the three registries it needs: a maker for new tools, a view
 * for painting, and a decoder for stored records. One template does the work for each kind, and
 * registerFibonacciTools calls it with the matching tool class, type, view maker and class name.
 * The maker and decoder rows are looked up first, so a repeated call leaves them as they are.
 */
#include "chart/tools/library/FibonacciTools.h"

#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/FibonacciExpansionDataCacheTool.h"
#include "chart/tools/library/FibonacciExpansionToolView.h"
#include "chart/tools/library/FibonacciFansDataCacheTool.h"
#include "chart/tools/library/FibonacciFansToolView.h"
#include "chart/tools/library/FibonacciPhiChannelDataCacheTool.h"
#include "chart/tools/library/FibonacciPhiChannelToolView.h"
#include "chart/tools/library/FibonacciRetracementDataCacheTool.h"
#include "chart/tools/library/FibonacciRetracementToolView.h"
#include "chart/tools/library/FibonacciTimeGoalDataCacheTool.h"
#include "chart/tools/library/FibonacciTimeGoalToolView.h"

namespace quantelo {

namespace {

// Being a template over the JSON type, this one body yields both plain function pointers that
// registerClass takes, each returning the tool through its base pointer.
template <class T, class Json>
std::shared_ptr<DataCacheTool> decodeFibonacciTool(const Json& in,
                                                   const DataCacheTool::Environment& environment) {
    return DataCacheTool::decodeAs<T>(in, environment);
}

template <class T>
void registerFibonacciKind(DataCacheToolToolType type, ToolView::Maker view, std::string_view name) {
    // Rows already filled stay (a test may stand in its own class).
    if (!DataCacheTool::hasMaker(type)) {
        DataCacheTool::registerMaker(type, &T::make);
    }
    ToolView::registerView(type, view);
    // The decoder is looked up by name, not by type, so it can be present while the maker is
    // absent, or the reverse; hence two separate checks.
    if (ToolViewEncoder::decoderOf(name) == nullptr) {
        ToolViewEncoder::registerClass(name, &decodeFibonacciTool<T, nlohmann::ordered_json>,
                                       &decodeFibonacciTool<T, nlohmann::json>);
    }
}

} // namespace

// The arguments of each call must belong together. The retracement, phi channel and time goal
// views cast the model to their own tool class and draw no levels when it is another, so a
// mixed-up row would show up as missing lines, not as an error.
void registerFibonacciTools() {
    registerFibonacciKind<FibonacciRetracementDataCacheTool>(DataCacheToolToolType::fibonacciRetracement,
                                                             &FibonacciRetracementToolView::make,
                                                             "FibonacciRetracementDataCacheTool");
    registerFibonacciKind<FibonacciExpansionDataCacheTool>(DataCacheToolToolType::fibonacciExpansion,
                                                           &FibonacciExpansionToolView::make,
                                                           "FibonacciExpansionDataCacheTool");
    registerFibonacciKind<FibonacciFansDataCacheTool>(
        DataCacheToolToolType::fibonacciFans, &FibonacciFansToolView::make, "FibonacciFansDataCacheTool");
    registerFibonacciKind<FibonacciPhiChannelDataCacheTool>(DataCacheToolToolType::fibonacciPhiChannel,
                                                            &FibonacciPhiChannelToolView::make,
                                                            "FibonacciPhiChannelDataCacheTool");
    registerFibonacciKind<FibonacciTimeGoalDataCacheTool>(DataCacheToolToolType::fibonacciTimeGoal,
                                                          &FibonacciTimeGoalToolView::make,
                                                          "FibonacciTimeGoalDataCacheTool");
}

} // namespace quantelo
