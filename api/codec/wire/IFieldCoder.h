#pragma once

#include "codec/wire/FieldIDFwd.h"
#include "codec/wire/IField.h"
#include "foundation/text/ByteBuffer.h"

namespace quantelo {

class DataScanner;
class FieldOwner;

// The reader, writer and record maker of one value layout. Coders are
// stateless: one object serves every field of its layout on every thread.
class IFieldCoder {
public:
    virtual ~IFieldCoder() = default;

    // The record for an id and a value. Never fails and checks nothing: a value
    // of the wrong type fails only when it is written.
    virtual IField makeField(FieldID id, FieldValue value) const;
    // Reads one value at the scanner's position (the id is already read) and
    // adds what it read to `owner`. Throws on malformed input.
    virtual void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const = 0;
    // Appends the record's wire id and value bytes. Throws
    // MessageCoderError::incorrectTypeCast when the value is not of the
    // coder's type.
    virtual void writeField(const IField& record, Bytes& buffer) const = 0;
};

} // namespace quantelo
