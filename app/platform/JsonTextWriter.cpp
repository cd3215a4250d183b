#include "platform/JsonTextWriter.h"

#include <stdexcept>
#include <utility>

namespace quantelo {

JsonTextWriter::JsonTextWriter(Output out) : out_(std::move(out)), plain_(out_, ' '), ordered_(out_, ' ') {}

void JsonTextWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ > 0) {
        if (filled_[static_cast<std::size_t>(depth_)]) {
            out_->write_character(',');
        }
        filled_[static_cast<std::size_t>(depth_)] = true;
    }
}

void JsonTextWriter::open(char bracket) {
    separate();
    if (depth_ >= kMaxDepth) {
        throw std::length_error("JSON text nested too deeply");
    }
    out_->write_character(bracket);
    ++depth_;
    filled_[static_cast<std::size_t>(depth_)] = false;
}

void JsonTextWriter::close(char bracket) {
    if (depth_ > 0) {
        --depth_;
    }
    out_->write_character(bracket);
}

void JsonTextWriter::beginObject() { open('{'); }
void JsonTextWriter::endObject() { close('}'); }
void JsonTextWriter::beginArray() { open('['); }
void JsonTextWriter::endArray() { close(']'); }

void JsonTextWriter::key(std::string_view name) {
    separate();
    text_.get_ref<nlohmann::json::string_t&>().assign(name);
    plain_.dump(text_, false, false, 0);
    out_->write_character(':');
    afterKey_ = true;
}

void JsonTextWriter::value(double number) {
    separate();
    plain_.dump(nlohmann::json(number), false, false, 0);
}

void JsonTextWriter::value(std::int64_t number) {
    separate();
    plain_.dump(nlohmann::json(number), false, false, 0);
}

void JsonTextWriter::value(bool flag) {
    separate();
    if (flag) {
        out_->write_characters("true", 4);
    } else {
        out_->write_characters("false", 5);
    }
}

void JsonTextWriter::value(std::string_view text) {
    separate();
    text_.get_ref<nlohmann::json::string_t&>().assign(text);
    plain_.dump(text_, false, false, 0);
}

void JsonTextWriter::null() {
    separate();
    out_->write_characters("null", 4);
}

void JsonTextWriter::value(const nlohmann::json& json) {
    separate();
    plain_.dump(json, false, false, 0);
}

void JsonTextWriter::value(const nlohmann::ordered_json& json) {
    separate();
    ordered_.dump(json, false, false, 0);
}

} // namespace quantelo
