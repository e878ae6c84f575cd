/*
 * Checks the mapping between canvas and window, then drives an app with synthetic SDL events and
 * looks at what they cause: clicks, edited text, clipboard contents, pauses and a quit request.
 * The helpers only put events into SDL's queue; the tests then step the app and check the outcome,
 * so several events may be handled in one step and their order matters. Mouse positions are window
 * pixels with y pointing down, while nodes are placed on a canvas with y pointing up.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/render/Letterbox.h"

namespace zt::test {
namespace {

TEST(Letterbox, FitsTheCanvasCentredWithBars) {
    struct Case {
        Vec2 canvas, window;
        float scale;
        Rect viewport;
    };
    // The scale is the smaller of the two window-to-canvas ratios, and what is left over is split
    // evenly. In the last case min(1920 / 1080, 1080 / 1920) = 0.5625, the width is 1080 * 0.5625
    // = 607.5 and each bar is (1920 - 607.5) / 2 = 656.25.
    const Case cases[] = {
        {{1080, 1920}, {540, 960}, 0.5f, {0, 0, 540, 960}},    // exact fit
        {{1080, 1920}, {600, 960}, 0.5f, {30, 0, 540, 960}},   // bars left and right
        {{1080, 1920}, {540, 1000}, 0.5f, {0, 20, 540, 960}},  // bars top and bottom
        {{1920, 1080}, {960, 960}, 0.5f, {0, 210, 960, 540}},  // landscape in a square window
        {{1080, 1920}, {1920, 1080}, 0.5625f, {656.25f, 0, 607.5f, 1080}},
    };
    for (const Case& c : cases) {
        Letterbox box(c.canvas, c.window);
        EXPECT_FLOAT_EQ(box.Scale(), c.scale);
        EXPECT_FLOAT_EQ(box.Viewport().x, c.viewport.x);
        EXPECT_FLOAT_EQ(box.Viewport().y, c.viewport.y);
        EXPECT_FLOAT_EQ(box.Viewport().width, c.viewport.width);
        EXPECT_FLOAT_EQ(box.Viewport().height, c.viewport.height);
        // Canvas corners land on the viewport's corners, with y flipped; and back again.
        Vec2 bottomLeft = box.CanvasToWindow({0, 0});
        EXPECT_FLOAT_EQ(bottomLeft.x, c.viewport.x);
        EXPECT_FLOAT_EQ(bottomLeft.y, c.viewport.y + c.viewport.height);
        Vec2 p{123, 456};
        // Mapping there and back must return the same point, within float rounding.
        Vec2 back = box.WindowToCanvas(box.CanvasToWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        // The transform and the direct method are two routes to the same mapping and must agree,
        // or drawing and hit testing could drift apart.
        Vec2 viaTransform = box.CanvasToWindowTransform().Apply(p);
        EXPECT_NEAR(viaTransform.x, box.CanvasToWindow(p).x, 1e-3);
        EXPECT_NEAR(viaTransform.y, box.CanvasToWindow(p).y, 1e-3);
    }
    // A window pixel in the top bar maps above the canvas (y beyond its height), so nothing is hit there.
    EXPECT_GT(Letterbox({1080, 1920}, {540, 1000}).WindowToCanvas({270, 5}).y, 1920);
}

// SDL copies the event into its queue, so passing the address of a local is fine. A result of 1
// means queued; 0 would mean an event filter dropped it.
void Push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

// The modifier field stays zero, so the key counts as pressed without Ctrl or Shift. No key-up
// follows.
void KeyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
}

void Typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so longer text would be cut to fit along with its
    // terminator.
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    Push(e);
}

using InputMappingTest = RenderFixture;

TEST_F(InputMappingTest, WindowClicksHitWhatWasDrawnThroughTheLetterbox) {
    Start(600, 960);                                                   // scale 0.5, bars of 30 pixels left and right
    Node* node = Box(layer, {200, 1700}, {200, 100}, Color(1, 0, 0));  // canvas x 100..300, y 1650..1750
    int clicks = 0;
    Connection c = node->AddComponent<Button>()->onClick.Connect([&] { ++clicks; });
    // Canvas (200, 1700) is window (30 + 100, (1920 - 1700) / 2) = (130, 110).
    Mouse(SDL_MOUSEBUTTONDOWN, 130, 110);
    Mouse(SDL_MOUSEBUTTONUP, 130, 110);
    app->Step(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    // Just outside its left edge (canvas x 96): no click; in the bar: no click.
    for (int x : {78, 10}) {
        // Window x 78 is canvas (78 - 30) / 0.5 = 96, four units short of the box, and x 10 is
        // canvas -40, off the canvas altogether.
        Mouse(SDL_MOUSEBUTTONDOWN, x, 110);
        Mouse(SDL_MOUSEBUTTONUP, x, 110);
        app->Step(1.0 / 60);
    }
    EXPECT_EQ(clicks, 1);
    // Pressed on it and released elsewhere is no click either.
    Mouse(SDL_MOUSEBUTTONDOWN, 130, 110);
    // The release lands on canvas (740, 720), far from the box.
    Mouse(SDL_MOUSEBUTTONUP, 400, 600);
    app->Step(1.0 / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputMappingTest, KeysAndTextReachTheFocusedFieldAndEscapeIsTheBackKey) {
    Start(540, 960);
    Node* node = Box(layer, {540, 960}, {600, 120}, Color(1, 1, 1));
    auto* field = node->AddComponent<InputField>();
    field->contentType = ContentType::IntegerNumber;
    field->characterLimit = 4;
    int backs = 0;
    Connection c = app->onBackKey.Connect([&] { ++backs; });

    Typed("12");  // not focused yet: ignored
    app->Step(1.0 / 60);
    EXPECT_EQ(field->Text(), "");
    // The centre of the window is canvas (540, 960), the centre of the field.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    Mouse(SDL_MOUSEBUTTONUP, 270, 480);
    app->Step(1.0 / 60);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(SDL_IsTextInputActive()) << "typing is on while a field has focus";
    // Unwanted characters are dropped one by one rather than with the whole text: this leaves 987,
    // and the next text has room only for its 6.
    Typed("98a7");
    Typed("65");  // the letter is refused and the 5 is past the limit of four digits
    app->Step(1.0 / 60);
    EXPECT_EQ(field->Text(), "9876");
    KeyDown(SDLK_BACKSPACE);
    app->Step(1.0 / 60);
    EXPECT_EQ(field->Text(), "987");
    // All in one step, starting from 987: Home and Delete leave 87, Right puts the caret after the
    // 8, typing 5 gives 857, and End followed by 1 gives 8571.
    KeyDown(SDLK_HOME);
    KeyDown(SDLK_DELETE);
    KeyDown(SDLK_RIGHT);
    Typed("5");
    KeyDown(SDLK_END);
    Typed("1");
    app->Step(1.0 / 60);
    EXPECT_EQ(field->Text(), "8571") << "Home, Delete, the arrows and End edit at the caret";
    KeyDown(SDLK_ESCAPE);
    app->Step(1.0 / 60);
    // One Escape does both: it reports the back key and takes the focus from the field.
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(field->IsFocused());
    // SDL's text input is checked only after one more step, so it may stop a frame later than the
    // focus.
    app->Step(1.0 / 60);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(InputMappingTest, CtrlKeysCopyAndPasteThroughTheSystemClipboard) {
    Start(540, 960);
    Node* node = Box(layer, {540, 960}, {600, 120}, Color(1, 1, 1));
    auto* field = node->AddComponent<InputField>();
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    Mouse(SDL_MOUSEBUTTONUP, 270, 480);
    // No step separates the click from the text, so the click must focus the field before the text
    // is handled within the same step.
    Typed("asha@okaxis");
    auto ctrl = [](SDL_Keycode key, Uint16 mod = KMOD_LCTRL) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        // The modifier travels in the event itself; the default is the left Ctrl key.
        e.key.keysym.mod = mod;
        Push(e);
    };
    ctrl(SDLK_a);
    ctrl(SDLK_c);
    app->Step(1.0 / 60);
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "asha@okaxis");
    // SDL hands the clipboard text over as memory that the caller must release with SDL_free.
    SDL_free(copied);
    // End drops the selection made by Ctrl+A and puts the caret last. Otherwise the paste would
    // replace the selected text instead of adding to it.
    ctrl(SDLK_END, KMOD_NONE);
    ctrl(SDLK_v);
    ctrl(SDLK_LEFT, KMOD_LSHIFT);
    ctrl(SDLK_x);
    app->Step(1.0 / 60);
    // The paste doubles the 11 characters to 22, and the cut takes the last one, leaving 21.
    EXPECT_EQ(field->Text(), "asha@okaxisasha@okaxi");
    copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "s") << "Shift+Left selected one character and Ctrl+X cut it";
    SDL_free(copied);
}

TEST_F(InputMappingTest, FocusAndBackgroundChangesPauseTheApp) {
    Start();
    std::vector<bool> pauses;
    Connection c = app->onPause.Connect([&](bool paused) { pauses.push_back(paused); });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    e.type = SDL_APP_WILLENTERBACKGROUND;  // already paused: reported once
    Push(e);
    app->Step(1.0 / 60);
    e = {};
    // Coming to the foreground is enough to resume, though the focus was lost as well and no event
    // says it came back.
    e.type = SDL_APP_DIDENTERFOREGROUND;
    Push(e);
    app->Step(1.0 / 60);
    // The exact list also rules out a second pause report for the second event.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    e = {};
    e.type = SDL_QUIT;
    Push(e);
    app->Step(1.0 / 60);
    EXPECT_TRUE(app->QuitRequested());
}

}  // namespace
}  // namespace zt::test
