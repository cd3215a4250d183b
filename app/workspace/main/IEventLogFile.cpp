#include "workspace/main/IEventLogFile.h"

#include <utility>

namespace quantelo {

namespace {

class NullEventLogFile final : public IEventLogFile {
public:
    void appendEvent(const std::vector<std::shared_ptr<const EventItem>>& items) override { (void)items; }
};

IEventLogFile*& installedEventLogFile() {
    static IEventLogFile* file = nullptr;
    return file;
}

} // namespace

IEventLogFile& IEventLogFile::installed() {
    static NullEventLogFile nullFile;
    IEventLogFile* file = installedEventLogFile();
    return file != nullptr ? *file : nullFile;
}

IEventLogFile* IEventLogFile::install(IEventLogFile* file) {
    return std::exchange(installedEventLogFile(), file);
}

} // namespace quantelo
