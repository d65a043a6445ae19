// Case-blind look-up, listing, atomic replacement and binary fields.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "tests/fixtures/temp_dir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
using FilesTest = kvfixture::TempDirTest;

void writeRaw(const std::string& name, const std::string& content) {
    std::vector<uint8_t> b(content.begin(), content.end());
    ASSERT_TRUE(replaceFile(name, b));
}
}  // namespace

TEST_F(FilesTest, LookUpIgnoresCase) {
    writeRaw("scen.kv2", "x");
    EXPECT_TRUE(fileExists("SCEN.KV2"));
    EXPECT_EQ(findFile("Scen.Kv2").value(), "scen.kv2");
    EXPECT_FALSE(fileExists("other.kv2"));
    EXPECT_FALSE(fileExists("../scen.kv2"));
    EXPECT_FALSE(fileExists("sub/scen.kv2"));
    // Replacing under another case replaces the file that is there, not a second one.
    writeRaw("SCEN.KV2", "yy");
    EXPECT_EQ(listFiles("kv2").size(), 1u);
    std::vector<uint8_t> b;
    ASSERT_TRUE(readFile("scen.kv2", b));
    EXPECT_EQ(b.size(), 2u);
}

TEST_F(FilesTest, ListsByExtension) {
    writeRaw("A.KV2", "");
    writeRaw("b.kv2", "");
    writeRaw("c.lnd", "");
    writeRaw("dkv2", "");
    fs::create_directory("dir.kv2");
    auto names = listFiles("kv2");
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "A.KV2");
    EXPECT_EQ(names[1], "b.kv2");
    EXPECT_TRUE(deleteFile("a.kv2"));
    EXPECT_FALSE(fileExists("A.KV2"));
}

TEST_F(FilesTest, FailedReplaceLeavesTheOldFileWhole) {
    writeRaw("save.kv2", "old contents");
    // Let the write fail: files may not grow beyond 8 bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    std::vector<uint8_t> big(1000, 'n');
    std::string err;
    bool ok = replaceFile("save.kv2", big, &err);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(err.empty());
    std::vector<uint8_t> b;
    ASSERT_TRUE(readFile("save.kv2", b));
    EXPECT_EQ(std::string(b.begin(), b.end()), "old contents");
    int entries = 0;
    for (auto& e : fs::directory_iterator(".")) (void)e, ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST(Bytes, LittleEndianFieldsAndTruncation) {
    ByteWriter w;
    w.float32(1.0f);
    w.int16(-3);
    w.text("NONE", 8);
    const auto& b = w.bytes();
    ASSERT_EQ(b.size(), 14u);
    EXPECT_EQ(b[3], 0x3f);
    EXPECT_EQ(b[2], 0x80);
    EXPECT_EQ(b[4], 0xfd);
    EXPECT_EQ(b[5], 0xff);
    EXPECT_EQ(std::string(b.begin() + 6, b.end()), "NONE    ");
    ByteReader r(b);
    EXPECT_EQ(r.float32(), 1.0f);
    EXPECT_EQ(r.int16(), -3);
    EXPECT_EQ(r.text(8), "NONE    ");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.int16(), 0);
    EXPECT_FALSE(r.ok());
}

TEST(Items, NumbersAndQuotedTextsAcrossLines) {
    ItemReader r("8.5,1,\"Red, team\",\"\",12\r\n 3 , 4\n");
    std::string t;
    float v;
    ASSERT_TRUE(r.nextNumber(v));
    EXPECT_EQ(v, 8.5f);
    ASSERT_TRUE(r.nextNumber(v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(r.nextText(t));
    EXPECT_EQ(t, "Red, team");
    ASSERT_TRUE(r.nextText(t));
    EXPECT_EQ(t, "");
    ASSERT_TRUE(r.nextNumber(v));
    EXPECT_EQ(v, 12);
    ASSERT_TRUE(r.nextNumber(v));
    EXPECT_EQ(v, 3);
    ASSERT_TRUE(r.nextNumber(v));
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(r.nextNumber(v));
    EXPECT_EQ(dosText("a\nb\n").size(), 6u);
}
