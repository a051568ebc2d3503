#include "platform/gif_lzw.h"

#include <algorithm>

namespace fwk {

void GifLzw::begin(int min_code_size, uint8_t run_symbol) {
    min_code_size_ = std::clamp(min_code_size, 2, 8);
    symbols_ = 1 << min_code_size_;
    clear_ = symbols_;
    run_symbol_ = run_symbol;
    if (child_.size() != static_cast<size_t>(kMaxCodes) * symbols_) {
        child_.assign(static_cast<size_t>(kMaxCodes) * symbols_, 0);
        used_.clear();
        base_.assign(kMaxCodes, 0);
        depth_.assign(kMaxCodes, 0);
        chain_.assign(kMaxCodes, {});
    }
    out_.clear();
    out_.push_back(0);
    block_start_ = 0;
    bits_ = 0;
    bit_count_ = 0;
    width_ = min_code_size_ + 1;
    emit(clear_);
    reset_table();
    cur_ = -1;
}

void GifLzw::reset_table() {
    for (const uint32_t at : used_) child_[at] = 0;
    used_.clear();
    width_ = min_code_size_ + 1;
    next_code_ = clear_ + 2;
    // Each colour is a chain's first string (the chains of the entries made
    // since the last clear are emptied as their codes are made again).
    for (int s = 0; s < symbols_; ++s) {
        base_[s] = static_cast<uint16_t>(s);
        depth_[s] = 0;
        chain_[s].assign(1, static_cast<uint16_t>(s));
    }
}

void GifLzw::push_byte(uint8_t byte) {
    out_.push_back(byte);
    if (out_.size() - block_start_ == 256) {  // a full sub-block of 255 bytes
        out_[block_start_] = 255;
        block_start_ = out_.size();
        out_.push_back(0);
    }
}

void GifLzw::emit(int code) {
    bits_ |= static_cast<uint32_t>(code) << bit_count_;
    bit_count_ += width_;
    for (; bit_count_ >= 8; bit_count_ -= 8) {
        push_byte(static_cast<uint8_t>(bits_));
        bits_ >>= 8;
    }
}

// Writes the string matched so far and makes (that string, next) a new
// entry, or clears the table when it is full; next begins the next string.
void GifLzw::end_string(uint8_t next) {
    emit(cur_);
    // The reader widens its codes as soon as its table needs it; it adds
    // each entry one code later than we do, hence this order.
    if (next_code_ >= (1 << width_) && width_ < 12) ++width_;
    if (next_code_ >= kMaxCodes - 1) {
        emit(clear_);
        reset_table();
    } else {
        const uint32_t at = static_cast<uint32_t>(cur_) * symbols_ + next;
        const auto code = static_cast<uint16_t>(next_code_++);
        child_[at] = code;
        used_.push_back(at);
        if (next == run_symbol_) {
            // cur_ was the longest string of its chain (else the table
            // would have held cur_ and one more run colour): the chain grows.
            base_[code] = base_[cur_];
            depth_[code] = static_cast<uint16_t>(depth_[cur_] + 1);
            chain_[base_[code]].push_back(code);
        } else {
            base_[code] = code;
            depth_[code] = 0;
            chain_[code].assign(1, code);
        }
    }
    cur_ = next;
}

const std::vector<uint8_t>& GifLzw::finish() {
    if (cur_ >= 0) {
        emit(cur_);
        if (next_code_ >= (1 << width_) && width_ < 12) ++width_;
    }
    emit(clear_ + 1);                                            // end of information
    if (bit_count_ > 0) push_byte(static_cast<uint8_t>(bits_));  // the last bits, padded
    bits_ = 0;
    bit_count_ = 0;
    // A sub-block may have been opened and left empty: drop it, or close the last one.
    if (out_.size() - block_start_ == 1) {
        out_.pop_back();
    } else {
        out_[block_start_] = static_cast<uint8_t>(out_.size() - block_start_ - 1);
    }
    return out_;
}

}  // namespace fwk
