/*
 * Gives each test a temporary tree with its own data and bundle folders, and keeps the app's
 * folder lookups pointed there through two guards that live as long as the fixture.
 */
#pragma once

#include "platform/AppFolders.h"
#include "platform/BundleResources.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quantelo::test {

// A data folder and an empty bundle of their own for each test.
class PropertyFolders : public ::testing::Test {
protected:
    // Members are initialised in the order of declaration, so root must come before the paths
    // built from it, and those before the guards that take them.
    std::filesystem::path root = makeTempDir("properties");
    std::filesystem::path data = root / "data";
    std::filesystem::path bundle = root / "bundle";
    ScopedDataFolder dataGuard{data.string()};
    ScopedBundleResourceFolder bundleGuard{bundle};

    void SetUp() override {
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(bundle);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    static std::string readText(const std::filesystem::path& path) {
        // A file that cannot be opened reads as empty text.
        std::ifstream in(path);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void writeText(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static nlohmann::json readJson(const std::filesystem::path& path) {
        // With exceptions off, text that does not parse, including that of an absent file, gives a
        // discarded value; test it with is_discarded().
        return nlohmann::json::parse(readText(path), nullptr, false);
    }
};

} // namespace quantelo::test
