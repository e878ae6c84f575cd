/*
 * Connects shared screen components to input and to the App. The text field forwards its input's
 * events as its own signals and clears its error on focus. The link opener turns a tap into a
 * fraction of the label's width, that into a link id, and the id into an address for the device
 * hook. The key listener polls once per update, and the keep-alive marker acts once, on Awake.
 */
#include "core/SceneComponents.h"

#include "core/Constants.h"
#include "core/DeviceHooks.h"
#include "platform/engine/App.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace zt {

// The error line is hidden even when no input field is set. The input field must be assigned
// before Start runs, as the signals are connected only here.
void AdvancedInputField::Start() {
    HideError();
    if (!inputField) return;
    connections_ += inputField->onValueChanged.Connect([this](const std::string& t) { OnValueChanged.Emit(t); });
    connections_ += inputField->onSelect.Connect([this] {
        HideError();
        OnFocus.Emit(inputField->Text());
    });
    connections_ += inputField->onEndEdit.Connect([this](const std::string& t) { OnFocusLost.Emit(t); });
}

void AdvancedInputField::ShowError(const std::string& message) {
    if (errorText && !message.empty()) errorText->text = message;
    if (errorIcon) errorIcon->SetActive(true);
    if (errorText) errorText->node()->SetActive(true);
}

void AdvancedInputField::HideError() {
    if (errorIcon) errorIcon->SetActive(false);
    if (errorText) errorText->node()->SetActive(false);
}

void AdvancedInputField::Focus() {
    if (inputField) inputField->ActivateInputField();
}

void AdvancedInputField::Enable(bool enabled) {
    if (inputField) inputField->interactable = enabled;
}

std::string AdvancedInputField::text() const {
    return inputField ? inputField->Text() : std::string();
}

// The text goes through the input field itself, so whether OnValueChanged follows depends on that
// field raising its own change signal.
void AdvancedInputField::SetText(const std::string& value) {
    if (inputField) inputField->SetText(value);
}

void ButtonListner::Update(float) {
    App* app = App::Current();
    if (app && app->Events().KeyPressedThisFrame(key)) onKeyPressed.Emit();
}

std::string TermsLinkOpener::UrlForLink(const std::string& id) {
    if (id == "tnc") return Constants::TermsConditionURL;
    if (id == "privacy") return Constants::PrivacyPolicyURL;
    return Constants::SiteURL;
}

// Each visible character counts as equally wide, so the result is an estimate for proportional
// fonts. For Hi <link="tnc">ok</link> there are five visible characters: fraction 0.7 gives index
// 3, the "o", and returns "tnc"; 0.5 gives index 2, the space, and returns "".
std::string TermsLinkOpener::LinkAt(float fraction) const {
    if (!text) return "";
    // Walk the visible characters, noting which belong to which link.
    const std::string& raw = text->text;
    std::vector<std::string> owner;  // link id per visible character ("" outside links)
    std::string current;
    for (size_t i = 0; i < raw.size();) {
        if (raw[i] == '<') {
            size_t close = raw.find('>', i);
            // An unclosed tag ends the walk; only the characters before it are counted.
            if (close == std::string::npos) break;
            std::string tag = raw.substr(i + 1, close - i - 1);
            if (tag.rfind("link=", 0) == 0) {
                // The quotes around the id are optional. Tags other than links are skipped without
                // changing the owner, so styling inside a link does not end it.
                current = tag.substr(5);
                if (current.size() >= 2 && current.front() == '"' && current.back() == '"')
                    current = current.substr(1, current.size() - 2);
            } else if (tag == "/link") {
                current.clear();
            }
            i = close + 1;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(raw[i]);
        // The UTF-8 lead byte gives the sequence length, so a multi-byte character counts once.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        owner.push_back(current);
        i += len;
    }
    if (owner.empty() || fraction < 0 || fraction > 1) return "";
    // Fraction 1 would index one past the end, so it is held to the last character.
    size_t index = std::min(owner.size() - 1, static_cast<size_t>(fraction * owner.size()));
    return owner[index];
}

void TermsLinkOpener::OnPointerClick(PointerEvent& event) {
    if (!text || !text->node()) return;
    Node* n = text->node();
    Vec2 local = n->WorldToLocal(event.position);
    Rect rect = n->LocalRect();
    // A label without width would make the division below meaningless.
    if (rect.width <= 0) return;
    std::string id = LinkAt((local.x - rect.x) / rect.width);
    if (id.empty()) return;  // a tap outside every link does nothing
    DeviceHooks::OpenLink(UrlForLink(id));
}

void DontDistroy::Awake() {
    App* app = App::Current();
    // A node already somewhere under the persistent root keeps its place, and one without a parent
    // is left alone.
    if (app && node()->Parent() && node()->Root() != &app->PersistentRoot()) node()->SetParent(&app->PersistentRoot());
}

}  // namespace zt
