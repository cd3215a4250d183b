/*
 * Checks how SVG text becomes a node: which extent it gets, which input is refused and with what
 * error, and how broken UTF-8 is mended before parsing. A node keeps its source text, and several
 * tests compare that text to show that parsing left it unchanged.
 */
#include "foundation/svg/SVGNode.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quantelo {
namespace {

TEST(SVGNodeTest, BoundingBoxFromViewBoxOrSize) {
    struct Case {
        const char* document;
        std::optional<SVGRect> expected;
    };
    // A usable viewBox wins over width and height, and its numbers may be separated by commas or
    // spaces. One with zero width is passed over, so the fourth case gives 8 by 9. Percentages, a
    // lone width or three viewBox numbers give no extent, yet the document still parses.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 16"/>)", SVGRect{0, 0, 24, 16}},
        {R"(<svg viewBox="-1,2 10,20" width="5" height="5"/>)", SVGRect{-1, 2, 10, 20}},
        {R"(<svg width="32px" height="48"/>)", SVGRect{0, 0, 32, 48}},
        {R"(<svg viewBox="0 0 0 10" width="8" height="9"/>)", SVGRect{0, 0, 8, 9}},
        {R"(<svg width="100%" height="100%"/>)", std::nullopt},
        {R"(<svg width="10"/>)", std::nullopt},
        {R"(<svg/>)", std::nullopt},
        {R"(<svg viewBox="0 0 10"/>)", std::nullopt},
    };
    for (const auto& c : cases) {
        SVGNodePtr node = SVGNode::parse(c.document);
        ASSERT_NE(node, nullptr) << c.document;
        EXPECT_EQ(node->boundingBox(), c.expected) << c.document;
        EXPECT_EQ(node->source(), c.document);
    }
}

TEST(SVGNodeTest, WhatIsNotAnSvgDocumentIsAnError) {
    for (const char* text :
         {"", "<html><body>Not Found</body></html>", "<svg>", "plain text", "<svg></svgx>"}) {
        // Declared inside the loop, so an error left by one text cannot pass for that of the next.
        SVGError error;
        EXPECT_EQ(SVGNode::parse(text, &error), nullptr) << text;
        EXPECT_EQ(error.domain, SVGError::parserDomain);
        EXPECT_FALSE(error.failureReason.empty());
    }
}

TEST(SVGNodeTest, ExternalEntitiesAreNotRead) {
    const char* document = R"(<?xml version="1.0"?>
<!DOCTYPE svg [<!ENTITY secret SYSTEM "file:///etc/hostname">]>
<svg width="10" height="10"><text>&secret;</text></svg>)";
    SVGNodePtr node = SVGNode::parse(document);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->source(), document); // kept as text, nothing substituted
}

TEST(SVGNodeTest, ParseFile) {
    auto folder = test::makeTempDir("svgnode");
    std::string path = (folder / "logo").string();
    std::ofstream(path) << R"(<svg viewBox="0 0 4 4"/>)";
    SVGNodePtr node = SVGNode::parseFile(path);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->boundingBox(), (SVGRect{0, 0, 4, 4}));

    SVGError error;
    EXPECT_EQ(SVGNode::parseFile((folder / "missing").string(), &error), nullptr);
    // The reason has to name the file that could not be read.
    EXPECT_NE(error.failureReason.find("missing"), std::string::npos);
}

TEST(SVGNodeTest, InvalidUtf8IsRepairedNotRejected) {
    struct Case {
        std::string bytes;
        std::string repaired;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // The literal "a\xFF" is split from "b" because b is a hex digit and would be read as part of
    // the escape. In the surrogate case A0 may not follow ED, so no sequence begins and each of
    // the three bytes is replaced by itself.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"\xC3", fffd},
        {"\xE2\x82", fffd},                   // a cut sequence is one replacement
        {"\xED\xA0\x80", fffd + fffd + fffd}, // a surrogate is not UTF-8
        {"\xC0\xAF", fffd + fffd},            // nor is an overlong form
        {"\xF0\x9F\x93\x88", "\xF0\x9F\x93\x88"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(repairedUtf8(c.bytes), c.repaired);
    }
    // The stray byte is mended before parsing, so the kept source holds the replacement character.
    SVGNodePtr node = svgNodeFromData("<svg width=\"1\" height=\"1\"><title>\xFF</title></svg>");
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->source().find(fffd), std::string::npos);
}

} // namespace
} // namespace quantelo
