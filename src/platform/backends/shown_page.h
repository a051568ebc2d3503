// The copy of the page a backend last showed, for backends that redraw only
// what changed: which rows of a new page differ from it.
#pragma once

#include <cstdint>
#include <vector>

namespace fwk {

class ShownPage {
   public:
    ShownPage();
    // Takes the rows of page that differ from the copy into it, and gives
    // the first and last of them; false (and nothing taken) when none do.
    // After forget(), or at first, every row differs.
    bool update(const uint8_t* page, int* top, int* bottom);
    // The next update takes the whole page.
    void forget() { have_page_ = false; }
    bool has_page() const { return have_page_; }
    const uint8_t* data() const { return rows_.data(); }

   private:
    std::vector<uint8_t> rows_;
    bool have_page_ = false;
};

}  // namespace fwk
