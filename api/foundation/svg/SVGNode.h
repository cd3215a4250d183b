#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

struct SVGRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const SVGRect&, const SVGRect&) = default;
};

// An error of the SVG image loader: a domain, a code and a failure reason.
struct SVGError {
    static constexpr const char* loaderDomain = "org.quantelo.SVGImageLoader";
    static constexpr const char* parserDomain = "org.quantelo.SVGParser";
    static constexpr const char* transferDomain = "org.quantelo.HttpClient";

    std::string domain;
    int code = 0;
    std::string failureReason;
};

// A parsed SVG document: the root object that the library hands around for an
// image. Drawings are shared, never copied. The library reads only what it
// needs (the root <svg> element and its extent); rendering belongs to the
// application, which draws the kept document text.
class SVGNode {
public:
    // Parses a document given as text. Answers nothing and fills error when the
    // text is not a well-formed XML document with an <svg> root element.
    static std::shared_ptr<const SVGNode> parse(std::string_view text, SVGError* error = nullptr);
    // Parses the file at the path, read as UTF-8 text; an unreadable file is an
    // error too.
    static std::shared_ptr<const SVGNode> parseFile(const std::string& path, SVGError* error = nullptr);

    // The drawing's extent: the viewBox when it has a positive size, else the
    // width and height when both are positive lengths; nothing otherwise.
    const std::optional<SVGRect>& boundingBox() const { return boundingBox_; }
    // The document text, for the renderer.
    const std::string& source() const { return source_; }

private:
    SVGNode(std::string source, std::optional<SVGRect> box) : source_(std::move(source)), boundingBox_(box) {}

    std::string source_;
    std::optional<SVGRect> boundingBox_;
};

using SVGNodePtr = std::shared_ptr<const SVGNode>;

// The text of the bytes as UTF-8, every invalid sequence replaced by U+FFFD.
std::string repairedUtf8(std::string_view bytes);

// The drawing of downloaded bytes: they are read as UTF-8 (invalid sequences
// repaired, never rejected) and parsed; nothing, with the parser's error, when
// the text does not parse. The drawing's extent is not checked here.
SVGNodePtr svgNodeFromData(std::string_view bytes, SVGError* error = nullptr);

} // namespace quantelo
