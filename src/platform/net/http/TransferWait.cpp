#include "platform/net/http/TransferWait.h"

#include "platform/engine/Scheduler.h"

namespace zt {

bool TransferWaitAwaiter::await_suspend(std::coroutine_handle<> handle) {
    Scheduler* scheduler = Scheduler::Current();
    if (!scheduler) return false;
    // The caller holds the transfer while it waits; the condition of a routine that is gone is never asked.
    HttpTransfer* waited = transfer;
    scheduler->AddPredicate(handle, [waited] { return waited->IsDone(); });
    transfer->OnDone([handle](HttpTransfer&) {
        if (Scheduler* current = Scheduler::Current()) current->WakeEarly(handle);
    });
    return true;
}

}  // namespace zt
