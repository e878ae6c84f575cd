/*
 * Starts phone activities and routes their answers to callbacks that the caller chains onto the
 * returned object. One success and one error callback serve both kinds of request, so a caller
 * sets them anew for each.
 */
#include "startup/GetPhoneNumberHelper.h"

#include "core/Debug.h"
#include "platform/engine/Node.h"

namespace zt {

void GetPhoneNumberHelper::Awake() {
    node()->SetName(kTypeName);
}

GetPhoneNumberHelper& GetPhoneNumberHelper::GetNumber() {
    Launch(kPhoneNumberActivity);
    return *this;
}

GetPhoneNumberHelper& GetPhoneNumberHelper::GetOTPMessage() {
    Debug::Log("Get OTP Invoked");
    Launch(kReadOtpActivity);
    return *this;
}

void GetPhoneNumberHelper::Launch(const char* activityClass) {
    if (startActivity) {
        startActivity(activityClass);
        return;
    }
    // No shell: fail on the next frame, once the caller has set its callbacks on the returned object.
    node()->StartRoutine([](GetPhoneNumberHelper* self, std::string name) -> Task<void> {
        // The object and the name are coroutine parameters, not captures, because the temporary
        // lambda is gone by the time the routine resumes.
        co_await NextFrame();
        self->onFailure(name + " is not available on this device");
    }(this, activityClass));
}

GetPhoneNumberHelper& GetPhoneNumberHelper::OnSuccess(std::function<void(const std::string&)> callback) {
    PhoneNumberReceived = std::move(callback);
    return *this;
}

GetPhoneNumberHelper& GetPhoneNumberHelper::OnError(std::function<void(const std::string&)> callback) {
    PhoneNumberError = std::move(callback);
    return *this;
}

void GetPhoneNumberHelper::onSuccess(const std::string& data) {
    // Calls a copy, so the callback may itself replace PhoneNumberReceived while it runs.
    if (auto cb = PhoneNumberReceived) cb(data);
}

void GetPhoneNumberHelper::onOTP(const std::string& data) {
    // An OTP arrives through the same callback as a phone number.
    if (auto cb = PhoneNumberReceived) cb(data);
}

void GetPhoneNumberHelper::onFailure(const std::string& message) {
    if (auto cb = PhoneNumberError) cb(message);
}

}  // namespace zt
