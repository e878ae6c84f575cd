#pragma once
// TempFolder is a fresh private folder under the system's temporary folder for one test (a data folder, a
// download target, a server's database), removed with everything in it when the object goes, unless the test
// failed and asked to keep it for a look. Main thread only.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace zt::test {

class TempFolder {
  public:
    enum class Keep { Never, OnFailure };

    // `prefix` names the folder ("zt-store" gives /tmp/zt-store-XXXXXX); an empty path when it cannot be made.
    explicit TempFolder(const std::string& prefix = "zt-test", Keep keep = Keep::Never) : keep_(keep) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder " << pattern;
    }
    ~TempFolder() {
        if (path_.empty()) return;
        if (keep_ == Keep::OnFailure && ::testing::Test::HasFailure()) {
            std::cerr << "kept " << path_ << " for a look\n";
            return;
        }
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
    Keep keep_;
};

}  // namespace zt::test
