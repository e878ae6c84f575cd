#pragma once
// The profile edits the lobby sends to user/editProfile (PUT, authorised), shared by the name prompt and the
// profile editor: the two bodies, with their keys in the server's order, and the outcome as the caller shows it.
#include <string>

#include "platform/engine/Task.h"

namespace zt {
class AdvancedInputField;
class PrimaryButton;
}  // namespace zt

namespace zt::lobby {

// {"username": name}
[[nodiscard]] std::string NameBody(const std::string& name);
// {"username": name, "profilePhotoIndex": "3", "backdropIndex": "1"} (the indexes as decimal strings)
[[nodiscard]] std::string ProfileBody(const std::string& name, int profilePhotoIndex, int backdropIndex);

enum class SaveOutcome { NoAnswer, Refused, Saved };
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::NoAnswer;
    std::string message;  // the server's
};
// Sends `body`; on success also refreshes the user data context and waits for it.
Task<SaveResult> SaveProfile(std::string body);

// The save buttons' whole round: `name` empty is refused on `field` ("Enter your Name"); otherwise `body` is sent
// with `button` busy, no answer or a refusal is told in a toast (the refusal also logged) and frees the button,
// and a save is told with `savedText` (the server's message when empty). True once saved.
Task<bool> SubmitProfile(std::string name, std::string body, AdvancedInputField* field, PrimaryButton* button,
                         std::string savedText);

}  // namespace zt::lobby
