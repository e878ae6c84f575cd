#pragma once
// InputField is an editable single-line text: a tap focuses it (the system keyboard opens on a phone; on the
// desktop typed text arrives through the EventSystem), typed characters are filtered by the content type and cut at
// the character limit, and onValueChanged / onEndEdit / onSubmit report changes. Typing and deleting happen at the
// caret, which the arrow, Home and End keys move (with Shift they stretch a selection from where it was); a tap
// puts it at the nearest character boundary (where the renderer can tell), focusing from code or setting the text
// puts it at the end. Select-all, copy, cut and paste work on the selection: typed or pasted text replaces it,
// Backspace and Delete remove it, and a caret move without Shift drops it.
// `textLabel` shows the text (or dots for passwords) and `placeholder` shows when it is empty.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Math.h"

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class Label;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
enum class KeyboardType { Default, NumberPad, PhonePad, EmailAddress };
// Whether a caret move stretches the selection (Shift held) or drops it.
enum class CaretMove { Collapse, Extend };

class InputField : public Component {
  public:
    InputField() = default;

    bool HandlesPointerDown() const override { return true; }
    bool HandlesClick() const override { return true; }
    void OnPointerClick(PointerEvent& event) override;
    void OnDisable() override;

    [[nodiscard]] const std::string& Text() const { return text_; }
    // Sets the text (filtered and cut like typed text) and raises onValueChanged if it changed.
    void SetText(std::string_view text);
    // Sets the text without raising onValueChanged.
    void SetTextWithoutNotify(std::string_view text);
    // Typed text (UTF-8) at the caret; characters the content type refuses there are left out.
    void InsertText(std::string_view typed);
    // Deletes the character before the caret (Backspace) or after it (Delete).
    void Backspace();
    void DeleteForward();
    // Moves the caret by `characters` (negative: to the left), or to either end; clamped to the text.
    void MoveCaret(int characters, CaretMove move = CaretMove::Collapse);
    void MoveCaretToStart(CaretMove move = CaretMove::Collapse);
    void MoveCaretToEnd(CaretMove move = CaretMove::Collapse);
    // The caret's place, in characters from the start.
    [[nodiscard]] size_t CaretIndex() const;

    // The selection: all of the text (the caret at its end), what it holds, whether there is one, and where it
    // lies in characters [first, last).
    void SelectAll();
    [[nodiscard]] bool HasSelection() const { return anchor_ != caret_; }
    [[nodiscard]] std::string SelectedText() const;
    [[nodiscard]] std::pair<size_t, size_t> SelectionRange() const;
    // The selected text, removed from the field (nothing when there is no selection or the field cannot be edited).
    std::string CutSelection();
    // Text from the clipboard at the caret, in place of the selection: only its first line, filtered like typed
    // text (a password field takes it too; nothing is copied out of one).
    void Paste(std::string_view text);
    // The return key: raises onSubmit and onEndEdit, and leaves the field.
    void Submit();

    void ActivateInputField();
    void DeactivateInputField();
    [[nodiscard]] bool IsFocused() const { return focused_; }
    [[nodiscard]] bool IsInteractable() const;

    // Whether `c` (a code point) is accepted after `current` by the content type.
    [[nodiscard]] bool Accepts(std::string_view current, char32_t c) const;
    // Whether every character of `text` is accepted after the ones before it.
    [[nodiscard]] bool AcceptsAll(std::string_view text) const;

    ContentType contentType = ContentType::Standard;
    KeyboardType keyboardType = KeyboardType::Default;
    int characterLimit = 0;  // 0: no limit; counted in characters, not bytes
    bool interactable = true;
    bool readOnly = false;
    Label* textLabel = nullptr;
    Label* placeholder = nullptr;

    // The caret blinks: shown for this long, then hidden for as long.
    static constexpr double kCaretBlinkHalfPeriod = 0.53;

    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;
    Signal<const std::string&> onSubmit;
    Signal<> onSelect;
    Signal<> onDeselect;

  private:
    // `before` + the accepted characters of `typed` + `after`, within the character limit; `caret` gets the byte
    // index just after the last accepted character.
    std::string Filter(std::string_view before, std::string_view typed, std::string_view after, size_t& caret) const;
    void RefreshLabels();
    void Change(std::string text, size_t caret, bool notify);

    // Removes the selection from `text_` (when there is one); the caret stands where it was.
    bool EraseSelection(std::string& text, size_t& caret) const;
    void DeleteSelection();

    std::string text_;
    size_t caret_ = 0;   // byte index into text_, on a character boundary
    size_t anchor_ = 0;  // the selection's other end; equal to caret_ when nothing is selected
    bool focused_ = false;
};

// UTF-8 helpers shared by text components.
size_t Utf8Length(std::string_view text);
// The byte index after the first `characters` characters of `text` (its size when it has fewer).
size_t Utf8Offset(std::string_view text, size_t characters);
// Decodes one code point at `at` and advances it; invalid bytes decode as U+FFFD one byte at a time.
char32_t Utf8Next(std::string_view text, size_t& at);
void Utf8Append(std::string& out, char32_t c);

}  // namespace zt
