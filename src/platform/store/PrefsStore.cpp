/*
 * Keeps a map in memory and one file in step with it. Load goes through read, Unseal and Decode,
 * and a failure in any of them ends in SetAside with the map empty. Save goes the other way with
 * the whole map: Encode, Seal, atomic write. unsaved_ is set before a change is saved and cleared
 * only by a save that succeeds, so after a failure the next SetString or Delete writes again even
 * if it changes nothing itself.
 */
#include "platform/store/PrefsStore.h"

#include "platform/log/Log.h"
#include "platform/store/AtomicFile.h"

#include <system_error>

namespace zt {

PrefsStore::PrefsStore(std::filesystem::path file, std::string kind) : file_(std::move(file)), kind_(std::move(kind)) {}

void PrefsStore::Load() {
    entries_.clear();
    AtomicFile::ReadResult read = AtomicFile::Read(file_);
    if (read.status == AtomicFile::ReadStatus::Missing) return;  // first start
    if (read.status == AtomicFile::ReadStatus::Failed) {
        SetAside(read.error);  // moved aside rather than overwritten by the next save
        return;
    }
    std::string reason;
    std::optional<std::string> text = Unseal(read.bytes, &reason);
    if (!text) {
        SetAside(reason);
        return;
    }
    std::optional<PrefsCodec::Entries> entries = PrefsCodec::Decode(*text);
    if (!entries) {
        SetAside("the content is not a preference list (cut short or damaged)");
        return;
    }
    // The map is filled only from a text that decoded completely, never from part of one.
    entries_ = std::move(*entries);
}

void PrefsStore::SetAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    // Appends to the whole name, so prefs.enc becomes prefs.enc.bad. The rename replaces an
    // earlier .bad file, so only the latest is kept.
    aside += ".bad";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    Log::Warning(kind_ + ": " + file_.string() + " is unreadable (" + reason + "); starting empty" +
                 (ec ? std::string(", and it could not be moved aside: ") + ec.message()
                     : ", the old file is kept as " + aside.string()));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto found = entries_.find(key);
    return found == entries_.end() ? std::string(fallback) : found->second;
}

bool PrefsStore::Has(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    auto found = entries_.find(key);
    // An equal value skips the write only when the file is known to match memory.
    if (found != entries_.end() && found->second == value && !unsaved_) return true;
    if (found == entries_.end()) {
        entries_.emplace(std::string(key), std::string(value));
    } else {
        found->second.assign(value);
    }
    unsaved_ = true;
    return Save();
}

bool PrefsStore::Delete(std::string_view key) {
    auto found = entries_.find(key);
    // After a failed save even an absent key leads to a write, so that true means the file matches
    // the map.
    if (found == entries_.end() && !unsaved_) return true;
    if (found != entries_.end()) entries_.erase(found);
    unsaved_ = true;
    return Save();
}

bool PrefsStore::Save() {
    std::string reason;
    std::optional<std::string> bytes = Seal(PrefsCodec::Encode(entries_), &reason);
    if (!bytes) {
        Log::Error(kind_ + ": cannot save the store: " + reason);
        return false;
    }
    std::string error;
    if (!AtomicFile::Write(file_, *bytes, FileMode(), AtomicFile::Replace::Yes, &error)) {
        Log::Error(kind_ + ": cannot save the store: " + error);
        return false;
    }
    unsaved_ = false;
    return true;
}

}  // namespace zt
