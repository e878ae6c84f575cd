#pragma once
// SdlPlatform is the desktop implementation of IPlatform on SDL2: the window (or, headless, no window at all: an
// offscreen software target so screenshots still work without a display), the letterboxed drawing of the node
// tree, input mapping, the real clock, and the --screenshot frames. Headless without screenshots draws nothing,
// so bots and tests spend no time on pixels. The program creates one and attaches it to the App; it must outlive
// the App's Run(). Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Math.h"
#include "platform/engine/Signal.h"
#include "platform/render/Letterbox.h"
#include "platform/render/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace zt {

class FontCache;
class NodeRenderer;
class InputMapper;
class ScreenshotWriter;

struct SdlPlatformOptions {
    bool headless = false;
    std::optional<std::filesystem::path> screenshotDir;
    // Window (or headless target) size in pixels; 0 picks a default (a window that fits a laptop screen, or the
    // canvas size headless). It turns with the canvas when a scene changes orientation.
    int width = 0;
    int height = 0;
    std::string title = "Zentaro";
    // Headless: keep an offscreen target even without screenshots, for CaptureFrame (tests, the bot).
    bool offscreenTarget = false;
};

class SdlPlatform : public IPlatform {
  public:
    // Initialises SDL (video, events, timer) and creates the target; null and `error` set when that fails.
    static std::unique_ptr<SdlPlatform> Create(App& app, SdlPlatformOptions options, std::string* error = nullptr);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void PumpEvents(App& app) override;
    void Render(App& app) override;
    double Now() override;
    void Sleep(double seconds) override;
    bool WantsFrame(App& app) override;
    void WaitForEvents(double seconds, const std::vector<WakeFd>& fds) override;
    std::optional<size_t> CaretAt(const InputField& field, Vec2 point) override;

    // Draws the current frame and writes it to the screenshot folder now (the program does this at exit).
    bool WriteScreenshot(App& app);
    // Draws the current frame and writes it to `path`.
    bool SaveFrame(App& app, const std::filesystem::path& path);
    // Draws the current frame into the target now, whatever the schedule (benchmarks).
    void DrawNow(App& app);
    // Draws the current frame and reads it back as 0xAARRGGBB pixels, row 0 at the top (tests, the bot).
    bool CaptureFrame(App& app, std::vector<uint32_t>& pixels);

    // Forgets the kept frame, so the next frame is drawn whole (tests compare that with a partly redrawn one).
    void InvalidateFrame();
    // Makes the renderer keep frames in a texture of their own, as it does for a GPU's target (tests).
    void KeepFramesInTexture();
    // Counters of the last drawn frame (nodes listed, damaged rectangles and pixels redrawn).
    [[nodiscard]] const NodeRenderer* Renderer() const { return nodes_.get(); }

    [[nodiscard]] bool Headless() const { return options_.headless; }
    // The target's size in pixels and the letterbox of the current canvas in it.
    [[nodiscard]] Vec2 TargetSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    [[nodiscard]] Letterbox CurrentLetterbox(const App& app) const;

  private:
    SdlPlatform(App& app, SdlPlatformOptions options);
    bool Init(std::string* error);
    bool CreateTarget(std::string* error);
    // Turns the target when the canvas' orientation differs from it.
    void MatchOrientation(const App& app);
    void DrawFrame(App& app);
    // Writes what the target shows now to `path`.
    bool SaveTarget(const std::filesystem::path& path);
    void UpdateTextInput(App& app);
    void SetWindowIcon();
    // Whether this machine has a graphics card the client may draw with.
    static bool HasGraphicsCard();
    // The descriptor of the window system's connection (X11), or -1.
    static int DisplayConnection(SDL_Window* window);
    [[nodiscard]] WindowRect CurrentWindowRect() const;
    // The usable area (the screen less its panels) of the display the window is on, or that holds `near`.
    [[nodiscard]] WindowRect UsableArea(const std::optional<WindowRect>& near) const;
    static std::filesystem::path PlacesFile();
    // Keeps the window's place for its orientation and writes the places file when it changed.
    void RememberPlace(const App& app);

    App& app_;
    SdlPlatformOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    int width_ = 0, height_ = 0;
    bool sdlStarted_ = false;
    bool ttfStarted_ = false;
    bool textInputOn_ = false;
    int displayFd_ = -1;
    bool remembersPlace_ = false;  // a window that fitted itself to the screen remembers where it stood
    bool placeChanged_ = false;
    RememberedPlaces places_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<NodeRenderer> nodes_;
    std::unique_ptr<InputMapper> input_;
    std::unique_ptr<ScreenshotWriter> screenshots_;
    Connection sceneLoaded_;
};

}  // namespace zt
