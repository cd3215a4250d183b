#pragma once

#include <map>
#include <string>

namespace quantelo {

// A change-log record: "name", "value", "location" and "action", all texts.
using ChangeRecord = std::map<std::string, std::string>;

// A property that describes itself for the settings change log: its name, its
// value in readable form and where it lives, in English whatever language the
// window shows.
class ChangesLoggingDynPropertyProtocol {
public:
    virtual ~ChangesLoggingDynPropertyProtocol() = default;
    virtual ChangeRecord changeRecord() const = 0;
};

} // namespace quantelo
