#pragma once

// The JSON file store: every small settings file of the application is written
// with saveJsonFile (pretty-printed, through a save file, so a crash while
// writing leaves the old file whole) and read with loadJsonFile, which falls
// back to the bundle's file of the same name when the user's file cannot be
// read. Nothing fails towards the caller: problems are printed and the caller
// gets no value.
//
// A value type is stored through nlohmann-json's to_json/from_json and names
// itself in the decode-failure line through JsonTypeText (below).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// The type text printed after "value " when a file does not decode. Class types
// give theirs as `static constexpr std::string_view jsonTypeText`.
template <class T>
struct JsonTypeText;

// `inner` between `open` and `close`, built by appending.
inline std::string wrapped(std::string_view open, const std::string& inner, std::string_view close) {
    std::string text(open);
    text += inner;
    text += close;
    return text;
}

template <class T>
struct JsonTypeText {
    static std::string text() { return std::string(T::jsonTypeText); }
};
template <>
struct JsonTypeText<std::string> {
    static std::string text() { return "String"; }
};
template <>
struct JsonTypeText<bool> {
    static std::string text() { return "Bool"; }
};
template <>
struct JsonTypeText<double> {
    static std::string text() { return "Double"; }
};
template <>
struct JsonTypeText<std::int64_t> {
    static std::string text() { return "Int"; }
};
template <>
struct JsonTypeText<std::int32_t> {
    static std::string text() { return "Int32"; }
};
template <class T>
struct JsonTypeText<std::vector<T>> {
    static std::string text() { return wrapped("Array<", JsonTypeText<T>::text(), ">"); }
};
template <class T>
struct JsonTypeText<std::set<T>> {
    static std::string text() { return wrapped("Set<", JsonTypeText<T>::text(), ">"); }
};
template <class T>
struct JsonTypeText<std::map<std::string, T>> {
    static std::string text() { return wrapped("Dictionary<String, ", JsonTypeText<T>::text(), ">"); }
};

// The deepest nesting of arrays and objects a file of the store may have. A
// deeper file reads as undecodable, so the recursive decoders of the value
// types (each given what is left of this depth) never run out of stack.
inline constexpr int kMaxJsonDepth = 64;

// Whether arrays and objects nest no deeper than `limit` levels in `value` (a
// scalar is at level 0, the members of a top-level array at level 1). Walks
// without recursion, stopping at the first level too deep.
bool jsonNestsWithin(const nlohmann::json& value, int limit);

// A stored file's text as the store reads it: the plain document, or nothing
// when the text is not JSON or nests deeper than kMaxJsonDepth.
std::optional<nlohmann::json> parseJsonText(std::string_view text);

// One step of a value's place in a document: an object's member by name, or
// (none) any element of an array.
using JsonPathStep = std::optional<std::string_view>;

// What a reader does with each value found at a place it names: takes the
// value as soon as the text has given it whole, and answers what the document
// keeps in its place.
using JsonValueTaker = std::function<nlohmann::json(nlohmann::json&& value)>;

// Reads the text as parseJsonText does (the same document, the same refusals),
// but hands each value found at `path` (a scalar too) to `take` as soon as it
// is read, keeping what `take` answers in its place. A reader can so decode
// each of many records while its JSON was just built, instead of building the
// whole document first and then walking it again. The values are handed over
// before the rest of the text is read: a text found bad later still gives
// nothing. An exception from `take` ends the reading and reaches the caller.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::span<const JsonPathStep> path,
                                            const JsonValueTaker& take);

// Frees a document from its leaves up, leaving null. The library's own
// teardown first moves every node of a document through one list, which for
// a panel file costs as much as building it again; this one empties each
// container after its members, down to kMaxJsonDepth levels (anything deeper
// is left to the library's teardown, so any document may be given).
void releaseJson(nlohmann::json& document) noexcept;

// directory + "/" + name + ".json"; a directory that ends in "/" gets no
// second one.
std::string jsonFilePath(const std::string& directory, const std::string& name);

// A file's whole content, or why there is none: nothing is there, or
// something is there that cannot be read (no permission, a folder, an error
// of the disk).
struct FileContent {
    std::optional<std::string> data;
    bool unreadable = false; // something is at the path, and it was not read
    std::string error;       // why it was not read
};
FileContent readFileContent(const std::string& path);

// The whole content of a file; nothing when it is missing or unreadable.
std::optional<std::string> readFileData(const std::string& path);

// A file that could not be read and could not be moved aside either: no save
// of this process replaces it (writeJsonFile refuses it), so what it holds
// stays for the user.
void holdUnreadableFile(const std::string& path);
bool isHeldUnreadable(const std::string& path);

// Sets a file that could not be read aside for the user: moved to its first
// free kept-aside name (keepAside) or, when it cannot be moved, held where it
// is. Reports it (reportUnreadableFile, with `error` and `toldElsewhere`) and
// answers the name it was kept as; empty when it stays where it is.
std::string setUnreadableFileAside(const std::string& path, const std::string& error,
                                   bool toldElsewhere = false);

// Creates `directory` when missing (FileManager::createDirectory, one level),
// then replaces the file atomically. Answers whether the file was written; an
// empty directory writes nothing. A write the disk refuses (full, over a size
// limit) leaves the old file as it was and is reported (reportSaveFailure); so
// is a file held unreadable, which is not written.
bool writeJsonFile(const std::string& data, const std::string& directory, const std::string& name);

// The same for a text made piece by piece: `write` hands its pieces in order
// to the sink it is given, which answers false once the file can take no
// more. The text goes aside as it is made and is swapped in whole only when
// `write` returns after every piece was taken: a piece refused, or an
// exception out of `write` (rethrown), leaves the old file as it was.
bool writeJsonFileInPieces(
    const std::string& directory, const std::string& name,
    const std::function<void(const std::function<bool(std::string_view)>& sink)>& write);

// Removes the save files a killed process left beside `path`: "<file>.json."
// and six letters or digits, the name a save writes before it commits. The
// store does so the first time a process reads each file.
void removeStaleSaveFiles(const std::string& path);

// The one rule of every store for what could not be read whole: it is kept
// beside itself under a name of its own, "<path>.bad", or "<path>.2.bad",
// "<path>.3.bad"… when older copies hold those names, so that no copy is ever
// replaced and the next save does not overwrite what it held.
//
// The name of the copy-th kept copy of `path` (1: "<path>.bad").
std::string keptAsideName(const std::string& path, int copy);
// Keeps `path` (a file or a folder) under the first free kept-aside name:
// `place` moves or copies it there, never replacing what is at that name,
// and answers whether it did. A name that another process takes meanwhile is
// passed over; a failure that leaves the name free ends the keeping. Answers
// the name the copy was kept as; empty when there is nothing at `path` or it
// was not kept.
std::string keepAside(const std::string& path, const std::function<bool(const std::string& to)>& place);
// Moves a file that could not be read whole aside. Answers the name it moved
// to; empty when it did not move.
std::string keepFileAside(const std::string& path);
// keepFileAside for a store's JSON file, with a console line naming the copy.
// Answers whether it moved.
bool keepJsonFileAside(const std::string& path);
// Copies a file aside; the file stays (a store that read part of it and will
// write the rest). Answers the copy's name and says so on the console; empty
// when it cannot be copied. What this process copied already and finds
// unchanged (the same files, sizes, times) is not copied again: the copy it
// made is answered.
std::string copyJsonFileAside(const std::string& path);
// Copies a folder aside with everything in it, as copyJsonFileAside copies a
// file. Empty when it cannot be copied (nothing of a copy begun is left).
std::string copyFolderAside(const std::string& path);

enum class JsonFileState {
    loaded,      // the value was read
    missing,     // neither the file nor a bundle file could be read
    undecodable, // a file was read but does not hold the type
};
// A file that is there but cannot be read counts as missing (the bundle's
// default is read instead) and is set aside first (setUnreadableFileAside);
// its read says so in `unreadable`.

template <class T>
struct JsonFileRead {
    std::optional<T> value;
    JsonFileState state = JsonFileState::missing;
    std::string path; // the file that was read (the user's or the bundle's)
    bool fromBundle = false;
    bool unreadable = false; // the user's file is there but could not be read
};

namespace json_store_detail {

struct RawRead {
    std::optional<nlohmann::json> json;
    JsonFileState state = JsonFileState::missing;
    std::string path;
    bool fromBundle = false;
    bool unreadable = false;
};

// Reads and parses: `path`, or the file of directory and name, or else the
// bundle's resource `name`.json. Broken JSON, or JSON nesting deeper than
// kMaxJsonDepth, comes back as undecodable.
RawRead readJson(const std::string& path, const std::string& directory, const std::string& name);

// The two console lines of a file that does not decode.
void printDecodeFailure(const std::string& typeText, const std::string& path);
void printSaveFailure();

} // namespace json_store_detail

// Reads a value with its state. `path` is a full file path; when empty the path
// is built from directory and name. The bundle is consulted only when the file
// cannot be read; a file that exists but does not decode gives the two
// decode-failure lines ("value <type>", "### DECODE FAILED 🤬 <path>").
template <class T>
JsonFileRead<T> readJsonFile(const std::string& path, const std::string& directory, const std::string& name) {
    json_store_detail::RawRead raw = json_store_detail::readJson(path, directory, name);
    JsonFileRead<T> out;
    out.state = raw.state;
    out.path = raw.path;
    out.fromBundle = raw.fromBundle;
    out.unreadable = raw.unreadable;
    if (raw.state == JsonFileState::loaded) {
        try {
            out.value = raw.json->template get<T>();
        } catch (const std::exception&) {
            out.state = JsonFileState::undecodable;
        }
        // Freed leaves first: cheaper than the library's own teardown.
        releaseJson(*raw.json);
    }
    if (out.state == JsonFileState::undecodable) {
        json_store_detail::printDecodeFailure(JsonTypeText<T>::text(), out.path);
    }
    return out;
}

template <class T>
std::optional<T> loadJsonFile(const std::string& path, const std::string& directory,
                              const std::string& name) {
    return readJsonFile<T>(path, directory, name).value;
}

// Encodes and writes pretty-printed JSON; a value that cannot be encoded (a
// text that is not UTF-8, say) prints "### Save failed" and leaves the old
// file as it was. Answers whether the file was written.
template <class T>
bool saveJsonFile(const T& value, const std::string& directory, const std::string& name) {
    std::string data;
    try {
        data = nlohmann::json(value).dump(4);
    } catch (const std::exception&) {
        json_store_detail::printSaveFailure();
        return false;
    }
    return writeJsonFile(data, directory, name);
}

} // namespace quantelo
