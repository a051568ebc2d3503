// The LZW compression of a GIF image's pixels, made for recordings of the
// screen: a frame is mostly one long run of the transparent colour (the
// pixels that did not change), and put_run() codes such a run in a step per
// code written instead of a step per pixel. The codes are those any GIF
// encoder writes for the same pixels (longest match first, a clear code when
// the table is full), so every GIF decoder reads them.
//
// How runs are quick: every string in the table is some string B followed by
// the run colour n times (n = 0 for B itself, where B does not end in the
// run colour or is a single colour). The strings B, B+1, B+2, ... that the
// table holds form B's chain, kept in order, so matching a run goes straight
// to the longest string of the chain it can use.
//
// The table is small on purpose (a 32 KB hash of string and colour to code,
// the chains side by side in one array): a frame is coded between two
// redraws of the screen, which leave little of it in the processor's caches.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fwk {

class GifLzw {
   public:
    // Starts an image whose pixels are colour indices below 2^min_code_size
    // (2 ... 8). run_symbol is the colour put_run() will be asked for.
    void begin(int min_code_size, uint8_t run_symbol);
    void put(uint8_t symbol);
    // count pixels of run_symbol.
    void put_run(size_t count);
    // Ends the image. Gives the compressed data as GIF data sub-blocks, each
    // a length byte (1 ... 255) and that many bytes; the terminating empty
    // sub-block is not included.
    const std::vector<uint8_t>& finish();

   private:
    static constexpr int kMaxCodes = 4096;

    void push_byte(uint8_t byte);
    void emit(int code);
    void end_string(uint8_t next);  // cur_ is written; next starts a new string
    int chain_top(int base) const { return top_[static_cast<size_t>(base)]; }
    void reset_table();
    void start_chain(int c);
    // The code of string c followed by symbol s, or 0 when the table has none.
    int find(int c, uint8_t s) const;
    void add(int c, uint8_t s, int code);

    int min_code_size_ = 8;
    int symbols_ = 256;
    int clear_ = 256;
    int width_ = 9;
    int next_code_ = 258;
    int cur_ = -1;  // the code of the string matched so far; -1 at the start
    uint8_t run_symbol_ = 0;

    static constexpr int kSlotBits = 13;  // twice the codes there can be
    // Open addressing: (c * symbols_ + s) << 12 | code; 0 is an empty slot.
    std::vector<uint32_t> slots_;
    // For every code: its chain's first string B, and how many run colours
    // follow B in it (its place in the chain).
    std::vector<uint16_t> base_;
    std::vector<uint16_t> depth_;
    // For every B: where its chain lies in chains_, and how much room it has
    // there before it must move to the end, twice as large.
    std::vector<uint32_t> chain_at_;
    std::vector<uint16_t> chain_room_;
    std::vector<uint16_t> top_;  // for every B: the longest string of its chain
    std::vector<uint16_t> chains_;

    uint32_t bits_ = 0;  // bits not yet a whole byte, lowest first
    int bit_count_ = 0;
    std::vector<uint8_t> out_;  // sub-blocks
    size_t block_start_ = 0;    // where the length byte of the open sub-block is
};

// Called for every pixel: kept where the compiler can inline them.

inline int GifLzw::find(int c, uint8_t s) const {
    const uint32_t key = static_cast<uint32_t>(c) * static_cast<uint32_t>(symbols_) + s;
    for (uint32_t i = (key * 2654435761u) >> (32 - kSlotBits);;
         i = (i + 1) & ((1u << kSlotBits) - 1)) {
        const uint32_t slot = slots_[i];
        if (slot == 0) return 0;
        if (slot >> 12 == key) return static_cast<int>(slot & 0xFFF);
    }
}

inline void GifLzw::put(uint8_t symbol) {
    if (cur_ < 0) {
        cur_ = symbol;
        return;
    }
    const int longer = find(cur_, symbol);
    if (longer != 0) {
        cur_ = longer;
        return;
    }
    end_string(symbol);
}

inline void GifLzw::put_run(size_t count) {
    if (count > 0 && cur_ < 0) {
        cur_ = run_symbol_;
        --count;
    }
    while (count > 0) {
        // cur_ is B and some run colours: as many more as B's chain holds.
        const int base = base_[static_cast<size_t>(cur_)];
        const size_t longest = depth_[static_cast<size_t>(chain_top(base))];
        const size_t at = depth_[static_cast<size_t>(cur_)];
        const size_t reach = std::min(longest - at, count);
        cur_ = chains_[chain_at_[static_cast<size_t>(base)] + at + reach];
        count -= reach;
        if (count > 0) {  // the longest string of the chain, and more run follows
            end_string(run_symbol_);
            --count;
        }
    }
}

}  // namespace fwk
