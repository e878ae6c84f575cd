/*
 * Gives the store tests their shared fixture, with byte-exact file helpers for damaging and
 * comparing files.
 */
#pragma once
// A fresh temporary data folder per test, and a capture of every log line written meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace zt::test {

class StoreTest : public ::testing::Test {
  protected:
    [[nodiscard]] int WarningCount() const { return log_.Warnings(); }
    [[nodiscard]] std::string AllLogText() const { return log_.Text(); }

    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look the same here.
    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Must stay above folder_, which is initialised from it.
    TempFolder temp_{"zt-store"};
    std::filesystem::path folder_ = temp_.Path();
    LogCapture log_;
};

}  // namespace zt::test
