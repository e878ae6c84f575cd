/*
 * Turns profile edits into JSON, sends them and reports the outcome through the caller's widgets
 * and toasts. SubmitProfile checks the name, then awaits SaveProfile, which sends the body and
 * refreshes the user data before it returns. Only the name argument is checked, so the caller must
 * build body from that same name.
 */
#include "lobby/ProfileRequests.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "core/DeviceHooks.h"
#include "core/SceneComponents.h"
#include "core/models/SimpleBaseModel.h"
#include "platform/json/JsonObjectWriter.h"
#include "ui/nav/PrimaryButton.h"

namespace zt::lobby {

std::string NameBody(const std::string& name) {
    return JsonObjectWriter().Add("username", name).Str();
}

std::string ProfileBody(const std::string& name, int profilePhotoIndex, int backdropIndex) {
    return JsonObjectWriter()
        .Add("username", name)
        .Add("profilePhotoIndex", std::to_string(profilePhotoIndex))
        .Add("backdropIndex", std::to_string(backdropIndex))
        .Str();
}

Task<SaveResult> SaveProfile(std::string body) {
    auto answer =
        co_await APIServices::Instance().PutAsync<SimpleBaseModel>(APIEndpoints::editProfile, std::move(body), true);
    if (!answer) co_return SaveResult{SaveOutcome::NoAnswer, ""};
    if (!answer->success) co_return SaveResult{SaveOutcome::Refused, answer->message.value_or("")};
    // Saved describes the PUT alone; the refresh is waited for but does not alter the outcome.
    co_await UserDataContext::Instance().RefreshData();
    co_return SaveResult{SaveOutcome::Saved, answer->message.value_or("")};
}

// The strings are taken by value so that they outlive the caller's temporaries across the await;
// field and button must stay alive until it ends.
Task<bool> SubmitProfile(std::string name, std::string body, AdvancedInputField* field, PrimaryButton* button,
                         std::string savedText) {
    // Disabled before the request so that a second tap cannot send it again. A save returns early
    // and leaves it disabled.
    button->SetInteractable(false);
    if (name.empty()) {
        field->ShowError("Enter your Name");
        button->SetInteractable(true);
        co_return false;
    }
    const SaveResult result = co_await SaveProfile(std::move(body));
    switch (result.outcome) {
        case SaveOutcome::NoAnswer:
            DeviceHooks::ShowToast("Failed to Update Profile");
            break;
        case SaveOutcome::Refused:
            Debug::LogError("Update Profile Unsuccessfull. Error : " + result.message);
            DeviceHooks::ShowToast(result.message);
            break;
        case SaveOutcome::Saved:
            DeviceHooks::ShowToast(savedText.empty() ? result.message : savedText);
            co_return true;
    }
    button->SetInteractable(true);
    co_return false;
}

}  // namespace zt::lobby
