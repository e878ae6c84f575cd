#pragma once
// GetPhoneNumberHelper is the bridge to the two activities of the phone's app shell that read the SIM's number
// and the incoming OTP message. The shell answers by calling onSuccess / onOTP / onFailure on the object named
// "GetPhoneNumber_Helper". Where no shell is attached (the desktop), each request reports failure on the next
// frame, so the phone field takes focus and the OTP is typed by hand. A persistent single instance; main thread.
#include <functional>
#include <string>

#include "core/Singletons.h"
#include "platform/engine/Component.h"

namespace zt {

class GetPhoneNumberHelper : public Component, public SingletonWithGameobject<GetPhoneNumberHelper> {
  public:
    static constexpr const char* kTypeName = "GetPhoneNumber_Helper";
    static constexpr const char* kPhoneNumberActivity = "com.velmora.autoreadotp.PhoneNumberActivity";
    static constexpr const char* kReadOtpActivity = "com.velmora.autoreadotp.ReadOTPActivity";

    void Awake() override;
    GetPhoneNumberHelper& GetNumber();
    GetPhoneNumberHelper& GetOTPMessage();
    // Replace (not add to) the callbacks.
    GetPhoneNumberHelper& OnSuccess(std::function<void(const std::string&)> callback);
    GetPhoneNumberHelper& OnError(std::function<void(const std::string&)> callback);

    // Called by the shell.
    void onSuccess(const std::string& data);
    void onOTP(const std::string& data);
    void onFailure(const std::string& message);

    // Starts an activity of the shell by class name: set by the app shell that hosts the program; unset (the
    // desktop), every request fails at once.
    std::function<void(const std::string& activityClass)> startActivity;

    std::function<void(const std::string&)> PhoneNumberReceived;
    std::function<void(const std::string&)> PhoneNumberError;

  private:
    void Launch(const char* activityClass);
};

}  // namespace zt
