// Reading a whole media file before a library sees it, so that the bytes a
// check passes are the bytes decoded, and a pipe, a device or a giant file
// never holds up a frame.
#include "platform/sdl_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool read_media_file(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
    bytes->clear();
    // Opening does not wait for a writer, so a pipe is refused at once.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              uint64_t(info.st_size) <= limit;
    if (ok) bytes->resize(size_t(info.st_size));
    size_t total = 0;
    while (ok && total < bytes->size()) {
        ssize_t n = read(fd, bytes->data() + total, bytes->size() - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // shrunk while read: keep what there is
        total += size_t(n);
    }
    close(fd);
    if (!ok) bytes->clear();
    bytes->resize(total);
    return ok;
}
