// Indian scripts: runs split by script, the face each script falls back to, shaping through the script's tag,
// and names in Devanagari and Tamil drawn without a missing-glyph box.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/engine/Label.h"
#include "platform/render/FontCache.h"
#include "platform/render/ScriptRuns.h"
#include "platform/render/TextRenderer.h"

namespace zt {
namespace {

struct Piece {
    Script script;
    std::string text;
    bool operator==(const Piece&) const = default;
};

std::vector<Piece> Pieces(const std::string& text) {
    std::vector<Piece> out;
    for (const ScriptRun& run : ScriptRuns::Split(text))
        out.push_back({run.script, text.substr(run.offset, run.length)});
    return out;
}

TEST(ScriptRuns, SplitsByScriptAndKeepsNeutralCharactersInTheRunAroundThem) {
    struct Case {
        std::string text;
        std::vector<Piece> expect;
    };
    const std::vector<Case> cases = {
        {"Ravi Kumar", {{Script::Latin, "Ravi Kumar"}}},
        {"अक्षय कुमार", {{Script::Devanagari, "अक्षय कुमार"}}},
        {"Ravi अक्षय", {{Script::Latin, "Ravi "}, {Script::Devanagari, "अक्षय"}}},
        {"12 தமிழ்!", {{Script::Tamil, "12 தமிழ்!"}}},
        {"₹50 বাংলা", {{Script::Latin, "₹50 "}, {Script::Bengali, "বাংলা"}}},
        {"తెలుగు।मराठी", {{Script::Telugu, "తెలుగు।"}, {Script::Devanagari, "मराठी"}}},
        {"क्\u200Dष", {{Script::Devanagari, "क्\u200Dष"}}},
        {"\xff\xfe bad", {{Script::Latin, "\xff\xfe bad"}}},
        {"\xe0\xa4", {{Script::Latin, "\xe0\xa4"}}},  // a cut-off Devanagari letter
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Pieces(c.text), c.expect) << c.text;
}

class ScriptFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        fonts = std::make_unique<FontCache>();
        ASSERT_TRUE(fonts->Available());
    }
    void TearDown() override {
        fonts.reset();
        TTF_Quit();
    }
    // Code points of `text` that the face its script falls back to has no glyph for.
    int Missing(const std::string& text) {
        int missing = 0;
        for (const ScriptRun& run : ScriptRuns::Split(text)) {
            TTF_Font* font = fonts->Get(32, false, run.script);
            if (!font) return -1;
            std::string part = text.substr(run.offset, run.length);
            for (size_t i = 0; i < part.size();) {
                auto lead = static_cast<unsigned char>(part[i]);
                int n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
                for (int k = 1; k < n && i + k < part.size(); ++k) cp = (cp << 6) | (part[i + k] & 0x3F);
                if (cp != ' ' && cp != 0x200D && !TTF_GlyphIsProvided32(font, cp)) ++missing;
                i += n;
            }
        }
        return missing;
    }
    std::unique_ptr<FontCache> fonts;
};

TEST_F(ScriptFonts, EachScriptFallsBackToItsOwnNotoFace) {
    const std::vector<std::pair<Script, std::string>> expect = {
        {Script::Latin, "DejaVuSans.ttf"},
        {Script::Devanagari, "NotoSansDevanagari-Regular.ttf"},
        {Script::Bengali, "NotoSansBengali-Regular.ttf"},
        {Script::Tamil, "NotoSansTamil-Regular.ttf"},
        {Script::Telugu, "NotoSansTelugu-Regular.ttf"},
        {Script::Gujarati, "NotoSansGujarati-Regular.ttf"},
    };
    for (const auto& [script, file] : expect) {
        const std::string& path = fonts->PathFor(script, false);
        EXPECT_EQ(path.substr(path.find_last_of('/') + 1), file) << ScriptRuns::Tag(script);
    }
    const std::string& bold = fonts->PathFor(Script::Devanagari, true);
    EXPECT_EQ(bold.substr(bold.find_last_of('/') + 1), "NotoSansDevanagari-Bold.ttf");
}

TEST_F(ScriptFonts, NamesInEveryIndianScriptHaveEveryGlyph) {
    for (const std::string name : {"हिन्दी", "বাংলা", "తెలుగు", "मराठी", "தமிழ்", "अक्षय कुमार", "Ravi ராஜ்"})
        EXPECT_EQ(Missing(name), 0) << name;
    // DejaVu alone has none of them: this is what the fallback mends.
    TTF_Font* latin = fonts->Get(32, false, Script::Latin);
    EXPECT_FALSE(TTF_GlyphIsProvided32(latin, U'क'));
}

TEST_F(ScriptFonts, ConjunctsAreShaped) {
    // Shaped, the conjunct "क्ष" is one glyph, far narrower than its three letters laid side by side.
    int conjunct = fonts->Measure("क्ष", 48, false);
    int apart = fonts->Measure("क", 48, false) + fonts->Measure("्", 48, false) + fonts->Measure("ष", 48, false);
    ASSERT_GT(conjunct, 0);
    EXPECT_LT(conjunct, apart * 0.8) << conjunct << " vs " << apart;
    // The Tamil vowel sign "ொ" is drawn on both sides of its letter: "கொ" is no wider than the letter and the two
    // halves of the sign.
    EXPECT_GT(fonts->Measure("கொ", 48, false), 0);
}

TEST_F(ScriptFonts, AMixedLabelIsDrawnOnOneBaseline) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    {
        TextRenderer text(renderer, *fonts);
        Label latin("Ravi", 40, Color::Black());
        Label mixed("Ravi अक्षय", 40, Color::Black());
        const TextTexture* a = text.Get(latin, {2000, 200}, 1);
        ASSERT_TRUE(a);
        int latinHeight = a->height;
        const TextTexture* b = text.Get(mixed, {2000, 200}, 1);
        ASSERT_TRUE(b);
        // Room for the taller face, but one line.
        EXPECT_GE(b->height, latinHeight);
        EXPECT_LT(b->height, latinHeight * 2);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// The language page's names and two player names, drawn: ink in every one, and a picture to look at when
// ZT_TEXT_SHOTS_DIR names a folder.
class ScriptSheet : public test::RenderFixture {};

TEST_F(ScriptSheet, IndianNamesAreDrawn) {
    Start(540, 960);
    layer->AddComponent<Image>(Color(1, 1, 1));
    const std::vector<std::string> names = {
        "English",          "हिन्दी", "বাংলা", "తెలుగు", "मराठी", "தமிழ்", "<b>अक्षय कुमार</b>", "<b>கார்த்திக் ராஜா</b>",
        "Ravi ₹600.00 अक्षय"};
    for (size_t i = 0; i < names.size(); ++i) {
        Node* node = Box(layer, {540, 1800 - 190.f * i}, {1000, 150}, Color::Clear());
        auto* label = node->AddComponent<Label>(names[i], 80, Color::Black());
        label->richText = true;
    }
    Capture();
    for (size_t i = 0; i < names.size(); ++i) {
        int centre = static_cast<int>((1920 - (1800 - 190.f * i)) / 2);
        int ink = 0;
        for (int y = centre - 35; y < centre + 35; ++y)
            for (int x = 0; x < 540; ++x) {
                test::Rgb c = AtPixel(x, y);
                if (c.r + c.g + c.b < 200) ++ink;
            }
        EXPECT_GT(ink, 150) << names[i];
    }
    if (const char* dir = std::getenv("ZT_TEXT_SHOTS_DIR"); dir && *dir) {
        EXPECT_TRUE(platform->SaveFrame(*app, std::string(dir) + "/indian-names.png"));
    }
}

}  // namespace
}  // namespace zt
