// A test fixture that runs each test in a fresh empty directory, and small file helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace kvtest {

class InTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        old_ = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("kvcommon-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }

    static void writeText(const std::string& name, const std::string& text) {
        ASSERT_TRUE(platform::replaceFile(name, std::vector<uint8_t>(text.begin(), text.end())));
    }
    static std::vector<uint8_t> bytesOf(const std::string& name) {
        std::vector<uint8_t> b;
        EXPECT_TRUE(platform::readFile(name, b)) << name;
        return b;
    }
    static std::string textOf(const std::string& name) {
        auto b = bytesOf(name);
        return std::string(b.begin(), b.end());
    }

    std::filesystem::path old_, dir_;
};

}  // namespace kvtest
