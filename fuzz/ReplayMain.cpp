// Runs fuzz targets without libFuzzer: each seed of a target's corpus folder,
// then rounds of mutations of every seed (cut short, bytes changed, bytes
// added, two seeds joined) from a fixed random seed, until N rounds are done
// or the time is up. A short, bounded stand-in for fuzzing that every build
// with tests runs.
//
//   fuzz_replay <target> [--mutations=N] [--seconds=S] <corpus folder or file>...
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FuzzTargets.inc"

namespace {

using Input = std::vector<uint8_t>;

std::vector<Input> readSeeds(const char* where) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    if (fs::is_directory(where)) {
        for (const auto& entry : fs::directory_iterator(where)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    } else if (fs::is_regular_file(where)) {
        files.emplace_back(where);
    }
    std::sort(files.begin(), files.end());
    std::vector<Input> seeds;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return seeds;
}

Input mutated(const Input& seed, const Input& other, std::mt19937& random) {
    Input out = seed;
    switch (random() % 5) {
    case 0: // cut short
        out.resize(out.empty() ? 0 : random() % out.size());
        break;
    case 1: // change a few bytes
        for (int k = 0, n = 1 + static_cast<int>(random() % 4); k < n && !out.empty(); ++k) {
            out[random() % out.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        }
        break;
    case 2: { // add a run of one byte somewhere
        const auto at = out.empty() ? 0 : random() % (out.size() + 1);
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), 1 + random() % 64,
                   static_cast<uint8_t>(random()));
        break;
    }
    case 3: // an interesting byte somewhere
        if (!out.empty()) {
            static const uint8_t interesting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, '"',
                                                  '\\', '[',  '{',  '<',  ';',  ','};
            out[random() % out.size()] = interesting[random() % sizeof interesting];
        }
        break;
    default: // join with another seed
        out.insert(out.end(), other.begin(), other.end());
        break;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <target> <corpus>...\n", argv[0]);
        return 2;
    }
    const FuzzTarget* target = nullptr;
    for (const FuzzTarget& candidate : kFuzzTargets) {
        if (std::strcmp(candidate.name, argv[1]) == 0) {
            target = &candidate;
        }
    }
    if (target == nullptr) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    int mutationsPerSeed = 200;
    double seconds = 10;
    std::vector<Input> seeds;
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], "--mutations=", 12) == 0) {
            mutationsPerSeed = std::atoi(argv[i] + 12);
            continue;
        }
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            seconds = std::atof(argv[i] + 10);
            continue;
        }
        auto more = readSeeds(argv[i]);
        seeds.insert(seeds.end(), more.begin(), more.end());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds for %s\n", target->name);
        return 1;
    }
    std::mt19937 random(20240611);
    std::size_t runs = 0;
    for (const Input& seed : seeds) {
        target->run(seed.data(), seed.size());
        ++runs;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (int round = 0; round < mutationsPerSeed && std::chrono::steady_clock::now() < deadline; ++round) {
        for (const Input& seed : seeds) {
            const Input input = mutated(seed, seeds[random() % seeds.size()], random);
            target->run(input.data(), input.size());
            ++runs;
        }
    }
    std::printf("%s: %zu inputs from %zu seeds\n", target->name, runs, seeds.size());
    return 0;
}
