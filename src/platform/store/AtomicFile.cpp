/*
 * Replaces or creates a file by completing a temporary one first and giving it the final name
 * last. In Write the order matters: all bytes, then fsync, then close, then rename or link, and
 * the folder sync at the end, so the name never points at unfinished data. Read collects the whole
 * file and tells a missing file from one that could not be read.
 */
#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <random>

namespace zt {
namespace {

std::string Describe(std::string_view step, const std::filesystem::path& path, int err) {
    std::string text(step);
    text += ": ";
    text += std::strerror(err);
    text += " (";
    text += path.string();
    text += ")";
    return text;
}

// The name stays in the target's folder because rename and link cannot cross file systems. O_EXCL
// in Write turns a name clash into an error instead of reusing a file.
std::filesystem::path TempNameBeside(const std::filesystem::path& path) {
    static std::mt19937_64 generator{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp-%016llx", static_cast<unsigned long long>(generator()));
    std::filesystem::path temp = path;
    temp += suffix;
    return temp;
}

// One write may take only part of the data: if 4096 of 10000 bytes go out, the loop continues with
// the other 5904. On false, errno still holds the cause for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; failure here is not fatal (the data file is already complete).
void SyncFolder(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent path, so its folder is the current one.
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, mode_t mode, Replace replace,
                       std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    std::filesystem::path temp = TempNameBeside(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return fail(Describe("create", temp, errno));
    if (!WriteAll(fd, bytes)) {
        // Saved first, since close and unlink may overwrite errno.
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(Describe("write", temp, err));
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(Describe("fsync", temp, err));
    }
    // Some file systems report a failed write only at close, so this is checked before the file
    // gets its final name.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(Describe("close", temp, err));
    }
    if (replace == Replace::Yes) {
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            int err = errno;
            ::unlink(temp.c_str());
            return fail(Describe("rename", path, err));
        }
    } else {
        // link() never overwrites, so of two racing creators exactly one wins and the other sees EEXIST.
        if (::link(temp.c_str(), path.c_str()) != 0) {
            int err = errno;
            ::unlink(temp.c_str());
            return fail(Describe(err == EEXIST ? "exists" : "link", path, err));
        }
        ::unlink(temp.c_str());
    }
    SyncFolder(path);
    return true;
}

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& path) {
    ReadResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // The status starts as Failed, so other errors need only their text.
        if (errno == ENOENT) {
            result.status = ReadStatus::Missing;
        } else {
            result.error = Describe("open", path, errno);
        }
        return result;
    }
    char buffer[8192];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = Describe("read", path, errno);
            // Bytes read before the error are dropped, so a failed read never looks like a short
            // file.
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        // Zero marks the end of the file; an empty file therefore gives Ok with no bytes.
        if (got == 0) break;
        result.bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

}  // namespace zt
