// A fresh directory per test, removed with everything in it afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kolcan_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = std::filesystem::canonical(pattern).string();
    }
    void TearDown() override {
        if (!previousDir_.empty()) std::filesystem::current_path(previousDir_);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // Makes the directory current until the test ends.
    void enterDir() {
        if (previousDir_.empty()) previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

    std::string dir;

private:
    std::filesystem::path previousDir_;
};
