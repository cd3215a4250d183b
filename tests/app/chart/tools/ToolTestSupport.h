#pragma once

// Drawing tools made in a data folder and an empty bundle of their own, and
// a two-point tool class for the tests.

#include "app/chart/ChartTestApplication.h"

#include "chart/tools/DataCacheTool.h"
#include "platform/AppFolders.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace quantelo::test {

// A tool of two points (or as many as asked) with the base's settings.
class TwoPointTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(TwoPointTool)

    TwoPointTool() = default;

    static std::shared_ptr<TwoPointTool> make(int points = 2, const Environment& environment = {}) {
        return std::static_pointer_cast<TwoPointTool>(
            made<TwoPointTool>(DataCacheToolToolType::line, points, environment));
    }
};

class ToolFolders : public ::testing::Test {
protected:
    // The application (palette, strings) first, then the folders.
    bool application = (chartApplication(), true);
    std::filesystem::path root = makeTempDir("drawing-tools");
    std::filesystem::path data = root / "data";
    ScopedDataFolder dataGuard{data.string()};

    void SetUp() override { std::filesystem::create_directories(data); }
    void TearDown() override { std::filesystem::remove_all(root); }
};

} // namespace quantelo::test
