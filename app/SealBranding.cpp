// Build step: enciphers and seals (aesSeal: authenticated, so a wrong key is
// always refused) the checked-in branding property list into the
// application resource "CustomSettings.enc" with the key of the build's
// environment (QUANTELO_BRANDING_KEY), so the key is never stored in the
// program, the sources or the build files.
//
//   quantelo-seal-branding SOURCE.plist OUTPUT.enc STAMP
//
// Without a key no resource is shipped: a stale OUTPUT is removed and the stamp
// is not written, so the step runs again at the next build; CMake says so when
// it configures. A key of a length
// the cipher refuses, or a file that cannot be read or written, fails the build.
#include "foundation/crypto/AesCrypto.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: quantelo-seal-branding SOURCE.plist OUTPUT.enc STAMP\n";
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path output = argv[2];
    const std::filesystem::path stamp = argv[3];

    const char* key = std::getenv("QUANTELO_BRANDING_KEY");
    if (key == nullptr || *key == '\0') {
        std::error_code ec;
        std::filesystem::remove(output, ec);
        std::filesystem::remove(stamp, ec);
        // Quiet: every build without a key passes here (the configure step says it once).
        return 0;
    }

    std::ifstream in(source, std::ios::binary);
    std::ostringstream plain;
    if (!in || !(plain << in.rdbuf())) {
        std::cerr << "quantelo-seal-branding: cannot read " << source << '\n';
        return 1;
    }
    const std::string text = std::move(plain).str();
    const auto sealed = quantelo::aesSeal(quantelo::Bytes(text.begin(), text.end()), key);
    if (!sealed) {
        std::cerr << "quantelo-seal-branding: QUANTELO_BRANDING_KEY must be 16, 24 or 32 bytes long\n";
        return 1;
    }
    if (!writeFileAtomically(output, std::string(sealed->begin(), sealed->end())) ||
        !writeFileAtomically(stamp, "")) {
        std::cerr << "quantelo-seal-branding: cannot write " << output << '\n';
        return 1;
    }
    return 0;
}
