// Collecting a frontend's output in an unnamed temporary file that is emptied as it is read.
#include "platform/terminal/capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace platform {

OutputCapture::OutputCapture() {
    char name[] = "/tmp/kv-terminal-XXXXXX";
    fd_ = ::mkstemp(name);
    if (fd_ < 0) throw std::runtime_error("cannot make a temporary file");
    ::unlink(name);
    // Appending, so that writes after emptying start at the beginning again.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_APPEND);
    file_ = ::fdopen(fd_, "a");
    if (!file_) throw std::runtime_error("cannot open the temporary file");
}

OutputCapture::~OutputCapture() {
    if (file_) std::fclose(file_);
}

std::string OutputCapture::take() {
    std::fflush(file_);
    off_t size = ::lseek(fd_, 0, SEEK_END);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    if (::ftruncate(fd_, 0) != 0) throw std::runtime_error("cannot empty the temporary file");
    return bytes;
}

}  // namespace platform
