#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quantelo {

// The application's resources (string tables, default settings files, panel
// templates): "resources" beside the executable, where the build copies them;
// a run from the build tree falls back to the source tree's copy.
std::filesystem::path bundleResourceFolder();

// The full path of the resource `name`.`extension` (the name may hold a
// sub-folder, "en.lproj/Localizable"); empty when the bundle has no such file.
std::string bundleResourcePath(std::string_view name, std::string_view extension);

// Points the bundle at another folder for the life of the guard (tests and
// benchmarks use fixture folders); set on the main thread before any reader runs.
class ScopedBundleResourceFolder {
public:
    explicit ScopedBundleResourceFolder(std::filesystem::path folder);
    ~ScopedBundleResourceFolder();
    ScopedBundleResourceFolder(const ScopedBundleResourceFolder&) = delete;
    ScopedBundleResourceFolder& operator=(const ScopedBundleResourceFolder&) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace quantelo
