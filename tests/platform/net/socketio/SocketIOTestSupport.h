#pragma once
// Shared pieces of the Socket.IO tests: a recorder of everything a client reports, and polling until a condition
// holds (with a generous limit, so a slow machine fails nothing; no test measures time).
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/socketio/SocketIOClient.h"
#include "support/NodeProcess.h"

namespace zt::test {

struct Recorder {
    std::vector<std::pair<std::string, std::string>> events;
    std::vector<std::string> disconnects;
    std::vector<std::string> errors;
    int connected = 0;

    void Attach(SocketIOClient& client, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            client.On(name, [this, n = std::string(name)](const std::string& arg) { events.emplace_back(n, arg); });
        }
        client.OnConnected([this] { ++connected; });
        client.OnDisconnected([this](const std::string& reason) { disconnects.push_back(reason); });
        client.OnError([this](const std::string& text) { errors.push_back(text); });
    }
    [[nodiscard]] int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name;
        return n;
    }
    // The argument of the last event with this name, parsed; null when there is none.
    [[nodiscard]] nlohmann::json Last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->first == name) return nlohmann::json::parse(it->second);
        }
        return nullptr;
    }
};

template <typename Pred>
bool PollUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        SocketIOClient::PollAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Polls for a while regardless, for checks that something does NOT happen.
inline void PollFor(std::chrono::milliseconds span) {
    PollUntil([] { return false; }, span);
}

class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto missing = NodeProcess::MissingPrerequisite(); !missing.empty()) GTEST_SKIP() << missing;
    }
    std::unique_ptr<NodeProcess> StartNode(const std::string& script, const std::vector<std::string>& args = {}) {
        std::string error;
        auto process = NodeProcess::Start(script, args, &error);
        EXPECT_TRUE(process && process->Port() > 0) << error;
        return process && process->Port() > 0 ? std::move(process) : nullptr;
    }
    static std::string Url(int port, const std::string& nsp = "/", const char* scheme = "http",
                           const char* host = "127.0.0.1") {
        return std::string(scheme) + "://" + host + ":" + std::to_string(port) + nsp;
    }
};

}  // namespace zt::test
