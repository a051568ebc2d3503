#include "platform/out/gif_recording.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/backends/backend.h"
#include "platform/graphics/graphics.h"
#include "platform/out/replace_file.h"

#if FWK_HAVE_GIF
#include <gif_lib.h>
#endif

namespace fwk {

#if FWK_HAVE_GIF

namespace {

constexpr size_t kPageBytes = static_cast<size_t>(kScreenWidth) * kScreenHeight;
constexpr int kCodeSize = 4;  // bits of a colour index
constexpr int kMapSize = 16;

}  // namespace

struct GifRecording::Output {
    file_replacement file;
    GifFileType* gif = nullptr;
    int write_errno = 0;  // why the last write failed

    static int write(GifFileType* gif, const GifByteType* bytes, int n) {
        auto* self = static_cast<Output*>(gif->UserData);
        errno = 0;
        const size_t done = std::fwrite(bytes, 1, static_cast<size_t>(n), self->file.file());
        if (done != static_cast<size_t>(n)) self->write_errno = errno ? errno : EIO;
        return static_cast<int>(done);
    }

    // Frees the encoder; the trailer it writes on the way is the file's last byte.
    bool end() {
        int error = 0;
        const bool ok = EGifCloseFile(gif, &error) == GIF_OK;
        gif = nullptr;
        return ok && write_errno == 0;
    }

    ~Output() {
        if (gif) EGifCloseFile(gif, nullptr);
    }
};

bool gif_recording_available() {
    return true;
}

GifRecording::GifRecording() = default;
GifRecording::~GifRecording() = default;

bool GifRecording::fail(int error) {
    error_ = error ? error : EIO;
    out_.reset();  // the replacement is abandoned: no file, the old one kept
    return false;
}

bool GifRecording::open(const std::string& path, bool hold_key_waits) {
    path_ = path;
    hold_key_waits_ = hold_key_waits;
    auto out = std::make_unique<Output>();
    if (!out->file.open(path)) {
        error_ = out->file.error();
        return false;
    }
    int gif_error = 0;
    out->gif = EGifOpen(out.get(), &Output::write, &gif_error);
    if (!out->gif) {
        error_ = ENOMEM;
        return false;
    }
    out_ = std::move(out);
    GifFileType* gif = out_->gif;
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(kMapSize, nullptr);
    if (!map) return fail(ENOMEM);
    for (int i = 0; i < kMapSize; ++i) {
        const uint32_t c = kPalette[i];
        map->Colors[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                          static_cast<GifByteType>(c)};
    }
    const bool described = EGifPutScreenDesc(gif, kScreenWidth, kScreenHeight, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // Loop for ever, as slides do.
    static const GifByteType kNetscape[] = "NETSCAPE2.0";
    static const GifByteType kLoop[] = {1, 0, 0};
    if (!described || EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, 11, kNetscape) != GIF_OK ||
        EGifPutExtensionBlock(gif, 3, kLoop) != GIF_OK || EGifPutExtensionTrailer(gif) != GIF_OK)
        return fail(out_->write_errno);
    return true;
}

void GifRecording::advance(uint64_t ms) {
    const uint64_t gap = ms > last_clock_ms_ ? ms - last_clock_ms_ : 0;
    line_ms_ += std::min(gap, kLongestPauseMs);
    last_clock_ms_ = ms;
}

bool GifRecording::frame(const uint8_t* page, uint64_t ms) {
    if (!is_open()) return false;
    if (!started_) {
        started_ = true;
        last_clock_ms_ = ms;
        pending_.assign(page, page + kPageBytes);
        shown_.assign(kPageBytes, 0);
        dirty_.assign(kScreenHeight, 1);
        pending_from_ms_ = line_ms_;
        return true;
    }
    advance(ms);
    changed_rows_.clear();
    for (int y = 0; y < kScreenHeight; ++y) {
        const size_t at = static_cast<size_t>(y) * kScreenWidth;
        if (std::memcmp(pending_.data() + at, page + at, kScreenWidth) != 0)
            changed_rows_.push_back(y);
    }
    if (changed_rows_.empty()) return true;
    // The pending frame ends now, or kShortestFrameMs after it began if that
    // is later. Within that much of its time the new frame comes after it;
    // any later and the new frame takes its place.
    const uint64_t end = std::max(line_ms_, pending_from_ms_ + kShortestFrameMs);
    if (end - line_ms_ <= kShortestFrameMs || pending_key_wait_) {
        if (!emit(end)) return false;
        pending_from_ms_ = end;
        pending_key_wait_ = false;
    }
    for (const int y : changed_rows_) {
        const size_t at = static_cast<size_t>(y) * kScreenWidth;
        std::memcpy(pending_.data() + at, page + at, kScreenWidth);
        dirty_[static_cast<size_t>(y)] = 1;
    }
    return true;
}

bool GifRecording::key_wait(uint64_t ms) {
    if (!is_open()) return false;
    if (!started_) return true;
    advance(ms);
    pending_key_wait_ = true;
    if (hold_key_waits_) line_ms_ += kLongestPauseMs;
    return true;
}

bool GifRecording::close(uint64_t ms) {
    if (!is_open()) return false;
    if (!started_) {
        out_.reset();  // nothing was shown: no file, an old one kept
        return true;
    }
    advance(ms);
    if (!emit(std::max(line_ms_, pending_from_ms_ + kShortestFrameMs))) return false;
    if (!out_->end()) return fail(out_->write_errno);
    if (!out_->file.commit()) return fail(out_->file.error());
    out_.reset();
    return true;
}

// Writes the pending frame, shown until end_ms on the time line.
bool GifRecording::emit(uint64_t end_ms) {
    const uint64_t end_cs = (end_ms + 5) / 10;
    const int delay = static_cast<int>(std::min<uint64_t>(end_cs - written_cs_, 0xFFFF));
    written_cs_ = end_cs;
    return write_frame(delay);
}

namespace {

// The first x in [from, to) where rows a and b differ, or to.
int first_difference(const uint8_t* a, const uint8_t* b, int from, int to) {
    int x = from;
    for (; x + 64 <= to; x += 64)
        if (std::memcmp(a + x, b + x, 64) != 0) break;
    for (; x + 8 <= to; x += 8) {
        uint64_t wa, wb;
        std::memcpy(&wa, a + x, 8);
        std::memcpy(&wb, b + x, 8);
        if (wa != wb) break;
    }
    while (x < to && a[x] == b[x]) ++x;
    return x;
}

}  // namespace

bool GifRecording::write_frame(int delay_cs) {
    GifFileType* gif = out_->gif;
    int left = 0, top = 0, right = kScreenWidth - 1, bottom = kScreenHeight - 1;
    auto row = [](const std::vector<uint8_t>& page, int y) {
        return page.data() + static_cast<size_t>(y) * kScreenWidth;
    };
    // The colour that marks an unchanged pixel: one that no changed pixel
    // has (there nearly always is one), so that 16 colours stay enough.
    int transparent = NO_TRANSPARENT_COLOR;
    changes_.clear();
    if (shown_any_) {
        // Every pixel that changed, and the rectangle around them. Only rows
        // the program drew into since the last frame can have changed.
        left = kScreenWidth;
        right = -1;
        top = kScreenHeight;
        bottom = -1;
        unsigned colours = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            if (!dirty_[static_cast<size_t>(y)]) continue;
            const uint8_t* a = row(shown_, y);
            const uint8_t* b = row(pending_, y);
            for (int x = first_difference(a, b, 0, kScreenWidth); x < kScreenWidth;
                 x = first_difference(a, b, x + 1, kScreenWidth)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
                colours |= 1u << b[x];
                changes_.push_back(static_cast<uint32_t>(y * kScreenWidth + x));
            }
        }
        if (changes_.empty()) {
            // Nothing changed: one unchanged pixel carries the delay.
            top = bottom = left = right = 0;
            transparent = pending_[0];
        } else {
            for (int c = 0; c < 16 && transparent == NO_TRANSPARENT_COLOR; ++c)
                if (!(colours & (1u << c))) transparent = c;
        }
    }
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay_cs;
    gcb.TransparentColor = transparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    const int width = right - left + 1;
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
            GIF_OK ||
        EGifPutImageDesc(gif, left, top, width, bottom - top + 1, false, nullptr) != GIF_OK)
        return fail(out_->write_errno);

    if (transparent == NO_TRANSPARENT_COLOR || changes_.empty()) {
        lzw_.begin(kCodeSize, 0);
        for (int y = top; y <= bottom; ++y) {
            const uint8_t* now = row(pending_, y);
            for (int x = left; x <= right; ++x) lzw_.put(now[x]);
        }
    } else {
        // The changed pixels, found above; every pixel between them did not
        // change and is one long run of the transparent colour.
        lzw_.begin(kCodeSize, static_cast<uint8_t>(transparent));
        size_t done = 0;  // pixels of the rectangle put so far
        for (const uint32_t at : changes_) {
            const int x = static_cast<int>(at % kScreenWidth),
                      y = static_cast<int>(at / kScreenWidth);
            const size_t here =
                static_cast<size_t>(y - top) * width + static_cast<size_t>(x - left);
            lzw_.put_run(here - done);
            lzw_.put(pending_[at]);
            done = here + 1;
        }
        lzw_.put_run(static_cast<size_t>(width) * (bottom - top + 1) - done);
    }
    // The image's data: the sub-blocks, then the empty one that ends them.
    const std::vector<uint8_t>& data = lzw_.finish();
    bool written = true;
    for (size_t at = 0; written && at < data.size(); at += data[at] + 1u)
        written = (at == 0 ? EGifPutCode(gif, kCodeSize, &data[at])
                           : EGifPutCodeNext(gif, &data[at])) == GIF_OK;
    if (!written || EGifPutCodeNext(gif, nullptr) != GIF_OK) return fail(out_->write_errno);
    if (shown_any_) {
        for (const uint32_t at : changes_) shown_[at] = pending_[at];
    } else {
        shown_ = pending_;
    }
    std::fill(dirty_.begin(), dirty_.end(), 0);
    shown_any_ = true;
    ++frames_written_;
    return true;
}

#else

struct GifRecording::Output {};

bool gif_recording_available() {
    return false;
}

GifRecording::GifRecording() = default;
GifRecording::~GifRecording() = default;

bool GifRecording::open(const std::string& path, bool) {
    path_ = path;
    error_ = ENOTSUP;
    return false;
}
bool GifRecording::frame(const uint8_t*, uint64_t) {
    return false;
}
bool GifRecording::key_wait(uint64_t) {
    return false;
}
bool GifRecording::close(uint64_t) {
    return false;
}

#endif

}  // namespace fwk
