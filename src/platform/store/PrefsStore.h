#pragma once
// PrefsStore is the common body of the two preference stores: an in-memory map of text keys to text values that
// is read from one file when the store opens and written back, atomically, on every change, so a crash never loses
// a value that SetString reported as saved. A file that cannot be read (cut short, tampered with, sealed with
// another key, or not a store file at all) is logged, moved aside to "<file>.bad", and the store starts empty; the
// next change writes a fresh good file. Subclasses decide how the text is sealed on disk. Owned by whoever opens
// the store (one instance per file); main thread only.
#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/PrefsCodec.h"

namespace zt {

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The stored text, or `fallback` when the key is absent.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // Stores the text and saves the store; false (and logged) when the file could not be written. The value is kept
    // in memory either way, and the next change tries to write the whole store again.
    bool SetString(std::string_view key, std::string_view value);
    [[nodiscard]] bool Has(std::string_view key) const;
    // Removes the key and saves; true when the store is saved afterwards (also when the key was absent).
    bool Delete(std::string_view key);
    // Writes the whole store now; false (and logged) on failure.
    bool Save();

  protected:
    // `kind` names the store in log lines ("EncryptedPrefs"). Subclasses call Load() at the end of their constructor.
    PrefsStore(std::filesystem::path file, std::string kind);
    void Load();

    // Turns the file's bytes back into codec text; on failure returns nothing and sets *reason (never a value).
    virtual std::optional<std::string> Unseal(std::string_view fileBytes, std::string* reason) = 0;
    // Turns codec text into the bytes to store; on failure returns nothing and sets *reason.
    virtual std::optional<std::string> Seal(std::string_view text, std::string* reason) = 0;
    [[nodiscard]] virtual mode_t FileMode() const { return 0600; }

    [[nodiscard]] const std::string& Kind() const { return kind_; }

  private:
    void SetAside(const std::string& reason);

    std::filesystem::path file_;
    std::string kind_;
    PrefsCodec::Entries entries_;
    bool unsaved_ = false;  // memory holds changes the file does not
};

}  // namespace zt
