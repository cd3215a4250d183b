/*
 * Keeps the bars of one series as raw records in numbered data files, listed with their intervals
 * in one index file. Changes run under the saving master's index lock and start from the index on
 * disk; the result replaces filesMap_, the copy in memory that lookups use. An index that cannot
 * be read or disagrees with its data files is dropped together with them, so the series is loaded
 * anew. A read is served from one file that covers the whole request, while a save writes a new
 * file, merging small neighbours into it, before it retires the old ones.
 */
#include "history/cache/FileSavingWrapper.h"

#include "foundation/dates/DateUtils.h"
#include "history/cache/HistoryFileNames.h"
#include "protocol/EnumForm.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace quantelo {

// mapUrl_ is built from savingMaster_ and namePrefix_, so both must be declared before it in the
// class. `savingMaster` must not be null: it is used at once for the folder and the lock.
FileSavingWrapper::FileSavingWrapper(const SymbolID& symbolID, std::int64_t period, QuoteBarType barType,
                                     const std::string& prefix,
                                     std::shared_ptr<HistoryFilesSavingMaster> savingMaster)
    : period_(period), barType_(barType), symbolID_(symbolID), kind_(BarRecords::kindOf(period, barType)),
      savingMaster_(std::move(savingMaster)), namePrefix_(makeNamePrefix(prefix, period, barType, symbolID)),
      mapUrl_(savingMaster_->folder() / (namePrefix_ + ".map")) {
    savingMaster_->withIndexLock([&] { filesMap_ = loadIndexLocked(); });
}

std::string FileSavingWrapper::makeNamePrefix(const std::string& prefix, std::int64_t period,
                                              QuoteBarType barType, const SymbolID& symbolID) {
    return fileNameComponent(prefix) + "_P" + std::to_string(period) + "_T" +
           std::to_string(rawValue(barType)) + "_S" + fileNameComponent(symbolID.description());
}

std::optional<std::uint64_t> FileSavingWrapper::dataFileSize(const std::string& fileName) const {
    const auto path = savingMaster_->folder() / fileName;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status))
        return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return size;
}

// Checks each entry against the disk and answers the first fault as text for the log, or nothing
// when all checks pass. The order matters: a name is checked before it is joined to the folder,
// and a negative count is refused before the cast to unsigned below.
std::optional<std::string> FileSavingWrapper::indexFault(const FilesMap& map) const {
    if (map.protocolVersion != FilesMap::kProtocolVersion)
        return "version " + std::to_string(map.protocolVersion);
    if (map.lastFileNum < 0)
        return "file number " + std::to_string(map.lastFileNum);
    for (const auto& file : map.files) {
        if (!isPlainFileName(file.fileName))
            return "an entry names no file of the folder";
        if (file.fromDate > file.toDate || file.countOfQuotes < 0)
            return "the entry of " + file.fileName + " is malformed";
        const auto size = dataFileSize(file.fileName);
        if (!size)
            return "data file " + file.fileName + " is missing";
        // Both tests are needed, as division drops the rest: with 64-byte records and a count of
        // 3, 192 bytes pass, while 200 also divide to 3 but leave 8 over.
        if (*size % recordSize() != 0 ||
            *size / recordSize() != static_cast<std::uint64_t>(file.countOfQuotes))
            return "data file " + file.fileName + " holds " + std::to_string(*size) + " bytes for " +
                   std::to_string(file.countOfQuotes) + " records";
    }
    return std::nullopt;
}

void FileSavingWrapper::deleteSeriesDataFiles() const {
    // The series' data files are named after its prefix and a number; the
    // prefix ends in "true" or "false", so no other series' names match.
    std::error_code error;
    // Names are gathered first and removed afterwards, so the folder does not change under the
    // iterator.
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(savingMaster_->folder(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > namePrefix_.size() && name.compare(0, namePrefix_.size(), namePrefix_) == 0 &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(namePrefix_.size()), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            names.push_back(name);
    }
    for (const auto& name : names)
        deleteDataFile(name);
}

void FileSavingWrapper::deleteDataFile(const std::string& fileName) const {
    if (!isPlainFileName(fileName))
        return;
    // A file that is already gone is no error for remove, so a name may be deleted twice, as
    // clearAll can do.
    std::error_code error;
    std::filesystem::remove(savingMaster_->folder() / fileName, error);
    if (error)
        std::clog << "can't remove files" << std::endl;
}

// Call only with the index lock held, since a bad index is rewritten here. A missing index is the
// normal state of a new series and gives an empty map without writing one; a bad one costs the
// series its data files.
FilesMap FileSavingWrapper::loadIndexLocked() {
    std::error_code error;
    const bool present = std::filesystem::exists(mapUrl_, error);
    auto map = FilesMap::read(mapUrl_);
    if (!map) {
        if (present) {
            // Which files it listed is unknown: the series' files go with it,
            // so that no later number reuses a stale one by chance.
            std::cout << "History cache " << mapUrl_.filename().string()
                      << " cannot be read: the series is loaded anew" << std::endl;
            deleteSeriesDataFiles();
            FilesMap{}.write(mapUrl_);
        }
        return FilesMap{};
    }
    if (const auto fault = indexFault(*map)) {
        std::cout << "History cache " << mapUrl_.filename().string() << " is unsound (" << *fault
                  << "): the series is loaded anew" << std::endl;
        clearAllLocked(*map);
        return FilesMap{};
    }
    std::sort(map->files.begin(), map->files.end(), FileDescription::inTimeOrder);
    return *map;
}

void FileSavingWrapper::clearAllLocked(const FilesMap& map) {
    for (const auto& file : map.files)
        deleteDataFile(file.fileName);
    FilesMap{}.write(mapUrl_);
}

void FileSavingWrapper::clearAll() {
    savingMaster_->withIndexLock([&] {
        // The index on disk may list other files than the copy in memory, so the files of both are
        // deleted.
        if (auto onDisk = FilesMap::read(mapUrl_))
            clearAllLocked(*onDisk);
        clearAllLocked(filesMap_);
        filesMap_ = FilesMap{};
    });
}

std::vector<HistoryRequestedInterval> FileSavingWrapper::cachedIntervals() const {
    std::vector<HistoryRequestedInterval> intervals;
    intervals.reserve(filesMap_.files.size());
    for (const auto& file : filesMap_.files)
        intervals.emplace_back(file.fromDate, file.toDate);
    HistoryRequestedInterval::sortedByFrom(intervals);
    return intervals;
}

std::optional<std::ifstream> FileSavingWrapper::openDataFile(const FileDescription& file) const {
    if (!isPlainFileName(file.fileName) || file.countOfQuotes < 0)
        return std::nullopt;
    // Opening at the end makes tellg give the size; the seek below returns to the first record.
    std::ifstream in(savingMaster_->folder() / file.fileName, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    // The size is checked before anything is read: the file may have changed
    // since the index was read.
    const std::streamoff size = in.tellg();
    const std::uint64_t expected = static_cast<std::uint64_t>(file.countOfQuotes) * recordSize();
    if (size < 0 || static_cast<std::uint64_t>(size) != expected || !in.seekg(0))
        return std::nullopt;
    return in;
}

template <class Chunk>
bool FileSavingWrapper::readDataFileInChunks(const FileDescription& file, Chunk&& chunk) const {
    auto in = openDataFile(file);
    if (!in)
        return false;
    // Whole records at a time, in a buffer that stays in the processor's cache.
    std::string buffer(kRecordsPerChunk * recordSize(), '\0');
    std::uint64_t left = static_cast<std::uint64_t>(file.countOfQuotes) * recordSize();
    // File and buffer both hold whole records, so even the shorter last piece never splits one. A
    // `chunk` that answers false ends the reading as a failure.
    while (left > 0) {
        const auto size = static_cast<std::streamsize>(std::min<std::uint64_t>(left, buffer.size()));
        if (!in->read(buffer.data(), size) || in->gcount() != size)
            return false;
        if (!chunk(std::string_view(buffer.data(), static_cast<std::size_t>(size))))
            return false;
        left -= static_cast<std::uint64_t>(size);
    }
    return true;
}

std::optional<BarRecords> FileSavingWrapper::readDataBars(const FileDescription& file) const {
    auto in = openDataFile(file);
    if (!in)
        return std::nullopt;
    BarRecords records(period_, barType_);
    const auto count = static_cast<std::size_t>(file.countOfQuotes);
    const auto size = static_cast<std::streamsize>(count * recordSize());
    // Reads straight into the storage of the records. A short read answers nothing, so half-filled
    // records never leave this method; a file without records skips the read.
    if (count > 0 && (!in->read(records.extend(count), size) || in->gcount() != size))
        return std::nullopt;
    return records;
}

// Needs a single file that covers the whole request: with files for 0 to 100 and 100 to 200, a
// request for 50 to 150 finds none and answers empty records, although both halves are on disk.
BarRecords FileSavingWrapper::readBars(std::int64_t from, std::int64_t to) {
    auto entries = filesMap_.files;
    std::sort(entries.begin(), entries.end(), FileDescription::inTimeOrder);
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const FileDescription& file) {
        return file.fromDate <= from && file.toDate >= to;
    });
    if (entry == entries.end())
        return BarRecords(period_, barType_);
    const FileDescription file = *entry;

    auto bars = readDataBars(file);
    if (!bars) {
        // The file changed since the index was checked: start the series anew.
        clearAll();
        return BarRecords(period_, barType_);
    }

    // Stamp the use on disk, at most once a day, so that history that is only
    // read does not expire.
    const std::int64_t now = savingMaster_->now();
    if (now - file.lastUsed >= millisecondsInDay.load()) {
        savingMaster_->withIndexLock([&] {
            // The index is read again, as it may have changed since the copy in memory was loaded.
            // The entry is found by name, interval and count, so a different last use does not
            // hide it.
            auto map = loadIndexLocked();
            const auto onDisk = std::find(map.files.begin(), map.files.end(), file);
            if (onDisk != map.files.end()) {
                onDisk->lastUsed = now;
                map.write(mapUrl_);
            }
            filesMap_ = std::move(map);
        });
    }

    if (file.fromDate == from && file.toDate == to)
        return std::move(*bars);
    const std::size_t count = bars->size();
    // Each end is trimmed only where the file reaches past the request: for a file of 0 to 100 and
    // a request of 0 to 40, first stays 0 and only the end is looked up.
    const std::size_t first = file.fromDate < from ? bars->indexAfter(from) : 0;
    const std::size_t end = to < file.toDate ? bars->indexAfter(to) : count;
    if (first >= end)
        return BarRecords(period_, barType_);
    bars->keep(first, end - first);
    return std::move(*bars);
}

// Writes the left, new and right records in that order, so the merged file follows the order of
// the intervals. A false answer may leave a partial file at `path`, which the caller has to
// replace or remove.
bool FileSavingWrapper::writeDataFile(const std::filesystem::path& path, const FileDescription* left,
                                      std::string_view records, const FileDescription* right) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    auto copy = [&](std::string_view bytes) {
        return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
    };
    if (left && !readDataFileInChunks(*left, copy))
        return false;
    // The records are stored as they are kept in memory.
    if (!records.empty() && !copy(records))
        return false;
    if (right && !readDataFileInChunks(*right, copy))
        return false;
    // Buffered bytes can still fail to be written, so success is judged after the flush.
    out.flush();
    return static_cast<bool>(out);
}

void FileSavingWrapper::save(const BarRecords& bars, std::size_t count, HistoryRequestedInterval interval) {
    // Records of another kind have another layout: they never belong in this series' files.
    if (bars.kind() != kind_ || count > bars.size())
        return;
    const std::string_view records = bars.bytes(0, count);
    savingMaster_->withIndexLock([&] {
        auto map = loadIndexLocked();
        const std::int64_t from = interval.from;
        const std::int64_t to = interval.to;

        std::vector<FileDescription> overlapping;
        std::optional<FileDescription> left;
        std::optional<FileDescription> right;
        for (const auto& file : map.files) {
            const std::int64_t ff = file.fromDate;
            const std::int64_t ft = file.toDate;
            // With a new interval of 100 to 200, a file of 150 to 250 overlaps, one of 50 to 100
            // becomes left and one of 200 to 300 right. An overlapping file is replaced whole: its
            // part from 200 to 250 leaves the cache too and has to be loaded again.
            const bool overlaps = (from <= ff && ff < to) || (from < ft && ft <= to) ||
                                  (ff <= from && ft >= to) || (ff >= from && ft <= to);
            if (overlaps)
                overlapping.push_back(file);
            else if (ft == from)
                left = file;
            else if (ff == to)
                right = file;
        }

        FileDescription added;
        added.fromDate = from;
        added.toDate = to;
        added.countOfQuotes = static_cast<std::int64_t>(count);
        added.lastUsed = savingMaster_->now();

        // Copied before the number goes up, so a failed save returns to exactly the index that was
        // loaded.
        const FilesMap onDisk = map;
        do {
            // Skips numbers still listed: with 7 as the last number and a file 8 in the index, the
            // new file gets 9.
            ++map.lastFileNum;
            added.fileName = namePrefix_ + std::to_string(map.lastFileNum);
        } while (std::any_of(map.files.begin(), map.files.end(),
                             [&](const FileDescription& f) { return f.fileName == added.fileName; }));

        // A neighbour that touches the interval is merged into the new file
        // while the file stays below its record limit.
        const bool mergeLeft = left && left->countOfQuotes + added.countOfQuotes < maxQuotesCountInFile;
        // The left neighbour is counted first and the right one gets the room that remains. Were
        // the limit 100, 50 new records and 30 from the left would make 80 and merge, while 20
        // more from the right would reach 100 and stay out.
        const std::int64_t withLeft = added.countOfQuotes + (mergeLeft ? left->countOfQuotes : 0);
        const bool mergeRight = right && right->countOfQuotes + withLeft < maxQuotesCountInFile;

        // The new data file first, then the index, then the old files: a
        // failure on the way leaves the cache as it was. A neighbour that
        // cannot be read whole is left as it is.
        const auto dataPath = savingMaster_->folder() / added.fileName;
        bool mergedLeft = mergeLeft;
        bool mergedRight = mergeRight;
        bool written =
            writeDataFile(dataPath, mergedLeft ? &*left : nullptr, records, mergedRight ? &*right : nullptr);
        if (!written && (mergedLeft || mergedRight)) {
            // The second try truncates the same file and writes the new records alone; the
            // neighbours stay listed.
            mergedLeft = mergedRight = false;
            written = writeDataFile(dataPath, nullptr, records, nullptr);
        }
        if (!written) {
            std::error_code ignored;
            std::filesystem::remove(dataPath, ignored);
            filesMap_ = onDisk;
            return;
        }
        std::vector<FileDescription> replaced = overlapping;
        if (mergedLeft) {
            added.countOfQuotes += left->countOfQuotes;
            added.fromDate = left->fromDate;
            replaced.push_back(*left);
        }
        if (mergedRight) {
            added.countOfQuotes += right->countOfQuotes;
            added.toDate = right->toDate;
            replaced.push_back(*right);
        }
        auto next = map;
        std::erase_if(next.files, [&](const FileDescription& f) {
            return std::find(replaced.begin(), replaced.end(), f) != replaced.end();
        });
        next.files.push_back(added);
        std::sort(next.files.begin(), next.files.end(), FileDescription::inTimeOrder);
        if (!next.write(mapUrl_)) {
            std::error_code ignored;
            std::filesystem::remove(dataPath, ignored);
            filesMap_ = onDisk;
            return;
        }
        // Deleted last, when the index no longer lists them: a deletion that fails only leaves an
        // unlisted file behind.
        for (const auto& file : replaced)
            if (file.fileName != added.fileName)
                deleteDataFile(file.fileName);
        filesMap_ = std::move(next);
    });
}

void FileSavingWrapper::setLastHistoryChangeSequenceNumber(std::int64_t number) {
    savingMaster_->withIndexLock([&] {
        // Starts from the index on disk, so that entries written since this copy was loaded are
        // not lost when the map is written back.
        auto map = loadIndexLocked();
        map.lastHistoryChangeSequenceNumber = number;
        map.write(mapUrl_);
        filesMap_ = std::move(map);
    });
}

std::int64_t FileSavingWrapper::lastHistoryChangeSequenceNumber() const {
    return filesMap_.lastHistoryChangeSequenceNumber;
}

} // namespace quantelo
