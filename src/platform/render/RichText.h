#pragma once
// RichText reads the label markup of the client: "<b>" ... "</b>" marks bold runs (they may nest; a stray "</b>"
// is ignored), "<link="id">" ... "</link>" marks a tappable link (the tags are not shown; the text under them is,
// and a tap finds its link by position) and "\n" breaks the line. Anything else, including other tags, is literal
// text. Pure functions.
#include <string>
#include <string_view>
#include <vector>

namespace zt {

struct TextRun {
    std::string text;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// One line of runs.
using TextLine = std::vector<TextRun>;

class RichText {
  public:
    // Splits `text` into lines of runs; with `markup` off the tags are literal. Empty runs are dropped, empty lines
    // are kept (a blank line is a line).
    static std::vector<TextLine> Parse(std::string_view text, bool baseBold, bool markup = true);
    // The text without its markup (what the user reads).
    static std::string PlainText(std::string_view text);
};

}  // namespace zt
