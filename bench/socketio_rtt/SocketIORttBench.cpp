// Event round trip and burst throughput of our SocketIOClient next to the official socket.io-client (node), both
// against the same official socket.io server on loopback, in one run. Prints a table; never fails a build.
#include <poll.h>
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
constexpr const char* kPayload = R"({"playerId":"u1","value":"6"})";

struct Figures {
    double medianUs = 0;
    double p99Us = 0;
    double eventsPerSecond = 0;
    double cpuMsPer10k = 0;  // the client's own CPU time (user and system) per 10,000 events of the bursts
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures Median(const std::vector<Figures>& runs) {
    std::vector<double> median, p99, rate, cpu;
    for (const auto& f : runs) {
        median.push_back(f.medianUs);
        p99.push_back(f.p99Us);
        rate.push_back(f.eventsPerSecond);
        cpu.push_back(f.cpuMsPer10k);
    }
    return {MedianOf(median), MedianOf(p99), MedianOf(rate), MedianOf(cpu)};
}

// Sleeps until the client's socket has something to read (or at once while a write is in flight), then polls.
void WaitAndPoll(zt::SocketIOClient& client) {
    zt::PumpWait wait;
    client.AddWait(wait);
    if (wait.known && !wait.fds.empty()) {
        std::vector<pollfd> fds;
        for (const auto& f : wait.fds) fds.push_back({f.fd, static_cast<short>(f.write ? POLLOUT : POLLIN), 0});
        ::poll(fds.data(), fds.size(), 50);
    }
    client.Poll();
}

bool OurClient(const std::string& url, Figures* out) {
    zt::SocketIOClient client(url);
    long pongs = 0;
    client.On("pong", [&](const std::string&) { ++pongs; });
    client.Connect();
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!client.Connected()) {
        if (Clock::now() > deadline) return false;
        client.Poll();
    }
    // The frame loop polls once per frame; here it polls without pause so only the client's own cost shows.
    auto roundTrip = [&] {
        long target = pongs + 1;
        auto start = Clock::now();
        client.Emit("ping", kPayload);
        while (pongs < target) client.Poll();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    for (int i = 0; i < kWarmup; ++i) roundTrip();
    std::vector<double> samples;
    samples.reserve(kRounds);
    for (int i = 0; i < kRounds; ++i) samples.push_back(roundTrip());
    std::sort(samples.begin(), samples.end());
    out->medianUs = samples[samples.size() / 2];
    out->p99Us = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];

    // The bursts: between polls the client sleeps on its socket as the frame loop does, so its CPU time is its own
    // work (the official client's event loop sleeps the same way).
    std::vector<double> rates, cpu;
    for (int b = 0; b < kBursts; ++b) {
        long target = pongs + kBurst;
        auto start = Clock::now();
        double cpuStart = ProcessCpuMs();
        for (int i = 0; i < kBurst; ++i) client.Emit("ping", kPayload);
        while (pongs < target) WaitAndPoll(client);
        cpu.push_back((ProcessCpuMs() - cpuStart) * 10000.0 / kBurst);
        rates.push_back(kBurst / std::chrono::duration<double>(Clock::now() - start).count());
    }
    out->eventsPerSecond = MedianOf(rates);
    out->cpuMsPer10k = MedianOf(cpu);
    return true;
}

bool OfficialClient(const std::string& url, Figures* out, std::string* error) {
    auto process = zt::test::NodeProcess::Start("bench/socketio_rtt/node_client.js",
                                                {url, std::to_string(kRounds), std::to_string(kBurst),
                                                 std::to_string(kBursts), std::to_string(kWarmup), kPayload},
                                                error, std::chrono::seconds(120));
    if (!process) return false;
    auto result = nlohmann::json::parse(process->FirstLine(), nullptr, false);
    if (!result.is_object() || !result.contains("median_us")) {
        *error = "socket.io-client said: " + process->FirstLine();
        return false;
    }
    out->medianUs = result["median_us"].get<double>();
    out->p99Us = result["p99_us"].get<double>();
    out->eventsPerSecond = result["events_per_s"].get<double>();
    out->cpuMsPer10k = result.value("cpu_ms_per_10k", 0.0);
    return true;
}

}  // namespace

int main() {
    zt::Log::SetSink([](zt::LogLevel level, const std::string& line) {
        if (level != zt::LogLevel::Info) std::fprintf(stderr, "%s\n", line.c_str());
    });
    if (auto missing = zt::test::NodeProcess::MissingPrerequisite(); !missing.empty()) {
        std::printf("socketio_rtt: skipped: %s\n", missing.c_str());
        return 0;
    }
    std::string error;
    auto server = zt::test::NodeProcess::Start("bench/socketio_rtt/bench_server.js", {}, &error);
    if (!server || server->Port() == 0) {
        std::printf("socketio_rtt: cannot start the server: %s\n", error.c_str());
        return 1;
    }
    std::string url = "http://127.0.0.1:" + std::to_string(server->Port()) + "/";

    // The two clients take turns, and each figure is the median over the turns, so that a busy moment of the
    // machine does not land on one client only.
    std::vector<Figures> oursRuns;
    std::vector<Figures> officialRuns;
    for (int turn = 0; turn < kTurns; ++turn) {
        Figures figures;
        if (!OurClient(url, &figures)) {
            std::printf("socketio_rtt: our client did not connect\n");
            return 1;
        }
        oursRuns.push_back(figures);
        if (!OfficialClient(url, &figures, &error)) {
            std::printf("socketio_rtt: socket.io-client failed: %s\n", error.c_str());
            return 1;
        }
        officialRuns.push_back(figures);
    }
    Figures ours = Median(oursRuns);
    Figures official = Median(officialRuns);
    std::printf("Socket.IO event round trip over one loopback connection to the official server\n");
    std::printf("payload %s; %d sequential round trips after %d warm-up; events/s: median of %d bursts of %d;\n",
                kPayload, kRounds, kWarmup, kBursts, kBurst);
    std::printf("each figure the median of %d alternating turns per client\n\n", kTurns);
    std::printf("%-26s %12s %12s %14s %18s\n", "client", "median (us)", "p99 (us)", "events/s", "CPU ms/10k events");
    std::printf("%-26s %12.1f %12.1f %14.0f %18.1f\n", "zentaro SocketIOClient", ours.medianUs, ours.p99Us,
                ours.eventsPerSecond, ours.cpuMsPer10k);
    std::printf("%-26s %12.1f %12.1f %14.0f %18.1f\n", "socket.io-client (node)", official.medianUs, official.p99Us,
                official.eventsPerSecond, official.cpuMsPer10k);
    std::printf("%-26s %11.2fx %11.2fx %13.2fx %17.2fx\n", "ratio (higher: ours wins)",
                official.medianUs / ours.medianUs, official.p99Us / ours.p99Us,
                ours.eventsPerSecond / official.eventsPerSecond,
                ours.cpuMsPer10k > 0 ? official.cpuMsPer10k / ours.cpuMsPer10k : 0.0);
    return 0;
}
