#pragma once

// The checks of a record type whose copies wipe their password: what a
// destroyed, a moved-from and an assigned-over record leaves, read in
// storage the test owns and in the blocks freed meanwhile (FreedBlocks.h).
// Each check runs with a password short enough to live inside the record's
// string and with one long enough for a block of its own.

#include "support/freedblocks/FreedBlocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace quantelo::test {

template <class Record>
struct RecordWipeChecks {
    // A record with the password in it.
    std::function<Record(const std::string& password)> make;
    // The password the record holds, in the record (a copy would leave it
    // in a freed block); empty for none.
    std::function<std::string_view(const Record&)> password;

    // A password "inside" the string, or in a block of its own; the former
    // and the new one share no run of characters.
    static std::string secret(bool former, bool inside) {
        const std::string part = former ? "Jm4%vR^8" : "q7#Zx!9K";
        return inside ? part : part + "/" + part + "/" + part + "/" + part + "/" + part;
    }

    void run() const {
        for (const bool inside : {true, false}) {
            SCOPED_TRACE(inside ? "a password inside the string" : "a password in a block of its own");
            destroyed(secret(false, inside));
            movedFrom(secret(false, inside));
            for (const bool formerInside : {true, false}) {
                for (const bool moved : {true, false}) {
                    assignedOver(secret(true, formerInside), secret(false, inside), moved);
                }
            }
        }
    }

    void destroyed(const std::string& typed) const {
        SCOPED_TRACE("destroyed");
        OwnedStorage<Record> record;
        record.make(make(typed));
        ASSERT_EQ(password(*record), typed);
        const FreedBlocksWatch watch({typed});
        record.destroy();
        EXPECT_FALSE(holdsPartOf(record.bytes(), typed));
        EXPECT_EQ(watch.holding(), 0u);
    }

    void movedFrom(const std::string& typed) const {
        SCOPED_TRACE("moved from");
        OwnedStorage<Record> source;
        OwnedStorage<Record> target;
        source.make(make(typed));
        const FreedBlocksWatch watch({typed});
        target.make(std::move(*source));
        EXPECT_EQ(password(*target), typed);
        EXPECT_EQ(password(*source), "");
        EXPECT_FALSE(holdsPartOf(source.bytes(), typed));
        source.destroy();
        target.destroy();
        EXPECT_FALSE(holdsPartOf(source.bytes(), typed));
        EXPECT_FALSE(holdsPartOf(target.bytes(), typed));
        EXPECT_EQ(watch.holding(), 0u);
    }

    void assignedOver(const std::string& former, const std::string& typed, bool moved) const {
        SCOPED_TRACE(moved ? "move-assigned over" : "copy-assigned over");
        SCOPED_TRACE(former.size() > typed.size() ? "a longer former password" : "a former password as long");
        OwnedStorage<Record> source;
        OwnedStorage<Record> target;
        target.make(make(former));
        source.make(make(typed));
        const FreedBlocksWatch watch({former, typed});
        if (moved) {
            *target = std::move(*source);
            EXPECT_EQ(password(*source), "");
            EXPECT_FALSE(holdsPartOf(source.bytes(), typed));
        } else {
            *target = *source;
            EXPECT_EQ(password(*source), typed);
        }
        EXPECT_EQ(password(*target), typed);
        EXPECT_FALSE(holdsPartOf(target.bytes(), former));
        EXPECT_EQ(watch.holding(), 0u) << "a freed block held the former or the new password";
        source.destroy();
        target.destroy();
        EXPECT_FALSE(holdsPartOf(source.bytes(), typed));
        EXPECT_FALSE(holdsPartOf(target.bytes(), typed));
        EXPECT_FALSE(holdsPartOf(target.bytes(), former));
        EXPECT_EQ(watch.holding(), 0u);
    }
};

} // namespace quantelo::test
