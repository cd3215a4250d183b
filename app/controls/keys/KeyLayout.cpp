/*
 * Supplies the character printed on each hardware key code from one constant U.S. table, searched
 * in order, with a single shared layout object for callers that need no other.
 */
#include "controls/keys/KeyLayout.h"

#include <array>

namespace quantelo {

namespace {

// One key of the table. The same character may stand on several codes, as "1" does on 18 and 83,
// but a code has one row.
struct Printed {
    std::uint16_t keyCode;
    const char* character;
};

// The U.S. layout's keys (main block, keypad, then the keys typing a control
// character, which are in the tables as the platform reports them).
constexpr std::array<Printed, 63 + 14> usKeys = {{
    {0, "A"},      {1, "S"},      {2, "D"},      {3, "F"},      {4, "H"},      {5, "G"},      {6, "Z"},
    {7, "X"},      {8, "C"},      {9, "V"},      {11, "B"},     {12, "Q"},     {13, "W"},     {14, "E"},
    {15, "R"},     {16, "Y"},     {17, "T"},     {18, "1"},     {19, "2"},     {20, "3"},     {21, "4"},
    {22, "6"},     {23, "5"},     {24, "="},     {25, "9"},     {26, "7"},     {27, "-"},     {28, "8"},
    {29, "0"},     {30, "]"},     {31, "O"},     {32, "U"},     {33, "["},     {34, "I"},     {35, "P"},
    {37, "L"},     {38, "J"},     {39, "'"},     {40, "K"},     {41, ";"},     {42, "\\"},    {43, ","},
    {44, "/"},     {45, "N"},     {46, "M"},     {47, "."},     {50, "`"},     {65, "."},     {67, "*"},
    {69, "+"},     {75, "/"},     {78, "-"},     {81, "="},     {82, "0"},     {83, "1"},     {84, "2"},
    {85, "3"},     {86, "4"},     {87, "5"},     {88, "6"},     {89, "7"},     {91, "8"},     {92, "9"},
    {51, "\x08"},  {53, "\x1b"},  {71, "\x1b"},  {76, "\x03"},  {114, "\x05"}, {115, "\x01"}, {116, "\x0b"},
    {117, "\x7f"}, {119, "\x04"}, {121, "\x0c"}, {123, "\x1c"}, {124, "\x1d"}, {125, "\x1f"}, {126, "\x1e"},
}};

} // namespace

// Returns the table's text as it stands, control characters included;
// HotKeyHelper::characterForKeyCode filters out the white space afterwards. A code without a row,
// such as 10, gives none.
std::optional<std::string> KeyLayout::character(std::uint16_t keyCode) const {
    for (const Printed& key : usKeys) {
        if (key.keyCode == keyCode) {
            return std::string(key.character);
        }
    }
    return std::nullopt;
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const KeyLayout& KeyLayout::usLayout() {
    static const KeyLayout layout;
    return layout;
}

} // namespace quantelo
