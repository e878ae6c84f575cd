/*
 * Edits UTF-8 text held in text_, with caret_ and anchor_ as byte offsets between which the
 * selection lies. An edit builds a whole new string, checks it against the content type and hands
 * it to Change, which stores it, drops the selection, refreshes the labels and signals new text.
 * The offsets must stay on character boundaries, while positions exchanged with other classes are
 * counted in characters. Focus is kept both here and in the EventSystem, so activation and
 * deactivation update the two together.
 */
#include "platform/engine/InputField.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace zt {

size_t Utf8Length(std::string_view text) {
    // Counts code points, so a letter followed by a combining accent is two. A stray byte counts
    // as one.
    size_t count = 0;
    for (size_t at = 0; at < text.size();) {
        Utf8Next(text, at);
        ++count;
    }
    return count;
}

size_t Utf8Offset(std::string_view text, size_t characters) {
    size_t at = 0;
    // Stops at the end of the text, so a count that is too large gives text.size(); MoveCaret
    // relies on this. In "aéb", 2 characters lead to offset 3.
    for (; characters > 0 && at < text.size(); --characters) Utf8Next(text, at);
    return at;
}

// Needs `at` below text.size(), and moves it by at least one byte even on broken input, so loops
// over a text come to an end.
char32_t Utf8Next(std::string_view text, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(at);
    // The lead byte tells how many bytes follow; -1 marks one that cannot start a character.
    int extra = first < 0x80 ? 0 : (first >> 5) == 0x6 ? 1 : (first >> 4) == 0xE ? 2 : (first >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++at;
        return first;
    }
    if (extra < 0 || at + extra >= text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
    // bytes. For é (C3 A9), C3 gives 3, and 3 << 6 | 0x29 is 0xE9.
    char32_t c = first & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            // Only the first byte is skipped, so a good character starting at the unexpected byte
            // is still read.
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    at += extra + 1;
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // The whole sequence has been passed by now and yields a single 0xFFFD: C0 80 decodes to 0,
    // below the minimum of 0x80 for two bytes.
    if (c < kMin[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0xFFFD;
    return c;
}

// Does not check the range, so callers must pass a real code point. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void Utf8Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool InputField::IsInteractable() const {
    // Focusing asks this as well as editing, so a read-only field cannot be activated either.
    return interactable && !readOnly && ActiveAndEnabled() && CanvasGroup::InteractableAt(node());
}

// `current` is the text in front of `c`, not the whole field. Text is judged as it grows, so a
// lone "-" or "." passes in a decimal field and readers must not take the text for a complete
// number.
bool InputField::Accepts(std::string_view current, char32_t c) const {
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) return false;  // no control characters, no broken bytes
    auto isDigit = [](char32_t ch) { return ch >= '0' && ch <= '9'; };
    auto isLetter = [](char32_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::Pin:
            return isDigit(c);
        case ContentType::IntegerNumber:
            return isDigit(c) || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            return isDigit(c) || (c == '-' && current.empty()) ||
                   (c == '.' && current.find('.') == std::string_view::npos);
        case ContentType::Alphanumeric:
            return isDigit(c) || isLetter(c);
        case ContentType::Name:
            return isLetter(c) || c == ' ' || c == '.' || c == '\'' || c >= 0x80;
        case ContentType::EmailAddress:
            return isDigit(c) || isLetter(c) ||
                   std::u32string_view(U"@.!#$%&'*+-/=?^_`{|}~").find(c) != std::u32string_view::npos;
    }
    return true;
}

bool InputField::AcceptsAll(std::string_view text) const {
    for (size_t at = 0; at < text.size();) {
        // Kept apart from `at`, which Utf8Next moves, so the prefix is right whichever argument is
        // evaluated first.
        size_t start = at;
        if (!Accepts(text.substr(0, start), Utf8Next(text, at))) return false;
    }
    return true;
}

std::string InputField::Filter(std::string_view before, std::string_view typed, std::string_view after,
                               size_t& caret) const {
    std::string result(before);
    // The limit covers the text on both sides of the caret. With a limit of 4 and "12" before and
    // "3" after, typing "45" adds only the 4, giving "1243" with the caret at 3.
    size_t length = Utf8Length(result) + Utf8Length(after);
    for (size_t at = 0; at < typed.size();) {
        char32_t c = Utf8Next(typed, at);
        if (characterLimit > 0 && length >= static_cast<size_t>(characterLimit)) break;
        if (!Accepts(result, c)) continue;
        // Undoing goes by byte length, since the character may have added several bytes.
        size_t mark = result.size();
        Utf8Append(result, c);
        // What follows the caret must still be accepted after the new character (a sign only leads, one point).
        if (!after.empty() && !AcceptsAll(result + std::string(after))) {
            result.resize(mark);
            continue;
        }
        ++length;
    }
    caret = result.size();
    result += after;
    return result;
}

void InputField::Change(std::string text, size_t caret, bool notify) {
    // Clamped before `text` is moved from.
    caret_ = std::min(caret, text.size());
    anchor_ = caret_;
    // Unchanged text still moves the caret and drops the selection, but sends no signal.
    if (text == text_) {
        RefreshLabels();
        return;
    }
    text_ = std::move(text);
    RefreshLabels();
    // Comes last, when text, caret and labels agree, because a listener may read or set the field.
    if (notify) onValueChanged.Emit(text_);
}

// Text set by code passes the same filter as typed text, so "12a3" in a Pin field becomes "123",
// but it does not need the field to be interactable.
void InputField::SetText(std::string_view text) {
    size_t caret = 0;
    std::string filtered = Filter("", text, "", caret);
    Change(std::move(filtered), caret, true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    size_t caret = 0;
    std::string filtered = Filter("", text, "", caret);
    Change(std::move(filtered), caret, false);
}

// Leaves the field itself untouched, and writes the two outputs only when something is selected;
// InsertText fills them beforehand for the other case.
bool InputField::EraseSelection(std::string& text, size_t& caret) const {
    if (!HasSelection()) return false;
    size_t first = std::min(anchor_, caret_), last = std::max(anchor_, caret_);
    text = text_.substr(0, first) + text_.substr(last);
    caret = first;
    return true;
}

void InputField::InsertText(std::string_view typed) {
    if (!IsInteractable()) return;
    std::string current = text_;
    size_t at = caret_;
    EraseSelection(current, at);
    size_t caret = 0;
    std::string_view view(current);
    // `current` already lacks the selection, so an equal result means nothing was accepted. In a
    // Pin field holding "1234" with "23" selected, "x" gives "14" and is dropped, while "9" gives
    // "194".
    std::string filtered = Filter(view.substr(0, at), typed, view.substr(at), caret);
    // A selection replaced by text the field refuses entirely stays as it was.
    if (HasSelection() && filtered == current && !typed.empty()) return;
    Change(std::move(filtered), caret, true);
}

void InputField::Paste(std::string_view text) {
    // Only the first line is pasted. Without the cut, Accepts would drop the breaks and run the
    // lines together.
    if (auto cut = text.find_first_of("\r\n"); cut != std::string_view::npos) text = text.substr(0, cut);
    if (!text.empty()) InsertText(text);
}

void InputField::SelectAll() {
    if (!focused_) return;
    // The anchor goes to the start and the caret to the end, so Shift+Left then shrinks the
    // selection from its end.
    anchor_ = 0;
    caret_ = text_.size();
}

std::pair<size_t, size_t> InputField::SelectionRange() const {
    size_t first = std::min(anchor_, caret_), last = std::max(anchor_, caret_);
    std::string_view text(text_);
    // Bytes become characters, in order whichever way the selection was made: in "éab", anchor 4
    // and caret 2 give {1, 3}.
    return {Utf8Length(text.substr(0, first)), Utf8Length(text.substr(0, last))};
}

std::string InputField::SelectedText() const {
    // Empty for a password even when part of it is selected, so HasSelection, not this text, tells
    // whether there is a selection.
    if (!HasSelection() || contentType == ContentType::Password) return "";
    size_t first = std::min(anchor_, caret_), last = std::max(anchor_, caret_);
    return text_.substr(first, last - first);
}

// Does not ask IsInteractable itself; its callers here do so first.
void InputField::DeleteSelection() {
    std::string next;
    size_t caret = 0;
    if (!EraseSelection(next, caret)) return;
    // What is left must still be accepted (a sign no longer in front takes the rest with it).
    if (!AcceptsAll(next)) next.resize(caret);
    Change(std::move(next), caret, true);
}

std::string InputField::CutSelection() {
    if (!IsInteractable() || !HasSelection()) return "";
    std::string cut = SelectedText();
    DeleteSelection();
    return cut;
}

void InputField::Backspace() {
    if (!IsInteractable()) return;
    if (HasSelection()) return void(DeleteSelection());
    if (caret_ == 0) return;
    // Steps back over continuation bytes to the lead byte: in "aé" with the caret at 3, the cut
    // moves from 2 to 1 and both bytes of é go.
    size_t cut = caret_ - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    std::string next = text_.substr(0, cut) + text_.substr(caret_);
    // A deletion that leaves text the field would refuse (a sign no longer in front) takes the rest with it.
    if (!AcceptsAll(next)) next.resize(cut);
    Change(std::move(next), cut, true);
}

void InputField::DeleteForward() {
    if (!IsInteractable()) return;
    if (HasSelection()) return void(DeleteSelection());
    if (caret_ >= text_.size()) return;
    size_t end = caret_;
    // Decoding moves `end` past one whole character, however many bytes it has.
    Utf8Next(text_, end);
    std::string next = text_.substr(0, caret_) + text_.substr(end);
    if (!AcceptsAll(next)) next.resize(caret_);
    Change(std::move(next), caret_, true);
}

size_t InputField::CaretIndex() const {
    return Utf8Length(std::string_view(text_).substr(0, caret_));
}

void InputField::MoveCaret(int characters, CaretMove move) {
    if (!focused_) return;
    if (move == CaretMove::Collapse && HasSelection()) {
        // An arrow without Shift lands on the selection's side it points to.
        caret_ = characters < 0 ? std::min(anchor_, caret_) : std::max(anchor_, caret_);
        anchor_ = caret_;
        return;
    }
    size_t index = CaretIndex();
    // The step back is capped at the index, which is unsigned: from 1, a move of -3 goes to 0 and
    // does not wrap round.
    size_t target = characters < 0 ? index - std::min(index, static_cast<size_t>(-characters))
                                   : index + static_cast<size_t>(characters);
    caret_ = Utf8Offset(text_, target);
    if (move == CaretMove::Collapse) anchor_ = caret_;
}

void InputField::MoveCaretToStart(CaretMove move) {
    if (!focused_) return;
    caret_ = 0;
    if (move == CaretMove::Collapse) anchor_ = caret_;
}

void InputField::MoveCaretToEnd(CaretMove move) {
    if (!focused_) return;
    caret_ = text_.size();
    if (move == CaretMove::Collapse) anchor_ = caret_;
}

void InputField::Submit() {
    if (!focused_) return;
    // Listeners run while the field is still focused; onEndEdit then follows with the
    // deactivation.
    onSubmit.Emit(text_);
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    // SetFocus ends the editing of the field focused before, so that field's end signals come
    // ahead of this one's onSelect.
    if (App* app = App::Current()) app->Events().SetFocus(this);
    focused_ = true;
    caret_ = anchor_ = text_.size();
    onSelect.Emit();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so that a listener or SetFocus calling back in returns at the check above and
    // the signals go out once.
    focused_ = false;
    anchor_ = caret_;
    if (App* app = App::Current()) app->Events().ClearFocus(this);
    onEndEdit.Emit(text_);
    onDeselect.Emit();
}

void InputField::OnPointerClick(PointerEvent& event) {
    ActivateInputField();
    // Still unfocused means the field refused activation. One that was already focused goes on, so
    // a later tap moves its caret.
    if (!focused_) return;
    // The platform knows how the text is laid out; without one a tap leaves the caret at the end.
    App* app = App::Current();
    IPlatform* platform = app ? app->Platform() : nullptr;
    if (!platform) return;
    if (auto at = platform->CaretAt(*this, event.position)) caret_ = anchor_ = Utf8Offset(text_, *at);
}

void InputField::OnDisable() {
    // Without this a hidden field would go on receiving keys and typed text.
    DeactivateInputField();
}

void InputField::RefreshLabels() {
    if (textLabel) {
        if (contentType == ContentType::Password) {
            // One star per character, not per byte, so character positions such as CaretIndex also
            // fit the masked text.
            textLabel->text = std::string(Utf8Length(text_), '*');
        } else {
            textLabel->text = text_;
        }
    }
    if (placeholder && placeholder->node()) placeholder->node()->SetActive(text_.empty());
}

}  // namespace zt
