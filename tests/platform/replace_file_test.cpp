// Safe replacement of files: what is written, what is kept after a failure,
// links, devices, descriptors, FIFOs, permissions, owners and ACLs, and a
// full file system.
#include "platform/out/replace_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Replaces path with text; the errno of a failure, 0 on success.
int replace_with(const std::string& path, const std::string& text,
                 fwk::pipe_targets pipes = fwk::pipe_targets::accepted) {
    int error = -1;
    fwk::replace_file(
        path, [&](std::FILE* f) { return std::fputs(text.c_str(), f) >= 0; }, &error, pipes);
    return error;
}

// A user and a group that are not root's, and another owner's ids.
constexpr uid_t kNobody = 65534;
constexpr gid_t kSharedGroup = 4343;
constexpr uid_t kOtherOwner = 4242;

// Runs fn in a child process, as root or as kNobody in kSharedGroup, and
// returns its exit status: -1 when it did not end within five seconds (a
// wait that never ends), 255 when it could not give up root.
int in_child(const std::function<int()>& fn, bool as_nobody = false) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);
        if (as_nobody && (::setgroups(1, &kSharedGroup) != 0 || ::setgid(kNobody) != 0 ||
                          ::setuid(kNobody) != 0))
            ::_exit(255);
        ::_exit(fn());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Everything of a file but its contents.
struct Identity {
    ino_t inode = 0;
    nlink_t links = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::map<std::string, std::string> attributes;
};

Identity identity_of(const std::string& path) {
    Identity id;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return id;
    id = {st.st_ino, st.st_nlink, st.st_uid, st.st_gid, st.st_mode, {}};
    char names[4096];
    const ssize_t size = ::listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t n = ::getxattr(path.c_str(), names + at, value, sizeof value);
        id.attributes[names + at] = n < 0 ? "?" : std::string(value, static_cast<std::size_t>(n));
    }
    return id;
}

void run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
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

// A saved file is the same file with new contents: its other names, owner,
// group, mode and extended attributes (ACLs) stay. Where a new file could
// not be given all of that, the file is written where it stands (same inode).
TEST(ReplaceFile, EverythingButTheContentsIsKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "other owners and users need root";
    struct Case {
        const char* what;
        std::function<void(const std::string& dir, const std::string& file)> make;
        bool as_nobody;     // saved by a user who is not root
        bool in_place;      // the same inode afterwards
        const char* other;  // a second name that must show the new contents
    };
    const std::string acl = "setfacl -m u:" + std::to_string(kOtherOwner) + ":rw ";
    const Case cases[] = {
        {"a plain file", [](auto&, auto& f) { ::chmod(f.c_str(), 0640); }, false, false, nullptr},
        {"a file of nobody's in a read-only folder",
         [](auto& d, auto& f) {
             ASSERT_EQ(::chown(f.c_str(), kNobody, kNobody), 0);
             ::chmod(d.c_str(), 0555);
         },
         true, true, nullptr},
        {"a hard link",
         [](auto& d, auto& f) { ASSERT_EQ(::link(f.c_str(), (d + "/b").c_str()), 0); }, false, true,
         "b"},
        {"another owner's group-writable file, saved by a group member",
         [](auto& d, auto& f) {
             ASSERT_EQ(::chown(f.c_str(), kOtherOwner, kSharedGroup), 0);
             ::chmod(f.c_str(), 0664);
             ::chmod(d.c_str(), 0777);
         },
         true, true, nullptr},
        {"another owner's setgid file, saved by root",
         [](auto&, auto& f) {
             ASSERT_EQ(::chown(f.c_str(), kOtherOwner, kSharedGroup), 0);
             ::chmod(f.c_str(), 02604);
         },
         false, false, nullptr},
        {"a file with an ACL", [&](auto&, auto& f) { run(acl + f); }, false, false, nullptr},
        {"a folder's default ACL that the file lacks",
         [&](auto& d, auto&) { run("setfacl -d -m u:" + std::to_string(kOtherOwner) + ":r " + d); },
         false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = fwk_test::fresh_dir("identity");
        const std::string path = dir + "/f.fwk";
        put(path, "old\n");
        c.make(dir, path);
        const Identity before = identity_of(path);
        const std::size_t files = entries(dir);
        const auto save = [&] { return replace_with(path, "new\n"); };
        EXPECT_EQ(c.as_nobody ? in_child(save, true) : save(), 0);
        const Identity after = identity_of(path);
        EXPECT_EQ(fwk_test::slurp(path), "new\n");
        if (c.other) {
            EXPECT_EQ(fwk_test::slurp(dir + "/" + c.other), "new\n");
        }
        EXPECT_EQ(after.inode == before.inode, c.in_place);
        EXPECT_EQ(after.links, before.links);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.attributes, before.attributes);
        EXPECT_EQ(entries(dir), files);  // no temporary file left
        ::chmod(dir.c_str(), 0755);
    }
}

// A name that leads to one of the program's descriptors is written into the
// descriptor as the shell opened it: ">>" appends, a pipe is fed.
TEST(ReplaceFile, DescriptorsAreWrittenAsTheyWereOpened) {
    const std::string dir = fwk_test::fresh_dir("replace");
    const std::string log = dir + "/log";
    put(log, "earlier\n");
    const int append = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(append, 0);
    const std::string n = std::to_string(append);
    EXPECT_EQ(replace_with("/dev/fd/" + n, "second\n"), 0);
    EXPECT_EQ(replace_with("/proc/self/fd/" + n, "third\n"), 0);
    // For a moment standard output is the log.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(append, STDOUT_FILENO);
    const int to_stdout = replace_with("/dev/stdout", "fourth\n");
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(append);
    EXPECT_EQ(to_stdout, 0);
    EXPECT_EQ(fwk_test::slurp(log), "earlier\nsecond\nthird\nfourth\n");
    EXPECT_EQ(entries(dir), 1u);

    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const std::string read_end = "/dev/fd/" + std::to_string(pipe_ends[0]);
    const std::string write_end = "/dev/fd/" + std::to_string(pipe_ends[1]);
    EXPECT_EQ(replace_with(write_end, "through a pipe\n"), 0);
    EXPECT_EQ(replace_with(write_end, "refused\n", fwk::pipe_targets::refused), EINVAL);
    EXPECT_EQ(replace_with(read_end, "wrong way\n"), EBADF);
    ::close(pipe_ends[1]);
    char got[64] = {};
    EXPECT_EQ(::read(pipe_ends[0], got, sizeof got - 1), 15);
    EXPECT_STREQ(got, "through a pipe\n");
    ::close(pipe_ends[0]);
}

// A FIFO never holds up the open: with nobody reading it fails at once, where
// pipes are refused it is not even opened, and a reader gets the contents.
// Each save runs in a child, which its alarm ends should it wait.
TEST(ReplaceFile, FifosNeverHoldUpTheOpen) {
    const std::string fifo = fwk_test::fresh_dir("replace") + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto save = [&](const char* text, fwk::pipe_targets pipes) {
        return in_child([&] { return replace_with(fifo, text, pipes); });
    };
    EXPECT_EQ(save("nobody reads\n", fwk::pipe_targets::accepted), ENXIO);
    EXPECT_EQ(save("refused\n", fwk::pipe_targets::refused), EINVAL);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(save("refused\n", fwk::pipe_targets::refused), EINVAL);
    EXPECT_EQ(save("read\n", fwk::pipe_targets::accepted), 0);
    char got[64] = {};
    EXPECT_EQ(::read(reader, got, sizeof got - 1), 5);
    EXPECT_STREQ(got, "read\n");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));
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

// On a full file system the old file survives byte for byte, whether it
// was to be replaced by a new file or written where it stands (a hard link).
TEST(ReplaceFile, AFullDiskKeepsTheOldFile) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "written in place" : "replaced");
        const std::string dir = fwk_test::fresh_dir("replace-full");
        if (::mount("faltwerk-test", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
        const std::string path = dir + "/old.fwk";
        const std::string old(3000, 'o');
        put(path, old);
        if (linked) ::link(path.c_str(), (dir + "/other.fwk").c_str());
        {
            // Fill what is left.
            std::ofstream filler(dir + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            for (int k = 0; k < 64 && filler; ++k) filler << block;
        }
        const Identity before = identity_of(path);
        const int error = replace_with(path, std::string(20000, 'n'));
        const std::string kept = fwk_test::slurp(path);
        const Identity after = identity_of(path);
        const std::size_t files = entries(dir);
        ::umount(dir.c_str());
        EXPECT_EQ(error, ENOSPC);
        EXPECT_EQ(kept, old);
        EXPECT_EQ(after.inode, before.inode);
        EXPECT_EQ(after.links, before.links);
        EXPECT_EQ(files, linked ? 3u : 2u);  // the temporary file is gone
    }
}

}  // namespace
