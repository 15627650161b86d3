#pragma once

#include <memory>
#include <string>

namespace engine {

// An exclusive lock on a profile file for as long as this object lives, so
// that two processes never write one profile from their own memory. The lock
// is flock() on "<profile>.lock" beside the profile (the profile itself may be
// renamed aside when damaged, so it cannot carry the lock). The lock file is
// left in place: removing it would let a third process lock a new inode while
// the first still holds the old one.
class ProfileLock {
public:
    enum class Result {
        Held,         // this process holds the lock
        InUse,        // another process holds it
        Unavailable,  // no lock file could be made (the store reports its own trouble)
    };

    // Takes the lock without waiting. `lock` is set only on Held; `why` says
    // what went wrong otherwise.
    static Result acquire(const std::string& profilePath, std::unique_ptr<ProfileLock>& lock,
                          std::string& why);
    static std::string lockPathFor(const std::string& profilePath);

    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
