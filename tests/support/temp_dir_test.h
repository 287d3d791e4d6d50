// A fresh directory per test, removed with everything in it afterwards.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/test_files.h"

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.emplace("kolcan_test");
        // Symbolic links are resolved, so dir can be compared with the path the system reports for
        // the current directory.
        dir = std::filesystem::canonical(temp_->path()).string();
    }
    void TearDown() override {
        // Leaves the directory before temp_ deletes it.
        if (!previousDir_.empty()) std::filesystem::current_path(previousDir_);
        temp_.reset();
    }
    // Makes the directory current until the test ends.
    void enterDir() {
        // Only the first call records the old directory; a second would record dir itself, and
        // TearDown would return to the directory it is about to delete.
        if (previousDir_.empty()) previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // A relative name is not placed under dir unless path() or enterDir() is used.
    static void writeFile(const std::string& name, const std::string& bytes) {
        kolcantest::writeWholeFile(name, bytes);
    }
    static std::string readFile(const std::string& name) { return kolcantest::readWholeFile(name); }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

    std::string dir;

private:
    std::optional<kolcantest::TempDirectory> temp_;
    std::filesystem::path previousDir_;
};
