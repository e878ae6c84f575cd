#pragma once
// ScreenshotWriter decides when the --screenshot folder gets a frame and names the files: a frame shortly after
// every scene change (once the new scene's first frames have drawn), one every few seconds, and a last one when the
// program ends. Files are DIR/frame-0001-<scene>.png, numbered in order. Saving reads the renderer's target back
// and writes a PNG. Owned by SdlPlatform; main thread only.
#include <filesystem>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace zt {

class ScreenshotWriter {
  public:
    static constexpr double kAfterSceneChange = 0.5;  // seconds
    static constexpr double kPeriod = 3.0;            // seconds

    explicit ScreenshotWriter(std::filesystem::path folder);

    // Creates the folder; false (logged) when it cannot.
    bool Prepare();
    // A scene was loaded at time `now` (real seconds).
    void SceneChanged(double now);
    // Whether a frame is due at `now`; when it is, the schedule moves on.
    bool Due(double now);
    // Whether Due(now) would say so, without moving the schedule.
    [[nodiscard]] bool IsDue(double now) const;
    // The next file name for `sceneName` (unsafe characters replaced), advancing the counter.
    std::filesystem::path NextPath(const std::string& sceneName);
    // Reads back the current target of `renderer` (size in pixels) and writes it to `path`.
    static bool Save(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& path);
    // Writes an offscreen target's own pixels to `path` without a copy of the frame (its alpha is set opaque).
    static bool SaveSurface(SDL_Surface* frame, const std::filesystem::path& path);

    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    int counter_ = 0;
    double sceneShotAt_ = -1;   // pending shot after a scene change (-1: none)
    double nextPeriodic_ = -1;  // set on the first frame
};

}  // namespace zt
