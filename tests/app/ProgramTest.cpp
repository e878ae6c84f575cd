/*
 * Runs the built program as a child process and judges it from outside, by its exit code and the
 * images it writes. The tests go through RunZentaro, which blocks until the program ends or the
 * wait runs out; the screenshot test then reads the last frame back with SDL and counts its
 * colours.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using zt::test::ChildOptions;
using zt::test::ChildProcess;

// Runs the zentaro program with `args` (output discarded) and returns its exit code, or -1 when it does not start
// or is still running after a minute (it is stopped then).
int RunZentaro(std::vector<std::string> args) {
    args.insert(args.begin(), ZENTARO_BIN);
    ChildOptions options;
    options.output = ChildOptions::Output::Discard;
    std::string error;
    auto child = ChildProcess::Start(args, options, &error);
    if (!child) {
        ADD_FAILURE() << error;
        return -1;
    }
    // -1 matches neither 0 nor 2, the codes the tests expect, so a hang fails them.
    return child->Wait(std::chrono::seconds(60)).value_or(-1);
}

TEST(Program, HeadlessScreenshotsShowTheDrawnScene) {
    zt::test::TempFolder dir("zt-program");
    ASSERT_FALSE(dir.Path().empty());
    fs::path shots = dir / "shots";
    // The run must succeed before the folder is listed, since directory_iterator throws when it
    // does not exist.
    ASSERT_EQ(RunZentaro({"--demo", "--headless", "--screenshot", shots.string(), "--frames", "20", "--data-dir",
                          (dir / "data").string()}),
              0);
    std::vector<fs::path> frames;
    for (auto& entry : fs::directory_iterator(shots)) frames.push_back(entry.path());
    ASSERT_FALSE(frames.empty()) << "the last frame is written at exit";
    // Directory order is unspecified; the zero-padded number in the name makes text order the
    // frame order.
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(frames[0].filename(), "frame-0001-Demo.png");

    SDL_Surface* loaded = IMG_Load(frames.back().c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->w, 1080);
    EXPECT_EQ(image->h, 1920);
    std::map<uint32_t, int> histogram;
    auto* pixels = static_cast<uint32_t*>(image->pixels);
    // Every second pixel in both directions is sampled. The pitch is in bytes, so pitch / 4 is the
    // row step in 32-bit pixels, and the mask drops alpha.
    for (int y = 0; y < image->h; y += 2)
        for (int x = 0; x < image->w; x += 2) ++histogram[pixels[y * (image->pitch / 4) + x] & 0xFFFFFF];
    // For 1080x1920 this is 540 * 960 = 518400 samples, so the commonest colour must stay below
    // 259200.
    int total = (image->w / 2) * (image->h / 2);
    int commonest = 0;
    for (auto& [color, count] : histogram) commonest = std::max(commonest, count);
    EXPECT_GT(histogram.size(), 500u) << "text, art and gradients, not a blank frame";
    EXPECT_LT(commonest, total / 2) << "no single colour covers the frame";
    SDL_FreeSurface(image);
}

TEST(Program, BadCommandLinesExitWithCodeTwo) {
    EXPECT_EQ(RunZentaro({"--time-scale", "0"}), 2);
    EXPECT_EQ(RunZentaro({"--server", "not a url"}), 2);
    EXPECT_EQ(RunZentaro({"--no-such-flag"}), 2);
    EXPECT_EQ(RunZentaro({"--help"}), 0);
}

}  // namespace
