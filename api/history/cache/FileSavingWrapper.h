#pragma once

#include "history/bars/BarRecords.h"
#include "history/cache/FilesMap.h"
#include "history/cache/HistoryFilesSavingMaster.h"
#include "history/cache/IDBWrapper.h"
#include "protocol/SymbolID.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// The disk cache of one series (connection, instrument, period, price kind):
// numbered data files of fixed-size records and a JSON index "<prefix>.map"
// in the History folder. Every change of the index starts from the file on
// disk under the master's index lock, so series sharing it keep each other's
// entries. A damaged index or data file resets the series' cache.
class FileSavingWrapper final : public IDBWrapper {
public:
    static constexpr std::int64_t maxQuotesCountInFile = 100000;

    // `prefix` is the connection alias; it is made safe for a file name.
    FileSavingWrapper(const SymbolID& symbolID, std::int64_t period, QuoteBarType barType,
                      const std::string& prefix, std::shared_ptr<HistoryFilesSavingMaster> savingMaster);

    // The stem of the series' file names: alias, "_P", period, "_T", price
    // kind, "_S", the symbol's description.
    static std::string makeNamePrefix(const std::string& prefix, std::int64_t period, QuoteBarType barType,
                                      const SymbolID& symbolID);

    const std::string& namePrefix() const { return namePrefix_; }
    const std::filesystem::path& mapUrl() const { return mapUrl_; }
    const FilesMap& filesMap() const { return filesMap_; }
    std::size_t recordSize() const { return BarRecords::recordSize(kind_); }

    void clearAll() override;
    std::vector<HistoryRequestedInterval> cachedIntervals() const override;
    using IDBWrapper::save;
    BarRecords readBars(std::int64_t from, std::int64_t to) override;
    void save(const BarRecords& bars, std::size_t count, HistoryRequestedInterval interval) override;
    void setLastHistoryChangeSequenceNumber(std::int64_t number) override;
    std::int64_t lastHistoryChangeSequenceNumber() const override;

private:
    // The index on disk when it is sound (version, plain names, every data
    // file present at its size); resets the series' cache with one line on
    // the console and answers the empty index otherwise. An index that cannot
    // be read takes every data file of the series along. Runs under the
    // index lock.
    FilesMap loadIndexLocked();
    void clearAllLocked(const FilesMap& map);
    // A neighbour's records are copied this many at a time.
    static constexpr std::size_t kRecordsPerChunk = 4096;
    // The entry's data file, open at its start, when its size matches the entry.
    std::optional<std::ifstream> openDataFile(const FileDescription& file) const;
    // Hands the entry's bytes to `chunk` (bool(std::string_view)) in whole
    // records; false when the file cannot be read whole or `chunk` refuses.
    template <class Chunk>
    bool readDataFileInChunks(const FileDescription& file, Chunk&& chunk) const;
    // The entry's records, read straight into memory.
    std::optional<BarRecords> readDataBars(const FileDescription& file) const;
    // Writes the left neighbour's records, `records` and the right
    // neighbour's to `path`; false when any of it fails.
    bool writeDataFile(const std::filesystem::path& path, const FileDescription* left,
                       std::string_view records, const FileDescription* right) const;
    // None when the data file is missing or not a plain file.
    std::optional<std::uint64_t> dataFileSize(const std::string& fileName) const;
    // What makes the index unsound (version, names, entries, a data file
    // missing or of another size); none when it is sound.
    std::optional<std::string> indexFault(const FilesMap& map) const;
    void deleteDataFile(const std::string& fileName) const;
    // Every data file of the series in the folder, listed or not.
    void deleteSeriesDataFiles() const;

    const std::int64_t period_;
    const QuoteBarType barType_;
    const SymbolID symbolID_;
    const BarRecords::Kind kind_;
    const std::shared_ptr<HistoryFilesSavingMaster> savingMaster_;
    const std::string namePrefix_;
    const std::filesystem::path mapUrl_;
    FilesMap filesMap_;
};

} // namespace quantelo
