#pragma once
// InternetConnectivityChecker tells whether the internet is usable: a plain GET of a well-known public page (the
// address is the configuration value Constants::InternetProbeURL, the command line's --probe) counts only when it
// completes with a status below 400, so a captive portal's error page is no internet. It sets no time limit of its
// own. Runs on the REST client's transport; main thread only.
#include <stdexcept>  // platform/engine/Task.h throws std::logic_error without including <stdexcept>

#include "platform/engine/Task.h"

namespace zt {

class InternetConnectivityChecker {
  public:
    static Task<bool> CheckInternetAsync();
};

}  // namespace zt
