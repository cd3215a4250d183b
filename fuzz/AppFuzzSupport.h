#pragma once

// What the application's fuzz targets share: the one application object the
// decoders may need (offscreen), and a scratch folder of their own that the
// input is written to as the file a store reads.

#include "ScratchFolder.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quantelo::fuzz {

inline void ensureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "quantelo-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// The run's scratch folder, removed when the run ends.
inline const std::filesystem::path& scratchFolder() {
    static const ScratchFolder folder("app");
    return folder.path();
}

// Writes the input as `name`.json in the scratch folder (kept aside copies of
// an earlier run removed) and answers the folder.
inline std::string writeInput(const uint8_t* data, size_t size, const std::string& name) {
    const std::filesystem::path& folder = scratchFolder();
    std::error_code ignored;
    std::filesystem::remove(folder / (name + ".json.bad"), ignored);
    std::ofstream out(folder / (name + ".json"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return folder.string();
}

} // namespace quantelo::fuzz
