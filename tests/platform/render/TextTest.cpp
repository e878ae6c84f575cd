/*
 * Checks how marked-up text becomes laid-out lines, with no font involved. RichText::Parse turns a
 * string into lines of bold and regular runs, and TextLayout::Wrap breaks those lines to a width,
 * using a measuring function that the caller supplies. The tests pass in a Measure with fixed
 * character widths, so the expected breaks and widths can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"

namespace zt {
namespace {

TEST(RichText, ParsesBoldRunsAndLineBreaks) {
    struct Case {
        const char* text;
        bool baseBold;
        std::vector<TextLine> want;
    };
    // In want, each inner list is one line made of text and weight pairs. Bold lasts across a line
    // break, nested tags end only at the outer close, and an empty string still gives one empty
    // line.
    const Case cases[] = {
        {"plain", false, {{{"plain", false}}}},
        {"Pay <b>₹500</b> now", false, {{{"Pay ", false}, {"₹500", true}, {" now", false}}}},
        {"a\nb", false, {{{"a", false}}, {{"b", false}}}},
        {"a\r\nb", false, {{{"a", false}}, {{"b", false}}}},
        {"<b>x\ny</b>z", false, {{{"x", true}}, {{"y", true}, {"z", false}}}},
        {"<b>a<b>b</b>c</b>d", false, {{{"abc", true}, {"d", false}}}},  // nested
        {"stray</b> close", false, {{{"stray close", false}}}},
        {"<i>kept</i> <B>", false, {{{"<i>kept</i> <B>", false}}}},                       // other tags are text
        {"Read the <link=\"tnc\">Terms</link>.", false, {{{"Read the Terms.", false}}}},  // link tags are not shown
        {"<link=\"x\"><b>T</b></link>", false, {{{"T", true}}}},
        {"a <link= no end", false, {{{"a <link= no end", false}}}},
        {"unclosed <b>bold", false, {{{"unclosed ", false}, {"bold", true}}}},
        {"all", true, {{{"all", true}}}},
        {"\n\n", false, {{}, {}, {}}},
        {"", false, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::Parse(c.text, c.baseBold), c.want);
    }
    EXPECT_EQ(RichText::Parse("<b>x</b>", false, false), (std::vector<TextLine>{{{"<b>x</b>", false}}}));
    EXPECT_EQ(RichText::PlainText("Are you <b>sure</b>?\nYes"), "Are you sure?\nYes");
}

// Every character is 10 wide, bold ones 12.
float Measure(std::string_view text, bool bold) {
    size_t chars = 0;
    // UTF-8 continuation bytes have the top bits 10 and are not counted, so the three bytes of ₹
    // make one character.
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return static_cast<float>(chars) * (bold ? 12.f : 10.f);
}

std::vector<std::string> Lines(const std::vector<LaidOutLine>& laid) {
    std::vector<std::string> out;
    for (auto& line : laid) {
        std::string text;
        for (auto& run : line.runs) text += run.text;
        out.push_back(text);
    }
    return out;
}

TEST(TextLayout, WrapsAtSpacesAndBreaksOnlyOverlongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> want;
    };
    // At 10 per character, "a bb" takes 40 and adding " ccc" would make 80, over the limit of 60,
    // so the line ends there and the space at the break is dropped.
    const Case cases[] = {
        {"hello world", 200, {"hello world"}},
        {"hello world", 80, {"hello", "world"}},
        {"hello world", 0, {"hello world"}},  // no wrapping
        {"a bb ccc dddd", 60, {"a bb", "ccc", "dddd"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},  // a word wider than the line breaks between letters
        {"x abcdefghij", 40, {"x", "abcd", "efgh", "ij"}},
        {"₹₹₹₹₹₹", 30, {"₹₹₹", "₹₹₹"}},  // whole UTF-8 characters
        {"one\ntwo three", 60, {"one", "two", "three"}},
        {"  indented", 200, {"  indented"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto laid = TextLayout::Wrap(RichText::Parse(c.text, false), c.width, Measure);
        EXPECT_EQ(Lines(laid), c.want);
        // Width 0 turns wrapping off, so there is no limit to check in that case.
        if (c.width > 0) {
            for (auto& line : laid) EXPECT_LE(line.width, std::max(c.width, 10.f));
        }
    }
}

TEST(TextLayout, KeepsWeightsAndWidthsAcrossRuns) {
    // The word ₹500 changes weight partway but is kept whole. The first line is 40 + 36 + 10 = 86
    // wide; " today" would add 60 and pass 100.
    auto laid = TextLayout::Wrap(RichText::Parse("Win <b>₹50</b>0 today", false), 100, Measure);
    ASSERT_EQ(Lines(laid), (std::vector<std::string>{"Win ₹500", "today"}));
    ASSERT_EQ(laid[0].runs.size(), 3u);
    EXPECT_EQ(laid[0].runs[1], (TextRun{"₹50", true}));
    EXPECT_FLOAT_EQ(laid[0].width, 4 * 10 + 3 * 12 + 10);  // "Win " + bold "₹50" + "0"
}

}  // namespace
}  // namespace zt
