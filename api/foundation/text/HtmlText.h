#pragma once

#include "foundation/text/ByteBuffer.h"

#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// Reads the bytes as an HTML document in UTF-8 and answers its text as a reader
// sees it: paragraphs and block elements end with a line break, <br> breaks the
// line, entities are resolved, white space collapses as in a browser, scripts
// and styles are dropped. Styles themselves are not kept. Answers nothing (and
// prints "error:" and the reason to the standard output) when the bytes cannot
// be read as HTML.
std::optional<std::string> htmlAttributedString(const Bytes& html);

// The text of htmlAttributedString, or the empty text when it gives nothing.
std::string htmlPlainText(const Bytes& html);

// Removes every opening or closing tag of the element `tagName`, in any letter
// case, attributes included. Tags whose names only begin with it stay.
std::string removingHTMLTag(std::string_view tagName, std::string_view text);

// The plain text of an HTML fragment; the empty text when it cannot be read.
std::string htmlToPlainText(std::string_view html);

} // namespace quantelo
