/*
 * Writes a download under a temporary name and moves it onto the target in one step. An fd_ of -1
 * means closed and an empty temp_ means nothing is left to remove; Discard() tests both, so it may
 * be called repeatedly and after Commit().
 */
#include "platform/net/http/PartFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zt {

std::unique_ptr<PartFile> PartFile::Create(const std::filesystem::path& target, std::string* error) {
    // Kept in the target's directory because rename() cannot cross file systems.
    std::string pattern = target.string() + ".part-XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) {
        *error = std::string("download: cannot create ") + pattern + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<PartFile>(new PartFile(fd, target, pattern));
}

PartFile::PartFile(int fd, std::filesystem::path target, std::filesystem::path temp)
    : fd_(fd), target_(std::move(target)), temp_(std::move(temp)) {}

PartFile::~PartFile() {
    Discard();
}

void PartFile::Fail(const char* step, int err) {
    error_ = std::string(step) + ": " + std::strerror(err) + " (" + temp_.string() + ")";
}

bool PartFile::Write(const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("write", errno);
            return false;
        }
        // write() may take fewer bytes than asked for; the loop goes on with the rest.
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool PartFile::Commit() {
    if (fd_ < 0) return false;
    // Synced before the rename, so the target name is not given to content still waiting to reach
    // the disk.
    if (::fsync(fd_) != 0) {
        Fail("fsync", errno);
        Discard();
        return false;
    }
    int closed = ::close(fd_);
    // Cleared even when close() failed, or Discard() would close the same number again.
    fd_ = -1;
    if (closed != 0) {
        Fail("close", errno);
        Discard();
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = std::string("rename: ") + std::strerror(errno) + " (" + target_.string() + ")";
        Discard();
        return false;
    }
    temp_.clear();
    return true;
}

void PartFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace zt
