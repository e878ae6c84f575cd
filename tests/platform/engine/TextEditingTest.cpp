// The desktop's habits in text fields: Tab through a form's fields in their order on the screen, and select-all,
// copy, cut and paste on the selection.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/SceneManager.h"

namespace zt {
namespace {

// An empty scene: the tests only need its root node to hang their fields on.
struct Ui : Scene {
    void Build(Node&) override {}
};

// Loads the empty scene at once, without stepping a frame, and gives each test a stretched layer
// for its fields and a clipboard it can read and set.
struct TextEditing : ::testing::Test {
    App app;
    Node* layer = nullptr;
    // The two lambdas passed to SetClipboard read and write this string, so a test can place text
    // here before a paste and look here after a copy or cut.
    std::string clipboard;
    void SetUp() override {
        app.Scenes().Register(0, "Ui", [] { return std::make_unique<Ui>(); });
        app.Scenes().LoadSceneImmediately(0);
        layer = app.Scenes().Root()->CreateChild("layer");
        layer->Stretch();
        app.Events().SetClipboard(
            {.set = [this](const std::string& text) { clipboard = text; }, .get = [this] { return clipboard; }});
    }
    // The Image is added along with the InputField, and the field goes on the same node, so
    // tapping that node focuses it. Positions are relative to the parent, with a larger y higher
    // on the screen.
    InputField* Field(Node* parent, const char* name, Vec2 pos, Vec2 size = {300, 100}) {
        Node* n = parent->CreateChild(name);
        n->anchoredPosition = pos;
        n->sizeDelta = size;
        n->AddComponent<Image>(Color::White());
        return n->AddComponent<InputField>();
    }
    // Gives an empty string when nothing has the focus, so a comparison fails with a readable
    // message instead of following a null pointer.
    std::string FocusedName() {
        InputField* f = app.Events().Focused();
        return f ? f->node()->Name() : "";
    }
};

TEST_F(TextEditing, TabGoesThroughTheReachableFieldsInScreenOrder) {
    // Made out of order: the tab order is the screen's, top row left to right, then the row below.
    Field(layer, "below", {0, -200});
    Field(layer, "topRight", {200, 200});
    Field(layer, "topLeft", {-200, 205});  // a few points higher still shares the row
    // Placed below all the others, it would come after "below" in the order; the fourth Tab
    // wrapping round to "topLeft" shows that it is passed over.
    InputField* disabled = Field(layer, "disabled", {0, -400});
    disabled->interactable = false;
    // A sheet over a page: the page's field under the sheet's backdrop is left out.
    Field(layer, "underSheet", {0, 600});
    Node* backdrop = layer->CreateChild("backdrop");
    backdrop->anchoredPosition = {0, 600};
    // At 1000 by 300 and the same position, the backdrop covers the whole 300 by 100 field beneath
    // it. That field is the highest on the screen and would otherwise be the first one Tab
    // reaches.
    backdrop->sizeDelta = {1000, 300};
    backdrop->AddComponent<Image>(Color::Black().WithAlpha(0.5f));

    std::vector<std::string> forward;
    // Nothing has the focus yet, so the first press picks the first field. Three fields are
    // reachable, and the fourth press shows the wrap from the last back to the first.
    for (int i = 0; i < 4; ++i) {
        app.Events().KeyDown(Key::Tab);
        forward.push_back(FocusedName());
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"topLeft", "topRight", "below", "topLeft"}));
    // Focus is on "topLeft" here, so going backwards wraps to the last field, and the next press
    // steps back to "topRight".
    app.Events().KeyDown(Key::Tab, {.shift = true});
    EXPECT_EQ(FocusedName(), "below");
    app.Events().KeyDown(Key::Tab, {.shift = true});
    EXPECT_EQ(FocusedName(), "topRight");
}

TEST_F(TextEditing, TypedTextGoesToTheFieldTabReached) {
    InputField* name = Field(layer, "name", {0, 200});
    // Placed lower than "name", so it is the next field in screen order when Tab is pressed.
    InputField* upi = Field(layer, "upi", {0, 0});
    upi->keyboardType = KeyboardType::EmailAddress;
    app.Events().Tap(name->node());
    app.Events().TextInput("Asha");
    app.Events().KeyDown(Key::Tab);
    app.Events().TextInput("asha@okaxis");
    EXPECT_EQ(name->Text(), "Asha");
    EXPECT_EQ(upi->Text(), "asha@okaxis");
    // Back with Shift+Tab: the field's text is selected, so what is typed replaces it.
    app.Events().KeyDown(Key::Tab, {.shift = true});
    app.Events().TextInput("Ravi");
    EXPECT_EQ(name->Text(), "Ravi");
}

TEST_F(TextEditing, SelectionCopyCutAndPaste) {
    InputField* field = Field(layer, "field", {0, 0});
    // One user action. With a key set it is a key press with the modifiers; with no key, as in
    // {{}, {}, "new"}, the typed text is entered instead.
    struct Step {
        std::optional<Key> key;
        KeyModifiers modifiers{};
        const char* typed = "";
    };
    // One row: the field's type and text and the clipboard's content beforehand, the actions, then
    // what both must hold afterwards.
    struct Case {
        const char* name;
        ContentType type;
        const char* start;
        const char* clipboard;
        std::vector<Step> steps;
        const char* text;
        const char* clipboardAfter;
    };
    // The rows rely on the caret being at the end of the text after the tap. For "ad" with "bc" on
    // the clipboard, Left moves the caret between the letters and the paste gives "abcd". For
    // "abcd", two presses of Shift+Left select "cd". In the integer field, the currency sign,
    // space and comma are dropped from the pasted text, leaving "1250".
    const Case cases[] = {
        {"select-all and type replaces",
         ContentType::Standard,
         "old",
         "",
         {{Key::SelectAll}, {{}, {}, "new"}},
         "new",
         ""},
        {"select-all and Backspace clears",
         ContentType::Standard,
         "old",
         "",
         {{Key::SelectAll}, {Key::Backspace}},
         "",
         ""},
        {"Shift+Left selects, copy keeps the text",
         ContentType::Standard,
         "abcd",
         "",
         {{Key::Left, {.shift = true}}, {Key::Left, {.shift = true}}, {Key::Copy}},
         "abcd",
         "cd"},
        {"cut takes the selection out",
         ContentType::Standard,
         "abcd",
         "",
         {{Key::Home}, {Key::Right, {.shift = true}}, {Key::Cut}},
         "bcd",
         "a"},
        {"paste goes in at the caret", ContentType::Standard, "ad", "bc", {{Key::Left}, {Key::Paste}}, "abcd", "bc"},
        {"paste replaces the selection",
         ContentType::Standard,
         "xyz",
         "ab",
         {{Key::SelectAll}, {Key::Paste}},
         "ab",
         "ab"},
        {"only the first line is pasted", ContentType::Standard, "", "one\ntwo", {{Key::Paste}}, "one", "one\ntwo"},
        {"pasted text follows the field's rules",
         ContentType::IntegerNumber,
         "",
         "₹ 1,250",
         {{Key::Paste}},
         "1250",
         "₹ 1,250"},
        {"a refused paste leaves the selection",
         ContentType::Pin,
         "12",
         "ab",
         {{Key::SelectAll}, {Key::Paste}},
         "12",
         "ab"},
        {"a password is never copied",
         ContentType::Password,
         "secret",
         "before",
         {{Key::SelectAll}, {Key::Copy}},
         "secret",
         "before"},
        {"an arrow drops the selection",
         ContentType::Standard,
         "abc",
         "",
         {{Key::SelectAll}, {Key::Left}, {{}, {}, "x"}},
         "xabc",
         ""},
    };
    for (const Case& c : cases) {
        // The type is set before the text, so the starting text is put in under the rules of this
        // row's type and not the previous row's.
        field->contentType = c.type;
        field->SetText(c.start);
        clipboard = c.clipboard;
        app.Events().Tap(field->node());
        // Without focus the keys would go nowhere and the later checks would mislead, so this
        // stops the test at once and names the row.
        ASSERT_TRUE(field->IsFocused()) << c.name;
        for (const Step& step : c.steps) {
            if (step.key)
                app.Events().KeyDown(*step.key, step.modifiers);
            else
                app.Events().TextInput(step.typed);
        }
        EXPECT_EQ(field->Text(), c.text) << c.name;
        EXPECT_EQ(clipboard, c.clipboardAfter) << c.name;
        // All rows share one field. This tap lands far outside it, so that the next row's tap
        // focuses it afresh rather than continuing with this row's selection.
        app.Events().TapAt({-2000, -2000});
    }
}

}  // namespace
}  // namespace zt
