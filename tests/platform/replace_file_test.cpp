// Safe replacement of files: what is written, what is kept after a failure,
// links, devices, permissions, and a full file system.
#include "platform/out/replace_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Replaces path with text; the errno of a failure, 0 on success.
int replace_with(const std::string& path, const std::string& text) {
    int error = -1;
    fwk::replace_file(
        path, [&](std::FILE* f) { return std::fputs(text.c_str(), f) >= 0; }, &error);
    return error;
}

std::size_t entries(const std::string& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(ReplaceFile, NewAndExistingFiles) {
    const std::string dir = fwk_test::fresh_dir("replace");
    const std::string path = dir + "/out.fwk";
    ASSERT_EQ(replace_with(path, "first\n"), 0);
    EXPECT_EQ(fwk_test::slurp(path), "first\n");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask));

    // An existing file keeps its mode; a file beside it with the name an
    // older version used for its temporary file is never touched.
    fs::permissions(path, fs::perms(0604));
    put(path + ".tmp", "not ours");
    ASSERT_EQ(replace_with(path, "second\n"), 0);
    EXPECT_EQ(fwk_test::slurp(path), "second\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0604));
    EXPECT_EQ(fwk_test::slurp(path + ".tmp"), "not ours");
    EXPECT_EQ(entries(dir), 2u);
}

TEST(ReplaceFile, FailuresLeaveTheTargetAsItWas) {
    const std::string dir = fwk_test::fresh_dir("replace");
    const std::string path = dir + "/keep.fwk";
    put(path, "old contents\n");
    fs::create_directory(dir + "/folder");
    fs::create_symlink("loop", dir + "/loop");
    struct Case {
        std::string target;
        int error;
    };
    const Case cases[] = {
        {dir + "/no/such/folder/out.fwk", ENOENT},
        {dir + "/folder", EISDIR},
        {dir + "/loop", ELOOP},
        {"", ENOENT},
        {dir + "/" + std::string(300, 'n'), ENAMETOOLONG},
    };
    for (const Case& c : cases) EXPECT_EQ(replace_with(c.target, "new"), c.error) << c.target;

    // A write that fails on its own account: nothing is replaced.
    int error = 0;
    EXPECT_FALSE(fwk::replace_file(
        path,
        [](std::FILE* f) {
            std::fputs("half", f);
            return false;
        },
        &error));
    EXPECT_EQ(error, EIO);
    EXPECT_EQ(fwk_test::slurp(path), "old contents\n");
    EXPECT_EQ(entries(dir), 3u);  // keep.fwk, folder, loop: no temporary file left
}

TEST(ReplaceFile, LinksAreFollowedAndKept) {
    const std::string dir = fwk_test::fresh_dir("replace");
    fs::create_directory(dir + "/real");
    put(dir + "/real/data.fwk", "old");
    fs::create_symlink("real/data.fwk", dir + "/link.fwk");
    fs::create_symlink(dir + "/link.fwk", dir + "/link2.fwk");
    fs::create_symlink("real/new.fwk", dir + "/dangling.fwk");

    ASSERT_EQ(replace_with(dir + "/link2.fwk", "through two links"), 0);
    EXPECT_TRUE(fs::is_symlink(dir + "/link.fwk"));
    EXPECT_TRUE(fs::is_symlink(dir + "/link2.fwk"));
    EXPECT_EQ(fwk_test::slurp(dir + "/real/data.fwk"), "through two links");

    ASSERT_EQ(replace_with(dir + "/dangling.fwk", "made"), 0);
    EXPECT_TRUE(fs::is_symlink(dir + "/dangling.fwk"));
    EXPECT_EQ(fwk_test::slurp(dir + "/real/new.fwk"), "made");
    EXPECT_EQ(entries(dir + "/real"), 2u);
}

TEST(ReplaceFile, DevicesAreWrittenStraightInto) {
    EXPECT_EQ(replace_with("/dev/null", "gone"), 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(replace_with("/dev/full", "no room"), ENOSPC);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A file the user may not write is refused even where the folder would let
// the file be replaced. As root everything may be written, so the check runs
// in a child that has given up root.
TEST(ReplaceFile, AFileTheUserMayNotWriteIsRefused) {
    const std::string dir = fwk_test::fresh_dir("replace");
    const std::string path = dir + "/locked.fwk";
    put(path, "locked");
    fs::permissions(path, fs::perms(0444));
    if (::geteuid() == 0) {
        fs::permissions(dir, fs::perms(0777));
        for (fs::path p = dir; p != p.parent_path(); p = p.parent_path())
            if (::access(p.c_str(), X_OK) != 0) GTEST_SKIP() << "folder not reachable";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(replace_with(path, "forced") == EACCES ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "could not give up root";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
        EXPECT_EQ(replace_with(path, "forced"), EACCES);
    }
    EXPECT_EQ(fwk_test::slurp(path), "locked");
    EXPECT_EQ(entries(dir), 1u);
}

// On a full file system the old file survives byte for byte.
TEST(ReplaceFile, AFullDiskKeepsTheOldFile) {
    const std::string dir = fwk_test::fresh_dir("replace-full");
    if (::mount("faltwerk-test", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    const std::string path = dir + "/old.fwk";
    const std::string old(3000, 'o');
    put(path, old);
    {
        // Fill what is left.
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        for (int k = 0; k < 64 && filler; ++k) filler << block;
    }
    const int error = replace_with(path, std::string(20000, 'n'));
    const std::string kept = fwk_test::slurp(path);
    const std::size_t files = entries(dir);
    ::umount(dir.c_str());
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(kept, old);
    EXPECT_EQ(files, 2u);  // old.fwk and the filler: the temporary file is gone
}

}  // namespace
