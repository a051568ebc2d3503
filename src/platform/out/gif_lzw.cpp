#include "platform/out/gif_lzw.h"

#include <algorithm>

namespace fwk {

void GifLzw::begin(int min_code_size, uint8_t run_symbol) {
    min_code_size_ = std::clamp(min_code_size, 2, 8);
    symbols_ = 1 << min_code_size_;
    clear_ = symbols_;
    run_symbol_ = run_symbol;
    if (slots_.empty()) {
        slots_.assign(size_t{1} << kSlotBits, 0);
        base_.assign(kMaxCodes, 0);
        depth_.assign(kMaxCodes, 0);
        chain_at_.assign(kMaxCodes, 0);
        chain_room_.assign(kMaxCodes, 0);
        top_.assign(kMaxCodes, 0);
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
    std::fill(slots_.begin(), slots_.end(), 0);
    chains_.clear();
    width_ = min_code_size_ + 1;
    next_code_ = clear_ + 2;
    for (int s = 0; s < symbols_; ++s) start_chain(s);
}

// Code c is the first string of a chain of its own.
void GifLzw::start_chain(int c) {
    const auto at = static_cast<size_t>(c);
    base_[at] = static_cast<uint16_t>(c);
    depth_[at] = 0;
    top_[at] = static_cast<uint16_t>(c);
    chain_at_[at] = static_cast<uint32_t>(chains_.size());
    chain_room_[at] = 4;
    chains_.insert(chains_.end(), {static_cast<uint16_t>(c), 0, 0, 0});
}

void GifLzw::add(int c, uint8_t s, int code) {
    const uint32_t key = static_cast<uint32_t>(c) * static_cast<uint32_t>(symbols_) + s;
    uint32_t i = (key * 2654435761u) >> (32 - kSlotBits);
    while (slots_[i] != 0) i = (i + 1) & ((1u << kSlotBits) - 1);
    slots_[i] = key << 12 | static_cast<uint32_t>(code);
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
        const int code = next_code_++;
        add(cur_, next, code);
        if (next == run_symbol_) {
            // cur_ was the longest string of its chain (else the table
            // would have held cur_ and one more run colour): the chain grows.
            const size_t base = base_[static_cast<size_t>(cur_)];
            const uint16_t depth = static_cast<uint16_t>(depth_[static_cast<size_t>(cur_)] + 1);
            if (depth >= chain_room_[base]) {  // moves to the end with twice the room
                const size_t from = chain_at_[base];
                chain_at_[base] = static_cast<uint32_t>(chains_.size());
                chains_.resize(chains_.size() + 2u * chain_room_[base]);
                std::copy_n(chains_.begin() + static_cast<std::ptrdiff_t>(from), depth,
                            chains_.begin() + chain_at_[base]);
                chain_room_[base] = static_cast<uint16_t>(2 * chain_room_[base]);
            }
            chains_[chain_at_[base] + depth] = static_cast<uint16_t>(code);
            base_[static_cast<size_t>(code)] = static_cast<uint16_t>(base);
            depth_[static_cast<size_t>(code)] = depth;
            top_[base] = static_cast<uint16_t>(code);
        } else {
            start_chain(code);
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
