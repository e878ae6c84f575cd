#pragma once
// AtomicFile reads and writes whole small files (the preference stores, the device key) so that a crash or a full
// disk never leaves half a file in place: a write goes to a fresh temporary file in the same folder, is flushed to
// disk, and only then takes the target's name. Stateless; main thread (any thread, as it holds nothing).
#include <sys/types.h>
#include <filesystem>
#include <string>
#include <string_view>

namespace zt {

class AtomicFile {
  public:
    enum class Replace { Yes, No };
    enum class ReadStatus { Ok, Missing, Failed };

    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        std::string bytes;
        std::string error;  // why reading failed, when status is Failed
    };

    // Writes bytes under path. The temporary file is created with `mode` from the start (never widened later).
    // Replace::No refuses to overwrite an existing file (the error then begins with "exists"). On failure nothing at
    // path changes, the temporary file is removed and *error (if given) says which step failed.
    [[nodiscard]] static bool Write(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                                    Replace replace, std::string* error = nullptr);

    [[nodiscard]] static ReadResult Read(const std::filesystem::path& path);
};

}  // namespace zt
