// ReadJson and WriteJson for the account models.
#include "core/models/Models.h"
#include "platform/json/JsonReadImpl.h"
#include "platform/json/JsonWriteImpl.h"

// Explicitly instantiates both templates for one type, so code that sees only their declarations
// can link. The variadic form lets a type name contain commas.
#define ZT_JSON_MODEL(...)                                                           \
    template std::optional<__VA_ARGS__> zt::ReadJson<__VA_ARGS__>(std::string_view); \
    template std::string zt::WriteJson<__VA_ARGS__>(const __VA_ARGS__&);

// A model missing from this list gets no instantiation here. The macro supplies the semicolons.
ZT_JSON_MODEL(zt::UserData)
ZT_JSON_MODEL(zt::UserVerificationData)
ZT_JSON_MODEL(zt::UserProfileData)
ZT_JSON_MODEL(zt::PlayerWin)
ZT_JSON_MODEL(zt::LeaderboardItem)
ZT_JSON_MODEL(zt::aadharOTPData)
ZT_JSON_MODEL(zt::SimpleBaseModel)
ZT_JSON_MODEL(zt::User)
ZT_JSON_MODEL(zt::UserProfile)
ZT_JSON_MODEL(zt::UserVerification)
ZT_JSON_MODEL(zt::LeaderboardData)
ZT_JSON_MODEL(zt::aadharOTP)
