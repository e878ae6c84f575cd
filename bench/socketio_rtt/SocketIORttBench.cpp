// Event round trip and burst throughput of our SocketIOClient next to the official socket.io-client (node), both
// against the same official socket.io servers on loopback, in one run. Prints a table; never fails a build.
//
// Bursts are measured twice. Over one connection to one server process, the server (node, one thread) is the
// bottleneck for both clients: events a second there are the server's, and a client that keeps up with it reads
// its events nearly one by one, so its CPU time is mostly the kernel's cost per read and per wakeup. Spread over
// kServers connections to kServers server processes, the official client is bound by its own pace and ours comes
// close to the servers' pace taken together (it is still the servers that stop it: with eight it goes faster yet):
// that is the throughput and CPU line the ratio row carries. Both clients send the same payload, the same number of
// events per burst, in the same order over the same connections.
#include <poll.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/PumpWait.h"
#include "platform/log/Log.h"
#include "platform/net/socketio/SocketIOClient.h"
#include "support/NodeProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmup = 500;
constexpr int kRounds = 5000;
constexpr int kBurst = 10000;
constexpr int kBursts = 5;  // the median burst is reported: the shared server and a busy machine add noise
constexpr int kTurns = 3;
constexpr int kServers = 4;          // server processes (and connections) of the spread bursts
constexpr int kSpreadBurst = 20000;  // events of one spread burst, dealt in turn over the connections
constexpr const char* kPayload = R"({"playerId":"u1","value":"6"})";

struct Bursts {
    double eventsPerSecond = 0;
    double cpuMsPer10k = 0;   // the client's own CPU time (user and system) per 10,000 events
    double sleepsPer10k = 0;  // times the client's process went to sleep (voluntary context switches) per 10,000
};

struct Figures {
    double medianUs = 0;
    double p99Us = 0;
    double waitingMedianUs = 0;  // ours only: round trips that sleep on the socket between polls
    double waitingP99Us = 0;
    Bursts one;     // one connection to one server process
    Bursts spread;  // kServers connections to kServers server processes
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ProcessSleeps() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_nvcsw);
}

// Takes a copy, so sorting leaves the caller's order alone. The vector must not be empty. An even
// count gives the upper of the two middle values, so 4 values yield index 2.
double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every figure's median over the runs, each on its own.
Bursts Median(const std::vector<Bursts>& runs) {
    auto median = [&](double Bursts::*field) {
        std::vector<double> values;
        for (const auto& b : runs) values.push_back(b.*field);
        return MedianOf(values);
    };
    return {median(&Bursts::eventsPerSecond), median(&Bursts::cpuMsPer10k), median(&Bursts::sleepsPer10k)};
}

Figures Median(const std::vector<Figures>& runs) {
    std::vector<double> median, p99, waitingMedian, waitingP99;
    std::vector<Bursts> one, spread;
    for (const auto& f : runs) {
        median.push_back(f.medianUs);
        p99.push_back(f.p99Us);
        waitingMedian.push_back(f.waitingMedianUs);
        waitingP99.push_back(f.waitingP99Us);
        one.push_back(f.one);
        spread.push_back(f.spread);
    }
    return {MedianOf(median),     MedianOf(p99), MedianOf(waitingMedian),
            MedianOf(waitingP99), Median(one),   Median(spread)};
}

// Sleeps until a client's socket has something to read (or at once while a write is in flight), then polls them
// all, as the frame loop does. The wait's lists are kept between calls so that the harness allocates nothing.
class Waiter {
  public:
    void WaitAndPoll(const std::vector<zt::SocketIOClient*>& clients) {
        wait_.fds.clear();
        wait_.within.reset();
        wait_.known = true;
        for (const auto& client : clients) client->AddWait(wait_);
        if (wait_.known && !wait_.fds.empty()) {
            fds_.clear();
            for (const auto& f : wait_.fds) fds_.push_back({f.fd, static_cast<short>(f.write ? POLLOUT : POLLIN), 0});
            ::poll(fds_.data(), fds_.size(), 50);
        }
        zt::SocketIOClient::PollAll();
    }

  private:
    zt::PumpWait wait_;
    std::vector<pollfd> fds_;
};

// Emits `count` events dealt in turn over `clients` and waits until every answer is back.
Bursts OurBurst(const std::vector<zt::SocketIOClient*>& clients, long* pongs, int count) {
    Waiter waiter;
    long target = *pongs + count;
    auto start = Clock::now();
    double cpuStart = ProcessCpuMs();
    double sleepsStart = ProcessSleeps();
    for (int i = 0; i < count; ++i) clients[i % clients.size()]->Emit("ping", kPayload);
    while (*pongs < target) waiter.WaitAndPoll(clients);
    const double per10k = 10000.0 / count;
    return {count / std::chrono::duration<double>(Clock::now() - start).count(), (ProcessCpuMs() - cpuStart) * per10k,
            (ProcessSleeps() - sleepsStart) * per10k};
}

bool OurClient(const std::vector<std::string>& urls, Figures* out) {
    long pongs = 0;
    std::vector<std::unique_ptr<zt::SocketIOClient>> clients;
    for (const auto& url : urls) {
        clients.push_back(std::make_unique<zt::SocketIOClient>(url));
        clients.back()->On("pong", [&](const std::string&) { ++pongs; });
        clients.back()->Connect();
    }
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->Connected(); })) {
        if (Clock::now() > deadline) return false;
        zt::SocketIOClient::PollAll();
    }
    zt::SocketIOClient& client = *clients.front();
    std::vector<zt::SocketIOClient*> all;
    for (const auto& c : clients) all.push_back(c.get());
    const std::vector<zt::SocketIOClient*> one{all.front()};
    // The round trips poll without pause, so that only the client's own cost shows; then again sleeping on the
    // socket between polls, as the frame loop does when nothing moves (and as the official client always does).
    Waiter waiter;
    auto roundTrips = [&](bool wait, double* median, double* p99) {
        auto roundTrip = [&] {
            long target = pongs + 1;
            auto start = Clock::now();
            client.Emit("ping", kPayload);
            while (pongs < target) wait ? waiter.WaitAndPoll(one) : client.Poll();
            return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        };
        for (int i = 0; i < kWarmup; ++i) roundTrip();
        std::vector<double> samples;
        samples.reserve(kRounds);
        for (int i = 0; i < kRounds; ++i) samples.push_back(roundTrip());
        std::sort(samples.begin(), samples.end());
        *median = samples[samples.size() / 2];
        *p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    };
    roundTrips(false, &out->medianUs, &out->p99Us);
    roundTrips(true, &out->waitingMedianUs, &out->waitingP99Us);

    // The bursts: between polls the client sleeps on its sockets as the frame loop does, so its CPU time is its
    // own work (the official client's event loop sleeps the same way).
    auto bursts = [&](const std::vector<zt::SocketIOClient*>& over, int count) {
        std::vector<Bursts> runs;
        for (int b = 0; b < kBursts; ++b) runs.push_back(OurBurst(over, &pongs, count));
        return Median(runs);
    };
    out->one = bursts(one, kBurst);
    out->spread = bursts(all, kSpreadBurst);
    return true;
}

bool OfficialClient(const std::vector<std::string>& urls, Figures* out, std::string* error) {
    std::string joined;
    for (const auto& url : urls) joined += (joined.empty() ? "" : ",") + url;
    auto process =
        zt::test::NodeProcess::Start("bench/socketio_rtt/node_client.js",
                                     {joined, std::to_string(kRounds), std::to_string(kBurst), std::to_string(kBursts),
                                      std::to_string(kWarmup), kPayload, std::to_string(kSpreadBurst)},
                                     error, std::chrono::seconds(120));
    if (!process) return false;
    auto result = nlohmann::json::parse(process->FirstLine(), nullptr, false);
    if (!result.is_object() || !result.contains("median_us")) {
        *error = "socket.io-client said: " + process->FirstLine();
        return false;
    }
    out->medianUs = result["median_us"].get<double>();
    out->p99Us = result["p99_us"].get<double>();
    auto bursts = [&](const char* name) {
        const auto& b = result[name];
        return Bursts{b.value("events_per_s", 0.0), b.value("cpu_ms_per_10k", 0.0), b.value("sleeps_per_10k", 0.0)};
    };
    if (!result.contains("one") || !result.contains("spread")) {
        *error = "socket.io-client said: " + process->FirstLine();
        return false;
    }
    out->one = bursts("one");
    out->spread = bursts("spread");
    return true;
}

void PrintBursts(const std::string& label, const Bursts& b) {
    std::printf("%-46s %10.0f %12.1f %12.0f\n", label.c_str(), b.eventsPerSecond, b.cpuMsPer10k, b.sleepsPer10k);
}

double Ratio(double higherWins, double lowerWins) {
    return lowerWins > 0 ? higherWins / lowerWins : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    // --ours-only: our client's turns alone (to profile it with perf or strace).
    const bool oursOnly = argc > 1 && std::string(argv[1]) == "--ours-only";
    zt::Log::SetSink([](zt::LogLevel level, const std::string& line) {
        if (level != zt::LogLevel::Info) std::fprintf(stderr, "%s\n", line.c_str());
    });
    if (auto missing = zt::test::NodeProcess::MissingPrerequisite(); !missing.empty()) {
        std::printf("socketio_rtt: skipped: %s\n", missing.c_str());
        return 0;
    }
    std::string error;
    std::vector<std::unique_ptr<zt::test::NodeProcess>> servers;
    std::vector<std::string> urls;
    for (int i = 0; i < kServers; ++i) {
        servers.push_back(zt::test::NodeProcess::Start("bench/socketio_rtt/bench_server.js", {}, &error));
        if (!servers.back() || servers.back()->Port() == 0) {
            std::printf("socketio_rtt: cannot start the server: %s\n", error.c_str());
            return 1;
        }
        urls.push_back("http://127.0.0.1:" + std::to_string(servers.back()->Port()) + "/");
    }

    // The two clients take turns, and each figure is the median over the turns, so that a busy moment of the
    // machine does not land on one client only.
    std::vector<Figures> oursRuns;
    std::vector<Figures> officialRuns;
    // Who goes first changes from turn to turn: the first client of a run meets servers that node has not yet
    // optimised.
    for (int turn = 0; turn < kTurns; ++turn) {
        auto ourTurn = [&] {
            Figures figures;
            if (!OurClient(urls, &figures)) {
                std::printf("socketio_rtt: our client did not connect\n");
                return false;
            }
            oursRuns.push_back(figures);
            if (oursOnly) {
                std::printf(
                    "zentaro SocketIOClient: median %.1f us, p99 %.1f us; waiting: median %.1f us, p99 %.1f us\n",
                    figures.medianUs, figures.p99Us, figures.waitingMedianUs, figures.waitingP99Us);
                PrintBursts("  one connection", figures.one);
                PrintBursts("  spread", figures.spread);
            }
            return true;
        };
        auto officialTurn = [&] {
            if (oursOnly) return true;
            Figures figures;
            if (!OfficialClient(urls, &figures, &error)) {
                std::printf("socketio_rtt: socket.io-client failed: %s\n", error.c_str());
                return false;
            }
            officialRuns.push_back(figures);
            return true;
        };
        const bool ok = turn % 2 == 0 ? ourTurn() && officialTurn() : officialTurn() && ourTurn();
        if (!ok) return 1;
    }
    if (oursOnly) return 0;
    Figures ours = Median(oursRuns);
    Figures official = Median(officialRuns);
    std::printf("Socket.IO events against the official server (node), both clients in one run, on loopback\n");
    std::printf("payload %s;\n", kPayload);
    std::printf("round trips: %d in a row after %d warm-up, over one connection, ours polling without pause (below:\n",
                kRounds, kWarmup);
    std::printf("ours sleeping between polls);\n");
    std::printf("events/s and CPU (user + system, per 10,000 events): median of %d bursts of %d events dealt in turn\n",
                kBursts, kSpreadBurst);
    std::printf("over %d connections to %d server processes (one server process is the bottleneck: see below);\n",
                kServers, kServers);
    std::printf("each figure the median of %d turns per client, the clients taking turns to go first\n\n", kTurns);
    std::printf("%-26s %12s %12s %14s %18s\n", "client", "median (us)", "p99 (us)", "events/s", "CPU ms/10k events");
    std::printf("%-26s %12.1f %12.1f %14.0f %18.1f\n", "zentaro SocketIOClient", ours.medianUs, ours.p99Us,
                ours.spread.eventsPerSecond, ours.spread.cpuMsPer10k);
    std::printf("%-26s %12.1f %12.1f %14.0f %18.1f\n", "socket.io-client (node)", official.medianUs, official.p99Us,
                official.spread.eventsPerSecond, official.spread.cpuMsPer10k);
    std::printf("%-26s %11.2fx %11.2fx %13.2fx %17.2fx\n", "ratio (higher: ours wins)",
                Ratio(official.medianUs, ours.medianUs), Ratio(official.p99Us, ours.p99Us),
                Ratio(ours.spread.eventsPerSecond, official.spread.eventsPerSecond),
                Ratio(official.spread.cpuMsPer10k, ours.spread.cpuMsPer10k));
    std::printf("\nround trips of ours sleeping on its socket between polls (the official client's always do):\n");
    std::printf("%-26s %12.1f %12.1f\n", "zentaro SocketIOClient", ours.waitingMedianUs, ours.waitingP99Us);
    std::printf("%-26s %11.2fx %11.2fx\n", "against the official", Ratio(official.medianUs, ours.waitingMedianUs),
                Ratio(official.p99Us, ours.waitingP99Us));
    std::printf("\nthe bursts in detail (sleeps: the times the client's process went to sleep, voluntary context\n");
    std::printf("switches). Over one connection to one server process, the server's own pace bounds both clients,\n");
    std::printf("and a client that keeps up with it reads its events nearly one by one as they come, a wait and\n");
    std::printf("a read (with its TCP acknowledgement) for every event or two, and sleeps between some of them.\n");
    std::printf("%-46s %10s %12s %12s\n", "", "events/s", "CPU ms/10k", "sleeps/10k");
    const std::string spread = std::to_string(kServers) + " connections, " + std::to_string(kServers) + " servers";
    PrintBursts("zentaro SocketIOClient, " + spread, ours.spread);
    PrintBursts("socket.io-client (node), " + spread, official.spread);
    PrintBursts("zentaro SocketIOClient, 1 connection", ours.one);
    PrintBursts("socket.io-client (node), 1 connection", official.one);
    std::printf("%-46s %9.2fx %11.2fx\n", "1 connection, ours against the official client",
                Ratio(ours.one.eventsPerSecond, official.one.eventsPerSecond),
                Ratio(official.one.cpuMsPer10k, ours.one.cpuMsPer10k));
    return 0;
}
