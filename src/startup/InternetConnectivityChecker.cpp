/*
 * Sends one request through the REST client's transport and suspends until it ends; a transport
 * failure and an HTTP error both log a warning and give false.
 */
#include "startup/InternetConnectivityChecker.h"

#include <memory>

#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/Debug.h"
#include "platform/net/http/HttpClient.h"
#include "platform/net/http/TransferWait.h"

namespace zt {

Task<bool> InternetConnectivityChecker::CheckInternetAsync() {
    HttpRequest request;
    request.url = Constants::InternetProbeURL;
    // Held by the coroutine, so the transfer stays alive across the wait.
    std::shared_ptr<HttpTransfer> transfer = APIServices::Instance().Http().Send(std::move(request));
    co_await WaitForTransfer(*transfer);  // resumed by the answer, not by polling
    bool reachable = transfer->Answered() && !transfer->IsHttpError();
    if (!reachable)
        Debug::LogWarning("Internet check failed: " +
                          (transfer->Answered() ? transfer->StatusLine() : transfer->Error()));
    co_return reachable;
}

}  // namespace zt
