#include "chart/indicators/ChartIndicatorStorageRenderer.h"

#include "chart/core/ChartToolRendererDrawingType.h"
#include "chart/core/ChartWindow.h"
#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/IndicatorChart.h"
#include "chart/indicators/VisibleIndicator.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"

#include <limits>

namespace quantelo {

void ChartIndicatorStorageRenderer::keepRecord(const nlohmann::ordered_json& record) {
    KeptRecord kept;
    kept.record = record;
    if (indicators.empty()) {
        kept.atFront = true;
    } else {
        kept.after = indicators.back();
    }
    unknownRecords.push_back(std::move(kept));
}

std::vector<ChartIndicatorStorageRenderer::StoredEntry> ChartIndicatorStorageRenderer::storedOrder() const {
    std::vector<StoredEntry> out;
    std::vector<bool> placed(unknownRecords.size(), false);
    const auto placeAfter = [&](const ChartIndicatorRenderer* renderer) {
        for (std::size_t i = 0; i < unknownRecords.size(); ++i) {
            const KeptRecord& kept = unknownRecords[i];
            const bool here =
                renderer == nullptr ? kept.atFront : (!kept.atFront && kept.after.lock().get() == renderer);
            if (!placed[i] && here) {
                out.push_back(StoredEntry{nullptr, &kept.record});
                placed[i] = true;
            }
        }
    };
    placeAfter(nullptr);
    for (const auto& renderer : indicators) {
        out.push_back(StoredEntry{renderer, nullptr});
        if (renderer) {
            placeAfter(renderer.get());
        }
    }
    for (std::size_t i = 0; i < unknownRecords.size(); ++i) {
        if (!placed[i]) {
            out.push_back(StoredEntry{nullptr, &unknownRecords[i].record});
        }
    }
    return out;
}

void ChartIndicatorStorageRenderer::draw(QPainter& painter, ChartWindow* window,
                                         ChartWindowContainerBase& container,
                                         ChartRendererDrawingAdvancedParams* params) {
    window_ = window;
    bool foreground = false;
    if (params != nullptr) {
        const auto tag = params->tag.find(ChartRendererDrawingAdvancedParamsEnum::currentDrawingType);
        if (tag != params->tag.end()) {
            const auto* type = std::any_cast<ChartToolRendererDrawingType>(&tag->second);
            foreground = type != nullptr && *type == ChartToolRendererDrawingType::foreground;
        }
    }
    for (const auto& renderer : indicators) {
        if (!renderer || !renderer->indicator) {
            continue;
        }
        if (isMainWindow && renderer->indicator->onTop != foreground) {
            continue;
        }
        renderer->draw(painter, window, container, params);
    }
    const std::shared_ptr<IndicatorChart> owner = chart.lock();
    if (owner && owner->keepsSnapshot() && owner->mainSeries()) {
        std::vector<VisibleIndicator> shown;
        shown.reserve(indicators.size());
        for (const auto& renderer : indicators) {
            if (renderer) {
                shown.push_back(VisibleIndicator::make(*renderer));
            }
        }
        owner->setVisibleIndicators(std::move(shown));
    }
}

bool ChartIndicatorStorageRenderer::useInAutoScale() const {
    return window_ == nullptr || window_->indicatorRendererSettings.useInAutoscale;
}

bool ChartIndicatorStorageRenderer::findMinMax(double& min, double& max, std::map<double, double>& topRoom,
                                               std::map<double, double>& bottomRoom, ChartWindow* window) {
    min = std::numeric_limits<double>::max();
    max = -std::numeric_limits<double>::max();
    for (const auto& renderer : indicators) {
        if (!renderer || renderer->invalidState) {
            continue;
        }
        double low = std::numeric_limits<double>::max();
        double high = -std::numeric_limits<double>::max();
        if (renderer->findMinMax(low, high, topRoom, bottomRoom, window)) {
            if (low < min) {
                min = low;
            }
            if (high > max) {
                max = high;
            }
        }
    }
    return true;
}

} // namespace quantelo
