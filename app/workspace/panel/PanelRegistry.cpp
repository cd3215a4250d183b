/*
 * Makes panels from stored files, bundled templates and dialog factories, and writes them back as
 * JSON text. Loading goes from makeController() through the file read to decodePanelController(),
 * which finds the kind's factory and hands it the registry's context; when the stored state cannot
 * be used, makePanelController() sends the template through the same decoder. Saving goes from
 * saveController(), which settles name and id, through the panel's encoding to PanelTextWriter,
 * which expands list markers into records and passes the text on in pieces. Factories have to be
 * registered before panels are made, since an unfilled slot yields null.
 */
#include "workspace/panel/PanelRegistry.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/FileTroubles.h"
#include "platform/JsonFileStore.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/LockPanelViewController.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quantelo {

const std::array<std::string_view, PanelRegistry::registryNameCount>& PanelRegistry::panelRegistryNames() {
    return workspacePanelRegistryNames();
}

const std::array<std::string_view, PanelRegistry::panelNameCount>& PanelRegistry::panelNames() {
    return workspacePanelNames();
}

bool PanelRegistry::isPanelName(std::string_view name) { return isWorkspacePanelName(name); }

std::string PanelRegistry::displayName(std::string_view name) {
    const std::string_view key = workspacePanelDisplayNameKey(name);
    return key.empty() ? std::string(name) : localized(key);
}

bool PanelRegistry::registerPanel(std::string_view name, PanelFactory factory) {
    if (!isPanelName(name)) {
        return false;
    }
    // Registering a name again replaces its factory in place, so a pointer that factory() gave out
    // earlier then sees the new functions.
    factories_.insert_or_assign(std::string(name), std::move(factory));
    return true;
}

// The map's std::less<> lets the string_view be looked up without building a string. The pointer
// leads into the map and is valid until clear().
const PanelFactory* PanelRegistry::factory(std::string_view name) const {
    const auto found = factories_.find(name);
    return found == factories_.end() ? nullptr : &found->second;
}

void PanelRegistry::clear() { factories_.clear(); }

void PanelRegistry::setContext(std::shared_ptr<const PanelContext> context) { context_ = std::move(context); }

// The reference leads into the shared context, so it must not be kept across a setContext() call,
// which may release that context. The empty one is static and lasts for the run.
const PanelContext& PanelRegistry::context() const {
    static const PanelContext empty;
    return context_ ? *context_ : empty;
}

std::optional<std::string> registryName(const BaseViewController* panel) {
    if (panel == nullptr) {
        return std::nullopt;
    }
    const auto& names = PanelRegistry::panelRegistryNames();
    const std::string_view holder = panel->holderClassName();
    if (std::find(names.begin(), names.end(), holder) != names.end()) {
        return std::string(holder);
    }
    const std::string table = panel->tableControllerName();
    if (std::find(names.begin(), names.end(), table) != names.end()) {
        return table;
    }
    return std::nullopt;
}

std::unique_ptr<BaseViewController> decodePanelController(const PanelRegistry& registry,
                                                          std::string_view name, const std::string& data) {
    const PanelFactory* factory = PanelRegistry::isPanelName(name) ? registry.factory(name) : nullptr;
    // `decode` is required even where `decodeText` will do the work: a kind that fills in only
    // `decodeText` gets null here.
    if (factory == nullptr || !factory->decode) {
        return nullptr;
    }
    // The kind reads the raw text itself, so the JSON tree below is not built for it. A
    // std::exception from its decoder counts as a refusal and becomes null, as it does for
    // `decode`.
    if (factory->decodeText) {
        try {
            return factory->decodeText(registry.context(), data);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    // As deep as any other stored file may be: the panels' decoders recurse.
    std::optional<nlohmann::json> json = parseJsonText(data);
    if (!json) {
        return nullptr;
    }
    // Declared outside the try so that the decoded and the refused case both pass releaseJson()
    // before the return.
    std::unique_ptr<BaseViewController> panel;
    try {
        panel = factory->decode(registry.context(), *json);
    } catch (const std::exception&) {
        panel = nullptr;
    }
    releaseJson(*json);
    return panel;
}

std::unique_ptr<BaseViewController> makePanelController(const PanelRegistry& registry,
                                                        std::string_view name) {
    const PanelFactory* factory = PanelRegistry::isPanelName(name) ? registry.factory(name) : nullptr;
    if (factory == nullptr || !factory->decode) {
        return nullptr;
    }
    const std::string templatePath = bundleResourcePath(name, "json");
    if (templatePath.empty()) {
        return nullptr;
    }
    const std::optional<std::string> data = readFileData(templatePath);
    if (!data) {
        std::printf("### CONTROLLER NO LOCAL DATA\n");
        return nullptr;
    }
    // The template takes the same path as a stored file, `decodeText` included, so a change to a
    // kind's decoding has to keep its template readable too.
    std::unique_ptr<BaseViewController> panel = decodePanelController(registry, name, *data);
    if (!panel) {
        std::printf("### CONTROLLER DECODE FAILED 🤬\n");
        return nullptr;
    }
    // Set after decoding, so the template's content has no say in it. The panels makeController()
    // falls back to come through here and carry the mark as well; one decoded from its stored file
    // does not get it here.
    panel->isNewController = true;
    return panel;
}

std::unique_ptr<BaseViewController> makeModalController(const PanelRegistry& registry,
                                                        std::string_view name) {
    // The requested name is on the left, the registry slot that serves it on the right.
    // "ChangeTradingPasswordViewController" has no slot of its own here: it uses the one
    // registered for "ChangePasswordViewController".
    static const std::array<std::pair<std::string_view, std::string_view>, 5> modal = {{
        {"WithdrawalViewController", "WithdrawalViewController"},
        {"ReportViewController", "ReportViewController"},
        {"ChangePasswordViewController", "ChangePasswordViewController"},
        {"ChangeTradingPasswordViewController", "ChangePasswordViewController"},
        {"ProductsViewController", "ProductsViewController"},
    }};
    const auto entry =
        std::find_if(modal.begin(), modal.end(), [&](const auto& pair) { return pair.first == name; });
    if (entry == modal.end()) {
        return nullptr;
    }
    const PanelFactory* factory = registry.factory(entry->second);
    if (factory == nullptr) {
        return nullptr;
    }
    const PanelContext& context = registry.context();
    // makeModal is given the requested name, not the slot's, which lets one factory tell its two
    // dialogs apart. It goes before makeNew, which is not told the name.
    if (factory->makeModal) {
        return factory->makeModal(context, name);
    }
    return factory->makeNew ? factory->makeNew(context) : nullptr;
}

std::optional<std::string> storedPanelName(const BaseViewController* panel) {
    if (std::optional<std::string> name = registryName(panel)) {
        return name;
    }
    // The notifications panel is left out of the registry's list, yet is
    // restored from its file by its class name like every panel.
    if (panel != nullptr && panel->holderClassName() == kNotificationsPanelName) {
        return std::string(kNotificationsPanelName);
    }
    return std::nullopt;
}

namespace {

// Levels written indented: the panel, its lists, their members and their
// lists (a chart's panes, each pane's drawings). Deeper values are written
// whole on one line.
constexpr int kIndentedLevels = 4;
// Spaces per level. indent() takes this many characters from a literal of four spaces, so a larger
// value needs a longer literal there.
constexpr int kIndent = 4;
// A file's text goes to it in pieces of about this size.
constexpr std::size_t kFilePiece = 256 * 1024;

// The text being written: `out`, handed to the sink (when there is one)
// whenever a piece is full, within a record too (a drawing of a million
// points is one record).
class PieceOutput : public nlohmann::detail::output_adapter_protocol<char> {
public:
    // Both the string and the sink are held without ownership and must outlive this object. With a
    // null sink the text just gathers in `out`.
    PieceOutput(std::string& out, const std::function<bool(std::string_view)>* sink)
        : out_(out), sink_(sink) {}

    void write_character(char c) override {
        out_ += c;
        handOnWhenFull();
    }
    // The run is appended whole before the size is tested, so a piece can be larger than
    // kFilePiece (262,144 bytes): with 262,000 bytes waiting, a run of 1,000 makes one piece of
    // 263,000.
    void write_characters(const char* s, std::size_t length) override {
        out_.append(s, length);
        handOnWhenFull();
    }

    // Hands what is left to the sink; whether every piece was taken.
    bool finish() {
        // The tail is mostly shorter than a full piece and would not reach the sink without this
        // call.
        handOn();
        return taken_;
    }

private:
    void handOnWhenFull() {
        if (out_.size() >= kFilePiece) {
            handOn();
        }
    }
    void handOn() {
        if (sink_ != nullptr && !out_.empty()) {
            // A refused piece stops nothing but the writing to the file.
            taken_ = taken_ && (*sink_)(out_);
            // Emptied after a refused piece too, so the buffer does not grow with the rest of the
            // panel. Once `taken_` is false, the && above no longer calls the sink.
            out_.clear();
        }
    }

    std::string& out_;
    const std::function<bool(std::string_view)>* sink_;
    bool taken_ = true;
};

// Writes a panel's text, each value serialized straight into the output.
class PanelTextWriter {
public:
    // The serializer and put() write to the same PieceOutput, which keeps their text in order.
    // `output_` must stay declared before `serializer_`, because members are initialized in the
    // order of declaration and the serializer is built from it. `lists` is kept by reference and
    // has to outlive the writer.
    PanelTextWriter(std::string& out, const std::vector<PanelFileList>& lists,
                    const std::function<bool(std::string_view)>* sink)
        : output_(std::make_shared<PieceOutput>(out, sink)), lists_(lists), serializer_(output_, ' ') {}

    void write(const nlohmann::ordered_json& value, int depth) {
        // Tested first because a marker is a binary value, not a structured one, and the next
        // branch would dump its bytes. A value dumped whole is not searched for markers, so a
        // marker must sit at level 4 or above to be expanded.
        if (const PanelFileList* list = listOf(value)) {
            writeList(*list, depth);
            return;
        }
        // The panel is level 0. In {"a":{"b":{"c":{"d":{"e":1}}}}} the value of "d" is at level 4,
        // so it is written as {"e":1} on one line, while the levels around it are indented. An
        // empty object or array stays {} or [] rather than being split over two lines.
        if (depth >= kIndentedLevels || !value.is_structured() || value.empty()) {
            serializer_.dump(value, false, false, 0);
            return;
        }
        const bool object = value.is_object();
        put(object ? "{" : "[");
        bool first = true;
        for (auto member = value.begin(); member != value.end(); ++member) {
            put(first ? "\n" : ",\n");
            first = false;
            indent(depth + 1);
            if (object) {
                // The key is dumped as a JSON string of its own, which adds the quotes and escapes
                // whatever needs it; put() would write it raw.
                serializer_.dump(nlohmann::ordered_json(member.key()), false, false, 0);
                put(": ");
            }
            write(*member, depth + 1);
        }
        put("\n");
        indent(depth);
        put(object ? "}" : "]");
    }

    bool finish() { return output_->finish(); }

private:
    // A marker's subtype is an index into `lists_`. With two lists, subtypes 0 and 1 name them;
    // subtype 2, or a binary value without a subtype, gives null and is then written as an
    // ordinary value.
    const PanelFileList* listOf(const nlohmann::ordered_json& value) const {
        if (!value.is_binary()) {
            return nullptr;
        }
        const auto& marker = value.get_binary();
        return marker.has_subtype() && marker.subtype() < lists_.size() ? &lists_[marker.subtype()] : nullptr;
    }

    void writeList(const PanelFileList& list, int depth) {
        if (list.count == 0) {
            put("[]");
            return;
        }
        put("[");
        const nlohmann::detail::output_adapter_t<char> output = output_;
        for (std::size_t i = 0; i < list.count; ++i) {
            put(i == 0 ? "\n" : ",\n");
            indent(depth + 1);
            // `text` writes a record directly, without a JSON value for it, so it is used just
            // where write() would put the record on one line anyway. A list at level 3 has its
            // records at level 4 and qualifies; a list at level 1 has them at level 2, and they go
            // through record() to be indented. A list without `text` takes the second way at any
            // depth.
            if (list.text && depth + 1 >= kIndentedLevels) {
                list.text(i, output);
            } else {
                write(list.record(i), depth + 1);
            }
        }
        put("\n");
        indent(depth);
        put("]");
    }

    void put(std::string_view text) { output_->write_characters(text.data(), text.size()); }
    void indent(int depth) {
        for (int level = 0; level < depth; ++level) {
            put(std::string_view("    ", kIndent));
        }
    }

    std::shared_ptr<PieceOutput> output_;
    const std::vector<PanelFileList>& lists_;
    nlohmann::detail::serializer<nlohmann::ordered_json> serializer_;
};

} // namespace

std::string panelFileText(const nlohmann::ordered_json& panel, const std::vector<PanelFileList>& lists) {
    std::string out;
    // Without a sink nothing is handed on or cleared, so `out` holds the whole text and finish()
    // is not needed.
    PanelTextWriter writer(out, lists, nullptr);
    writer.write(panel, 0);
    return out;
}

bool writePanelFile(const nlohmann::ordered_json& panel, const std::vector<PanelFileList>& lists,
                    const std::string& folder, const std::string& name) {
    return writeJsonFileInPieces(folder, name, [&](const std::function<bool(std::string_view)>& sink) {
        std::string piece;
        // A quarter more than a piece, 327,680 bytes in all, so that a run that overshoots the
        // piece size seldom makes the string grow.
        piece.reserve(kFilePiece + kFilePiece / 4);
        PanelTextWriter writer(piece, lists, &sink);
        writer.write(panel, 0);
        // Sends the last, partly filled piece; without it the file would lack the end of the text.
        writer.finish();
    });
}

bool saveController(WindowObject& node, BaseViewController& panel, WorkspaceManager& manager,
                    const std::string& folder) {
    const std::optional<std::string> name = storedPanelName(&panel);
    if (!name) {
        return true;
    }
    // Name and id are set before panelFileName() is asked for below, because the file name depends
    // on the node's id. With maxID at 7, node and panel both take 7 and the manager goes on to 8.
    // The number is used up even when the write then fails.
    node.contentClassName = *name;
    node.id = manager.maxID;
    panel.id = node.id;
    ++manager.maxID;
    // A lock placeholder writes the locked panel's bytes back as they were.
    if (const auto* placeholder = dynamic_cast<const LockPanelViewController*>(&panel);
        placeholder != nullptr && placeholder->lockedControllerData) {
        // These bytes bypass the encoder and the text writer. A placeholder that holds no data
        // does not come here and is encoded like other panels.
        return writeJsonFile(*placeholder->lockedControllerData, folder, node.panelFileName());
    }
    try {
        // The encoded object may hold only markers that index into `lists`, so the vector has to
        // stay alive and in the same order until the file is written.
        std::vector<PanelFileList> lists;
        const nlohmann::ordered_json object = panel.encodedForFile(lists);
        return writePanelFile(object, lists, folder, node.panelFileName());
    } catch (const std::exception& error) {
        // Encoding and writing share the try, since text that is not UTF-8 throws only while it is
        // being written. The error is reported with the file's path and becomes false.
        json_store_detail::printSaveFailure();
        reportSaveFailure(jsonFilePath(folder, node.panelFileName()),
                          std::string("the panel could not be encoded: ") + error.what());
        return false;
    }
}

namespace {

// The kind's template in place of a stored panel whose state was not read:
// `notRead` tells the caller so, when the folder holds a stored layout (a
// first start's layout names files that were never written).
std::unique_ptr<BaseViewController> templateInPlaceOfStored(const PanelRegistry& registry,
                                                            const WindowObject& node,
                                                            const std::string& folder, bool* notRead) {
    std::unique_ptr<BaseViewController> panel = makePanelController(registry, node.contentClassName);
    std::error_code error;
    // The overload with an error code answers false for a missing folder instead of throwing. The
    // flag is also left alone when no template panel could be made, as then nothing stands in for
    // the stored one.
    if (panel && notRead != nullptr && std::filesystem::is_directory(folder, error)) {
        *notRead = true;
    }
    return panel;
}

} // namespace

std::unique_ptr<BaseViewController> makeController(const PanelRegistry& registry, const WindowObject& node,
                                                   const std::string& folder, std::string* keptAside,
                                                   std::vector<std::string>* leftOut, bool* notRead) {
    const PanelFactory* factory = registry.factory(node.contentClassName);
    if (factory == nullptr || !factory->decode) {
        return nullptr;
    }
    const std::string fileName = node.panelFileName();
    if (fileName.empty()) {
        // An id no file can have (negative, or beyond every integer): the
        // stored state is not found, whatever file held it stays.
        std::printf("### CONTROLLER NO LOCAL DATA\n");
        return templateInPlaceOfStored(registry, node, folder, notRead);
    }
    const std::string path = jsonFilePath(folder, fileName);
    FileContent content = readFileContent(path);
    if (content.unreadable) {
        // There but not readable: aside, or left where it is; the template's
        // panel takes its place and the save carries the file on.
        const std::string kept =
            isHeldUnreadable(path) ? std::string() : setUnreadableFileAside(path, content.error, true);
        // An empty `kept` means there is no new path to tell, so the caller's string keeps its
        // value.
        if (keptAside != nullptr && !kept.empty()) {
            *keptAside = kept;
        }
        return templateInPlaceOfStored(registry, node, folder, notRead);
    }
    // Reached when the file is not marked unreadable yet gave no data. There is nothing to set
    // aside, so the template is used directly.
    if (!content.data) {
        std::printf("### CONTROLLER NO LOCAL DATA\n");
        return templateInPlaceOfStored(registry, node, folder, notRead);
    }
    const std::string& data = *content.data;
    // Noted before decoding, so a file whose text is then refused is noted as well. The manager is
    // null while the registry has no context or the context has none.
    if (const std::shared_ptr<WorkspaceManager>& workspaces = registry.context().workspaces) {
        workspaces->noteFileRead(path);
    }
    std::unique_ptr<BaseViewController> panel = decodePanelController(registry, node.contentClassName, data);
    if (panel) {
        std::vector<std::string> undecoded = panel->undecodedRecords();
        // The next save writes the panel without them: the file as it was
        // stays beside it.
        if (std::string copy = undecoded.empty() ? std::string() : copyJsonFileAside(path); !copy.empty()) {
            // Both outputs are set only when a copy was made: the path and the list of records are
            // reported together or not at all.
            if (keptAside != nullptr) {
                *keptAside = std::move(copy);
            }
            if (leftOut != nullptr) {
                *leftOut = std::move(undecoded);
            }
        }
        return panel;
    }
    std::printf("### CONTROLLER DECODE FAILED 🤬\n");
    // The template's panel is made before the file is touched. If that fails there is no panel
    // whose save could replace the file, and it is left in place.
    panel = makePanelController(registry, node.contentClassName);
    // What the template's panel would write over at the next save is kept.
    if (panel) {
        // No test of the folder is needed here, unlike in templateInPlaceOfStored(): a file has
        // just been read from it.
        if (notRead != nullptr) {
            *notRead = true;
        }
        const std::string kept = keepFileAside(path);
        if (!kept.empty()) {
            std::printf("The unreadable file is kept as %s\n", kept.c_str());
            // Standard output may be buffered; the flush gets the kept path out even if the run
            // ends abruptly soon after.
            std::fflush(stdout);
            if (keptAside != nullptr) {
                *keptAside = kept;
            }
        }
    }
    return panel;
}

// This form passes none of the optional pointers, so its caller gets no report of a file set
// aside, of records left out or of a template standing in.
std::unique_ptr<BaseViewController> makeController(const PanelRegistry& registry, const WindowObject& node) {
    return makeController(registry, node, workspaceFolder());
}

} // namespace quantelo
