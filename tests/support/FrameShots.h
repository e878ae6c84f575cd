#pragma once
// FrameShots draws a test's frames to PNG files for a person to look over: a headless offscreen platform on the
// test's App and a folder, the one an environment variable names (kept) or a fresh temporary one (removed when the
// shots close). Every saved frame is checked to be neither blank nor nearly one colour. Main thread only.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/render/SdlPlatform.h"

namespace zt::test {

class FrameShots {
  public:
    // Opens the platform (width × height pixels, 0 for the canvas size) and the folder: $`keepDirVariable` when set,
    // else a new folder made from `tempPattern` (a mkdtemp pattern ending in XXXXXX).
    void Open(App& app, const char* keepDirVariable, std::string tempPattern, int width = 0, int height = 0) {
        if (const char* dir = std::getenv(keepDirVariable); dir != nullptr && *dir != '\0') {
            folder = dir;
            keep = true;
        } else {
            std::vector<char> pattern(tempPattern.begin(), tempPattern.end());
            pattern.push_back('\0');
            ASSERT_NE(mkdtemp(pattern.data()), nullptr) << tempPattern;
            folder = pattern.data();
        }
        std::filesystem::create_directories(folder);
        SdlPlatformOptions options;
        options.headless = true;
        options.offscreenTarget = true;
        options.width = width;
        options.height = height;
        std::string error;
        platform = SdlPlatform::Create(app, options, &error);
        ASSERT_TRUE(platform) << error;
    }

    // Closes the platform and removes the folder unless it is kept.
    void Close() {
        platform.reset();
        std::error_code ec;
        if (!keep && !folder.empty()) std::filesystem::remove_all(folder, ec);
        folder.clear();
    }

    // Draws the frame to `file` in the folder and checks it shows something: many colours, none covering nearly all.
    void Save(App& app, const std::string& file) {
        ASSERT_TRUE(platform) << "the shots are not open";
        const std::filesystem::path path = folder / file;
        ASSERT_TRUE(platform->SaveFrame(app, path)) << path;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(platform->CaptureFrame(app, pixels));
        ASSERT_FALSE(pixels.empty());
        std::unordered_map<uint32_t, size_t> counts;
        size_t most = 0;
        for (uint32_t p : pixels) most = std::max(most, ++counts[p & 0xFFFFFF]);
        EXPECT_GE(counts.size(), 16U) << file << ": nearly a single colour";
        EXPECT_LT(static_cast<double>(most) / static_cast<double>(pixels.size()), 0.995) << file << ": blank";
    }

    std::unique_ptr<SdlPlatform> platform;
    std::filesystem::path folder;
    bool keep = false;
};

}  // namespace zt::test
