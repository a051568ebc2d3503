/*
 * Runs the --cases export. It checks the name's ending, reads the function files into st and sl,
 * converts both to exact functions, works the sheet out and renders the whole text. Only after all
 * that does it hand the text to write_export, so every failure before the write returns without
 * OUT being opened here.
 */
#include "convolve/cases_export.h"

#include <cstdio>

#include "base/menu_state.h"
#include "base/records.h"
#include "convolve/cases.h"
#include "convolve/cases_text.h"
#include "convolve/exact.h"
#include "convolve/exact_record.h"
#include "convolve/export_common.h"
#include "platform/out/printable.h"

int cases_export(const std::string& out, const std::vector<std::string>& args) {
    cases::format format;
    if (!cases::format_of(out, format)) {
        std::fprintf(stderr, "Faltwerk: --cases needs a name ending in .md, .tex or .csv: %s\n",
                     fwk::printable(out).c_str());
        return 2;
    }
    if (!read_functions_unseen(args)) return 1;

    const exact::function x = exact_function(st), h = exact_function(sl);
    cases::sheet sheet;
    const cases::outcome worked = cases::work_out(x, h, sheet, kSheetPieceLimit);
    // The piece counts of x and h are listed again here only so the message can show how the limit
    // was passed.
    if (worked == cases::outcome::too_many_pieces) {
        std::fprintf(stderr,
                     "Faltwerk: no sheet written: y would have more than %zu pieces (x has %zu, "
                     "h has %zu), too many to read\n",
                     kSheetPieceLimit, cases::list_function(x).segments.size(),
                     cases::list_function(h).segments.size());
        return 1;
    }
    std::string text;
    // t_or_f nonzero makes f the sheet's variable. A sheet that worked out but whose text met a
    // non-finite number gets the same message as not_finite.
    if (worked == cases::outcome::not_finite ||
        !cases::write_sheet(sheet, format, t_or_f ? 'f' : 't', text)) {
        std::fputs(
            "Faltwerk: no sheet written: some of its numbers would be too large to be finite "
            "(a piece of x or h too steep, or an impulse area too large)\n",
            stderr);
        return 1;
    }
    // The text is complete before the file is written, so the callback has one fwrite to do. It
    // reports success only if every byte was taken.
    const bool written = write_export(out, [&](std::FILE* f) {
        return std::fwrite(text.data(), 1, text.size(), f) == text.size();
    });
    return written ? 0 : 1;
}
