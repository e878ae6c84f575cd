/*
 * Checks who ends a signal's subscriptions and when: the Connection going out of scope, an
 * explicit Disconnect, or Clear. It also covers handlers that change the listener list while Emit
 * is walking it, and a Connection that outlives its signal.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/Signal.h"

namespace zt {
namespace {

TEST(Signal, ConnectionsEndWithTheirOwner) {
    Signal<int> signal;
    int total = 0;
    {
        Connection c = signal.Connect([&](int v) { total += v; });
        signal.Emit(2);
    }
    signal.Emit(5);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(signal.Count(), 0u);
}

TEST(Signal, HandlersMayDisconnectAndConnectDuringARaise) {
    Signal<> signal;
    std::vector<int> calls;
    // Declared empty before the first handler so that its lambda can refer to both; they are
    // filled in later, before they are used.
    std::optional<Connection> second, late;
    Connection first = signal.Connect([&] {
        calls.push_back(1);
        second->Disconnect();  // the later handler is skipped in this raise
        late = signal.Connect([&] { calls.push_back(3); });
    });
    second = signal.Connect([&] { calls.push_back(2); });
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    // With the first and second handlers gone, the next raise reaches only the one connected
    // during the previous raise.
    first.Disconnect();
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Signal, ClearRemovesEveryListenerAndOutlivedConnectionsAreSafe) {
    Connection survivor;
    {
        Signal<> signal;
        int n = 0;
        Connection a = signal.Connect([&] { ++n; });
        survivor = signal.Connect([&] { ++n; });
        signal.Clear();
        signal.Emit();
        EXPECT_EQ(n, 0);
        EXPECT_FALSE(a.Connected());
    }
    survivor.Disconnect();  // the signal is gone; nothing happens
    EXPECT_FALSE(survivor.Connected());
}

}  // namespace
}  // namespace zt
