// The scenario: reading and checking scenario files.

#include "sim/Scenario.h"

#include "codec/wire/FieldCoders.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/MessageID.h"
#include "sim/PlatformConstants.h"
#include "sim/RunDay.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace quantelo::sim {

using Json = nlohmann::ordered_json;

// Turns the JSON text of a scenario into a checked Scenario, or throws a ScenarioError naming the
// file, the place and the problem. The bytes are parsed, generated instruments are expanded in the
// JSON tree, and one Reader then walks the tree section by section. Field values are converted by
// the layout of their wire coder, so a value of the wrong type is refused at load. The Reader
// gathers node names and run-day names on the way, which is why nodes are read before the texts
// that may name them, and quotes before the history that walks from them.
ScenarioError::ScenarioError(std::string file, std::string place, std::string problem)
    : std::runtime_error(file + ": " + place + ": " + problem), file_(std::move(file)),
      place_(std::move(place)), problem_(std::move(problem)) {}

// The first instrument with both the same route and the same tradable id is returned, or null when
// there is none. The pointer goes into `instruments`, so it ends when that vector grows. The
// reader calls this while it fills the list, to refuse a second entry for the same pair.
const HistoryInstrument* HistorySettings::instrument(int32_t route, int64_t tradableId) const noexcept {
    for (const HistoryInstrument& candidate : instruments) {
        if (candidate.route == route && candidate.tradableId == tradableId)
            return &candidate;
    }
    return nullptr;
}

// Logins are compared byte for byte, so "Demo" and "demo" are two users; null means there is no
// such login. The result points into `users` and lasts only until that vector changes.
const ScenarioUser* Scenario::user(std::string_view login) const noexcept {
    for (const ScenarioUser& candidate : users) {
        if (candidate.login == login)
            return &candidate;
    }
    return nullptr;
}

// Answers for names with a fixed spelling and for run-day names. A node's placeholder gives false
// here, because node names differ from scenario to scenario; a caller that accepts nodes has to
// ask nodeOfPlaceholder as well, as Reader::checkPlaceholders does.
bool isKnownPlaceholder(std::string_view name) noexcept {
    // A service stands here alone, with ".plain" and with ".tls", while "host" and
    // "time.yearAhead" have a single form. A new service needs its three spellings, or scenarios
    // that use the one left out are refused.
    static constexpr std::string_view names[] = {
        "host",        "entry",          "entry.plain",   "entry.tls",      "trade",
        "trade.plain", "trade.tls",      "branding",      "branding.plain", "branding.tls",
        "recovery",    "recovery.plain", "recovery.tls",  "quote",          "quote.plain",
        "quote.tls",   "history",        "history.plain", "history.tls",    "time.yearAhead",
    };
    for (std::string_view known : names) {
        if (known == name)
            return true;
    }
    return RunDay::isPlaceholder(name);
}

// The node name is what stands between "node." and an optional ending: "node.east",
// "node.east.tls" and "node.east.plain" all give "east". A name without the prefix gives an empty
// text, and so does "node." alone, so callers read empty as "no node". Whether the node exists is
// not decided here.
std::string nodeOfPlaceholder(std::string_view name) {
    constexpr std::string_view prefix = "node.";
    if (name.substr(0, prefix.size()) != prefix)
        return {};
    std::string_view rest = name.substr(prefix.size());
    for (std::string_view suffix : {std::string_view(".tls"), std::string_view(".plain")}) {
        // The strict comparison leaves at least one character for the node name. For "node.tls"
        // the rest is "tls", three characters against the four of ".tls", so nothing is cut and
        // the node is called "tls".
        if (rest.size() > suffix.size() && rest.substr(rest.size() - suffix.size()) == suffix) {
            rest = rest.substr(0, rest.size() - suffix.size());
            // At most one ending is taken off. "node.east.plain.tls" leaves "east.plain", which
            // matches no listed node, because the names under "nodes" cannot contain a dot.
            break;
        }
    }
    return std::string(rest);
}

namespace {

// ---- names of the protocol's ids

const std::map<std::string, FieldID, std::less<>>& fieldsByName() {
    // The map is built at the first call and is deliberately not freed, so it stays usable while
    // other static objects are destroyed. The initialisation of a local static runs once even when
    // several threads call at the same time.
    static const auto* map = [] {
        auto* m = new std::map<std::string, FieldID, std::less<>>();
        for (FieldID id : allFieldIDs()) {
            // An id turned down by isTransmittedFieldID gets no entry, so a scenario that names it
            // fails as an unknown field. If two ids had the same text, emplace would keep the one
            // listed first.
            if (isTransmittedFieldID(rawValue(id)))
                m->emplace(std::string(toString(id)), id);
        }
        return m;
    }();
    return *map;
}

const std::map<std::string, GroupType, std::less<>>& groupsByName() {
    static const auto* map = [] {
        auto* m = new std::map<std::string, GroupType, std::less<>>();
        for (GroupType type : allGroupTypes()) {
            // These two values get no name, so a scenario cannot ask for them by text. A group
            // type given as a number does not pass through this map; groupType checks it with
            // groupTypeFromRaw.
            if (type != GroupType::none && type != GroupType::notSupportedIndex)
                m->emplace(std::string(toString(type)), type);
        }
        return m;
    }();
    return *map;
}

// The value layout of a field, as its coder writes it.
enum class ValueKind {
    boolean,
    int8,
    int16,
    uint16,
    int32,
    int64,
    // Read from JSON as the same 64-bit integer as int64. It is a kind of its own so that an error
    // can ask for milliseconds since 1970 instead of just an integer.
    date,
    float64,
    float32,
    text,
    texts,
    int32s,
    int64s,
    bytes,
    group,
    // Stands for a coder that matches none of the classes tested in valueKindOf; fieldRecord
    // refuses whatever value is written for such a field.
    none,
};

// The layout comes from the coder registered for the id, so the JSON type of a field follows the
// coder table and needs no second list of fields. A new coder class has to be added here, or its
// fields come out as `none` and cannot be written in a scenario.
ValueKind valueKindOf(FieldID id) {
    const IFieldCoder* coder = &FieldIDCoders::shared().coderFor(id);
    // A dynamic_cast also matches classes derived from the one it names, so the first test that
    // fits decides. A derived coder with a layout of its own therefore belongs before its base
    // class.
    if (dynamic_cast<const BoolCoder*>(coder))
        return ValueKind::boolean;
    if (dynamic_cast<const ByteCoder*>(coder))
        return ValueKind::int8;
    if (dynamic_cast<const ShortCoder*>(coder))
        return ValueKind::int16;
    if (dynamic_cast<const UShortCoder*>(coder))
        return ValueKind::uint16;
    if (dynamic_cast<const Int32Coder*>(coder))
        return ValueKind::int32;
    if (dynamic_cast<const LongCoder*>(coder))
        return ValueKind::int64;
    if (dynamic_cast<const DateCoder*>(coder))
        return ValueKind::date;
    if (dynamic_cast<const DoubleCoder*>(coder))
        return ValueKind::float64;
    if (dynamic_cast<const FloatCoder*>(coder))
        return ValueKind::float32;
    // A password is written in the scenario as an ordinary text. Only the JSON side is shared with
    // StringCoder: fieldRecord still makes the record with the field's own coder.
    if (dynamic_cast<const StringCoder*>(coder) || dynamic_cast<const PasswordCoder*>(coder))
        return ValueKind::text;
    if (dynamic_cast<const ArrayCoder*>(coder) || dynamic_cast<const StringArrayCoder*>(coder))
        return ValueKind::texts;
    if (dynamic_cast<const IntArrayCoder*>(coder))
        return ValueKind::int32s;
    if (dynamic_cast<const LongArrayCoder*>(coder))
        return ValueKind::int64s;
    // These three coders take raw bytes, which JSON cannot hold, so their values are all written
    // as Base64 and decoded in Reader::base64.
    if (dynamic_cast<const DataCoder*>(coder) || dynamic_cast<const SignatureCoder*>(coder) ||
        dynamic_cast<const CompressedCoder*>(coder))
        return ValueKind::bytes;
    if (dynamic_cast<const GroupCoder*>(coder))
        return ValueKind::group;
    return ValueKind::none;
}

// The texts complete the message "field ... takes ..., found ..." of fieldRecord, whose last part
// comes from jsonTypeText. Double and float share one text because JSON does not tell them apart.
const char* kindText(ValueKind kind) {
    switch (kind) {
    case ValueKind::boolean: return "a boolean";
    case ValueKind::int8: return "a signed 8-bit integer";
    case ValueKind::int16: return "a signed 16-bit integer";
    case ValueKind::uint16: return "an unsigned 16-bit integer";
    case ValueKind::int32: return "a signed 32-bit integer";
    case ValueKind::int64: return "a signed 64-bit integer";
    case ValueKind::date: return "an instant in milliseconds since 1970 (integer)";
    case ValueKind::float64:
    case ValueKind::float32: return "a number";
    case ValueKind::text: return "a text";
    case ValueKind::texts: return "a list of texts";
    case ValueKind::int32s: return "a list of signed 32-bit integers";
    case ValueKind::int64s: return "a list of signed 64-bit integers";
    case ValueKind::bytes: return "bytes as a Base64 text";
    case ValueKind::group: return "a group";
    case ValueKind::none: return "nothing";
    }
    // Reached only for a value outside the enumerators. As the switch has no default, a compiler
    // can warn when a new enumerator has no text.
    return "a value";
}

// Integers are tested before numbers because the JSON library counts an integer as a number too: 5
// gives "the integer 5" and 5.5 gives "the number 5.5". Texts, lists and objects are named without
// their content, so the message stays short whatever they hold.
std::string jsonTypeText(const Json& value) {
    if (value.is_boolean())
        return "a boolean";
    if (value.is_number_integer())
        return "the integer " + value.dump();
    if (value.is_number())
        return "the number " + value.dump();
    if (value.is_string())
        return "a text";
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    return "null";
}

// ---- the reader

class Reader {
public:
    // One Reader serves one scenario. Node names and run-day names collect in it during the whole
    // read, so a second scenario read by the same object would start with the names of the first.
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // The path grows as the reading descends, with list items counted from 0, as in
    // "/quotes/instruments/2/bid"; the empty path of the root is shown as "/". Because the
    // function is [[noreturn]], methods such as messageType may end in a call to it without
    // returning a value.
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        throw ScenarioError(file_, path.empty() ? "/" : path, problem);
    }

    // The object's members must all be among `known`.
    void expectObject(const Json& value, const std::string& path,
                      std::initializer_list<std::string_view> known) {
        // The type is tested first because the loop over the items reads keys, which only an
        // object has.
        if (!value.is_object())
            fail(path, "expected an object, found " + jsonTypeText(value));
        // A key that no code reads would otherwise be dropped in silence, and a misspelt setting
        // would leave its default in force unnoticed. A new key has to join the list its section
        // passes here, or files that use it are refused before `member` looks for it.
        for (const auto& [key, member] : value.items()) {
            bool found = false;
            for (std::string_view name : known)
                found = found || name == key;
            if (!found)
                fail(path + "/" + key, "unknown key \"" + key + "\"");
        }
    }

    // Null means the key is absent, and the callers then keep the default of the setting. A key
    // written with a JSON null gives a pointer to that null value instead, a difference that
    // `lifetime` depends on. The pointer goes into the parsed tree and lasts only as long as the
    // tree is unchanged.
    const Json* member(const Json& object, const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    // Placeholders inside the text are not looked at here. A caller whose text may hold them
    // passes the result on to checkPlaceholders.
    std::string text(const Json& value, const std::string& path) const {
        if (!value.is_string())
            fail(path, "expected a text, found " + jsonTypeText(value));
        return value.get<std::string>();
    }

    bool boolean(const Json& value, const std::string& path) const {
        if (!value.is_boolean())
            fail(path, "expected a boolean, found " + jsonTypeText(value));
        return value.get<bool>();
    }

    // Reads a whole number and refuses one that T cannot hold, so the cast at the end never
    // changes the value. The number is compared in 64 bits before it is narrowed, in one branch
    // for unsigned and one for signed storage.
    template <typename T>
    T integer(const Json& value, const std::string& path) const {
        // A number written with a fraction or an exponent, such as 1.0 or 1e3, is a floating-point
        // value to the parser and is refused even though it is whole.
        if (!value.is_number_integer())
            fail(path, "expected an integer, found " + jsonTypeText(value));
        // The parser stores numbers without a minus sign as unsigned. Reading them as uint64_t
        // keeps 18446744073709551615 from turning into -1 and passing as an int64_t. For an
        // int8_t, 127 passes and 128 is out of range.
        if (value.is_number_unsigned()) {
            const auto raw = value.get<uint64_t>();
            if (raw > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                fail(path, "the integer " + value.dump() + " is out of range");
            return static_cast<T>(raw);
        }
        // Negative numbers arrive here, and so do positive ones that code put into the tree as
        // signed values, as expandGenerated does with its ids.
        const auto raw = value.get<int64_t>();
        // The lower bound refuses -129 for an int8_t and -1 for a uint32_t, whose minimum is 0.
        // The upper bound is compared as unsigned only once the value is known to be above 0,
        // because a negative one would turn into a huge number and fail wrongly.
        if (raw < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (raw > 0 && static_cast<uint64_t>(raw) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
            fail(path, "the integer " + value.dump() + " is out of range");
        return static_cast<T>(raw);
    }

    // A name inside a text must be one of the fixed names, a run-day name or a node the scenario
    // lists. Nodes are found in nodeNames_, so a text checked before "nodes" has been read would
    // have its node placeholders refused. The text itself is not changed.
    void checkPlaceholders(const std::string& text, const std::string& path) const {
        for (const std::string& name : placeholderNames(text)) {
            // Run-day names are noted here and then accepted by isKnownPlaceholder below. The set
            // keeps one entry however often a name is used, so the scenario's list comes out
            // sorted and without repeats.
            if (RunDay::isPlaceholder(name))
                runDayNames_.insert(name);
            if (isKnownPlaceholder(name))
                continue;
            const std::string node = nodeOfPlaceholder(name);
            // An empty node means the name is not of the node form at all. Both cases get the same
            // message, so a misspelt "entry.tsl" and an unlisted "node.west" each show up as an
            // unknown placeholder.
            if (node.empty() || std::find(nodeNames_.begin(), nodeNames_.end(), node) == nodeNames_.end())
                fail(path, "unknown placeholder ${" + name + "}");
        }
    }

    // A message type may be written by its name or by its number, and either way it must be a
    // known one. Names are the usual form, which is why the error for any other JSON type asks for
    // a name.
    int16_t messageType(const Json& value, const std::string& path) const {
        if (value.is_string()) {
            const auto& types = messageIDAllTypesByName();
            auto it = types.find(value.get<std::string>());
            if (it == types.end())
                fail(path, "unknown message type \"" + value.get<std::string>() + "\"");
            return static_cast<int16_t>(it->second);
        }
        if (value.is_number_integer()) {
            // Reading the number in 64 bits first lets negative and large values reach the test
            // below, where they are reported as unknown message types instead of integers out of
            // range.
            const auto raw = integer<int64_t>(value, path);
            if (raw < 0 || raw > std::numeric_limits<uint16_t>::max() ||
                !messageIDFromRaw(static_cast<uint16_t>(raw)))
                fail(path, "unknown message type " + value.dump());
            // The id is kept in 16 signed bits with the same bit pattern, so ids above 32767 are
            // stored as negative numbers: 40000 becomes -25536. A comparison with such a type has
            // to use the same signed form.
            return static_cast<int16_t>(raw);
        }
        fail(path, "expected a message type name, found " + jsonTypeText(value));
    }

    // Works like messageType but with group types, whose raw values are 32-bit and may be negative
    // as long as groupTypeFromRaw knows them.
    int32_t groupType(const Json& value, const std::string& path) const {
        if (value.is_string()) {
            auto it = groupsByName().find(value.get<std::string>());
            if (it == groupsByName().end())
                fail(path, "unknown group type \"" + value.get<std::string>() + "\"");
            return rawValue(it->second);
        }
        if (value.is_number_integer()) {
            const auto raw = integer<int64_t>(value, path);
            // The range test has to come before the cast. Cut to 32 bits, 4294967297 would become
            // 1 and would be taken for group type 1 if there is one.
            if (raw < std::numeric_limits<int32_t>::min() || raw > std::numeric_limits<int32_t>::max() ||
                !groupTypeFromRaw(static_cast<int32_t>(raw)))
                fail(path, "unknown group type " + value.dump());
            return static_cast<int32_t>(raw);
        }
        fail(path, "expected a group type name, found " + jsonTypeText(value));
    }

    // The decoder turns every four characters into three bytes and counts the padding as bytes
    // too, so those are taken off afterwards. "TWE=" makes a buffer of 3 bytes, 3 are written, one
    // '=' is deducted and 2 bytes remain. An empty text gives no bytes.
    Bytes base64(const std::string& text, const std::string& path) const {
        // Padding is required: "TWE" without its '=' has three characters and is refused, since
        // the decoder works on whole groups of four.
        if (text.size() % 4 != 0)
            fail(path, "not a Base64 text");
        Bytes out(text.size() / 4 * 3);
        const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                            static_cast<int>(text.size()));
        if (written < 0)
            fail(path, "not a Base64 text");
        size_t size = static_cast<size_t>(written);
        // Walks back from the end and stops at the first character that is not '=', so "TQ==" goes
        // from 3 bytes to 1. The test on `size` keeps the unsigned count from wrapping below 0.
        for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i)
            --size;
        out.resize(size);
        return out;
    }

    // One field record, made by the coder of its id from the JSON value.
    IField fieldRecord(const std::string& name, const Json& value, const std::string& path) const {
        auto it = fieldsByName().find(name);
        if (it == fieldsByName().end())
            fail(path, "unknown field \"" + name + "\"");
        const FieldID id = it->second;
        // The kind is taken from the coder that makes the record at the end, so the JSON check,
        // the C++ type of the value and the coder agree with each other.
        const ValueKind kind = valueKindOf(id);
        FieldValue out;
        // Names the field, the layout it takes and what was found. It leaves by the exception
        // thrown in `fail`, so the lines after each call run only for a value of the right JSON
        // type.
        auto wrongType = [&]() {
            fail(path, "field \"" + name + "\" takes " + kindText(kind) + ", found " + jsonTypeText(value));
        };
        switch (kind) {
        case ValueKind::boolean:
            if (!value.is_boolean())
                wrongType();
            out = value.get<bool>();
            break;
        // For the integer kinds there are two different refusals. A text in an 8-bit field fails
        // in wrongType, which names the field, while 300 has the right type and fails in
        // integer<int8_t> as out of range.
        case ValueKind::int8:
            if (!value.is_number_integer())
                wrongType();
            out = integer<int8_t>(value, path);
            break;
        case ValueKind::int16:
            if (!value.is_number_integer())
                wrongType();
            out = integer<int16_t>(value, path);
            break;
        case ValueKind::uint16:
            if (!value.is_number_integer())
                wrongType();
            out = integer<uint16_t>(value, path);
            break;
        case ValueKind::int32:
            if (!value.is_number_integer())
                wrongType();
            out = integer<int32_t>(value, path);
            break;
        // An instant travels as plain milliseconds, so a date shares the reading of a 64-bit
        // integer; the coder alone tells them apart when the record is made.
        case ValueKind::int64:
        case ValueKind::date:
            if (!value.is_number_integer())
                wrongType();
            out = integer<int64_t>(value, path);
            break;
        // Whole numbers are welcome here: 100 is read as 100.0, so prices need no decimal point.
        case ValueKind::float64:
            if (!value.is_number())
                wrongType();
            out = value.get<double>();
            break;
        case ValueKind::float32:
            if (!value.is_number())
                wrongType();
            // JSON numbers are read as double and then rounded to the nearest float, so a value
            // such as 0.1 loses digits beyond a float's precision.
            out = static_cast<float>(value.get<double>());
            break;
        case ValueKind::text: {
            if (!value.is_string())
                wrongType();
            std::string textValue = value.get<std::string>();
            // Only the names are checked at load. The text is stored as written, with its
            // placeholders still in it.
            checkPlaceholders(textValue, path);
            out = std::move(textValue);
            break;
        }
        case ValueKind::texts: {
            if (!value.is_array())
                wrongType();
            std::vector<std::string> list;
            // Each text gets its own path, so a wrong placeholder in the third one is reported at
            // ".../2" and not at the list.
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string at = path + "/" + std::to_string(i);
                list.push_back(text(value[i], at));
                checkPlaceholders(list.back(), at);
            }
            out = std::move(list);
            break;
        }
        case ValueKind::int32s: {
            if (!value.is_array())
                wrongType();
            std::vector<int32_t> list;
            for (size_t i = 0; i < value.size(); ++i)
                list.push_back(integer<int32_t>(value[i], path + "/" + std::to_string(i)));
            out = std::move(list);
            break;
        }
        case ValueKind::int64s: {
            if (!value.is_array())
                wrongType();
            std::vector<int64_t> list;
            for (size_t i = 0; i < value.size(); ++i)
                list.push_back(integer<int64_t>(value[i], path + "/" + std::to_string(i)));
            out = std::move(list);
            break;
        }
        case ValueKind::bytes:
            if (!value.is_string())
                wrongType();
            // The decoded bytes are not searched for placeholders; those work only in text values.
            out = base64(value.get<std::string>(), path);
            break;
        // Groups have a type and fields of their own, which a plain value could not express, so
        // the message points to the "groups" list that readContent reads.
        case ValueKind::group: fail(path, "field \"" + name + "\" holds groups; write them under \"groups\"");
        case ValueKind::none: fail(path, "field \"" + name + "\" carries no value");
        }
        // The coder is looked up again by the same id, and the value handed to it has exactly the
        // C++ type its kind was read as.
        return FieldIDCoders::shared().coderFor(id).makeField(id, std::move(out));
    }

    // The JSON type in use keeps object members in the order of the file, so the records come out
    // in the order they were written. An empty object is accepted and gives no records.
    std::vector<IField> fieldRecords(const Json& fields, const std::string& path) const {
        if (!fields.is_object())
            fail(path, "expected an object of fields, found " + jsonTypeText(fields));
        std::vector<IField> records;
        for (const auto& [name, value] : fields.items())
            records.push_back(fieldRecord(name, value, path + "/" + name));
        return records;
    }

    // Fills the fields and groups and leaves the type to the caller. Both keys are optional.
    // Groups are read by `group`, which calls back into this method, so they may be nested as deep
    // as the file nests them.
    void readContent(const Json& object, const std::string& path, WireTemplate& out) {
        if (const Json* fields = member(object, "fields"))
            out.fields = fieldRecords(*fields, path + "/fields");
        if (const Json* groups = member(object, "groups")) {
            if (!groups->is_array())
                fail(path + "/groups", "expected a list of groups, found " + jsonTypeText(*groups));
            for (size_t i = 0; i < groups->size(); ++i)
                out.groups.push_back(group((*groups)[i], path + "/groups/" + std::to_string(i)));
        }
    }

    // A group has the same three keys as a message, but its type is looked up among the group
    // types and is required at each level of nesting. It is also stored as a 32-bit raw value,
    // where a message's is 16-bit.
    WireTemplate group(const Json& value, const std::string& path) {
        expectObject(value, path, {"type", "fields", "groups"});
        const Json* type = member(value, "type");
        if (!type)
            fail(path, "a group needs a \"type\"");
        WireTemplate out;
        out.type = groupType(*type, path + "/type");
        readContent(value, path, out);
        return out;
    }

    // The type decides nothing about which fields are allowed. Each field is checked against its
    // own coder only, so any known field may be put in any message.
    WireTemplate message(const Json& value, const std::string& path) {
        expectObject(value, path, {"type", "fields", "groups"});
        const Json* type = member(value, "type");
        if (!type)
            fail(path, "a message needs a \"type\"");
        WireTemplate out;
        out.type = messageType(*type, path + "/type");
        readContent(value, path, out);
        return out;
    }

    // A message whose type is fixed by its place: "fields" and "groups" only.
    WireTemplate messageOfType(const Json& value, const std::string& path, MessageID type) {
        // "type" is not among the keys allowed here, so a file that writes one gets an unknown-key
        // error and cannot contradict the type fixed by the place.
        expectObject(value, path, {"fields", "groups"});
        WireTemplate out;
        out.type = rawValue(type);
        readContent(value, path, out);
        return out;
    }

    // Both parts are optional, and an absent "type" leaves the type unset instead of choosing one.
    // Reader::repeat makes use of that by filling in the type of its rule's own request.
    MessageMatch match(const Json& value, const std::string& path) {
        expectObject(value, path, {"type", "fields"});
        MessageMatch out;
        if (const Json* type = member(value, "type"))
            out.type = messageType(*type, path + "/type");
        if (const Json* fields = member(value, "fields"))
            out.fields = fieldRecords(*fields, path + "/fields");
        return out;
    }

    // The message spells out the accepted names by hand, so a role added to simRoleFromText has to
    // be added to that text as well.
    SimRole role(const Json& value, const std::string& path) const {
        const std::string name = text(value, path);
        auto parsed = simRoleFromText(name);
        if (!parsed)
            fail(path, "unknown role \"" + name + "\" (entry, trade, branding, recovery, quote or history)");
        return *parsed;
    }

    // Calls `read` with each item and the item's path, which ends in its index from 0. An empty
    // list is accepted; a caller that needs at least one entry tests for that afterwards, as the
    // script steps and the transfer's users do.
    template <typename Read>
    void forEach(const Json& list, const std::string& path, Read read) {
        if (!list.is_array())
            fail(path, "expected a list, found " + jsonTypeText(list));
        for (size_t i = 0; i < list.size(); ++i)
            read(list[i], path + "/" + std::to_string(i));
    }

    // ---- sections

    void hello(const Json& value, const std::string& path, HelloSettings& out) {
        // A member of `out` is assigned only when its key is present, so the defaults set by
        // HelloSettings stay for the rest. The two texts are stored without a placeholder check.
        expectObject(value, path, {"passwordMode", "passwordKey", "maxFieldIndex", "protocolId"});
        if (const Json* v = member(value, "passwordMode"))
            out.passwordMode = integer<int64_t>(*v, path + "/passwordMode");
        if (const Json* v = member(value, "passwordKey"))
            out.passwordKey = text(*v, path + "/passwordKey");
        if (const Json* v = member(value, "maxFieldIndex"))
            out.maxFieldIndex = integer<int32_t>(*v, path + "/maxFieldIndex");
        if (const Json* v = member(value, "protocolId"))
            out.protocolId = text(*v, path + "/protocolId");
    }

    // A JSON null means no lifetime, which is not the same as leaving the key out: the callers
    // then do not call this at all and the default stays. 0 and negative numbers are refused, so a
    // lifetime that is set is at least 1 second.
    std::optional<int64_t> lifetime(const Json& value, const std::string& path) const {
        if (value.is_null())
            return std::nullopt;
        const auto seconds = integer<int64_t>(value, path);
        if (seconds <= 0)
            fail(path, "a lifetime is a positive number of seconds, or null for none");
        return seconds;
    }

    // The three lifetimes are independent. Giving "accessLifetime" alone does not change
    // "refreshedAccessLifetime", and a null in one of them clears only that one.
    void tokens(const Json& value, const std::string& path, TokenSettings& out) {
        expectObject(value, path,
                     {"accessLifetime", "refreshLifetime", "refreshedAccessLifetime", "refuseRefresh"});
        if (const Json* v = member(value, "accessLifetime"))
            out.accessLifetime = lifetime(*v, path + "/accessLifetime");
        if (const Json* v = member(value, "refreshLifetime"))
            out.refreshLifetime = lifetime(*v, path + "/refreshLifetime");
        if (const Json* v = member(value, "refreshedAccessLifetime"))
            out.refreshedAccessLifetime = lifetime(*v, path + "/refreshedAccessLifetime");
        if (const Json* v = member(value, "refuseRefresh"))
            out.refuseRefresh = boolean(*v, path + "/refuseRefresh");
    }

    // Only the login is required; what else is absent keeps the default of ScenarioUser. That two
    // users do not share a login is checked by `scenario`, which sees the whole list.
    ScenarioUser user(const Json& value, const std::string& path) {
        expectObject(value, path,
                     {"login", "password", "userId", "passwordExpired", "verification", "logout", "recovery",
                      "tradingPassword", "tradingUnlockLogic"});
        ScenarioUser out;
        const Json* login = member(value, "login");
        if (!login)
            fail(path, "a user needs a \"login\"");
        out.login = text(*login, path + "/login");
        if (const Json* v = member(value, "password"))
            out.password = text(*v, path + "/password");
        if (const Json* v = member(value, "userId"))
            out.userId = integer<int32_t>(*v, path + "/userId");
        if (const Json* v = member(value, "passwordExpired"))
            out.passwordExpired = boolean(*v, path + "/passwordExpired");
        if (const Json* v = member(value, "tradingPassword"))
            out.tradingPassword = text(*v, path + "/tradingPassword");
        if (const Json* v = member(value, "tradingUnlockLogic"))
            out.tradingUnlockLogic = integer<int8_t>(*v, path + "/tradingUnlockLogic");
        // Recovery is all or nothing: with the email or the key missing the user would have half a
        // setting, so the pair is demanded together. A user without the key has no recovery set.
        if (const Json* v = member(value, "recovery")) {
            const std::string at = path + "/recovery";
            expectObject(*v, at, {"email", "key"});
            const Json* email = member(*v, "email");
            const Json* key = member(*v, "key");
            if (!email || !key)
                fail(at, "a recovery needs its \"email\" and \"key\"");
            out.recovery = ScenarioUser::Recovery{text(*email, at + "/email"), text(*key, at + "/key")};
        }
        if (const Json* v = member(value, "verification")) {
            const std::string at = path + "/verification";
            expectObject(*v, at,
                         {"needVerificationPassword", "twoFactorAuthType", "code", "verificationType",
                          "description", "tokenId"});
            ScenarioUser::Verification verification;
            if (const Json* f = member(*v, "twoFactorAuthType")) {
                verification.twoFactorAuthType = integer<int8_t>(*f, at + "/twoFactorAuthType");
                // Naming a second factor turns the password request off, so that a file which
                // gives only "twoFactorAuthType" is not left asking for both. This has to happen
                // before "needVerificationPassword" is read below, whose explicit value then wins.
                verification.needVerificationPassword = false;
            }
            if (const Json* f = member(*v, "needVerificationPassword"))
                verification.needVerificationPassword = boolean(*f, at + "/needVerificationPassword");
            // The logon has to ask for something. With "twoFactorAuthType": 0 alone the password
            // request is off and the type is 0, so it fails here; with 2 it passes; with 0 and
            // "needVerificationPassword": true it passes too.
            if (!verification.needVerificationPassword && verification.twoFactorAuthType == 0)
                fail(at, "a verification needs needVerificationPassword or a twoFactorAuthType other than 0");
            const Json* code = member(*v, "code");
            if (!code)
                fail(at, "a verification needs the \"code\" the second logon must carry");
            verification.code = text(*code, at + "/code");
            if (const Json* f = member(*v, "verificationType"))
                verification.verificationType = text(*f, at + "/verificationType");
            if (const Json* f = member(*v, "description"))
                verification.description = text(*f, at + "/description");
            if (const Json* f = member(*v, "tokenId"))
                verification.tokenId = text(*f, at + "/tokenId");
            out.verification = std::move(verification);
        }
        if (const Json* v = member(value, "logout")) {
            // "logout" holds the fields directly, without a "fields" level and without groups,
            // because the message type is fixed here.
            WireTemplate logout;
            logout.type = rawValue(MessageID::logout);
            logout.fields = fieldRecords(*v, path + "/logout");
            out.logout = std::move(logout);
        }
        return out;
    }

    // Reads a rule that answers one type of request. Only "request" is required; "role" and "when"
    // stay at their defaults when absent, and a rule with neither "reply" nor "replies" is
    // accepted with an empty list of answers.
    ReplyRule replyRule(const Json& value, const std::string& path) {
        expectObject(value, path, {"request", "role", "when", "reply", "replies", "every"});
        ReplyRule out;
        const Json* request = member(value, "request");
        if (!request)
            fail(path, "a reply needs the \"request\" it answers");
        out.request = messageType(*request, path + "/request");
        if (const Json* v = member(value, "role"))
            out.role = role(*v, path + "/role");
        if (const Json* v = member(value, "when"))
            out.when = fieldRecords(*v, path + "/when");
        // "reply" is the short form for a single answer. If a file gives both keys, the message
        // under "reply" comes first and those under "replies" follow in their order.
        if (const Json* v = member(value, "reply"))
            out.replies.push_back(message(*v, path + "/reply"));
        if (const Json* v = member(value, "replies"))
            forEach(*v, path + "/replies", [&](const Json& item, const std::string& at) {
                out.replies.push_back(message(item, at));
            });
        // Comes after the request has been read, because the repeat takes its type as the default
        // for the request that ends it.
        if (const Json* v = member(value, "every"))
            out.every = repeat(*v, path + "/every", out.request);
        return out;
    }

    // A repeat must have a period and an end. "walk" and "seed" are optional and keep the defaults
    // of ReplyRule::Repeat.
    ReplyRule::Repeat repeat(const Json& value, const std::string& path, int16_t request) {
        expectObject(value, path, {"milliseconds", "until", "walk", "seed"});
        ReplyRule::Repeat out;
        const Json* period = member(value, "milliseconds");
        if (!period)
            fail(path, "a repeat needs its period in \"milliseconds\"");
        const auto milliseconds = integer<int64_t>(*period, path + "/milliseconds");
        // A period of 0 would leave no time between two rounds, so 1 millisecond is the shortest
        // that is accepted.
        if (milliseconds < 1)
            fail(path + "/milliseconds", "a period of at least 1 millisecond");
        out.period = std::chrono::milliseconds(milliseconds);
        const Json* until = member(value, "until");
        if (!until)
            fail(path, "a repeat needs the request that ends it in \"until\"");
        out.until = match(*until, path + "/until");
        // An "until" without a type means a request of the same type as the one that started the
        // repeat. A request answered under one type can so be ended by a second one of that type
        // whose fields match.
        if (!out.until.type)
            out.until.type = request;
        if (const Json* v = member(value, "walk")) {
            // The choice is written as a text and not as a boolean, so "none" can be stated
            // openly. Any other word is refused instead of falling back to "none".
            const std::string walk = text(*v, path + "/walk");
            if (walk == "none")
                out.walk = ReplyRule::Repeat::Walk::none;
            else if (walk == "scanner")
                out.walk = ReplyRule::Repeat::Walk::scanner;
            else
                fail(path + "/walk", "unknown walk \"" + walk + "\" (none or scanner)");
        }
        if (const Json* v = member(value, "seed"))
            out.seed = integer<uint32_t>(*v, path + "/seed");
        return out;
    }

    // A business reject for a request: sugar for a reply rule.
    ReplyRule rejectRule(const Json& value, const std::string& path) {
        expectObject(value, path, {"request", "role", "when", "errorCode", "comment"});
        ReplyRule out;
        const Json* request = member(value, "request");
        if (!request)
            fail(path, "a reject needs the \"request\" it answers");
        out.request = messageType(*request, path + "/request");
        if (const Json* v = member(value, "role"))
            out.role = role(*v, path + "/role");
        if (const Json* v = member(value, "when"))
            out.when = fieldRecords(*v, path + "/when");
        // The reject becomes an ordinary message with at most two fields. Both are built by
        // fieldRecord, so the code must fit the layout of its field and the comment may hold
        // placeholders like any other text. With neither key given the reject carries no fields.
        WireTemplate reject;
        reject.type = rawValue(MessageID::businessReject);
        if (const Json* v = member(value, "errorCode"))
            reject.fields.push_back(fieldRecord("errorCode", *v, path + "/errorCode"));
        if (const Json* v = member(value, "comment"))
            reject.fields.push_back(fieldRecord("comment", *v, path + "/comment"));
        out.replies.push_back(std::move(reject));
        return out;
    }

    // Takes whole and fractional numbers alike and sets no limit on sign or size; a caller that
    // needs a range tests the result itself.
    double number(const Json& value, const std::string& path) const {
        if (!value.is_number())
            fail(path, "a number");
        return value.get<double>();
    }

    void quotes(const Json& value, const std::string& path, QuoteSettings& out) {
        expectObject(value, path,
                     {"instruments", "sources", "crossRates", "level2Denied", "randomWalkMilliseconds",
                      "quotesPerSecond", "seed", "snapshotLimit"});
        // Each instrument is built in a local object and appended once it has passed its checks.
        // Optional keys that are absent keep the defaults of QuoteInstrument.
        if (const Json* v = member(value, "instruments"))
            forEach(*v, path + "/instruments", [&](const Json& item, const std::string& at) {
                expectObject(item, at,
                             {"route", "tradableId", "bid", "ask", "step", "tickSize", "snapshotOnly",
                              "delayPeriod", "dayPrices", "trades", "sizeUnit", "depth"});
                QuoteInstrument instrument;
                // Route and tradable id together name an instrument, and `history` later looks for
                // its quoted counterpart by this same pair, so neither may be missing.
                const Json* route = member(item, "route");
                const Json* tradable = member(item, "tradableId");
                if (!route || !tradable)
                    fail(at, "an instrument needs its \"route\" and \"tradableId\"");
                instrument.route = integer<int32_t>(*route, at + "/route");
                instrument.tradableId = integer<int64_t>(*tradable, at + "/tradableId");
                if (const Json* n = member(item, "bid"))
                    instrument.bid = number(*n, at + "/bid");
                if (const Json* n = member(item, "ask"))
                    instrument.ask = number(*n, at + "/ask");
                if (const Json* n = member(item, "step"))
                    instrument.step = number(*n, at + "/step");
                if (const Json* n = member(item, "tickSize")) {
                    instrument.tickSize = number(*n, at + "/tickSize");
                    // The comparison is written as "not above 0" so that it would also catch a
                    // value that is not a number, which "0 or less" would let through.
                    if (!(*instrument.tickSize > 0))
                        fail(at + "/tickSize", "a tick size above 0");
                }
                if (const Json* n = member(item, "snapshotOnly"))
                    instrument.snapshotOnly = boolean(*n, at + "/snapshotOnly");
                if (const Json* n = member(item, "trades"))
                    instrument.trades = boolean(*n, at + "/trades");
                // A size unit is held as an optional value: without the key it stays unset, and
                // only a given one has to be above 0.
                if (const Json* n = member(item, "sizeUnit")) {
                    instrument.sizeUnit = number(*n, at + "/sizeUnit");
                    if (!(*instrument.sizeUnit > 0))
                        fail(at + "/sizeUnit", "a size unit above 0");
                }
                if (const Json* n = member(item, "delayPeriod")) {
                    instrument.delayPeriod = integer<int32_t>(*n, at + "/delayPeriod");
                    if (instrument.delayPeriod < 0)
                        fail(at + "/delayPeriod", "a delay of at least 0");
                }
                if (const Json* day = member(item, "dayPrices")) {
                    const std::string dayAt = at + "/dayPrices";
                    expectObject(*day, dayAt,
                                 {"open", "high", "low", "previousClose", "settlement", "previousSettlement",
                                  "barType"});
                    QuoteInstrument::DayPrices prices;
                    // Reads one required price. Once "dayPrices" is present its first four prices
                    // must all be there, so a partly filled day never reaches the instrument.
                    const auto read = [&](const char* key, double& field) {
                        const Json* n = member(*day, key);
                        if (!n)
                            fail(dayAt, std::string("day prices need \"") + key + "\"");
                        field = number(*n, dayAt + "/" + key);
                    };
                    read("open", prices.open);
                    read("high", prices.high);
                    read("low", prices.low);
                    read("previousClose", prices.previousClose);
                    // An instrument that settles nothing (a pair, a stock) names no
                    // settlement prices.
                    const auto readIfNamed = [&](const char* key, double& field) {
                        // The price is set to NaN first, so an absent settlement cannot be
                        // mistaken for a price of 0. Code that uses it has to test with
                        // std::isnan, because NaN compares unequal even to itself.
                        field = std::numeric_limits<double>::quiet_NaN();
                        if (const Json* n = member(*day, key))
                            field = number(*n, dayAt + "/" + key);
                    };
                    readIfNamed("settlement", prices.settlement);
                    readIfNamed("previousSettlement", prices.previousSettlement);
                    // The prices are of the instrument's bars: a pair quoted by
                    // its bids names bid bars (0); trade bars (1) otherwise.
                    if (const Json* n = member(*day, "barType"))
                        prices.barType = integer<int8_t>(*n, dayAt + "/barType");
                    instrument.dayPrices = prices;
                }
                if (const Json* book = member(item, "depth")) {
                    const std::string bookAt = at + "/depth";
                    expectObject(*book, bookAt, {"levels", "sources", "seed", "entriesPerStep"});
                    // The presence of "depth" alone switches the book on: "depth": {} gives the
                    // instrument a book with the defaults of Depth.
                    QuoteInstrument::Depth depth;
                    // Keeps the default when the key is absent and otherwise applies the smallest
                    // count allowed. A book needs at least one level and one source, while
                    // "entriesPerStep" may be 0.
                    const auto count = [&](const char* key, int32_t& field, int32_t least) {
                        if (const Json* n = member(*book, key)) {
                            field = integer<int32_t>(*n, bookAt + "/" + key);
                            if (field < least)
                                fail(bookAt + "/" + key, "a count of at least " + std::to_string(least));
                        }
                    };
                    count("levels", depth.levels, 1);
                    count("sources", depth.sources, 1);
                    count("entriesPerStep", depth.entriesPerStep, 0);
                    if (const Json* n = member(*book, "seed"))
                        depth.seed = integer<uint32_t>(*n, bookAt + "/seed");
                    instrument.depth = depth;
                }
                out.instruments.push_back(instrument);
            });
        if (const Json* v = member(value, "sources"))
            forEach(*v, path + "/sources", [&](const Json& item, const std::string& at) {
                expectObject(item, at, {"route", "id", "extId", "name"});
                const Json* route = member(item, "route");
                const Json* id = member(item, "id");
                const Json* name = member(item, "name");
                if (!route || !id || !name)
                    fail(at, "a source needs its \"route\", \"id\" and \"name\"");
                QuoteSource source;
                source.route = integer<int32_t>(*route, at + "/route");
                source.id = integer<int16_t>(*id, at + "/id");
                // The id is read as a signed 16-bit number, so the largest one accepted is 32767,
                // and negative ones are refused here.
                if (source.id < 0)
                    fail(at + "/id", "an id of at least 0");
                source.name = text(*name, at + "/name");
                if (const Json* ext = member(item, "extId"))
                    source.extId = text(*ext, at + "/extId");
                out.sources.push_back(source);
            });
        // A book on a route with a source list is quoted by the listed venues.
        for (size_t i = 0; i < out.instruments.size(); ++i) {
            const QuoteInstrument& instrument = out.instruments[i];
            if (!instrument.depth)
                continue;
            // Counts the sources by route, as the list under "sources" holds those of all routes
            // together.
            const auto listed =
                std::count_if(out.sources.begin(), out.sources.end(),
                              [&](const QuoteSource& s) { return s.route == instrument.route; });
            // A route without listed sources sets no limit. With 3 sources listed, a book of 3
            // passes and one of 4 is refused. A book that does not name its count is measured by
            // its default, so that has to fit as well.
            if (listed > 0 && instrument.depth->sources > listed)
                fail(path + "/instruments/" + std::to_string(i) + "/depth/sources",
                     "at most as many venues as its route lists (" + std::to_string(listed) + ")");
        }
        if (const Json* v = member(value, "crossRates"))
            forEach(*v, path + "/crossRates", [&](const Json& item, const std::string& at) {
                expectObject(item, at, {"assetId", "assetID2", "price"});
                const Json* first = member(item, "assetId");
                const Json* second = member(item, "assetID2");
                const Json* price = member(item, "price");
                if (!first || !second || !price)
                    fail(at, "a cross rate needs its \"assetId\", \"assetID2\" and \"price\"");
                QuoteCrossRate rate;
                rate.asset1 = integer<int32_t>(*first, at + "/assetId");
                rate.asset2 = integer<int32_t>(*second, at + "/assetID2");
                rate.price = number(*price, at + "/price");
                // The rate is one price for a pair of assets and must be above 0, which also means
                // that dividing by it cannot be a division by zero.
                if (!(rate.price > 0))
                    fail(at + "/price", "a rate above 0");
                out.crossRates.push_back(rate);
            });
        if (const Json* v = member(value, "level2Denied"))
            out.level2Denied = boolean(*v, path + "/level2Denied");
        // This period, the quote rate and the snapshot limit are optional values. They stay unset
        // without their key, which remains different from any number a file can give.
        if (const Json* v = member(value, "randomWalkMilliseconds")) {
            out.randomWalkMilliseconds = integer<int64_t>(*v, path + "/randomWalkMilliseconds");
            if (*out.randomWalkMilliseconds < 1)
                fail(path + "/randomWalkMilliseconds", "a period of at least 1 millisecond");
        }
        if (const Json* v = member(value, "quotesPerSecond")) {
            out.quotesPerSecond = number(*v, path + "/quotesPerSecond");
            if (!(*out.quotesPerSecond > 0))
                fail(path + "/quotesPerSecond", "a rate above 0");
        }
        if (const Json* v = member(value, "seed"))
            out.seed = integer<uint32_t>(*v, path + "/seed");
        if (const Json* v = member(value, "snapshotLimit")) {
            out.snapshotLimit = integer<int32_t>(*v, path + "/snapshotLimit");
            // A limit of 0 is accepted and is not the same as no limit: leaving the key out keeps
            // the optional unset.
            if (*out.snapshotLimit < 0)
                fail(path + "/snapshotLimit", "a count of at least 0");
        }
    }

    // A product type by its name or its raw value written as text.
    int32_t productType(const std::string& name, const std::string& path) const {
        static constexpr std::pair<std::string_view, int32_t> names[] = {
            {"general", 0}, {"intraday", 1}, {"delivery", 2}, {"intradayDelivery", 3}, {"corporateAction", 4},
        };
        // Names are tried first and the numbers as text second. The keys of a JSON object are
        // always texts, so a raw value can only be written as "1", which gives the same 1 as
        // "intraday".
        for (const auto& [known, raw] : names) {
            if (known == name)
                return raw;
        }
        // The number has to be written exactly as std::to_string prints it, so "1" matches but
        // "01" or "+1" is refused, and so is any number outside the table.
        for (const auto& [known, raw] : names) {
            if (std::to_string(raw) == name)
                return raw;
        }
        fail(path, "unknown product type \"" + name + "\"");
    }

    int8_t commissionType(const Json& value, const std::string& path) const {
        static constexpr std::pair<std::string_view, int8_t> names[] = {
            {"perLot", 0},      {"perFill", 1}, {"perTransaction", 2},     {"perPhoneTransaction", 3},
            {"vat", 4},         {"percent", 5}, {"orderVolumePercent", 6}, {"percentWithMinPD", 7},
            {"orderPerLot", 8},
        };
        // A number is taken as it stands as long as it fits 8 bits, without a look in the table. A
        // scenario can therefore use a type that has no name here.
        if (value.is_number_integer())
            return integer<int8_t>(value, path);
        const std::string name = text(value, path);
        for (const auto& [known, raw] : names) {
            if (known == name)
                return raw;
        }
        fail(path, "unknown commission type \"" + name + "\"");
    }

    int32_t orderStatus(const Json& value, const std::string& path) const {
        static constexpr std::pair<std::string_view, int32_t> names[] = {
            {"new", 10},       {"accepted", 11}, {"replaced", 20}, {"partFilled", 30}, {"filled", 31},
            {"cancelled", 40}, {"refused", 41},  {"restated", 42}, {"activated", 43},  {"removed", 80},
        };
        // As with commission types, a number goes through unchecked against the names. Only a text
        // has to be in the table.
        if (value.is_number_integer())
            return integer<int32_t>(value, path);
        const std::string name = text(value, path);
        for (const auto& [known, raw] : names) {
            if (known == name)
                return raw;
        }
        fail(path, "unknown order status \"" + name + "\"");
    }

    // Assigns what the section names and leaves the defaults of OrderSettings for the rest. The
    // order in which the keys are handled has no effect, since none of them depends on another.
    void orders(const Json& value, const std::string& path, OrderSettings& out) {
        expectObject(value, path,
                     {"firstOrderId", "maxQuantity", "marginRate", "marginRates", "availableMargin",
                      "startBalance", "balanceAssetId", "firstTradeId", "commissionPerLot", "grossPlPerLot",
                      "scripts", "firstPositionId", "subPositions", "refuseCloses", "sellMarginRate",
                      "marginFees", "swapBuy", "swapSell"});
        if (const Json* v = member(value, "sellMarginRate"))
            out.sellMarginRate = number(*v, path + "/sellMarginRate");
        if (const Json* v = member(value, "swapBuy"))
            out.swapBuy = number(*v, path + "/swapBuy");
        if (const Json* v = member(value, "swapSell"))
            out.swapSell = number(*v, path + "/swapSell");
        // Fees are kept in the order of the file. A fee without "assetId" keeps the default of
        // MarginFee for it.
        if (const Json* v = member(value, "marginFees"))
            forEach(*v, path + "/marginFees", [&](const Json& item, const std::string& at) {
                expectObject(item, at, {"type", "amount", "assetId"});
                OrderSettings::MarginFee fee;
                const Json* type = member(item, "type");
                const Json* amount = member(item, "amount");
                if (!type || !amount)
                    fail(at, "a fee needs its \"type\" and \"amount\"");
                fee.commissionType = commissionType(*type, at + "/type");
                fee.amount = number(*amount, at + "/amount");
                if (const Json* asset = member(item, "assetId"))
                    fee.assetId = integer<int32_t>(*asset, at + "/assetId");
                out.marginFees.push_back(fee);
            });
        if (const Json* v = member(value, "firstPositionId")) {
            out.firstPositionId = integer<int64_t>(*v, path + "/firstPositionId");
            // The first ids of positions, trades and orders are each at least 1, so 0 and negative
            // numbers remain free of real ids.
            if (out.firstPositionId < 1)
                fail(path + "/firstPositionId", "a position id of at least 1");
        }
        if (const Json* v = member(value, "subPositions"))
            out.subPositions = boolean(*v, path + "/subPositions");
        if (const Json* v = member(value, "refuseCloses"))
            out.refuseCloses = boolean(*v, path + "/refuseCloses");
        if (const Json* v = member(value, "firstTradeId")) {
            out.firstTradeId = integer<int64_t>(*v, path + "/firstTradeId");
            if (out.firstTradeId < 1)
                fail(path + "/firstTradeId", "a trade id of at least 1");
        }
        if (const Json* v = member(value, "commissionPerLot"))
            out.commissionPerLot = number(*v, path + "/commissionPerLot");
        if (const Json* v = member(value, "grossPlPerLot"))
            out.grossPlPerLot = number(*v, path + "/grossPlPerLot");
        if (const Json* v = member(value, "firstOrderId")) {
            out.firstOrderId = integer<int64_t>(*v, path + "/firstOrderId");
            if (out.firstOrderId < 1)
                fail(path + "/firstOrderId", "an order id of at least 1");
        }
        if (const Json* v = member(value, "maxQuantity"))
            out.maxQuantity = number(*v, path + "/maxQuantity");
        if (const Json* v = member(value, "marginRate"))
            out.marginRate = number(*v, path + "/marginRate");
        if (const Json* v = member(value, "marginRates")) {
            if (!v->is_object())
                fail(path + "/marginRates", "expected an object, found " + jsonTypeText(*v));
            // The key is the product type and the value its rate. Since a type may be written by
            // name or number, "intraday" and "1" meet in one entry and the later one in the file
            // replaces the earlier.
            for (const auto& [name, rate] : v->items())
                out.marginRates[productType(name, path + "/marginRates/" + name)] =
                    number(rate, path + "/marginRates/" + name);
        }
        if (const Json* v = member(value, "availableMargin"))
            out.availableMargin = number(*v, path + "/availableMargin");
        if (const Json* v = member(value, "startBalance"))
            out.startBalance = number(*v, path + "/startBalance");
        if (const Json* v = member(value, "balanceAssetId"))
            out.balanceAssetId = integer<int64_t>(*v, path + "/balanceAssetId");
        if (const Json* v = member(value, "scripts"))
            forEach(*v, path + "/scripts", [&](const Json& item, const std::string& at) {
                expectObject(item, at, {"when", "steps"});
                OrderScript script;
                if (const Json* when = member(item, "when"))
                    script.when = fieldRecords(*when, at + "/when");
                // The test is on the list of fields, so a missing "when" and an empty one are
                // refused alike. Without any field to compare, a script would not single out its
                // orders.
                if (script.when.empty())
                    fail(at, "a script needs the \"when\" fields that pick its orders");
                const Json* steps = member(item, "steps");
                if (!steps)
                    fail(at, "a script needs its \"steps\"");
                // The steps keep their order in the file. Only the status is required in a step;
                // fill, price and trade id stay unset when they are not given.
                forEach(*steps, at + "/steps", [&](const Json& stepValue, const std::string& stepAt) {
                    expectObject(stepValue, stepAt,
                                 {"status", "fill", "price", "comment", "tradeId", "tradeWithoutSide"});
                    OrderScriptStep step;
                    const Json* status = member(stepValue, "status");
                    if (!status)
                        fail(stepAt, "a step needs its \"status\"");
                    step.status = orderStatus(*status, stepAt + "/status");
                    if (const Json* n = member(stepValue, "fill")) {
                        step.fill = number(*n, stepAt + "/fill");
                        // A step that fills nothing leaves "fill" out. A given fill has to be
                        // above 0, so a fill of 0 is never stored.
                        if (!(*step.fill > 0))
                            fail(stepAt + "/fill", "a fill of more than 0");
                    }
                    if (const Json* n = member(stepValue, "price"))
                        step.price = number(*n, stepAt + "/price");
                    if (const Json* n = member(stepValue, "comment"))
                        step.comment = text(*n, stepAt + "/comment");
                    if (const Json* n = member(stepValue, "tradeId"))
                        step.tradeId = integer<int64_t>(*n, stepAt + "/tradeId");
                    if (const Json* n = member(stepValue, "tradeWithoutSide"))
                        step.tradeWithoutSide = boolean(*n, stepAt + "/tradeWithoutSide");
                    script.steps.push_back(std::move(step));
                });
                // An empty list passes forEach without a complaint, so the demand for a step has
                // to be made here, after the reading.
                if (script.steps.empty())
                    fail(at + "/steps", "at least one step");
                out.scripts.push_back(std::move(script));
            });
    }

    int8_t barsType(const Json& value, const std::string& path) const {
        static constexpr std::pair<std::string_view, int8_t> names[] = {
            {"bid", 0}, {"trade", 1}, {"ask", 2}, {"askBid", 3}};
        if (value.is_number_integer()) {
            // In contrast to commission types and order statuses, a number must be one of the four
            // in the table: 3 passes, 4 and -1 are refused.
            const auto raw = integer<int8_t>(value, path);
            if (raw < 0 || raw > 3)
                fail(path, "a bars type from 0 to 3");
            return raw;
        }
        const std::string name = text(value, path);
        for (const auto& [known, raw] : names) {
            if (known == name)
                return raw;
        }
        fail(path, "unknown bars type \"" + name + "\" (bid, trade, ask or askBid)");
    }

    // Reads one listed record of an instrument's history. All three keys are required, and the
    // fields go through the same coder checks as those of a message.
    HistoryRecord historyRecord(const Json& value, const std::string& path) {
        expectObject(value, path, {"barsType", "period", "fields"});
        HistoryRecord out;
        const Json* type = member(value, "barsType");
        const Json* period = member(value, "period");
        const Json* fields = member(value, "fields");
        if (!type || !period || !fields)
            fail(path, "a record needs its \"barsType\", \"period\" and \"fields\"");
        out.barsType = barsType(*type, path + "/barsType");
        const std::string kind = text(*period, path + "/period");
        // Only two periods can be listed. After this test a record that is not a tick is certainly
        // a minute, so one boolean is enough to keep it.
        if (kind != "tick" && kind != "minute")
            fail(path + "/period", "a period of \"tick\" or \"minute\"");
        out.tick = kind == "tick";
        out.fields = fieldRecords(*fields, path + "/fields");
        // The time of a record is found among its fields, where it is one of many, and is demanded
        // because records without it could not be placed in time.
        const auto stamp = std::find_if(out.fields.begin(), out.fields.end(),
                                        [](const IField& field) { return field.id() == FieldID::timestamp; });
        if (stamp == out.fields.end())
            fail(path + "/fields", "a record needs its \"timestamp\"");
        // The time is copied out so that it can be used without searching; the field itself stays
        // in the list and is not removed.
        out.timestamp = stamp->getValue<int64_t>().value_or(0);
        return out;
    }

    // Takes the quotes as already read, because an instrument without records of its own is
    // allowed only if it is quoted. The sources of its route are copied over from there as well.
    void history(const Json& value, const std::string& path, const QuoteSettings& quoted,
                 HistorySettings& out) {
        expectObject(value, path, {"instruments", "partSize", "maxRecords", "barPeriods"});
        if (const Json* v = member(value, "barPeriods"))
            forEach(*v, path + "/barPeriods", [&](const Json& item, const std::string& at) {
                expectObject(item, at, {"historyPeriodType", "milliseconds"});
                const Json* type = member(item, "historyPeriodType");
                const Json* length = member(item, "milliseconds");
                if (!type || !length)
                    fail(at, "a bar period needs its \"historyPeriodType\" and \"milliseconds\"");
                const auto code = integer<int16_t>(*type, at + "/historyPeriodType");
                const auto milliseconds = integer<int64_t>(*length, at + "/milliseconds");
                // Bars are made of whole minutes: 60000 and 300000 pass, while 90000 leaves a
                // remainder of 30000 and is refused. The first half of the test catches 0 and
                // negative multiples, whose remainder is also 0.
                if (milliseconds < 60000 || milliseconds % 60000 != 0)
                    fail(at + "/milliseconds", "a bar length of whole minutes");
                // emplace does not overwrite, and its second result is false when the type is
                // already there. A repeated type is so reported instead of keeping one of the two
                // lengths silently.
                if (!out.barPeriods.emplace(code, milliseconds).second)
                    fail(at, "the history period type is listed twice");
            });
        if (const Json* v = member(value, "partSize")) {
            out.partSize = integer<int32_t>(*v, path + "/partSize");
            if (out.partSize < 1)
                fail(path + "/partSize", "at least 1 record per part");
        }
        if (const Json* v = member(value, "maxRecords")) {
            out.maxRecords = integer<int64_t>(*v, path + "/maxRecords");
            if (out.maxRecords < 1)
                fail(path + "/maxRecords", "at least 1 record");
        }
        if (const Json* v = member(value, "instruments"))
            forEach(*v, path + "/instruments", [&](const Json& item, const std::string& at) {
                expectObject(item, at,
                             {"route", "tradableId", "seed", "tickMilliseconds", "depthLimit",
                              "changeSequence", "records", "dailyVolatility"});
                HistoryInstrument instrument;
                const Json* route = member(item, "route");
                const Json* tradable = member(item, "tradableId");
                if (!route || !tradable)
                    fail(at, "an instrument needs its \"route\" and \"tradableId\"");
                instrument.route = integer<int32_t>(*route, at + "/route");
                instrument.tradableId = integer<int64_t>(*tradable, at + "/tradableId");
                // The search runs before the instrument is appended, so it sees only the earlier
                // ones. The pair must be unique because HistorySettings::instrument returns the
                // first match and a second entry could never be found.
                if (out.instrument(instrument.route, instrument.tradableId))
                    fail(at, "the instrument is listed twice");
                if (const Json* n = member(item, "seed"))
                    instrument.seed = integer<uint32_t>(*n, at + "/seed");
                if (const Json* n = member(item, "tickMilliseconds")) {
                    instrument.tickMilliseconds = integer<int64_t>(*n, at + "/tickMilliseconds");
                    // A minute has to hold a whole number of ticks: 250 gives 240 of them, while 7
                    // leaves a remainder of 3 and is refused. The lower bound comes first, so the
                    // remainder is never taken by 0.
                    if (instrument.tickMilliseconds < 1 || instrument.tickMilliseconds > 60000 ||
                        60000 % instrument.tickMilliseconds != 0)
                        fail(at + "/tickMilliseconds", "a tick spacing that divides a minute (60000)");
                }
                if (const Json* n = member(item, "depthLimit"))
                    instrument.depthLimit = integer<int64_t>(*n, at + "/depthLimit");
                if (const Json* n = member(item, "changeSequence"))
                    instrument.changeSequence = integer<int64_t>(*n, at + "/changeSequence");
                if (const Json* n = member(item, "dailyVolatility")) {
                    instrument.dailyVolatility = number(*n, at + "/dailyVolatility");
                    // Both ends are excluded, and the value is a fraction: a move of 2 % is
                    // written 0.02, and a 2 meant as per cent is refused.
                    if (!(*instrument.dailyVolatility > 0 && *instrument.dailyVolatility < 1))
                        fail(at + "/dailyVolatility",
                             "a daily move between 0 and 1 (a fraction of the price)");
                }
                if (const Json* n = member(item, "records"))
                    forEach(*n, at + "/records", [&](const Json& record, const std::string& recordAt) {
                        instrument.records.push_back(historyRecord(record, recordAt));
                    });
                // True when the quotes hold the same route and tradable id. In a scenario without
                // a "quotes" section that list is empty, and then each history instrument needs
                // its own records.
                const bool walks = std::any_of(
                    quoted.instruments.begin(), quoted.instruments.end(), [&](const QuoteInstrument& q) {
                        return q.route == instrument.route && q.tradableId == instrument.tradableId;
                    });
                // The sources are copied into the instrument, so it can be used later without the
                // quote settings. A route without listed sources leaves the list empty.
                for (const QuoteSource& source : quoted.sources)
                    if (source.route == instrument.route)
                        instrument.sources.push_back(source);
                // At least one of the two has to be there, as otherwise there is nothing to answer
                // from. Having both is accepted.
                if (!walks && instrument.records.empty())
                    fail(at,
                         "an instrument needs listed \"records\" or a quoted instrument of the same route "
                         "and tradableId to walk from");
                out.instruments.push_back(std::move(instrument));
            });
    }

    void controls(const Json& value, const std::string& path, ScenarioControls& out) {
        expectObject(value, path, {"silent", "repeat", "delay", "dropMidFrame", "silentAfter"});
        // Roles are collected as written. A role named twice is entered twice, since nothing here
        // looks for repeats.
        if (const Json* v = member(value, "silent"))
            forEach(*v, path + "/silent",
                    [&](const Json& item, const std::string& at) { out.silent.push_back(role(item, at)); });
        if (const Json* v = member(value, "repeat"))
            forEach(*v, path + "/repeat", [&](const Json& item, const std::string& at) {
                expectObject(item, at, {"match", "times"});
                RepeatRule rule;
                const Json* m = member(item, "match");
                if (!m)
                    fail(at, "a repeat needs a \"match\"");
                rule.match = match(*m, at + "/match");
                if (const Json* t = member(item, "times"))
                    rule.extraCopies = integer<int>(*t, at + "/times");
                // The number counts copies beyond the message itself, so 1 means it goes out
                // twice. The test also covers the default that stays when "times" is absent.
                if (rule.extraCopies < 1)
                    fail(at + "/times", "repeat at least once");
                out.repeat.push_back(std::move(rule));
            });
        if (const Json* v = member(value, "delay"))
            forEach(*v, path + "/delay", [&](const Json& item, const std::string& at) {
                expectObject(item, at, {"match", "milliseconds"});
                DelayRule rule;
                const Json* m = member(item, "match");
                const Json* ms = member(item, "milliseconds");
                if (!m || !ms)
                    fail(at, "a delay needs a \"match\" and \"milliseconds\"");
                rule.match = match(*m, at + "/match");
                const auto millis = integer<int64_t>(*ms, at + "/milliseconds");
                // A delay of 0 milliseconds is accepted; only a negative one is refused.
                if (millis < 0)
                    fail(at + "/milliseconds", "a delay cannot be negative");
                rule.delay = std::chrono::milliseconds(millis);
                out.delay.push_back(std::move(rule));
            });
        // The items of this list are the matches themselves, without a "match" key around them as
        // in the lists above, because there is nothing else to set.
        if (const Json* v = member(value, "dropMidFrame"))
            forEach(*v, path + "/dropMidFrame", [&](const Json& item, const std::string& at) {
                out.dropMidFrame.push_back(match(item, at));
            });
        if (const Json* v = member(value, "silentAfter"))
            forEach(*v, path + "/silentAfter", [&](const Json& item, const std::string& at) {
                expectObject(item, at, {"role", "match"});
                const Json* r = member(item, "role");
                const Json* m = member(item, "match");
                if (!r || !m)
                    fail(at, "a silentAfter needs a \"role\" and a \"match\"");
                // The members are given in the order of the struct. Braces evaluate them from left
                // to right, so a wrong role is reported before a wrong match.
                out.silentAfter.push_back(SilentAfterRule{role(*r, at + "/role"), match(*m, at + "/match")});
            });
    }

    // Returns the settings by value, and `scenario` stores them only when the section exists. With
    // "news": {} the feed is present but has no items.
    NewsFeedSettings news(const Json& value, const std::string& path) {
        expectObject(value, path, {"title", "link", "items"});
        NewsFeedSettings out;
        if (const Json* v = member(value, "title"))
            out.title = text(*v, path + "/title");
        if (const Json* v = member(value, "link"))
            out.link = text(*v, path + "/link");
        if (const Json* v = member(value, "items"))
            forEach(*v, path + "/items", [&](const Json& item, const std::string& at) {
                expectObject(item, at, {"title", "description", "category", "link", "minutesAgo"});
                NewsFeedItem read;
                if (const Json* f = member(item, "title"))
                    read.title = text(*f, at + "/title");
                if (const Json* f = member(item, "description"))
                    read.description = text(*f, at + "/description");
                if (const Json* f = member(item, "category"))
                    read.category = text(*f, at + "/category");
                if (const Json* f = member(item, "link"))
                    read.link = text(*f, at + "/link");
                if (const Json* f = member(item, "minutesAgo"))
                    read.minutesAgo = integer<int64_t>(*f, at + "/minutesAgo");
                // 525600 is 365 days of 24 hours of 60 minutes. The age is relative, so a scenario
                // file does not grow old. The test also covers an item that names no age and keeps
                // the default.
                if (read.minutesAgo < 0 || read.minutesAgo > 525600)
                    fail(at + "/minutesAgo", "between 0 and 525600 minutes (a year)");
                // Either text may stand alone, but an item with neither would show nothing. An
                // empty text counts as missing here.
                if (read.title.empty() && read.description.empty())
                    fail(at, "an item needs a \"title\" or a \"description\"");
                out.items.push_back(std::move(read));
            });
        return out;
    }

    // The sections are read in the order of this method, not in that of the file, so an author may
    // write them in any order. When several things are wrong, the first in this order is the one
    // reported.
    Scenario scenario(const Json& root) {
        expectObject(
            root, "",
            {"name",      "description",    "hello",          "tokens",        "refusingEntryAddresses",
             "nodes",     "logonReply",     "nodeLogonReply", "users",         "transfer",
             "catalogue", "finishTransfer", "replies",        "rejects",       "controls",
             "quotes",    "orders",         "history",        "passwordRules", "news"});
        Scenario out;
        // Both replies get their type before anything is read, so a scenario without these
        // sections still has valid logon messages, just without fields.
        out.logonReply.type = rawValue(MessageID::logon);
        out.nodeLogonReply.type = rawValue(MessageID::logon);
        if (const Json* v = member(root, "name"))
            out.name = text(*v, "/name");
        // The description is checked to be a text and then dropped; it is there for the people who
        // read the file.
        if (const Json* v = member(root, "description"))
            text(*v, "/description");
        if (const Json* v = member(root, "hello"))
            hello(*v, "/hello", out.hello);
        if (const Json* v = member(root, "tokens"))
            tokens(*v, "/tokens", out.tokens);
        if (const Json* v = member(root, "refusingEntryAddresses")) {
            out.refusingEntryAddresses = integer<int>(*v, "/refusingEntryAddresses");
            if (out.refusingEntryAddresses < 0 || out.refusingEntryAddresses > 16)
                fail("/refusingEntryAddresses", "between 0 and 16 refusing addresses");
        }
        // Has to stay before the sections whose texts may name a node, such as the logon replies,
        // the users and the replies, since checkPlaceholders knows only the nodes read so far.
        if (const Json* v = member(root, "nodes"))
            forEach(*v, "/nodes", [&](const Json& item, const std::string& at) {
                expectObject(item, at, {"name", "plain"});
                NodeListener node;
                if (const Json* name = member(item, "name"))
                    node.name = text(*name, at + "/name");
                // An empty name needs its own test, because a search for a wrong character finds
                // none in it. Keeping dots out matters to nodeOfPlaceholder, which cuts ".tls" or
                // ".plain" off the end of a name.
                if (node.name.empty() ||
                    node.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos)
                    fail(at + "/name", "a node name of lower-case letters, digits and dashes");
                if (std::find(nodeNames_.begin(), nodeNames_.end(), node.name) != nodeNames_.end())
                    fail(at + "/name", "the node \"" + node.name + "\" is listed twice");
                if (const Json* plain = member(item, "plain"))
                    node.plain = boolean(*plain, at + "/plain");
                // Tested before the append, so the eighth node is still accepted and the ninth is
                // refused.
                if (out.nodes.size() >= 8)
                    fail(at, "at most 8 further nodes");
                // The names are kept in the Reader as well, because checkPlaceholders has no
                // access to the scenario being built.
                nodeNames_.push_back(node.name);
                out.nodes.push_back(std::move(node));
            });
        if (const Json* v = member(root, "logonReply"))
            out.logonReply = messageOfType(*v, "/logonReply", MessageID::logon);
        if (const Json* v = member(root, "nodeLogonReply"))
            out.nodeLogonReply = messageOfType(*v, "/nodeLogonReply", MessageID::logon);
        if (const Json* v = member(root, "passwordRules")) {
            expectObject(*v, "/passwordRules", {"minLength", "maxLength"});
            if (const Json* f = member(*v, "minLength"))
                out.passwordRules.minLength = integer<int32_t>(*f, "/passwordRules/minLength");
            if (const Json* f = member(*v, "maxLength"))
                out.passwordRules.maxLength = integer<int32_t>(*f, "/passwordRules/maxLength");
            // The test is made after both values are in place, so a given one is also compared
            // with the default of the other: a minLength above the default maxLength fails even
            // though the file names only one.
            if (out.passwordRules.minLength < 0 || out.passwordRules.maxLength < out.passwordRules.minLength)
                fail("/passwordRules", "a minLength of 0 or more, not above the maxLength");
        }
        if (const Json* v = member(root, "users"))
            forEach(*v, "/users", [&](const Json& item, const std::string& at) {
                ScenarioUser read = user(item, at);
                // The new user is not in the list yet, so any hit is an earlier one. Later lookups
                // return the first match and would never reach a second user of that login.
                if (out.user(read.login))
                    fail(at + "/login", "the login \"" + read.login + "\" is listed twice");
                out.users.push_back(std::move(read));
            });
        if (const Json* v = member(root, "transfer"))
            forEach(*v, "/transfer", [&](const Json& item, const std::string& at) {
                // "users" names the only users the item is sent to.
                if (item.is_object() && item.contains("users")) {
                    // Ids are gathered in a set, so one written twice counts once. An empty list
                    // is refused, because it would name an item that is sent to nobody.
                    std::set<int32_t> users;
                    forEach(item["users"], at + "/users", [&](const Json& id, const std::string& idAt) {
                        users.insert(integer<int32_t>(id, idAt));
                    });
                    if (users.empty())
                        fail(at + "/users", "at least one user id");
                    // The item is copied without "users", since `message` does not know that key
                    // and would refuse it. The parsed tree itself stays unchanged.
                    Json rest = item;
                    rest.erase("users");
                    // The key is the position the message is about to take, so the size has to be
                    // read before the append. If two messages are in the list already, the
                    // recipients go under 2. Messages without "users" get no entry.
                    out.transferRecipients[out.transfer.size()] = std::move(users);
                    out.transfer.push_back(message(rest, at));
                    return;
                }
                out.transfer.push_back(message(item, at));
            });
        if (const Json* v = member(root, "catalogue"))
            forEach(*v, "/catalogue", [&](const Json& item, const std::string& at) {
                WireTemplate read = message(item, at);
                // The type is compared after reading, so it may be written by name or by number.
                if (read.type != rawValue(MessageID::instrument))
                    fail(at + "/type", "an instrument message");
                out.catalogue.push_back(std::move(read));
            });
        if (const Json* v = member(root, "finishTransfer"))
            out.finishTransfer = boolean(*v, "/finishTransfer");
        if (const Json* v = member(root, "replies"))
            forEach(*v, "/replies", [&](const Json& item, const std::string& at) {
                out.replies.push_back(replyRule(item, at));
            });
        // Rejects end up in the same list as the replies and after all of them, wherever the two
        // sections stand in the file.
        if (const Json* v = member(root, "rejects"))
            forEach(*v, "/rejects", [&](const Json& item, const std::string& at) {
                out.replies.push_back(rejectRule(item, at));
            });
        if (const Json* v = member(root, "controls"))
            controls(*v, "/controls", out.controls);
        if (const Json* v = member(root, "quotes"))
            quotes(*v, "/quotes", out.quotes);
        if (const Json* v = member(root, "orders"))
            orders(*v, "/orders", out.orders);
        // After the quotes, which its walks start from.
        if (const Json* v = member(root, "history"))
            history(*v, "/history", out.quotes, out.history);
        if (const Json* v = member(root, "news"))
            out.news = news(*v, "/news");
        // Has to come last, after every section that holds fields, because the names are gathered
        // while their texts are checked.
        out.runDayNames.assign(runDayNames_.begin(), runDayNames_.end());
        return out;
    }

private:
    std::string file_;
    // The names of the nodes read so far, in step with the scenario's own list of nodes.
    std::vector<std::string> nodeNames_;
    // Gathered as the texts are checked.
    mutable std::set<std::string> runDayNames_;
};

// "line L, column C" of a byte offset (1-based, as the parser counts).
std::string lineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            // Columns count bytes, so a character that takes two bytes in UTF-8 moves the column
            // by two.
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words without its prefix and its position.
std::string parserProblem(const std::string& what) {
    std::string problem = what;
    // Takes off the bracketed name of the exception at the start. `front` is read only after the
    // search has found something, so the text cannot be empty at that point.
    if (auto at = problem.find("] "); at != std::string::npos && problem.front() == '[')
        problem = problem.substr(at + 2);
    if (problem.rfind("parse error", 0) == 0) {
        if (auto at = problem.find(": "); at != std::string::npos)
            problem = problem.substr(at + 2);
    }
    return problem;
}

} // namespace

// "generate" in "quotes": {"count": N, "prefix": P, "route": R (1 when
// absent)}: N instruments named P0001, P0002, ... on route R, each an
// instrument message of the transfer (a copy of its first instrument message
// with new ids and names) and a quoted instrument (bid 100 plus its number
// in hundredths, a spread and step of 0.01).
static void expandGenerated(Json& root, const std::string& file) {
    // Without a "generate" to expand, the tree is left as it is. A root or "quotes" of the wrong
    // type is passed over too, because the Reader reports those with its own messages.
    if (!root.is_object() || !root.contains("quotes") || !root["quotes"].is_object() ||
        !root["quotes"].contains("generate"))
        return;
    Json& quotes = root["quotes"];
    // The settings are copied before the key is erased, since a reference to them would not
    // outlive it. The key has to go because the Reader does not know it and would refuse the
    // section.
    const Json generate = quotes["generate"];
    quotes.erase("generate");
    const std::string path = "/quotes/generate";
    if (!generate.is_object())
        throw ScenarioError(file, path, "an object with \"count\" and \"prefix\"");
    for (auto it = generate.begin(); it != generate.end(); ++it) {
        if (it.key() != "count" && it.key() != "prefix" && it.key() != "route")
            throw ScenarioError(file, path + "/" + it.key(), "unknown key");
    }
    // The upper limit also keeps the two ranges of ids apart: 100000 instruments take the
    // instrument ids 500001 to 600000 and the tradable ids from 600001 on.
    if (!generate.contains("count") || !generate["count"].is_number_integer() ||
        generate["count"].get<int64_t>() < 1 || generate["count"].get<int64_t>() > 100000)
        throw ScenarioError(file, path + "/count", "a count between 1 and 100000");
    if (!generate.contains("prefix") || !generate["prefix"].is_string() ||
        generate["prefix"].get<std::string>().empty())
        throw ScenarioError(file, path + "/prefix", "a name prefix");
    int64_t route = 1;
    if (generate.contains("route")) {
        // Only the type is checked here. A route that does not fit 32 bits is refused later by the
        // Reader, which reads the generated entries like written ones.
        if (!generate["route"].is_number_integer())
            throw ScenarioError(file, path + "/route", "a route id");
        route = generate["route"].get<int64_t>();
    }
    const Json* model = nullptr;
    if (root.contains("transfer") && root["transfer"].is_array()) {
        for (const Json& item : root["transfer"]) {
            // Only a type written as the text "instrument" counts; one given by its number is
            // passed over, and so is an item without "fields". A missing type is compared as null
            // and does not match.
            if (item.is_object() && item.value("type", Json()) == "instrument" && item.contains("fields")) {
                model = &item;
                break;
            }
        }
    }
    if (model == nullptr)
        throw ScenarioError(file, path, "an instrument message in the transfer to copy");
    // The model is copied because the loop appends to the same list it stands in. That can move
    // the list's items and would leave `model` pointing at released memory.
    const Json copied = *model;
    const auto count = generate["count"].get<int64_t>();
    const std::string prefix = generate["prefix"].get<std::string>();
    // Instruments the file lists itself stay in front, and the generated ones follow them.
    if (!quotes.contains("instruments"))
        quotes["instruments"] = Json::array();
    for (int64_t at = 1; at <= count; ++at) {
        std::string number = std::to_string(at);
        // Fills the number up to four digits: 7 becomes "0007" and 250 becomes "0250". From 10000
        // on nothing is added; the length is compared first because the subtraction is unsigned
        // and would wrap.
        number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
        Json instrument = copied;
        Json& fields = instrument["fields"];
        // The ids and names are overwritten so that no two copies share them, and the routes are
        // set to the one asked for. Other fields of the model, and its groups, are carried over
        // unchanged.
        fields["instrumentId"] = 500000 + at;
        fields["tradableInstrumentId"] = 600000 + at;
        fields["name"] = prefix + number;
        fields["description"] = "Generated instrument " + prefix + number;
        fields["routeIDs"] = Json::array({route});
        fields["tradeRouteIDs"] = Json::array({route});
        // The transfer exists at this point, as the model was found in it, so no key is added to
        // the root and the reference `quotes` stays valid. Errors in a generated message are
        // reported under its position in the lengthened list.
        root["transfer"].push_back(std::move(instrument));
        // The first instrument has a bid of 100.01 and an ask of 100.02, number 250 a bid of
        // 102.50. The tradable id below is the same number as in the message, which is what ties
        // the quote to it.
        const double bid = 100 + static_cast<double>(at) / 100;
        quotes["instruments"].push_back(Json{{"route", route},
                                             {"tradableId", 600000 + at},
                                             {"bid", bid},
                                             {"ask", bid + 0.01},
                                             {"step", 0.01},
                                             {"tickSize", 0.01}});
    }
}

// Works on text in memory; `file` is used only in error messages and is not opened.
Scenario parseScenario(std::string_view text, const std::string& file) {
    Json root;
    try {
        // The parser is asked to throw on errors and to treat comments as errors, so a scenario
        // has to be plain JSON.
        root = Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/false);
    } catch (const Json::parse_error& error) {
        // For a syntax error the place is a line and a column, because there is no tree yet that a
        // path could refer to. The errors found later carry paths.
        throw ScenarioError(file, lineAndColumn(text, error.byte), parserProblem(error.what()));
    }
    // Has to run before the Reader, which then checks generated entries by the same rules as
    // written ones.
    expandGenerated(root, file);
    // A fresh Reader for each scenario starts with no node names and no run-day names.
    return Reader(file).scenario(root);
}

// The file is read whole before it is parsed. An empty one is not refused here but by the parser,
// which reports it at the start of the text.
Scenario loadScenario(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are in the file, so the offsets reported by the parser
    // fit the file even where text mode would convert line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ScenarioError(file.string(), "/", "cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        throw ScenarioError(file.string(), "/", "cannot be read");
    return parseScenario(content.str(), file.string());
}

} // namespace quantelo::sim
