// The LZW compression of a GIF image's pixels, made for recordings of the
// screen: a frame is mostly one long run of the transparent colour (the
// pixels that did not change), and put_run() codes such a run in a step per
// code written instead of a step per pixel. The codes are those any GIF
// encoder writes for the same pixels (longest match first, a clear code when
// the table is full), so every GIF decoder reads them.
#pragma once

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
    void reset_table();

    int min_code_size_ = 8;
    int symbols_ = 256;
    int clear_ = 256;
    int width_ = 9;
    int next_code_ = 258;
    int cur_ = -1;  // the code of the string matched so far; -1 at the start
    uint8_t run_symbol_ = 0;
    // Codes of run_symbol repeated 1, 2, ... times (index = length).
    std::vector<int> run_codes_;
    int cur_run_ = 0;  // cur_ is run_symbol repeated this often; 0: it is not

    std::vector<uint16_t> child_;  // code of string c then symbol s, at c * symbols_ + s
    std::vector<uint32_t> used_;   // entries of child_ set since the last clear

    uint32_t bits_ = 0;  // bits not yet a whole byte, lowest first
    int bit_count_ = 0;
    std::vector<uint8_t> out_;  // sub-blocks
    size_t block_start_ = 0;    // where the length byte of the open sub-block is
};

}  // namespace fwk
