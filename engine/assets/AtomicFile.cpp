/*
 * Replaces a file by building the new version beside it and renaming that over the old one.
 * write() settles the real target and its mode, hands an existing target that is not a regular
 * file to writeInPlace(), and otherwise runs a chain of steps guarded by ok. The first failing
 * step leaves its message in why and stops the later ones, but the temporary is still closed and
 * removed.
 */
#include "engine/assets/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::string reason(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped. A return of
// 0 sets no errno; EIO stands in so that the message names a cause.
bool writeAll(int fd, const unsigned char* data, std::size_t size, std::string& why) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            why = reason("write");
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

bool closeChecked(int fd, std::string& why) {
    if (::close(fd) != 0 && errno != EINTR) {
        why = reason("close");
        return false;
    }
    return true;
}

// Devices and pipes: written where they are.
bool writeInPlace(const std::string& path, const void* data, std::size_t size, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        why = reason("open");
        return false;
    }
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size, why);
    std::string closeWhy;
    if (!closeChecked(fd, closeWhy) && ok) ok = (why = closeWhy, false);
    return ok;
}

// The mode a new file gets from open(..., 0666) under the current umask.
mode_t newFileMode() {
    // The umask can only be read by setting another one, so it is put straight back. A mask of 022
    // gives mode 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool AtomicFile::write(const std::string& requested, const void* data, std::size_t size,
                       std::string& why) {
    std::string path = requested;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(requested.c_str(), resolved)) path = resolved;
    }
    mode_t mode = newFileMode();
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return writeInPlace(path, data, size, why);
        mode = info.st_mode & 07777;
    }

    std::string::size_type slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Staying in the target's directory keeps the rename within one file system: "save/a.json" is
    // built as "save/.a.json.tmp-XXXXXX", with the X's filled in by mkostemp.
    std::string temp = dir + "." + name + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = reason("create a file beside it");
        return false;
    }
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size, why);
    // mkostemp creates the file with mode 0600, so the wanted mode has to be set explicitly.
    if (ok && ::fchmod(fd, mode) != 0) ok = (why = reason("chmod"), false);
    // The bytes must reach the disk before the rename, or a crash could leave the name on
    // incomplete content.
    if (ok && ::fsync(fd) != 0) ok = (why = reason("flush"), false);
    std::string closeWhy;
    if (!closeChecked(fd, closeWhy) && ok) ok = (why = closeWhy, false);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = (why = reason("rename"), false);
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace engine
