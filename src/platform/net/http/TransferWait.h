#pragma once
// co_await WaitForTransfer(transfer) suspends a routine until the transfer is done and resumes it from the
// transfer's done handler, inside the HttpClient::Poll that finished it, so an answer is handled the moment it
// arrives (a flow of requests is not held to one step a frame). A transfer that ends without its handler (cancelled,
// or its client gone) is still noticed at the next frame. The awaiter takes the transfer's done handler; the caller
// keeps the transfer (its shared handle) while it waits.
#include <coroutine>

#include "platform/net/http/HttpTransfer.h"

namespace zt {

struct TransferWaitAwaiter {
    HttpTransfer* transfer;
    [[nodiscard]] bool await_ready() const { return transfer->IsDone(); }
    bool await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}
};

inline TransferWaitAwaiter WaitForTransfer(HttpTransfer& transfer) {
    return {&transfer};
}

}  // namespace zt
