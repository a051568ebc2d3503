#include "platform/backends/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/backends/interactive_backend.h"
#include "platform/backends/keymap.h"
#include "platform/backends/x11_errors.h"
#include "platform/graphics/graphics.h"
#include "platform/out/printable.h"

namespace fwk {

namespace {

constexpr int kAudioRate = 44100;
constexpr int16_t kToneAmplitude = 6000;  // a square wave at full scale is harsh

// The largest 4:3 size within 80% of the usable desktop, at least 640 x 480.
// Widths are kept multiples of 4 so the height is exact.
void default_window_size(int usable_w, int usable_h, int* w, int* h) {
    int width = std::min(usable_w * 4 / 5, usable_h * 4 / 5 * 4 / 3) / 4 * 4;
    width = std::max(width, 640);
    *w = width;
    *h = width * 3 / 4;
}

// On X11, SDL turns the title into the window's names through Xlib, which
// converts by the C library's character type; this program keeps the C
// locale, in which a title beyond ASCII does not arrive. The hints' arrows
// and dash are therefore written the ASCII way.
std::string ascii_title(std::string title) {
    static const std::pair<const char*, const char*> kSpelled[] = {
        {"\u2190", "<-"}, {"\u2192", "->"}, {"\u2014", "-"}};
    for (const auto& [from, to] : kSpelled)
        for (std::size_t at = title.find(from); at != std::string::npos; at = title.find(from, at))
            title.replace(at, std::strlen(from), to);
    return title;
}

// SDL falls back to drivers that draw nowhere when there is no display; a
// window nobody can see is no window. Asked for by name (SDL_VIDEODRIVER
// not empty), they are taken as meant.
bool shows_a_window(const char* driver) {
    if (!driver) return false;
    if (const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); asked && *asked) return true;
    for (const char* blind : {"offscreen", "dummy", "evdev"})
        if (SDL_strcasecmp(driver, blind) == 0) return false;
    return true;
}

// Why SDL fell back to a driver that shows nothing: its own error is left
// over from a driver it merely tried, so the reason is told from the
// variables that name a display.
std::string no_display_reason(const char* driver) {
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        named += std::string(named.empty() ? "" : " or ") + variable + "=" + printable(value);
    }
    std::string reason = named.empty()
                             ? "no display found (DISPLAY and WAYLAND_DISPLAY are not set)"
                             : "no display found at " + named;
    if (driver)
        reason += std::string("; SDL fell back to its \"") + driver +
                  "\" video driver, which shows nothing";
    return reason;
}

// SDL's key symbols for the keys of the shared key map.
struct SdlKey {
    SDL_Keycode sym;
    Key key;
};

constexpr SdlKey kSdlKeys[] = {
    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_TAB, Key::Tab},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_INSERT, Key::Insert},
    {SDLK_DELETE, Key::Delete},
    {SDLK_F1, Key::F1},
    {SDLK_F2, Key::F2},
    {SDLK_F3, Key::F3},
    {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5},
    {SDLK_F6, Key::F6},
    {SDLK_F7, Key::F7},
    {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},
    {SDLK_F10, Key::F10},
    {SDLK_F11, Key::F11},
    {SDLK_F12, Key::F12},
    {SDLK_PAUSE, Key::Pause},
    {SDLK_CANCEL, Key::Cancel},
};

// The keypad's keys with Num Lock off; with it on they type digits through
// the text event instead.
constexpr SdlKey kKeypadKeys[] = {
    {SDLK_KP_8, Key::Up},          {SDLK_KP_2, Key::Down},     {SDLK_KP_4, Key::Left},
    {SDLK_KP_6, Key::Right},       {SDLK_KP_7, Key::Home},     {SDLK_KP_1, Key::End},
    {SDLK_KP_9, Key::PageUp},      {SDLK_KP_3, Key::PageDown}, {SDLK_KP_0, Key::Insert},
    {SDLK_KP_PERIOD, Key::Delete},
};

template <size_t N>
Key lookup(const SdlKey (&table)[N], SDL_Keycode sym) {
    for (const SdlKey& k : table)
        if (k.sym == sym) return k.key;
    return Key::None;
}

// Sends standard error to /dev/null while alive. Audio libraries complain
// there at length when a machine has no sound card; for us that only means
// silence.
class QuietStderr {
   public:
#if defined(__unix__) || defined(__APPLE__)
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null_fd = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
        if (null_fd >= 0) ::close(null_fd);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }

   private:
    int saved_ = -1;
#endif
};

// a / b rounded down, b > 0: a point left of or above the page stays off it.
int64_t floor_div(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Farther than any window reaches; a stray coordinate is kept this close, so
// that the page's arithmetic stays in range.
constexpr double kFarPixels = 1 << 20;

int64_t to_pixel(double point, int points, int pixels) {
    const double p = std::floor(point * pixels / points);
    if (std::isnan(p)) return static_cast<int64_t>(-kFarPixels);
    return static_cast<int64_t>(std::clamp(p, -kFarPixels, kFarPixels));
}

}  // namespace

PageArea letterbox_4_3(int w, int h) {
    PageArea r{0, 0, w, h};
    if (int64_t{w} * 3 > int64_t{h} * 4) {
        r.w = static_cast<int>(int64_t{h} * 4 / 3);
        r.x = (w - r.w) / 2;
    } else {
        r.h = static_cast<int>(int64_t{w} * 3 / 4);
        r.y = (h - r.h) / 2;
    }
    return r;
}

int page_column(int x, int w) {
    return static_cast<int>(floor_div(int64_t{x} * kScreenWidth, w));
}

int page_row(int y, int h) {
    return static_cast<int>(floor_div(int64_t{y} * kScreenHeight, h));
}

PagePoint window_to_page(const WindowSize& size, double x, double y) {
    const PageArea page = letterbox_4_3(size.pixels_w, size.pixels_h);
    if (size.points_w <= 0 || size.points_h <= 0 || page.w <= 0 || page.h <= 0) return {-1, -1};
    // The surface pixel under the point, then the page pixel drawn there.
    const int64_t px = to_pixel(x, size.points_w, size.pixels_w) - page.x;
    const int64_t py = to_pixel(y, size.points_h, size.pixels_h) - page.y;
    return {page_column(static_cast<int>(px), page.w), page_row(static_cast<int>(py), page.h)};
}

namespace {

PointerEvent at(PointerEvent::Kind kind, PagePoint p, int button = 0) {
    return PointerEvent{kind, p.x, p.y, button, 0};
}

// SDL's buttons as ours: 1 left, 2 middle, 3 right; 0 for the side buttons.
int button_number(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_RIGHT:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

bool WindowPointer::handle(const SDL_Event& e, const WindowSize& size, InputEvents& events) {
    // A mouse point covers a whole point of the window: taken at its middle.
    const auto mouse_point = [&](int x, int y) { return window_to_page(size, x + 0.5, y + 0.5); };
    // A finger is given as a fraction of the window's width and height.
    const auto finger_point = [&](float x, float y) {
        return window_to_page(size, double{x} * size.points_w, double{y} * size.points_h);
    };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL's copies of touch come as the fingers themselves.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            mouse_at_ = mouse_point(e.motion.x, e.motion.y);
            events.add_pointer(at(PointerEvent::Move, mouse_at_));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = button_number(e.button.button);
            if (button == 0) return true;
            mouse_at_ = mouse_point(e.button.x, e.button.y);
            const auto kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up;
            events.add_pointer(at(kind, mouse_at_, button));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // Whole notches: SDL keeps the fractions of a smooth wheel until
            // they make one.
            int steps = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps == 0) return true;
            PointerEvent w = at(PointerEvent::Wheel, mouse_at_);
            w.steps = steps;
            events.add_pointer(w);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_LEAVE) return false;
            events.add_pointer(at(PointerEvent::Leave, mouse_at_));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Finger f{e.tfinger.touchId, e.tfinger.fingerId};
            const PagePoint p = finger_point(e.tfinger.x, e.tfinger.y);
            const uint32_t ms = e.tfinger.timestamp;
            if (e.type == SDL_FINGERDOWN)
                finger_down(f, p, ms, events);
            else if (e.type == SDL_FINGERMOTION)
                finger_motion(f, p, ms, events);
            else
                finger_up(f, p, ms, events);
            return true;
        }
        default:
            return false;
    }
}

bool WindowPointer::first_counts(const Finger& f) const {
    return !touch_over_ && !fingers_.empty() && f == first_;
}

void WindowPointer::press_first(InputEvents& events) {
    pressed_ = true;
    events.add_pointer(at(PointerEvent::Down, landed_, 1));
    if (!(touch_at_ == landed_)) events.add_pointer(at(PointerEvent::Move, touch_at_));
}

void WindowPointer::tick(uint32_t now_ms, InputEvents& events) {
    if (first_counts(first_) && !pressed_ && now_ms - landed_ms_ >= kTwoFingerMs)
        press_first(events);
}

void WindowPointer::finger_down(const Finger& f, PagePoint p, uint32_t ms, InputEvents& events) {
    if (std::find(fingers_.begin(), fingers_.end(), f) != fingers_.end()) return;
    if (fingers_.empty()) {
        // A new touch; its press waits (see tick).
        fingers_.push_back(f);
        first_ = f;
        landed_ = touch_at_ = p;
        landed_ms_ = ms;
        pressed_ = false;
        touch_over_ = false;
        events.add_pointer(at(PointerEvent::Move, p));
        return;
    }
    tick(ms, events);
    fingers_.push_back(f);
    if (touch_over_) return;
    // A second finger: the touch is a right click where the first one is. A
    // press already out is let go first, so no button stays held.
    touch_over_ = true;
    if (pressed_) events.add_pointer(at(PointerEvent::Up, touch_at_, 1));
    events.add_pointer(at(PointerEvent::Down, touch_at_, 3));
    events.add_pointer(at(PointerEvent::Up, touch_at_, 3));
}

void WindowPointer::finger_motion(const Finger& f, PagePoint p, uint32_t ms, InputEvents& events) {
    if (!first_counts(f)) return;
    tick(ms, events);
    touch_at_ = p;
    if (pressed_) {
        events.add_pointer(at(PointerEvent::Move, p));
    } else if (std::abs(p.x - landed_.x) > kTapSlop || std::abs(p.y - landed_.y) > kTapSlop) {
        // A finger never rests quite still: only a real move presses early.
        press_first(events);
    }
}

void WindowPointer::finger_up(const Finger& f, PagePoint p, uint32_t ms, InputEvents& events) {
    const auto it = std::find(fingers_.begin(), fingers_.end(), f);
    if (it == fingers_.end()) return;  // it landed before the window was there
    if (first_counts(f)) {
        tick(ms, events);
        const bool moved = !(p == touch_at_);
        touch_at_ = p;
        if (!pressed_)
            press_first(events);  // a tap: pressed where it landed
        else if (moved)
            events.add_pointer(at(PointerEvent::Move, p));
        events.add_pointer(at(PointerEvent::Up, p, 1));
        touch_over_ = true;
    }
    fingers_.erase(it);
    if (fingers_.empty()) events.add_pointer(at(PointerEvent::Leave, touch_at_));
}

WindowBackend::~WindowBackend() {
    close();
    if (audio_device_) {
        SDL_CloseAudioDevice(audio_device_);
        audio_device_ = 0;
    }
    SDL_Quit();
}

bool WindowBackend::open() {
    if (open_) return true;
    open_failure_.clear();
    // Our own SIGINT handler (ctrlbrk) must keep seeing Ctrl+C in the terminal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Touch comes as fingers and the mouse as the mouse, each once: no
    // fingers made from the mouse (the copies of touch as the mouse are
    // dropped where they arrive). A click that brings the window to the
    // front counts, as a key pressed there would.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    pass_x11_messages_to_closed_windows();
    int video = 0;
    {
        QuietStderr quiet;  // every driver that finds no display says so
        video = SDL_Init(SDL_INIT_VIDEO);
    }
    if (video != 0) {
        open_failure_ = std::string("no window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); !shows_a_window(driver)) {
        open_failure_ = "no window: " + no_display_reason(driver);
        SDL_Quit();
        return false;
    }
    // The page is scaled and drawn by us, a few changed rows at a time. X11
    // has a framebuffer of its own that takes those rows directly, where a
    // graphics-card framebuffer would redraw the whole window each time (and
    // on a machine without a card, emulate it in software). Other systems
    // keep SDL's choice: not all of them have a framebuffer of their own.
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);

    SDL_Rect usable{0, 0, 800, 600};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int w = 640, h = 480;
    default_window_size(usable.w, usable.h, &w, &h);

    window_ = SDL_CreateWindow("Faltwerk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) SDL_SetWindowMinimumSize(window_, 320, 240);
    if (!window_ || !SDL_GetWindowSurface(window_)) {
        open_failure_ = std::string("no window: ") + SDL_GetError();
        open_ = true;
        close();
        return false;
    }
    open_ = true;
    show_title(lasting_note_);  // a note given before the window was there

    shown_.forget();
    needs_render_ = true;
    drop_text_c_ = false;
    held_breaks_ = 0;
    SDL_StartTextInput();
    render();  // black until the first page arrives
    // Audio starts once the program first waits or sounds: finding the audio
    // device takes longer than everything else here, and the first picture
    // should not wait for it.
    return true;
}

void WindowBackend::open_audio() {
    if (audio_tried_) return;
    audio_tried_ = true;
    // Nothing here listens for sound devices coming and going. SDL would
    // post those events from its own thread, and on X11 each one wakes the
    // waiting event loop by a message to the window, which fails (and ends
    // the program) when it comes as the window is being closed.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // silence, not an error
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: sound() and nosound() take effect promptly
    want.callback = &WindowBackend::audio_callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    phase_ = 0.0;
    tone_hz_ = 0;
    audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio_device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audio_rate_ = have.freq;
    SDL_PauseAudioDevice(audio_device_, 0);
}

void WindowBackend::audio_callback(void* self, uint8_t* stream, int len) {
    auto* b = static_cast<WindowBackend*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int n = len / static_cast<int>(sizeof(int16_t));
    const int hz = b->tone_hz_.load(std::memory_order_relaxed);
    if (hz <= 0 || b->audio_rate_ <= 0) {
        std::memset(stream, 0, static_cast<size_t>(len));
        b->phase_ = 0.0;
        return;
    }
    // A tone above half the sample rate cannot be played; it is inaudible anyway.
    const double step = std::min(static_cast<double>(hz) / b->audio_rate_, 0.5);
    double phase = b->phase_;
    for (int i = 0; i < n; ++i) {
        out[i] = phase < 0.5 ? kToneAmplitude : static_cast<int16_t>(-kToneAmplitude);
        phase += step;
        if (phase >= 1.0) phase -= 1.0;
    }
    b->phase_ = phase;
}

// The window goes; the speaker stays until the program ends, so that the
// beep of a fatal exit sounds after text mode is back.
void WindowBackend::close() {
    if (!open_) return;
    open_ = false;
    tone(0);
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    shown_title_.clear();
    shown_.forget();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowBackend::mark_dirty(int top, int bottom) {
    if (dirty_) {
        top = std::min(top, dirty_top_);
        bottom = std::max(bottom, dirty_bottom_);
    }
    dirty_top_ = top;
    dirty_bottom_ = bottom;
    dirty_ = true;
}

void WindowBackend::present(const uint8_t* pixels) {
    if (!open_ || !pixels) return;
    // The console layer presents on every wait; most of the time nothing has
    // changed, and then there is nothing to do unless the window needs it.
    // Often only a few rows have changed (a blinking cursor, a typed digit):
    // only those are drawn into the window again.
    int top = 0, bottom = 0;
    if (shown_.update(pixels, &top, &bottom)) mark_dirty(top, bottom);
    if (dirty_ || needs_render_) render();
}

// The page is scaled into the window's own surface by nearest-neighbour
// sampling, and only the window rows that show changed page rows are drawn
// and sent to the display: a blinking cursor costs a few rows, not a frame.
// A full render also paints the black bars where the window is not 4:3.
void WindowBackend::render() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // A resized window has a new surface with nothing on it yet, even when
    // its resize event has not arrived.
    const bool full = needs_render_ || surface->w != surface_w_ || surface->h != surface_h_;
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    needs_render_ = false;
    if (full) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (!shown_.has_page() || (!full && !dirty_)) {
        if (full) SDL_UpdateWindowSurface(window_);
        dirty_ = false;
        return;
    }
    const PageArea dst = letterbox_4_3(surface->w, surface->h);
    const int top = full ? 0 : dirty_top_;
    const int bottom = full ? kScreenHeight - 1 : dirty_bottom_;
    dirty_ = false;
    if (dst.w <= 0 || dst.h <= 0) return;

    if (static_cast<int>(columns_.size()) != dst.w) {
        columns_.resize(static_cast<size_t>(dst.w));
        for (int x = 0; x < dst.w; ++x) columns_[static_cast<size_t>(x)] = page_column(x, dst.w);
    }
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = SDL_MapRGB(surface->format, (kPalette[i] >> 16) & 0xFF,
                                (kPalette[i] >> 8) & 0xFF, kPalette[i] & 0xFF);
    const int bpp = surface->format->BytesPerPixel;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    int first = -1, last = -1;
    const uint8_t* previous = nullptr;  // the window row drawn for the last page row
    int previous_py = -1;
    for (int wy = 0; wy < dst.h; ++wy) {
        const int py = page_row(wy, dst.h);
        if (py < top) continue;
        if (py > bottom) break;
        if (first < 0) first = wy;
        last = wy;
        const uint8_t* src = shown_.data() + static_cast<size_t>(py) * kScreenWidth;
        auto* row = static_cast<uint8_t*>(surface->pixels) +
                    static_cast<size_t>(dst.y + wy) * static_cast<size_t>(surface->pitch) +
                    static_cast<size_t>(dst.x) * static_cast<size_t>(bpp);
        if (py == previous_py) {
            // A page row spans several window rows: the same pixels again.
            std::memcpy(row, previous, static_cast<size_t>(dst.w) * static_cast<size_t>(bpp));
            continue;
        }
        previous = row;
        previous_py = py;
        if (bpp == 4) {
            auto* out = reinterpret_cast<uint32_t*>(row);
            for (int x = 0; x < dst.w; ++x) out[x] = colours[src[columns_[x]] & 15];
        } else {
            for (int x = 0; x < dst.w; ++x)
                std::memcpy(row + x * bpp, &colours[src[columns_[x]] & 15],
                            static_cast<size_t>(bpp));
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (full) {
        SDL_UpdateWindowSurface(window_);
    } else if (first >= 0) {
        const SDL_Rect rows{dst.x, dst.y + first, dst.w, last - first + 1};
        SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
    }
}

void WindowBackend::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    needs_render_ = true;
}

void WindowBackend::poll_input(InputEvents& events) {
    if (!open_) return;
    if (held_breaks_ > 0 && !events.control_break) {
        events.control_break = true;
        --held_breaks_;
    }
    // Reading stops at a second Control-Break before the first was handled,
    // so that each one runs the handler and later keys stay behind it.
    SDL_Event e;
    while (held_breaks_ == 0 && SDL_PollEvent(&e)) handle(e, events);
    pointer_.tick(static_cast<uint32_t>(SDL_GetTicks()), events);
    if (needs_render_ || dirty_) render();
    if (passing_until_ != 0 && SDL_GetTicks64() >= passing_until_) {
        passing_until_ = 0;
        show_title(lasting_note_);
    }
}

void WindowBackend::show_note(const std::string& note, bool lasting) {
    if (lasting) {
        lasting_note_ = note;
        if (passing_until_ != 0) return;  // shown once the passing note is gone
    } else {
        passing_until_ = SDL_GetTicks64() + kPassingNoteMs;
        passing_note_ = note;
    }
    show_title(note);
}

void WindowBackend::show_hint(const std::string& hint) {
    hint_ = hint;
    show_title(passing_until_ != 0 ? passing_note_ : lasting_note_);
}

void WindowBackend::show_title(const std::string& note) {
    if (!window_) return;
    std::string title = note.empty() ? "Faltwerk" : "Faltwerk - " + note;
    if (!hint_.empty()) title += " - " + hint_;
    title = ascii_title(title);
    if (title == shown_title_) return;
    shown_title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

void WindowBackend::wait_input(InputEvents& events, int max_ms) {
    if (!open_) return;
    open_audio();
    if (held_breaks_ == 0 && max_ms > 0) SDL_WaitEventTimeout(nullptr, max_ms);
    poll_input(events);
}

// The window's size now: a resize may not have reached the surface yet, and
// the point given with an event is in the new size.
WindowSize WindowBackend::window_size() {
    WindowSize size;
    SDL_GetWindowSize(window_, &size.points_w, &size.points_h);
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        size.pixels_w = surface->w;
        size.pixels_h = surface->h;
    }
    return size;
}

void WindowBackend::handle(const SDL_Event& e, InputEvents& events) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            pointer_.handle(e, window_size(), events);
            return;
        default:
            break;
    }
    switch (e.type) {
        case SDL_QUIT:
            events.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    events.quit = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    needs_render_ = true;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    pointer_.handle(e, window_size(), events);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            handle_key(e, events);
            break;
        case SDL_TEXTINPUT:
            handle_text(e.text.text, events);
            break;
        default:
            break;
    }
}

void WindowBackend::handle_key(const SDL_Event& e, InputEvents& events) {
    const SDL_Keycode sym = e.key.keysym.sym;
    const Uint16 mod = e.key.keysym.mod;
    const bool ctrl_c = (mod & KMOD_CTRL) != 0 && sym == SDLK_c;
    drop_text_c_ = false;

    Key key = lookup(kSdlKeys, sym);
    if (key == Key::None && !(mod & KMOD_NUM)) key = lookup(kKeypadKeys, sym);
    switch (press_key(key, ctrl_c, events, (mod & KMOD_SHIFT) != 0)) {
        case KeyEffect::ControlBreak:
            if (events.control_break)
                ++held_breaks_;
            else
                events.control_break = true;
            // Some input methods still send the letter as text; it is not a key.
            drop_text_c_ = ctrl_c;
            break;
        case KeyEffect::ToggleFullScreen:
            if (!e.key.repeat) toggle_fullscreen();
            break;
        case KeyEffect::Screenshot:
            if (!e.key.repeat) ++events.screenshots;
            break;
        case KeyEffect::ToggleRecording:
            if (!e.key.repeat) ++events.recording_toggles;
            break;
        case KeyEffect::None:
            break;
    }
}

void WindowBackend::handle_text(const char* utf8, InputEvents& events) {
    if (drop_text_c_ && (std::strcmp(utf8, "c") == 0 || std::strcmp(utf8, "C") == 0)) {
        drop_text_c_ = false;
        return;
    }
    drop_text_c_ = false;
    type_text(utf8, events);
}

void WindowBackend::tone(int hz) {
    if (hz > 0) open_audio();
    tone_hz_.store(hz > 0 ? hz : 0, std::memory_order_relaxed);
}

uint64_t WindowBackend::now_ms() {
    return SDL_GetTicks64();
}

void WindowBackend::sleep_ms(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

std::unique_ptr<Backend> make_interactive_backend() {
    return std::make_unique<WindowBackend>();
}

}  // namespace fwk
