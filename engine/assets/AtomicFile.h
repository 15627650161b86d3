#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Writes a whole file so that the name holds either its old content or all of
// the new one, never a cut part: the bytes go to a temporary file beside the
// target, are flushed to disk, and the temporary is renamed over the target.
// Every write, flush, close and rename is checked. A target that exists but
// is not a regular file (a device, a pipe) is written in place, as nothing can
// be renamed over it. A symbolic link is followed, so the link stays.
class AtomicFile {
public:
    // False with `why` set (the failing step and the system's reason) on any
    // failure; the temporary file is then removed.
    static bool write(const std::string& path, const void* data, std::size_t size,
                      std::string& why);
};

}  // namespace engine
