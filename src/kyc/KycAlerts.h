#pragma once
// The two failures every verification request can end in, said the same way on every verification screen: no
// answer ("<head>Try Again later.") and a refusal ("<head>" and the server's reason). The alert's every close runs
// `onClose` (the busy button comes back). Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "core/APIServices.h"
#include "screens/FormAlerts.h"

namespace zt::KycAlerts {

// Shows the alert and returns true when `answer` is missing or refused; false (nothing shown) on success.
template <class Answer>
bool NotifyFailure(const std::optional<Answer>& answer, const std::string& head, std::function<void()> onClose,
                   Connection& keep) {
    if (Accepted(answer)) return false;
    std::string text = answer ? head + answer->message.value_or("") : head + "Try Again later.";
    screens::Notify(text, std::move(onClose), keep);
    return true;
}

}  // namespace zt::KycAlerts
