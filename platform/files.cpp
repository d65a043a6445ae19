// Files in the current directory: case-blind look-up, listing by extension, deletion,
// atomic replacement, little-endian binary fields and text items.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/basic_io.h"

namespace platform {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isRegularFile(const std::string& name) {
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Names in the current directory, in directory order.
std::vector<std::string> directoryNames() {
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        names.push_back(std::move(n));
    }
    ::closedir(dir);
    return names;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) return false;
    }
    return true;
}

std::optional<std::string> findFile(std::string_view name) {
    if (!isPlainFileName(name)) return std::nullopt;
    std::string exact(name);
    if (isRegularFile(exact)) return exact;
    for (const std::string& n : directoryNames())
        if (sameIgnoringCase(n, name) && isRegularFile(n)) return n;
    return std::nullopt;
}

bool fileExists(std::string_view name) { return findFile(name).has_value(); }

std::vector<std::string> listFiles(std::string_view ext) {
    std::vector<std::string> out;
    std::string suffix = "." + std::string(ext);
    for (const std::string& n : directoryNames()) {
        if (n.size() <= suffix.size()) continue;
        if (!sameIgnoringCase(std::string_view(n).substr(n.size() - suffix.size()), suffix)) continue;
        if (isRegularFile(n)) out.push_back(n);
    }
    return out;
}

bool deleteFile(std::string_view name) {
    auto found = findFile(name);
    if (!found) return true;
    return ::unlink(found->c_str()) == 0 || errno == ENOENT;
}

bool readFile(std::string_view name, std::vector<uint8_t>& bytes) {
    auto found = findFile(name);
    if (!found) return false;
    int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bytes.clear();
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

bool replaceFile(std::string_view name, const std::vector<uint8_t>& bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!isPlainFileName(name)) return fail("not a plain file name: " + std::string(name));
    std::string target = findFile(name).value_or(std::string(name));
    std::string temp = "." + target + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(target + ": " + std::strerror(errno));
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    int err = errno;
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(target + ": " + std::strerror(err));
    }
    return true;
}

void ByteWriter::float32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void ByteWriter::int16(int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    bytes_.push_back(static_cast<uint8_t>(u & 0xff));
    bytes_.push_back(static_cast<uint8_t>(u >> 8));
}

void ByteWriter::text(std::string_view s, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes_.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : ' ');
}

float ByteReader::float32() {
    if (remaining() < 4) {
        ok_ = false;
        pos_ = bytes_.size();
        return 0.0f;
    }
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

int16_t ByteReader::int16() {
    if (remaining() < 2) {
        ok_ = false;
        pos_ = bytes_.size();
        return 0;
    }
    uint16_t u = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return static_cast<int16_t>(u);
}

std::string ByteReader::text(size_t width) {
    if (remaining() < width) {
        ok_ = false;
        pos_ = bytes_.size();
        return {};
    }
    std::string s(bytes_.begin() + static_cast<long>(pos_), bytes_.begin() + static_cast<long>(pos_ + width));
    pos_ += width;
    return s;
}

bool ItemReader::atEnd() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
        ++pos_;
    return pos_ >= text_.size() || text_[pos_] == '\x1a';
}

bool ItemReader::nextText(std::string& item) {
    item.clear();
    // Blanks and line ends before an item are skipped.
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
        ++pos_;
    if (pos_ >= text_.size() || text_[pos_] == '\x1a') return false;
    if (text_[pos_] == '"') {
        size_t close = text_.find('"', pos_ + 1);
        if (close == std::string::npos) close = text_.size();
        item = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        // Up to the separator after the closing quote.
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n') ++pos_;
        if (pos_ < text_.size()) ++pos_;
        return true;
    }
    size_t end = pos_;
    while (end < text_.size() && text_[end] != ',' && text_[end] != '\n' && text_[end] != '\r') ++end;
    item = text_.substr(pos_, end - pos_);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    pos_ = end;
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == ',' || text_[pos_] == '\n')) ++pos_;
    return true;
}

bool ItemReader::nextNumber(float& value) {
    std::string item;
    if (!nextText(item)) return false;
    value = numberAtStart(item);
    return true;
}

std::vector<uint8_t> dosText(std::string_view text) {
    std::vector<uint8_t> out;
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(static_cast<uint8_t>(c));
    }
    return out;
}

}  // namespace platform
