#pragma once
// Small shared helpers: version comparison, phone-number masking, the money formats, rounding (exact halves go to
// the even neighbour), and typed reads from a screen's argument list.
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zt {

// The (key, value) pairs one screen passes to the next; keys are the K... constants.
using ArgumentList = std::vector<std::pair<std::string, std::any>>;

struct Extentions {
    // True when `appVersion` is a lower dotted version than `cloudVersion` ("1.2" < "1.10", "1.2" < "1.2.0");
    // false when either does not read as two to four dotted numbers.
    static bool CheckNewVersion(std::string_view appVersion, std::string_view cloudVersion);
    // The two to four dotted numbers of a version text, or nothing when it has another form.
    static std::optional<std::vector<int>> ParseVersion(std::string_view version);
    static std::string MaskMobile(const std::string& mobileNumber);
    static std::string ToTwoDecimalString(double value, bool forced);
    static std::string ToTwoDecimalString(int value);
    static double ToTwoDecimals(double value);
    static int ToInt(double value);

    // The value of the first pair with `key`, if it holds a T; otherwise nothing, with the reason in `error`.
    template <class T>
    static std::optional<T> GetValueByKey(const ArgumentList& args, std::string_view key,
                                          std::string* error = nullptr) {
        for (const auto& [k, v] : args) {
            if (k != key) continue;
            if (const T* value = std::any_cast<T>(&v)) return *value;
            if (error)
                *error = "The value associated with the key '" + std::string(key) + "' is not of type " +
                         typeid(T).name() + ".";
            return std::nullopt;
        }
        if (error) *error = "The key '" + std::string(key) + "' was not found.";
        return std::nullopt;
    }
};

// Invokes a callback when it is present.
struct ActionsManager {
    template <class F, class... Args>
    static void RunAction(const F& action, Args&&... args) {
        if (action) action(std::forward<Args>(args)...);
    }
};

}  // namespace zt
