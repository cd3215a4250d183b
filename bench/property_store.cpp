// Saving and restoring the settings of a holder with 60 check-list rows of 5
// children each (a wide table's columns), and applying a decoded property set
// to the live list. The anchor is nlohmann-json's own parse and dump of the
// same settings file: what reading and writing the text costs at the least.
// Targets: apply well under 10 ms; save and restore at most 3x the anchor.

#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/JsonFileStore.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/PropertyManager.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace quantelo {
namespace {

constexpr int kPropertyStoreRows = 60;
constexpr int kChildren = 5;

class WideTable : public IProperty {
public:
    QUANTELO_PROPERTY_HOLDER(WideTable)

    explicit WideTable(bool initial) {
        for (int row = 0; row < kPropertyStoreRows; ++row) {
            const std::string key = "column." + std::to_string(row);
            auto column = std::make_shared<CheckListDynProperty>(initial, key, key, EPropertyGroupID::column,
                                                                 EPropertySubGroupID::general);
            for (int child = 0; child < kChildren; ++child) {
                const std::string childKey = key + ".option." + std::to_string(child);
                column->properties.push_back(std::make_shared<CheckListDynProperty>(
                    initial, childKey, childKey, EPropertyGroupID::column, EPropertySubGroupID::general));
            }
            list.push_back(column);
        }
    }
    DynPropertyList getProperties() override { return list; }

    DynPropertyList list;
};

// A data folder of its own, with the class's factory and user files written.
struct Folders {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("quantelo-bench-properties-" + std::to_string(::getpid()));
    ScopedDataFolder data{(root / "data").string()};
    ScopedBundleResourceFolder bundle{root / "bundle"};

    Folders() {
        std::filesystem::create_directories(root / "data");
        PropertyManager properties;
        WideTable factory(true);
        properties.saveProperties(factory.list, generalPropertiesFolder(), "PropertiesWideTable");
        WideTable user(false);
        properties.setAsDefault(user);
    }
    ~Folders() { std::filesystem::remove_all(root); }

    std::string fileText() const {
        return readFileData(jsonFilePath(generalPropertiesFolder(), "PropertiesWideTable")).value_or("");
    }
};

void Anchor_ParseAndDump(benchmark::State& state) {
    Folders folders;
    const std::string text = folders.fileText();
    for (auto _ : state) {
        std::string out = nlohmann::json::parse(text).dump(4);
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(Anchor_ParseAndDump)->Unit(benchmark::kMicrosecond);

void Save(benchmark::State& state) {
    Folders folders;
    WideTable table(false);
    PropertyManager properties;
    for (auto _ : state) {
        properties.setAsDefault(table);
    }
}
BENCHMARK(Save)->Unit(benchmark::kMicrosecond);

void Restore(benchmark::State& state) {
    Folders folders;
    WideTable table(true);
    PropertyManager properties;
    for (auto _ : state) {
        properties.restoreProperties(table, nullptr);
    }
}
BENCHMARK(Restore)->Unit(benchmark::kMicrosecond);

void Apply(benchmark::State& state) {
    Folders folders;
    const PropertyObject stored =
        loadJsonFile<std::map<std::string, PropertyObject>>({}, userPropertiesFolder(), "PropertiesWideTable")
            ->at("propertyObject");
    WideTable table(true);
    PropertyManager properties;
    for (auto _ : state) {
        properties.applyPropertyObject(stored, table.list, false);
    }
}
BENCHMARK(Apply)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kPropertyStoreRatios = {
    {"Save", "Anchor_ParseAndDump", 3},
    {"Restore", "Anchor_ParseAndDump", 3},
    {"Apply", "Anchor_ParseAndDump"},
};

QUANTELO_BENCH_MAIN_WITH_RATIOS(kPropertyStoreRatios)
