#pragma once
// Phone numbers for the end-to-end tests' accounts. Tests of several folders run at once against one development
// server, and two bots that sign up with the same number use up each other's code, so a number is made from the
// process id (no two processes running at the same time share one) and a counter of the process, after a leading
// digit that each test folder keeps for itself.
#include <unistd.h>

#include <atomic>
#include <string>

namespace zt::test {

inline std::string UniquePhone(char leadingDigit) {
    static std::atomic<long long> counter{0};
    // Process ids stay below 2^22 on Linux, so pid * 100 + k (k < 100) fits in the nine digits after the first.
    const long long n = (static_cast<long long>(getpid()) * 100 + counter++ % 100) % 1000000000LL;
    std::string digits = std::to_string(n);
    digits.insert(0, 9 - digits.size(), '0');
    return std::string(1, leadingDigit) + digits;
}

}  // namespace zt::test
