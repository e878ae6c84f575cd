#pragma once
// PartFile is the temporary file a download is written into: created beside its target with mode 0600, renamed
// onto the target only when the whole body arrived, and removed in every other case (also when the object goes
// without Commit). Owned by HttpClient for one transfer; main thread only.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace zt {

class PartFile {
  public:
    // Nothing when the file cannot be created; *error then names the step and the reason.
    [[nodiscard]] static std::unique_ptr<PartFile> Create(const std::filesystem::path& target, std::string* error);

    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    ~PartFile();

    // False on a write error; Error() then says why.
    [[nodiscard]] bool Write(const char* data, size_t size);
    // Flushes and renames onto the target; false (and Error()) on failure, the temporary file then being removed.
    [[nodiscard]] bool Commit();
    void Discard();

    [[nodiscard]] const std::string& Error() const { return error_; }

  private:
    PartFile(int fd, std::filesystem::path target, std::filesystem::path temp);
    void Fail(const char* step, int err);

    int fd_;
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::string error_;
};

}  // namespace zt
