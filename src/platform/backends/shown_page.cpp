/*
 * Keeps the page a backend last showed; update finds the first and last differing rows of a new
 * page, copies that band (rows between them included) into the copy and reports it, while the
 * first call or one after forget copies the whole page.
 */
#include "platform/backends/shown_page.h"

#include <cstring>

#include "platform/graphics/graphics.h"

namespace fwk {

ShownPage::ShownPage() : rows_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {}

bool ShownPage::update(const uint8_t* page, int* top, int* bottom) {
    auto row_differs = [&](int y) {
        const size_t at = static_cast<size_t>(y) * kScreenWidth;
        return std::memcmp(rows_.data() + at, page + at, kScreenWidth) != 0;
    };
    int first = 0, last = kScreenHeight - 1;
    // The upward search for last needs no bound: it stops at first at the latest, since that row
    // is known to differ.
    if (have_page_) {
        while (first < kScreenHeight && !row_differs(first)) ++first;
        // Nothing changed: nothing is copied and top and bottom are left as they were.
        if (first == kScreenHeight) return false;
        while (!row_differs(last)) --last;
    }
    const size_t from = static_cast<size_t>(first) * kScreenWidth;
    std::memcpy(rows_.data() + from, page + from,
                static_cast<size_t>(last - first + 1) * kScreenWidth);
    have_page_ = true;
    *top = first;
    *bottom = last;
    return true;
}

}  // namespace fwk
