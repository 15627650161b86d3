/*
 * Ties an flock() to the life of an object: acquire() makes the folder, opens the lock file and
 * locks it, and the destructor closes the descriptor.
 */
#include "engine/storage/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/storage/ProfileLocation.h"

namespace engine {

std::string ProfileLock::lockPathFor(const std::string& profilePath) {
    return profilePath + ".lock";
}

ProfileLock::Result ProfileLock::acquire(const std::string& profilePath,
                                         std::unique_ptr<ProfileLock>& lock, std::string& why) {
    // Lets go of a lock the caller passed in, so each failure below leaves `lock` null.
    lock.reset();
    if (!ProfileLocation::ensureParentDirectory(profilePath)) {
        why = std::strerror(errno);
        return Result::Unavailable;
    }
    const std::string path = lockPathFor(profilePath);
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold
    // the lock on after this object closed its own.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first because close() may change errno.
        int error = errno;
        ::close(fd);
        why = std::strerror(error);
        return error == EWOULDBLOCK ? Result::InUse : Result::Unavailable;
    }
    lock.reset(new ProfileLock(fd));
    return Result::Held;
}

ProfileLock::~ProfileLock() {
    ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace engine
