#include "platform/render/SdlPlatform.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/art/AppIconArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/InputMapper.h"
#include "platform/render/NodeRenderer.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/store/DataFolder.h"

namespace zt {
namespace {

// A portrait window that fits a common laptop screen.
constexpr int kDefaultWindowShort = 540;
constexpr int kDefaultWindowLong = 960;

// A square counts as portrait, for canvases and targets alike.
bool Portrait(Vec2 size) {
    return size.y >= size.x;
}

}  // namespace

// The app gets the platform only after Init succeeds. On failure the unique_ptr destroys the
// half-built object, and the destructor undoes the steps that were reached.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(App& app, SdlPlatformOptions options, std::string* error) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(app, std::move(options)));
    if (!platform->Init(error)) return nullptr;
    app.SetPlatform(platform.get());
    return platform;
}

SdlPlatform::SdlPlatform(App& app, SdlPlatformOptions options) : app_(app), options_(std::move(options)) {}

SdlPlatform::~SdlPlatform() {
    if (app_.Platform() == this) app_.SetPlatform(nullptr);
    nodes_.reset();
    if (remembersPlace_ && window_) {
        placeChanged_ = true;
        RememberPlace(app_);
    }
    fonts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ttfStarted_) TTF_Quit();
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::HasGraphicsCard() {
    // A render node that can be opened is a GPU of this machine (the X server may still be remote or virtual, in
    // which case SDL falls back to software itself).
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) != 0) continue;
        if (access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

bool SdlPlatform::Init(std::string* error) {
    auto fail = [error](std::string what) {
        Log::Error("SdlPlatform: " + what);
        if (error) *error = std::move(what);
        return false;
    };
    if (options_.headless) {
        // No display and no sound card are needed: SDL's dummy drivers stand in.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // When the software renderer draws into a window, its frame goes to the screen as it is (shared memory on X11)
    // rather than through an OpenGL texture, which on a machine without a GPU costs a core of Mesa's own threads.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // No timer subsystem: the loop keeps its own timers, and SDL's would add a thread that waits for nothing.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("SDL_Init: ") + SDL_GetError());
    sdlStarted_ = true;
    // Typed text arrives only while a field has focus.
    SDL_StopTextInput();
    input_ = std::make_unique<InputMapper>();
    InputMapper::InstallClipboard(app_.Events());

    bool wantsPixels = !options_.headless || options_.screenshotDir.has_value() || options_.offscreenTarget;
    if (wantsPixels) {
        if (TTF_Init() != 0) return fail(std::string("TTF_Init: ") + TTF_GetError());
        ttfStarted_ = true;
        if (!CreateTarget(error)) return false;
        fonts_ = std::make_unique<FontCache>();
        nodes_ = std::make_unique<NodeRenderer>(renderer_, *fonts_);
    }
    if (options_.screenshotDir) {
        screenshots_ = std::make_unique<ScreenshotWriter>(*options_.screenshotDir);
        if (!screenshots_->Prepare())
            return fail("cannot create the screenshot folder " + options_.screenshotDir->string());
        sceneLoaded_ = app_.Scenes().sceneLoaded.Connect([this](int) { screenshots_->SceneChanged(Now()); });
        if (app_.Scenes().ActiveScene()) screenshots_->SceneChanged(Now());
    }
    return true;
}

bool SdlPlatform::CreateTarget(std::string* error) {
    Vec2 canvas = app_.CanvasSize();
    bool portrait = Portrait(canvas);
    if (options_.width > 0 && options_.height > 0) {
        width_ = options_.width;
        height_ = options_.height;
        if (Portrait({static_cast<float>(width_), static_cast<float>(height_)}) != portrait) std::swap(width_, height_);
    } else if (options_.headless) {
        width_ = static_cast<int>(canvas.x);
        height_ = static_cast<int>(canvas.y);
    } else {
        width_ = portrait ? kDefaultWindowShort : kDefaultWindowLong;
        height_ = portrait ? kDefaultWindowLong : kDefaultWindowShort;
    }
    // A window of no given size fits the screen it opens on, or stands where it stood last time.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    bool placed = !options_.headless && options_.width <= 0 && options_.height <= 0;
    if (placed) {
        places_ = WindowPlacement::Load(PlacesFile());
        const auto& remembered = portrait ? places_.portrait : places_.landscape;
        WindowRect usable = UsableArea(remembered);
        WindowRect r = WindowPlacement::Restore(usable, portrait, remembered);
        x = r.x, y = r.y, width_ = r.w, height_ = r.h;
        Log::Info("SdlPlatform: window " + std::to_string(r.w) + "x" + std::to_string(r.h) + " at " +
                  std::to_string(r.x) + "," + std::to_string(r.y) + " on a usable area of " + std::to_string(usable.w) +
                  "x" + std::to_string(usable.h));
    }
    auto fail = [error](std::string what) {
        Log::Error("SdlPlatform: " + what);
        if (error) *error = std::move(what);
        return false;
    };
    if (options_.headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return fail(std::string("offscreen surface: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return fail(std::string("software renderer: ") + SDL_GetError());
        return true;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), x, y, width_, height_,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    remembersPlace_ = placed;
    if (window_) SetWindowIcon();
    displayFd_ = DisplayConnection(window_);
    if (!window_) return fail(std::string("window: ") + SDL_GetError());
    // Without a graphics card, an "accelerated" renderer is OpenGL drawn by the CPU (Mesa's llvmpipe, with a
    // thread per core), which costs memory and wakeups for nothing: the software renderer draws the same frame
    // straight into the window. A card of the machine's own is used when there is one (or SDL_RENDER_DRIVER says).
    bool hardware = std::getenv("SDL_RENDER_DRIVER") != nullptr || HasGraphicsCard();
    if (hardware) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(std::string("renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) Log::Info(std::string("SdlPlatform: renderer ") + info.name);
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    return true;
}

void SdlPlatform::MatchOrientation(const App& app) {
    bool portrait = Portrait(app.CanvasSize());
    if (Portrait(TargetSize()) == portrait || width_ == height_) return;
    if (window_) {
        WindowRect current = CurrentWindowRect();
        if (remembersPlace_) (portrait ? places_.landscape : places_.portrait) = current;
        int top = 0;
        SDL_GetWindowBordersSize(window_, &top, nullptr, nullptr, nullptr);
        WindowRect usable = UsableArea(current);
        // Turned within the screen: a remembered place of the new orientation when it still fits, else the old
        // window turned about its centre.
        const auto& remembered = portrait ? places_.portrait : places_.landscape;
        WindowRect turned = WindowPlacement::Turn(current, usable, top);
        if (remembersPlace_ && remembered) turned = WindowPlacement::Restore(usable, portrait, remembered, top);
        SDL_SetWindowSize(window_, turned.w, turned.h);
        SDL_SetWindowPosition(window_, turned.x, turned.y);
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    } else if (surface_) {
        // A new offscreen target of the turned size; the renderer's textures die with it.
        nodes_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        std::swap(width_, height_);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_)
            nodes_ = std::make_unique<NodeRenderer>(renderer_, *fonts_);
        else
            Log::Error(std::string("SdlPlatform: cannot turn the offscreen target: ") + SDL_GetError());
    }
}

void SdlPlatform::SetWindowIcon() {
    SpritePtr icon = AppIconArt::Draw(64);
    const std::vector<uint32_t>& pixels = icon->Pixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels.data()), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

WindowRect SdlPlatform::CurrentWindowRect() const {
    WindowRect r;
    if (window_) {
        SDL_GetWindowPosition(window_, &r.x, &r.y);
        SDL_GetWindowSize(window_, &r.w, &r.h);
    }
    return r;
}

WindowRect SdlPlatform::UsableArea(const std::optional<WindowRect>& near) const {
    // The display holding the centre of `near` (the window, or where it stood last), else the first one.
    int index = 0;
    int displays = SDL_GetNumVideoDisplays();
    if (window_ && SDL_GetWindowDisplayIndex(window_) >= 0) index = SDL_GetWindowDisplayIndex(window_);
    if (near && !window_) {
        SDL_Point centre{near->x + near->w / 2, near->y + near->h / 2};
        for (int i = 0; i < displays; ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) index = i;
        }
    }
    SDL_Rect area{0, 0, kDefaultWindowShort, kDefaultWindowLong};
    if (SDL_GetDisplayUsableBounds(index, &area) != 0 && SDL_GetDisplayBounds(index, &area) != 0)
        Log::Error(std::string("SdlPlatform: no display bounds: ") + SDL_GetError());
    return {area.x, area.y, area.w, area.h};
}

std::filesystem::path SdlPlatform::PlacesFile() {
    return DataFolder::Resolve() / "window-place";
}

void SdlPlatform::RememberPlace(const App& app) {
    placeChanged_ = false;
    if (!window_ ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)))
        return;
    WindowRect now = CurrentWindowRect();
    if (now.w <= 0 || now.h <= 0 || (now.w < now.h) != Portrait(app.CanvasSize())) return;
    auto& slot = Portrait(app.CanvasSize()) ? places_.portrait : places_.landscape;
    if (slot && *slot == now) return;
    slot = now;
    if (!DataFolder::Ensure() || !WindowPlacement::Save(PlacesFile(), places_))
        Log::Warning("SdlPlatform: cannot remember the window's place");
}

Letterbox SdlPlatform::CurrentLetterbox(const App& app) const {
    return Letterbox(app.CanvasSize(), TargetSize());
}

void SdlPlatform::UpdateTextInput(App& app) {
    InputField* field = app.Events().Focused();
    // Acts only when focus appears or disappears; textInputOn_ remembers the last state, so SDL is
    // not told again on every pump.
    if (field && !textInputOn_) {
        textInputOn_ = true;
        if (window_ && field->node()) {
            // Tell the input method where the field is, so candidate windows appear next to it.
            Letterbox box = CurrentLetterbox(app);
            Node* node = field->node();
            Rect local = node->LocalRect();
            Affine m = node->LocalToWorld();
            // Local y points up, so the field's top edge is y + height, while window y points
            // down.
            Vec2 topLeft = box.CanvasToWindow(m.Apply({local.x, local.y + local.height}));
            Vec2 bottomRight = box.CanvasToWindow(m.Apply({local.x + local.width, local.y}));
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            // The letterbox yields target pixels but SDL expects window points. With 540 points
            // across 1080 pixels sx is 0.5, so pixel 200 becomes point 100.
            float sx = width_ > 0 ? static_cast<float>(ww) / width_ : 1,
                  sy = height_ > 0 ? static_cast<float>(wh) / height_ : 1;
            SDL_Rect rect{static_cast<int>(topLeft.x * sx), static_cast<int>(topLeft.y * sy),
                          static_cast<int>((bottomRight.x - topLeft.x) * sx),
                          static_cast<int>((bottomRight.y - topLeft.y) * sy)};
            SDL_SetTextInputRect(&rect);
        }
        SDL_StartTextInput();
    } else if (!field && textInputOn_) {
        textInputOn_ = false;
        SDL_StopTextInput();
    }
}

void SdlPlatform::PumpEvents(App& app) {
    if (window_) SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    Letterbox box = CurrentLetterbox(app);
    Vec2 pointScale{1, 1};
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0) pointScale = {static_cast<float>(width_) / ww, static_cast<float>(height_) / wh};
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && remembersPlace_ &&
            (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            placeChanged_ = true;
        input_->Handle(event, app, box, pointScale);
        // A dropped file's name is SDL's to allocate and ours to free (a watcher took its copy as it was queued).
        if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
    }
    if (placeChanged_) RememberPlace(app);
    UpdateTextInput(app);
}

void SdlPlatform::DrawFrame(App& app) {
    if (!nodes_) return;
    MatchOrientation(app);
    // Checked again because turning an offscreen target can fail and leave both null.
    if (!nodes_ || !renderer_) return;
    nodes_->Draw(app, CurrentLetterbox(app), Theme::Colors::Background);
}

void SdlPlatform::Render(App& app) {
    // Due moves the schedule on when it returns true, so it is asked once per call and the answer
    // is kept. A due shot also forces drawing when headless or minimized.
    bool shoot = screenshots_ && screenshots_->Due(Now());
    if (options_.headless && !shoot) return;  // nobody looks at a headless frame
    if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) && !shoot) return;
    DrawFrame(app);
    // Save before presenting: SDL does not guarantee the back buffer's contents after
    // SDL_RenderPresent.
    if (shoot && renderer_) SaveTarget(screenshots_->NextPath(app.Scenes().ActiveName()));
    if (window_ && renderer_) SDL_RenderPresent(renderer_);
}

bool SdlPlatform::WriteScreenshot(App& app) {
    if (!screenshots_) return false;
    // Bypasses the schedule but takes its number from the same counter, so the file sorts after
    // the earlier ones.
    return SaveFrame(app, screenshots_->NextPath(app.Scenes().ActiveName()));
}

bool SdlPlatform::SaveFrame(App& app, const std::filesystem::path& path) {
    app.ScanChanges();  // the caller may have changed nodes since the last Step
    DrawFrame(app);
    return SaveTarget(path);
}

bool SdlPlatform::SaveTarget(const std::filesystem::path& path) {
    if (!renderer_) return false;
    // Headless, the target is memory of ours: it is written as it is rather than read back into a copy.
    if (surface_) {
        // SDL may batch draw commands, so without the flush the surface could still lack the
        // latest ones.
        SDL_RenderFlush(renderer_);
        return ScreenshotWriter::SaveSurface(surface_, path);
    }
    return ScreenshotWriter::Save(renderer_, width_, height_, path);
}

bool SdlPlatform::CaptureFrame(App& app, std::vector<uint32_t>& pixels) {
    app.ScanChanges();  // the caller may have changed nodes since the last Step
    DrawFrame(app);
    if (!renderer_ || width_ <= 0 || height_ <= 0) return false;
    pixels.resize(static_cast<size_t>(width_) * height_);  // every pixel is written by the read
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width_ * 4) == 0;
}

void SdlPlatform::DrawNow(App& app) {
    app.ScanChanges();
    DrawFrame(app);
}

void SdlPlatform::KeepFramesInTexture() {
    if (nodes_) nodes_->KeepFramesInTexture();
}

void SdlPlatform::InvalidateFrame() {
    if (nodes_) nodes_->Invalidate();
}

// Seconds from an arbitrary zero, so only differences between two calls mean anything.
double SdlPlatform::Now() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

bool SdlPlatform::WantsFrame(App& /*app*/) {
    // The screenshot schedule starts with the first frame and keeps its times whether or not anything moved.
    return screenshots_ && screenshots_->IsDue(Now());
}

std::optional<size_t> SdlPlatform::CaretAt(const InputField& field, Vec2 point) {
    return nodes_ ? nodes_->CaretAt(field, point) : std::nullopt;
}

void SdlPlatform::WaitForEvents(double seconds, const std::vector<WakeFd>& fds) {
    if (seconds <= 0) return;
    int ms = std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)));
    if (!window_) return IPlatform::WaitForEvents(seconds, fds);  // headless: no input arrives
    // Read what the display has sent; if that made events, the loop has work now.
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
    if (displayFd_ < 0) {
        // A display without a descriptor to wait on: SDL waits (and polls the network at its own pace).
        SDL_WaitEventTimeout(nullptr, fds.empty() ? ms : std::min(ms, 33));
        return;
    }
    // One wait for the display's connection and the network's sockets: the loop wakes when either has something.
    std::vector<pollfd> polled;
    polled.reserve(fds.size() + 1);
    polled.push_back({displayFd_, POLLIN, 0});
    for (const WakeFd& w : fds) polled.push_back({w.fd, static_cast<short>(w.write ? POLLOUT : POLLIN), 0});
    poll(polled.data(), polled.size(), ms);
}

void SdlPlatform::Sleep(double seconds) {
    if (seconds <= 0) return;
    // Whole milliseconds, rounded down: 0.0169 s sleeps for 16 ms.
    SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

}  // namespace zt
