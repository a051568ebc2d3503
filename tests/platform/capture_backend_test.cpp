// Capturing the screen around a backend: F12 pictures and Shift+F12
// recordings, with their notes, numbers and failures.
#include "platform/backends/capture_backend.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/out/png_writer.h"
#include "support/test_support.h"

namespace {

// A backend that only remembers: the notes it was asked to show, the pages
// it was given (each one's first pixel), a clock the test moves.
class FakeBackend : public fwk::Backend {
   public:
    struct Note {
        std::string text;
        bool lasting;
    };
    std::vector<Note>* notes;
    std::vector<uint8_t>* presented;
    uint64_t* clock;
    fwk::InputEvents* next_events;

    bool open() override { return true; }
    void close() override {}
    void present(const uint8_t* pixels) override { presented->push_back(pixels[0]); }
    void poll_input(fwk::InputEvents& e) override {
        e.screenshots += next_events->screenshots;
        e.recording_toggles += next_events->recording_toggles;
        *next_events = {};
    }
    void wait_input(fwk::InputEvents& e, int) override { poll_input(e); }
    void tone(int) override {}
    uint64_t now_ms() override { return *clock; }
    void sleep_ms(int) override {}
    bool scripted_only() const override { return false; }
    void show_note(const std::string& note, bool lasting) override {
        notes->push_back({note, lasting});
    }
};

// Runs in a fresh folder of its own, the current folder while it lives.
class CaptureTest : public ::testing::Test {
   protected:
    void SetUp() override {
        before_ = std::filesystem::current_path();
        dir_ = fwk_test::fresh_dir("capture");
        std::filesystem::current_path(dir_);
        auto fake = std::make_unique<FakeBackend>();
        fake->notes = &notes_;
        fake->presented = &presented_;
        fake->clock = &clock_;
        fake->next_events = &events_;
        capture_ = std::make_unique<fwk::CaptureBackend>(std::move(fake));
        page_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 1);
    }
    void TearDown() override { std::filesystem::current_path(before_); }

    std::filesystem::path before_;
    std::string dir_;
    std::vector<FakeBackend::Note> notes_;
    std::vector<uint8_t> presented_;
    uint64_t clock_ = 1000;
    fwk::InputEvents events_;
    std::unique_ptr<fwk::CaptureBackend> capture_;
    std::vector<uint8_t> page_;
};

int gif_frames(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return -1;
    const int frames = DGifSlurp(gif) == GIF_OK ? gif->ImageCount : -1;
    DGifCloseFile(gif, &error);
    return frames;
}

TEST_F(CaptureTest, F12SavesTheShownPageUnderTheFirstFreeNumber) {
    capture_->screenshot();  // nothing shown yet: nothing saved
    EXPECT_TRUE(notes_.empty());
    capture_->present(page_.data());
    std::FILE* f = std::fopen("faltwerk-0002.png", "w");  // taken by another file
    std::fclose(f);
    events_.screenshots = 1;
    fwk::InputEvents ev;
    capture_->poll_input(ev);
    page_[0] = 14;
    capture_->present(page_.data());
    capture_->screenshot();
    ASSERT_EQ(notes_.size(), 2u);
    EXPECT_EQ(notes_[0].text, "saved faltwerk-0001.png");
    EXPECT_FALSE(notes_[0].lasting);
    EXPECT_EQ(notes_[1].text, "saved faltwerk-0003.png");
    std::vector<uint8_t> read(page_.size());
    ASSERT_TRUE(fwk::read_page_png("faltwerk-0003.png", read.data()));
    EXPECT_TRUE(read == page_);
    ASSERT_TRUE(fwk::read_page_png("faltwerk-0001.png", read.data()));
    EXPECT_EQ(read[0], 1);
    EXPECT_EQ(fwk_test::slurp("faltwerk-0002.png"), "");  // left alone
    EXPECT_FALSE(capture_->failed());
}

TEST_F(CaptureTest, ShiftF12StartsAndStopsARecording) {
    capture_->present(page_.data());
    events_.recording_toggles = 1;
    fwk::InputEvents ev;
    capture_->wait_input(ev, 16);
    ASSERT_TRUE(capture_->recording());
    ASSERT_EQ(notes_.size(), 1u);
    EXPECT_EQ(notes_[0].text, "recording faltwerk-0001.gif (Shift+F12 stops)");
    EXPECT_TRUE(notes_[0].lasting);
    for (int i = 0; i < 5; ++i) {
        clock_ += 100;
        page_[static_cast<size_t>(i)] = 12;
        capture_->present(page_.data());
    }
    clock_ += 100;
    capture_->toggle_recording();
    EXPECT_FALSE(capture_->recording());
    ASSERT_EQ(notes_.size(), 3u);
    EXPECT_EQ(notes_[1].text, "");  // the lasting note is gone
    EXPECT_TRUE(notes_[1].lasting);
    EXPECT_EQ(notes_[2].text, "saved faltwerk-0001.gif");
    EXPECT_EQ(gif_frames("faltwerk-0001.gif"), 6);  // the screen at the start, then 5 changes
    // The next recording takes the next number; graphics ending writes it.
    capture_->toggle_recording();
    EXPECT_EQ(notes_.back().text, "recording faltwerk-0002.gif (Shift+F12 stops)");
    capture_->close();
    EXPECT_EQ(gif_frames("faltwerk-0002.gif"), 1);
    EXPECT_FALSE(capture_->failed());
}

// The current folder has gone: neither a picture nor a recording can be
// written, which the note and failed() tell; nothing else changes.
TEST_F(CaptureTest, FailuresAreToldAndTheProgramGoesOn) {
    capture_->present(page_.data());
    ASSERT_EQ(::rmdir(dir_.c_str()), 0);
    capture_->screenshot();
    ASSERT_EQ(notes_.size(), 1u);
    EXPECT_EQ(notes_[0].text,
              "cannot save the picture faltwerk-0001.png: No such file or directory");
    EXPECT_FALSE(notes_[0].lasting);
    capture_->toggle_recording();
    EXPECT_FALSE(capture_->recording());
    EXPECT_EQ(notes_.back().text,
              "cannot record into faltwerk-0001.gif: No such file or directory");
    EXPECT_TRUE(capture_->failed());
    page_[0] = 9;
    capture_->present(page_.data());  // still passed on
    EXPECT_EQ(presented_, (std::vector<uint8_t>{1, 9}));
}

}  // namespace
