// GIF recordings: what a decoder makes of them (giflib reads them back), their
// timing, and their failures.
#include "platform/out/gif_recording.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/out/png_writer.h"
#include "support/test_support.h"

namespace {

using Page = std::vector<uint8_t>;
constexpr size_t kPage = static_cast<size_t>(kScreenWidth) * kScreenHeight;

struct Frame {
    Page page;  // the picture after this frame, as a viewer shows it
    int delay_cs = 0;
    int width = 0, height = 0;
};

// Every frame of a recording, each composed onto the ones before it.
std::vector<Frame> decode(const std::string& path) {
    std::vector<Frame> frames;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        ADD_FAILURE() << "cannot open " << path << ": " << GifErrorString(error);
        return frames;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "cannot decode " << path << ": " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return frames;
    }
    EXPECT_EQ(gif->SWidth, kScreenWidth);
    EXPECT_EQ(gif->SHeight, kScreenHeight);
    const ColorMapObject* map = gif->SColorMap;
    EXPECT_TRUE(map && map->ColorCount == 16);
    for (int i = 0; map && i < 16; ++i) {
        const GifColorType c = map->Colors[i];
        EXPECT_EQ(uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue, fwk::kPalette[i]);
    }
    Page canvas(kPage, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int c = image.RasterBits[y * d.Width + x];
                if (c != gcb.TransparentColor)
                    canvas[static_cast<size_t>(d.Top + y) * kScreenWidth + d.Left + x] =
                        static_cast<uint8_t>(c);
            }
        frames.push_back({canvas, gcb.DelayTime, d.Width, d.Height});
    }
    DGifCloseFile(gif, &error);
    return frames;
}

int total_cs(const std::vector<Frame>& frames) {
    return std::accumulate(frames.begin(), frames.end(), 0,
                           [](int sum, const Frame& f) { return sum + f.delay_cs; });
}

Page filled(uint8_t colour) {
    return Page(kPage, colour);
}

// A page with a box of a colour drawn on another page.
Page with_box(Page page, int left, int top, int right, int bottom, uint8_t colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            page[static_cast<size_t>(y) * kScreenWidth + x] = colour;
    return page;
}

TEST(GifRecording, FramesHoldTheChangedRectangleAndTheRealTiming) {
    const std::string path = fwk_test::fresh_dir("gif") + "/run.gif";
    fwk::GifRecording r;
    ASSERT_TRUE(r.open(path, false));
    const Page a = filled(7);
    const Page b = with_box(a, 100, 50, 139, 59, 14);
    const Page c = with_box(b, 0, 349, 639, 349, 1);
    ASSERT_TRUE(r.frame(a.data(), 1000));
    ASSERT_TRUE(r.frame(a.data(), 1100));  // the same page again: no frame
    ASSERT_TRUE(r.frame(b.data(), 1250));
    ASSERT_TRUE(r.frame(c.data(), 1300));
    ASSERT_TRUE(r.close(1333));
    const auto frames = decode(path);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].page, a);
    EXPECT_EQ(frames[1].page, b);
    EXPECT_EQ(frames[2].page, c);
    EXPECT_EQ(frames[0].width * frames[0].height, int(kPage));
    EXPECT_EQ(frames[1].width, 40);
    EXPECT_EQ(frames[1].height, 10);
    EXPECT_EQ(frames[2].width, 640);
    EXPECT_EQ(frames[2].height, 1);
    EXPECT_EQ(frames[0].delay_cs, 25);
    EXPECT_EQ(frames[1].delay_cs, 5);
    EXPECT_EQ(frames[2].delay_cs, 3);  // 33 ms rounded
    EXPECT_EQ(r.frames_written(), 3);
}

TEST(GifRecording, TimingRules) {
    const Page a = filled(0), b = filled(1), c = filled(2), d = filled(3);
    struct Event {
        const Page* page;  // nullptr: a key wait
        uint64_t ms;
    };
    struct Case {
        const char* what;
        bool hold;
        std::vector<Event> events;
        uint64_t end_ms;
        std::vector<const Page*> pages;  // the frames decoded
        std::vector<int> delays;
    };
    const std::vector<Case> cases = {
        {"long pauses count 2 s",
         false,
         {{&a, 0}, {&b, 9000}, {nullptr, 9500}, {&c, 60000}},
         60100,
         {&a, &b, &c},
         {200, 250, 10}},
        {"headless key waits show 2 s",
         true,
         {{&a, 0}, {nullptr, 0}, {&b, 0}, {nullptr, 0}, {nullptr, 0}, {&c, 30}},
         30,
         {&a, &b, &c},
         {200, 403, 3}},
        {"frames too close: the later one takes the place of the one before",
         false,
         {{&a, 0}, {&b, 5}, {&c, 10}, {&d, 100}},
         200,
         {&a, &c, &d},
         {3, 7, 10}},
        {"18 ms apart: frames of 30 ms, at most 30 ms behind, one left out",
         false,
         {{&a, 0}, {&b, 18}, {&c, 36}, {&d, 54}},
         74,
         {&a, &b, &d},
         {3, 3, 3}},
        {"the frame of a key wait is kept",
         false,
         {{&a, 0}, {&b, 5}, {nullptr, 6}, {&c, 8}},
         100,
         {&a, &b, &c},
         {3, 3, 4}},
        {"a page that comes back: an unchanged frame carries the delay",
         false,
         {{&a, 0}, {&b, 5}, {&a, 10}},
         100,
         {&a, &a},
         {3, 7}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string path = fwk_test::fresh_dir("timing") + "/t.gif";
        fwk::GifRecording r;
        ASSERT_TRUE(r.open(path, k.hold));
        for (const Event& e : k.events)
            ASSERT_TRUE(e.page ? r.frame(e.page->data(), e.ms) : r.key_wait(e.ms));
        ASSERT_TRUE(r.close(k.end_ms));
        const auto frames = decode(path);
        ASSERT_EQ(frames.size(), k.pages.size());
        std::vector<int> delays;
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(frames[i].page == *k.pages[i]) << "frame " << i;
            delays.push_back(frames[i].delay_cs);
        }
        EXPECT_EQ(delays, k.delays);
    }
}

// Random pages of every kind of change (scattered pixels, runs, boxes, all
// 16 colours at once) decode to exactly what was recorded.
TEST(GifRecording, EveryPageDecodesExactly) {
    const std::string path = fwk_test::fresh_dir("random") + "/r.gif";
    std::mt19937 rng(12345);
    fwk::GifRecording r;
    ASSERT_TRUE(r.open(path, false));
    std::vector<Page> pages;
    Page page = filled(7);
    for (int i = 0; i < 40; ++i) {
        switch (i % 4) {
            case 0:  // scattered pixels
                for (int k = 0; k < 500; ++k) page[rng() % kPage] = uint8_t(rng() % 16);
                break;
            case 1:  // every colour in the changed pixels: no colour left free
                for (size_t k = 0; k < kPage; k += 1 + rng() % 5000) page[k] = uint8_t(k % 16);
                break;
            case 2:  // noise over the whole page: the code table fills and clears
                for (auto& p : page) p = uint8_t(rng() % 16);
                break;
            default:  // a box
                page = with_box(page, rng() % 320, rng() % 175, 320 + rng() % 320,
                                175 + rng() % 175, uint8_t(rng() % 16));
                break;
        }
        pages.push_back(page);
        ASSERT_TRUE(r.frame(page.data(), 100u * i));
    }
    ASSERT_TRUE(r.close(4000));
    const auto frames = decode(path);
    ASSERT_EQ(frames.size(), pages.size());
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_TRUE(frames[i].page == pages[i]) << "frame " << i;
    EXPECT_EQ(total_cs(frames), 400);
}

TEST(GifRecording, FilesThatCannotBeCreated) {
    const std::string dir = fwk_test::fresh_dir("bad");
    const std::vector<std::pair<std::string, int>> cases = {
        {dir + "/missing/x.gif", ENOENT},
        {dir, EISDIR},
        {"", ENOENT},
    };
    for (const auto& [path, error] : cases) {
        fwk::GifRecording r;
        EXPECT_FALSE(r.open(path, false)) << path;
        EXPECT_EQ(r.error(), error) << path;
        EXPECT_FALSE(r.is_open());
    }
}

// A full disk: the recording fails while the run goes on, the old file
// keeps its contents and no temporary file is left.
TEST(GifRecording, AFullDiskKeepsTheOldFile) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string dir = fwk_test::fresh_dir("full");
    ASSERT_EQ(mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
    const std::string path = dir + "/old.gif";
    std::FILE* old = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(old);
    std::fputs("old contents", old);
    std::fclose(old);
    fwk::GifRecording r;
    ASSERT_TRUE(r.open(path, false));
    std::mt19937 rng(7);
    bool failed = false;
    for (int i = 0; i < 100 && !failed; ++i) {
        Page noise(kPage);
        for (auto& p : noise) p = uint8_t(rng() % 16);
        failed = !r.frame(noise.data(), 100u * i);
    }
    if (!failed) failed = !r.close(10000);
    EXPECT_TRUE(failed);
    EXPECT_EQ(r.error(), ENOSPC);
    EXPECT_FALSE(r.is_open());
    EXPECT_EQ(fwk_test::slurp(path), "old contents");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1);
    umount(dir.c_str());
}

}  // namespace

namespace {

std::vector<uint8_t> load_png(const std::string& path) {
    std::vector<uint8_t> page(kPage);
    if (!fwk::read_page_png(path, page.data())) page.clear();
    return page;
}

// A headless run recorded and snapped at once: the screen at every key wait
// (and the last one) is a frame of the recording, in the same order, each
// key wait shows 2 s, and the delays add up to the run's virtual time plus
// those 2 s per key wait.
TEST(Recording, AHeadlessRunDecodesToItsSnapshots) {
    const std::string dir = fwk_test::fresh_dir("record");
    const std::string gif = dir + "/slide.gif", snaps = dir + "/snaps";
    const auto r =
        fwk_test::run_program({"--headless", "--report-keys", "--record", gif, "--snap", snaps,
                               "--keys", " <idle> <idle> ", "-dn", "-me",
                               std::string(FWK_EXAMPLES_DIR) + "/rectangular_pulse.fwk"});
    ASSERT_EQ(r.status, 3) << r.err;
    unsigned long long keys = 0, clock_ms = 0;
    // After "Faltwerk: key script ended", the count --report-keys gives.
    const size_t at = r.err.rfind("Faltwerk: ");
    ASSERT_NE(at, std::string::npos) << r.err;
    ASSERT_EQ(
        std::sscanf(r.err.c_str() + at, "Faltwerk: %llu keys read in %llu ms", &keys, &clock_ms), 2)
        << r.err;
    const auto frames = decode(gif);
    ASSERT_GT(frames.size(), 350u);  // 650 steps of 18 ms in frames of 30 ms at least
    std::vector<std::vector<uint8_t>> shots;
    for (int n = 1;; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "/%04d.png", n);
        auto page = load_png(snaps + name);
        if (page.empty()) break;
        shots.push_back(std::move(page));
    }
    // Snapshots at the key waits (each key typed is one), then one at the end.
    ASSERT_EQ(shots.size(), keys + 2);
    size_t next = 0;
    for (size_t s = 0; s < shots.size(); ++s) {
        while (next < frames.size() && frames[next].page != shots[s]) ++next;
        ASSERT_LT(next, frames.size()) << "snapshot " << s + 1 << " is no frame";
        if (s + 1 < shots.size()) {
            EXPECT_GE(frames[next].delay_cs, 200) << "snapshot " << s + 1;
        }
    }
    EXPECT_EQ(next, frames.size() - 1);  // the last snapshot is the last frame
    const long key_waits = static_cast<long>(shots.size()) - 1;
    const long expected_cs = (static_cast<long>(clock_ms) + 2000 * key_waits + 5) / 10;
    EXPECT_NEAR(total_cs(frames), expected_cs, 3);  // the last frame lasts 30 ms at least
}

// The program started in the background, its output into out and err.
pid_t start_program(const std::vector<std::string>& args, const std::string& out,
                    const std::string& err) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // As from a shell: default endings for the signals, none blocked.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!std::freopen("/dev/null", "r", stdin) || !std::freopen(out.c_str(), "w", stdout) ||
        !std::freopen(err.c_str(), "w", stderr))
        ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(FWK_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(FWK_BINARY, argv.data());
    ::_exit(127);
}

// Waits for the child for up to seconds; -1 (the child killed) if it did not end.
int wait_status(pid_t pid, int seconds) {
    for (int waited_ms = 0; waited_ms < seconds * 1000; waited_ms += 10) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        ::usleep(10 * 1000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// The usual ways of ending a program from outside all finish a recording
// that runs, which then takes its name: Ctrl+C (SIGINT) as Control-Break,
// with its message and status 1; kill (SIGTERM) and a closed terminal
// (SIGHUP) by that signal, as the sender expects.
TEST(Recording, SignalsThatEndTheRunStillWriteIt) {
    const std::string dir = fwk_test::fresh_dir("record-signals");
    // Invalid keys at the main menu, each snapped: far longer than the wait
    // for the first snapshot and the signal.
    const std::string keys = dir + "/keys";
    std::FILE* f = std::fopen(keys.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(std::string(20000, 'x').c_str(), f);
    std::fclose(f);
    struct Case {
        int sig;
        bool by_the_signal;  // otherwise status 1 with the Control-Break message
    } cases[] = {{SIGINT, false}, {SIGTERM, true}, {SIGHUP, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(strsignal(c.sig));
        const std::string folder = fwk_test::fresh_dir("signalled");
        const std::string gif = folder + "/run.gif", snaps = dir + "/snaps-" + strsignal(c.sig);
        const pid_t pid = start_program(
            {"--headless", "-mm", "--record", gif, "--snap", snaps, "--keys-file", keys},
            dir + "/out", dir + "/err");
        ASSERT_GT(pid, 0);
        // The first snapshot comes at the first key wait: start-up is over
        // and every signal is caught by then.
        for (int waited_ms = 0; !std::filesystem::exists(snaps + "/0001.png"); waited_ms += 5) {
            if (waited_ms > 60 * 1000) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                FAIL() << "the run did not start";
            }
            ::usleep(5 * 1000);
        }
        ::kill(pid, c.sig);
        const int status = wait_status(pid, 60);
        ASSERT_NE(status, -1) << "the signal did not end the run";
        if (c.by_the_signal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
            EXPECT_EQ(fwk_test::slurp(dir + "/out"),
                      "\n\nFatal Error in program: Faltwerk\nUser pressed Control-Break\n");
        }
        EXPECT_EQ(fwk_test::slurp(dir + "/err"), "");
        const auto frames = decode(gif);
        ASSERT_FALSE(frames.empty());
        // It shows the main menu, not a blank screen.
        const Page& last = frames.back().page;
        EXPECT_NE(std::count(last.begin(), last.end(), last[0]), static_cast<long>(kPage));
        // No temporary file is left beside it.
        int files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
        EXPECT_EQ(files, 1);
    }
}

}  // namespace
