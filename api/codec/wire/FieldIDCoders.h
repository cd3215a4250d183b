#pragma once

#include "codec/wire/FieldIDFwd.h"
#include "codec/wire/IFieldCoder.h"

#include <vector>

namespace quantelo {

class DataScanner;
class FieldOwner;

// The coder of every wire id 0 ... 908 (`fieldMapping[i]` serves wire id i).
// Built once, on first use, and never changed; read from any thread.
class FieldIDCoders {
public:
    static const FieldIDCoders& shared();

    const std::vector<const IFieldCoder*>& fieldMapping() const noexcept { return fieldMapping_; }

    // The coder of a case: the table entry, or an EmptyCoder for `undefined`
    // and `notSupportedIndex`, which have no entry.
    const IFieldCoder& coderFor(FieldID id) const noexcept;

    // Reads one received field at the scanner: the 2-byte id (taken as signed),
    // then the value through its coder into `owner`. An id without a case, or
    // one of the two markers, throws MessageCoderError::invalidField with it.
    void readField(DataScanner& scanner, FieldOwner& owner) const;

    FieldIDCoders(const FieldIDCoders&) = delete;
    FieldIDCoders& operator=(const FieldIDCoders&) = delete;

private:
    FieldIDCoders();
    std::vector<const IFieldCoder*> fieldMapping_;
};

} // namespace quantelo
