#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the zentaro program with `args` (output discarded) and returns its exit code, or -1.
int RunZentaro(std::vector<std::string> args) {
    args.insert(args.begin(), ZENTARO_BIN);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zt-program-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(Program, HeadlessScreenshotsShowTheDrawnScene) {
    TempDir dir;
    fs::path shots = dir.path / "shots";
    ASSERT_EQ(RunZentaro({"--demo", "--headless", "--screenshot", shots.string(), "--frames", "20", "--data-dir",
                          (dir.path / "data").string()}),
              0);
    std::vector<fs::path> frames;
    for (auto& entry : fs::directory_iterator(shots)) frames.push_back(entry.path());
    ASSERT_FALSE(frames.empty()) << "the last frame is written at exit";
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
    for (int y = 0; y < image->h; y += 2)
        for (int x = 0; x < image->w; x += 2) ++histogram[pixels[y * (image->pitch / 4) + x] & 0xFFFFFF];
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
