// Screenshots on disk: a whole PNG or a clear error, never a truncated file passed off as done.
#ifdef SALTWIND_WINDOW

#include "platform/window/PngFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sw {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("saltwind-png-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Noise compresses badly, so the file is large enough to run into a small size limit.
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            pixels_[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
        }
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<fs::path> files() const { return {fs::directory_iterator(dir_), fs::directory_iterator()}; }
    static constexpr int kWidth = 64, kHeight = 48;
    fs::path dir_;
    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(kWidth * kHeight * 3);
};

TEST_F(PngFileTest, WritesAWholePngOverAnOldOneAndLeavesNothingElse) {
    const fs::path file = dir_ / "shot.png";
    std::ofstream(file) << "an older screenshot";
    ASSERT_EQ(writePngFile(file, kWidth, kHeight, pixels_.data()), "");
    const std::string png = readBytes(file);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    EXPECT_EQ(files(), std::vector<fs::path>{file});
}

TEST_F(PngFileTest, AFullDiskOrAMissingFolderIsAnErrorAndKeepsTheOldFile) {
    const fs::path file = dir_ / "shot.png";
    std::ofstream(file) << "an older screenshot";
    // A device that is always full, a folder that is not there, a folder in place of the file.
    for (const fs::path& bad : {fs::path("/dev/full"), dir_ / "missing" / "shot.png", dir_}) {
        const std::string error = writePngFile(bad, kWidth, kHeight, pixels_.data());
        EXPECT_NE(error.find("could not write the screenshot " + bad.string()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }

    // A disk that fills up part-way: a child writes under a file size limit of one block.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string error = writePngFile(file, kWidth, kHeight, pixels_.data());
        ::_exit(error.find("could not write the screenshot") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write past the limit was not refused";
    EXPECT_EQ(readBytes(file), "an older screenshot");
    EXPECT_EQ(files(), std::vector<fs::path>{file}) << "a temporary file was left behind";
}

} // namespace
} // namespace sw

#endif
