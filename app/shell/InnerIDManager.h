#pragma once

#include <string>

namespace quantelo {

// The inner version of the user's stored data, kept as {"innerVersion": N} in
// "UserInfo.json" in the data folder. Data of an older layout is not migrated:
// the launch empties the data folder instead. Only a version read from the
// file counts as older: a missing or damaged file says nothing of the layout,
// so it is kept aside and replaced and the rest of the data stays. Main
// thread only.
class InnerIDManager {
public:
    static constexpr int kCurrentInnerVersion = 5;
    static constexpr int kUnreadable = -1;
    static constexpr const char* kFileName = "UserInfo";

    // The stored inner version: −1 when the file is missing, is not a JSON
    // object whose values are all integers, is empty or has no "innerVersion".
    // A file that is there but cannot be used gives one console line.
    static int innerVersion();

    // When `version` (the stored one, as innerVersion() read it) is a version
    // below the current one, empties the data folder (only what lies inside
    // it: never a path outside, nothing without a data folder) and writes
    // {"innerVersion": 5}, creating the data folder and its parents first.
    // When it is kUnreadable, moves a file that is there to "UserInfo.json.bad"
    // and writes the fresh file, touching nothing else.
    static void resetOutdatedData(int version);

    // The inner version the launch read before any reset (−1 until then, or
    // when none could be read): what the main window compares when it restores
    // the workspace. Kept by the application, the only reader, so the library's
    // session need not carry it.
    static int startUserInnerVersionNumber();
    static void setStartUserInnerVersionNumber(int version);

    // The path of "UserInfo.json"; empty without a data folder.
    static std::string filePath();
};

} // namespace quantelo
