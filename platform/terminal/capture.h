// A stand-in for a terminal's output line, for tests and benchmarks: collects the bytes a
// frontend writes so that they can be counted and fed to a terminal emulator.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // The stream to hand to the frontend as its output.
    std::FILE* file() const { return file_; }
    // The bytes written since the last call; they are then forgotten.
    std::string take();

private:
    std::FILE* file_ = nullptr;
    int fd_ = -1;
};

}  // namespace platform
