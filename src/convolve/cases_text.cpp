/*
 * Turns a worked-out sheet into Markdown, LaTeX or CSV text, with write_sheet choosing the writer.
 * The two maths writers share one maths object; every number goes through its num(), which writes
 * a non-finite value as 0 and latches a flag that write_sheet returns. Those writers emit, in
 * order, x and h, each case of y (built from equation_rows and impulse_pieces per stretch), y's
 * impulses with their pairs, then the whole of y from summary. CSV writes the pieces' numbers at
 * full precision and tracks finiteness itself. Whenever write_sheet returns false the text still
 * holds those zeros, so callers must not use it.
 */
#include "convolve/cases_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace cases {
namespace {

// Only the name is lowered, so the ending must be given in lower case: "NOTES.MD" matches ".md". A
// name shorter than the ending never matches.
bool ends_with(const std::string& name, const char* ending) {
    const std::string e(ending);
    if (name.size() < e.size()) return false;
    for (std::size_t k = 0; k < e.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - e.size() + k])) != e[k])
            return false;
    return true;
}

// count(3, "piece", "pieces") gives "3 pieces"; count(1, ...) gives "1 piece".
std::string count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "1 piece", "3 pieces and 2 impulses", "1 impulse", "no piece".
std::string size_of(const listing& f) {
    if (f.segments.empty() && f.impulses.empty()) return "no piece";
    std::string s;
    if (!f.segments.empty()) s = count(f.segments.size(), "piece", "pieces");
    if (!f.impulses.empty())
        s += (s.empty() ? "" : " and ") + count(f.impulses.size(), "impulse", "impulses");
    return s;
}

// More than kManyPieces segments in x or in h is taken to be a sampled curve. The first line and
// kSampledNote then say so.
bool sampled(const sheet& s) {
    return s.x.segments.size() > kManyPieces || s.h.segments.size() > kManyPieces;
}

// One term of a sum: its sign and the text of its size.
struct term {
    // The sign is kept apart from the text so that a sum can write " - " between terms instead of
    // "+ -".
    bool negative;
    std::string text;
};

// The pieces of maths both sheets write, in the variable they name. Every
// number goes through num(), which notes one that is not finite.
class maths {
   public:
    // t_ is a one-character string of var ('t' or 'f'), used wherever the variable is written.
    explicit maths(char var) : t_(1, var) {}
    bool finite() const { return finite_; }
    const std::string& t() const { return t_; }

    // finite_ is never reset, so a maths object serves one sheet. One non-finite number anywhere
    // makes the whole sheet not finite.
    std::string num(double v) {
        if (!std::isfinite(v)) {
            finite_ = false;
            return "0";
        }
        return maths_number(v);
    }

    // a < t <= b
    std::string interval(double a, double b) { return num(a) + " < " + t_ + " \\le " + num(b); }

    // k u, with k = 1 and k = -1 as "u" and "-u". A thin space after k
    // where asked for, and always after a power of ten: 2 \cdot 10^{-7}\,t.
    std::string times(double k, const std::string& u, bool thin = false) {
        // times(2, "t") gives "2t". For times(2e-7, "t"), num gives "2 \cdot 10^{-7}", which
        // contains '^', so a thin space goes before t.
        if (k == 1) return u;
        if (k == -1) return "-" + u;
        const std::string n = num(k);
        return n + (thin || n.find('^') != std::string::npos ? "\\," : "") + u;
    }

    // a + b u, with the terms that are 0 left out ("0" when both are).
    // What is left of a coefficient that should cancel (the constant of a
    // piece through t = 0 worked out from its ends) is rounding: below
    // 1e-12 of the other term over the widest range of t, |t| <= 4, it is
    // written as 0.
    std::string linear(double a, double b, const std::string& u, int* terms = nullptr) {
        // Example: a = 1e-14 and b = 1 gives 1e-14 <= 4e-12, so a becomes 0 and the result is just
        // the b term. a = 3 and b = -2 gives "3 - 2t".
        constexpr double kReach = 4.0;
        if (std::fabs(a) <= 1e-12 * kReach * std::fabs(b))
            a = 0;
        else if (kReach * std::fabs(b) <= 1e-12 * std::fabs(a))
            b = 0;
        // The count of non-zero terms tells integral whether a factor needs parentheses.
        if (terms) *terms = (a != 0) + (b != 0);
        if (b == 0) return num(a);
        if (a == 0) return times(b, u);
        // The sign of b goes into the joiner, so times is given |b| and no "+ -" appears.
        return num(a) + (b < 0 ? " - " : " + ") + times(std::fabs(b), u);
    }

    // c0 + c1 t + c2 t^2 + c3 t^3, in ascending powers as the pieces hold
    // them; "0" when every coefficient is.
    std::string polynomial(const double* c) {
        // Only the first non-zero coefficient keeps its own sign; later ones put it in the joiner.
        // c = {0, -1, 0, 2} gives "-t + 2t^3".
        std::string s;
        for (int k = 0; k < 4; ++k) {
            if (c[k] == 0) continue;
            const std::string power = k == 0 ? "" : k == 1 ? t_ : t_ + "^" + std::to_string(k);
            const double size = s.empty() ? c[k] : std::fabs(c[k]);
            if (!s.empty()) s += c[k] < 0 ? " - " : " + ";
            s += k == 0 ? num(size) : times(size, power);
        }
        return s.empty() ? num(0) : s;
    }

    // t - t0 ("t" for t0 = 0, "t + 0.5" for t0 = -0.5).
    std::string shifted(double t0) {
        // shifted(0.8) gives "t - 0.8"; shifted(-0.5) gives "t + 0.5".
        if (t0 == 0) return t_;
        return t_ + (t0 < 0 ? " + " : " - ") + num(std::fabs(t0));
    }

    // a \delta(t - t0)
    std::string delta(const exact::impulse& i) {
        return times(i.area, "\\delta(" + shifted(i.t) + ")", true);
    }

    // A limit of an integral: a number, or t plus one.
    std::string limit(const exact::bound& b) {
        // A bound with t stands for t + offset, hence the negated offset: offset -1 gives
        // shifted(1), "t - 1".
        return b.with_t ? shifted(-b.offset) : num(b.offset);
    }

    // \int_lower^upper (x0 + x1 v) (h0 + h1 (t - v)) dv
    std::string integral(const exact::integral_term& g) {
        // The x factor is bracketed when both of its terms are present. The h factor is also
        // bracketed when it starts with a minus, so no "\cdot -" is written. linear never returns
        // an empty string, so h[0] exists.
        int x_terms = 0, h_terms = 0;
        const std::string x = linear(g.x0, g.x1, "v", &x_terms);
        const std::string h = linear(g.h0, g.h1, "(" + t_ + " - v)", &h_terms);
        return "\\int_{" + limit(g.lower) + "}^{" + limit(g.upper) + "} " +
               (x_terms > 1 ? "(" + x + ")" : x) + " \\cdot " +
               (h_terms > 1 || h[0] == '-' ? "(" + h + ")" : h) + "\\,dv";
    }

    // The other function named at t - at: "h(t - 0.8)".
    std::string other_at(const exact::shifted_term& g) {
        // An impulse of x shifts h to it, and an impulse of h shifts x.
        return std::string(g.impulse_of_x ? "h" : "x") + "(" + shifted(g.at) + ")";
    }

    // area h(t - at), its sign apart.
    term impulse_term(const exact::shifted_term& g) {
        return {g.area < 0, times(std::fabs(g.area), other_at(g), true)};
    }

    // h(t - at) = s0 + s1 (t - at): the other function's piece there.
    std::string other_piece(const exact::shifted_term& g) {
        // At at = 0 the piece is written in plain t, without parentheses: "h(t) = 1 - 2t".
        const std::string u = g.at == 0 ? t_ : "(" + shifted(g.at) + ")";
        return other_at(g) + " = " + linear(g.s0, g.s1, u);
    }

   private:
    std::string t_;
    bool finite_ = true;
};

// Term k of a stretch in the order the sheet writes them: the integrals
// ascending in v, then the impulse terms.
term term_at(maths& m, const exact::terms& terms, std::size_t k) {
    // Integrals come first, then the impulse terms; k must be below the sum of both counts.
    if (k < terms.integrals.size()) return {false, m.integral(terms.integrals[k])};
    return m.impulse_term(terms.shifted[k - terms.integrals.size()]);
}

// Rows of an aligned equation for one stretch: "y(t) &= T1 + T2", each
// further term on a row of its own when there are more than per_row, a long
// sum cut to its first and last terms, and "&= polynomial" last.
std::vector<std::string> equation_rows(maths& m, const stretch& s, const double* c,
                                       std::size_t per_row, std::size_t& left_out) {
    // When there are more than kShownTerms terms, the first kShownTerms / 2 are written, then a "+
    // \cdots" row. Writing resumes at index kShownTerms / 2 + left_out, because k jumps by
    // left_out - 1 before the loop's own increment.
    const std::size_t all = s.terms.integrals.size() + s.terms.shifted.size();
    left_out = all > kShownTerms ? all - kShownTerms : 0;
    // No term at all: a stretch of a piece of zeros.
    if (all == 0) return {"y(" + m.t() + ") &= " + m.polynomial(c)};
    std::vector<std::string> rows;
    std::string row = "y(" + m.t() + ") &= ";
    for (std::size_t k = 0; k < all; ++k) {
        if (left_out && k == kShownTerms / 2) {
            rows.push_back(row);
            row = "&\\quad + \\cdots";
            k += left_out - 1;
            continue;
        }
        // With more terms than per_row, each term after the first opens a row of its own. It
        // starts with "&\quad" so that it aligns under the first.
        if (k > 0 && all > per_row) {
            rows.push_back(row);
            row = "&\\quad";
        }
        const term here = term_at(m, s.terms, k);
        // A negative first term gets a bare "-" and a positive first term gets nothing; later
        // terms get " - " or " + ".
        if (k > 0 || here.negative) row += here.negative ? (k > 0 ? " - " : "-") : " + ";
        row += here.text;
    }
    rows.push_back(row);
    // The last row equates the sum with the piece's polynomial, which is shared by every stretch
    // of the piece.
    rows.push_back("&= " + m.polynomial(c));
    return rows;
}

// "with $h(t - 0.8) = 1 - 2(t - 0.8)$ and ..." for the impulse terms shown.
std::string impulse_pieces(maths& m, const stretch& s, std::size_t left_out) {
    // An impulse of area 1 at 0 as the only term makes y equal to the other function there; the
    // equation already shows that piece.
    const std::size_t integrals = s.terms.integrals.size();
    const std::size_t all = integrals + s.terms.shifted.size();
    // y(t) = x(t) = 1 - 2t says it all.
    if (all == 1 && s.terms.shifted.size() == 1 && s.terms.shifted[0].at == 0 &&
        s.terms.shifted[0].area == 1)
        return "";
    std::vector<std::string> said;
    for (std::size_t k = 0; k < s.terms.shifted.size(); ++k) {
        const std::size_t at = integrals + k;
        // Impulse terms in the middle span, from kShownTerms / 2 up to all - kShownTerms / 2, get
        // no "with" note.
        if (left_out && at >= kShownTerms / 2 && at < all - kShownTerms / 2) continue;
        said.push_back("$" + m.other_piece(s.terms.shifted[k]) + "$");
    }
    if (said.empty()) return "";
    std::string text = "with ";
    for (std::size_t k = 0; k < said.size(); ++k)
        text += (k == 0 ? "" : k + 1 == said.size() ? " and " : ", ") + said[k];
    return text + " here.";
}

// A piece so narrow that its ends print the same: said, so that
// "0.01 < t <= 0.01" is not taken for a slip.
std::string sliver_note(maths& m, double from, double to) {
    // The ends are compared as printed, at six significant digits. Only when the texts agree is
    // the true width added.
    if (m.num(from) != m.num(to)) return "";
    return " (a sliver $" + m.num(to - from) + "$ wide: its ends differ beyond the digits shown)";
}

std::string left_out_note(std::size_t all, std::size_t left_out) {
    return "(" + std::to_string(all) + " terms in all; the " + std::to_string(left_out) +
           " in the middle, of the same kind, are left out here.)";
}

// "0.25 = 0.5 \cdot 0.5 (x at 0.8, h at -0.5)" and its like.
std::string impulse_origin(maths& m, const y_impulse& i) {
    // A negative area of h is bracketed so the product reads "0.5 \cdot (-2)". Each pair names
    // where its impulses sit, in the sheet's variable.
    std::string text;
    for (std::size_t k = 0; k < i.pairs.size(); ++k) {
        const auto& [a, b] = i.pairs[k];
        text += (k == 0 ? "" : ", ") + std::string("$") + m.num(a.area) + " \\cdot " +
                (b.area < 0 ? "(" + m.num(b.area) + ")" : m.num(b.area)) + "$ (x at $" + m.t() +
                " = " + m.num(a.t) + "$, h at $" + m.t() + " = " + m.num(b.t) + "$)";
    }
    return text;
}

// The rows of the whole of y: 0 before its first piece, every piece, 0 after.
struct summary_row {
    std::string where, value;
};
// An empty sheet gives no rows; the writers then say y is 0 everywhere. Otherwise the first row
// covers t up to the first piece's start and the last covers t past the last piece's end, both
// with value 0.
std::vector<summary_row> summary(maths& m, const sheet& s) {
    std::vector<summary_row> rows;
    if (s.cases.empty()) return rows;
    rows.push_back({m.t() + " \\le " + m.num(s.cases.front().piece.from), m.num(0)});
    for (const y_case& c : s.cases)
        rows.push_back({m.interval(c.piece.from, c.piece.to), m.polynomial(c.piece.c)});
    rows.push_back({m.t() + " > " + m.num(s.cases.back().piece.to), m.num(0)});
    return rows;
}

// The names come in already formatted by the caller, as "$x$" and "$h$".
std::string first_line(const sheet& s, const std::string& x, const std::string& h) {
    std::string line = "The convolution $y = x * h$, case by case: " + x + " has " + size_of(s.x) +
                       ", " + h + " has " + size_of(s.h);
    if (sampled(s)) line += " (the straight pieces between the samples the program holds)";
    return line;
}

// This follows the stretch convention, from < t <= to, and every interval() prints that way.
const char* kConvention =
    "Every interval runs from its left end, excluded, to its right end, included";

const char* kSampledNote =
    "A function of many pieces is a curve as the program holds it: straight lines between "
    "samples of a smooth shape. y below is exact for these straight pieces; it differs from "
    "the convolution of the smooth shapes by what the samples miss.";

// ---------------------------------------------------------------- Markdown

void markdown_function(maths& m, std::string& out, const char* name, const listing& f) {
    // An empty listing gets one line saying it is 0; otherwise there is a list item per piece,
    // then one per impulse.
    out += std::string("## ") + name + "\n\n";
    if (f.segments.empty() && f.impulses.empty())
        out += "$" + std::string(name) + "(" + m.t() + ") = 0$ for every $" + m.t() + "$.\n";
    for (const segment& s : f.segments)
        out += "- $" + m.interval(s.from, s.to) + "$: $" + name + "(" + m.t() +
               ") = " + m.linear(s.c0, s.c1, m.t()) + "$\n";
    for (const exact::impulse& i : f.impulses) out += "- impulse $" + m.delta(i) + "$\n";
    out += "\n";
}

void markdown_equation(maths& m, std::string& out, const stretch& st, const double* c) {
    std::size_t left_out = 0;
    // Two terms still make a line a browser can show.
    const std::vector<std::string> rows = equation_rows(m, st, c, 2, left_out);
    const std::size_t all = st.terms.integrals.size() + st.terms.shifted.size();
    if (rows.size() <= 2) {
        // y(t) &= T1 + T2 / &= p as one line: y(t) = T1 + T2 = p.
        std::string line = rows[0] + (rows.size() == 2 ? " " + rows[1] : "");
        // Every & is removed, because these are alignment marks that mean nothing outside an
        // aligned block. The two rows become one display.
        for (std::size_t at; (at = line.find("&")) != std::string::npos;) line.erase(at, 1);
        out += "$$" + line + "$$\n\n";
    } else {
        out += "$$\\begin{aligned}\n";
        for (std::size_t k = 0; k < rows.size(); ++k)
            out += rows[k] + (k + 1 < rows.size() ? "\\\\\n" : "\n");
        out += "\\end{aligned}$$\n\n";
    }
    // The note follows the equation, and the "with" sentence follows it, so both refer to the
    // terms just shown.
    if (left_out) out += left_out_note(all, left_out) + "\n\n";
    const std::string with = impulse_pieces(m, st, left_out);
    if (!with.empty()) out += with + "\n\n";
}

void markdown_case(maths& m, std::string& out, std::size_t number, const y_case& c) {
    out += "### Case " + std::to_string(number) + ": $" + m.interval(c.piece.from, c.piece.to) +
           "$" + sliver_note(m, c.piece.from, c.piece.to) + "\n\n";
    // A single stretch with no terms is a piece of zeros or one from outside every overlap; it
    // gets one sentence and no equation.
    if (c.stretches.size() == 1 && c.stretches[0].terms.integrals.empty() &&
        c.stretches[0].terms.shifted.empty()) {
        out += "$y(" + m.t() + ") = " + m.polynomial(c.piece.c) + "$: $h(" + m.t() +
               " - v)$ meets no piece of $x(v)$ and no impulse here.\n\n";
        return;
    }
    // With several stretches, the polynomial shared by the whole piece is said once up front. Each
    // stretch's equation then ends in that same polynomial.
    if (c.stretches.size() > 1)
        out += "$y(" + m.t() + ") = " + m.polynomial(c.piece.c) +
               "$ on the whole interval; the terms change their form inside it:\n\n";
    for (const stretch& st : c.stretches) {
        if (c.stretches.size() > 1)
            out += "For $" + m.interval(st.from, st.to) + "$" + sliver_note(m, st.from, st.to) +
                   ":\n\n";
        markdown_equation(m, out, st, c.piece.c);
    }
}

void write_markdown(maths& m, const sheet& s, std::string& out) {
    const std::string& t = m.t();
    // Sections run in a fixed order: the heading, the convention, an optional sampling note, x, h,
    // the cases of y, the impulses of y and the summary.
    out += "# " + first_line(s, "$x$", "$h$") + "\n\n";
    out += std::string(kConvention) + ": $a < " + t + " \\le b$. Outside the intervals listed, " +
           "a function is 0.\n\n";
    if (sampled(s)) out += std::string(kSampledNote) + "\n\n";
    markdown_function(m, out, "x", s.x);
    markdown_function(m, out, "h", s.h);

    out += "## y = x * h, case by case\n\n";
    out += "$$y(" + t + ") = \\int_{-\\infty}^{\\infty} x(v)\\,h(" + t + " - v)\\,dv$$\n\n";
    out += "In each case: an integral for every piece of $x(v)$ that meets a piece of $h(" + t +
           " - v)$, over the stretch of $v$ where both hold, and for every impulse of one "
           "function the other function shifted to it, times the impulse's area.\n\n";
    for (std::size_t k = 0; k < s.cases.size(); ++k) markdown_case(m, out, k + 1, s.cases[k]);
    // When there are no cases, y is 0 throughout; otherwise the span outside the first to last
    // piece is stated as 0.
    if (s.cases.empty())
        out += "$y(" + t + ") = 0$ for every $" + t + "$: $h(" + t +
               " - v)$ never meets $x(v)$ where both are non-zero.\n\n";
    else
        out += "Outside $" + m.interval(s.cases.front().piece.from, s.cases.back().piece.to) +
               "$: $y(" + t + ") = 0$.\n\n";

    out += "## Impulses of y\n\n";
    // When there are no impulses, only the sentence explaining why is written. Otherwise the rule
    // is stated, then one item per impulse.
    if (s.impulses.empty())
        out += "None: y has an impulse only where an impulse of x meets an impulse of h.\n\n";
    else
        out += "An impulse of x at $" + t + "_1$ and one of h at $" + t +
               "_2$ give y an impulse at $" + t + "_1 + " + t +
               "_2$ whose area is the product of theirs.\n\n";
    for (const y_impulse& i : s.impulses)
        out += "- $" + m.delta(i.impulse) + "$: " + impulse_origin(m, i) + "\n";
    if (!s.impulses.empty()) out += "\n";

    out += "## y altogether\n\n";
    const std::vector<summary_row> rows = summary(m, s);
    // An empty summary becomes a sentence left open for the impulses; otherwise a two-column table
    // is written.
    if (rows.empty()) {
        out += "$y(" + t + ") = 0$ for every $" + t + "$";
    } else {
        out += "| $" + t + "$ | $y(" + t + ")$ |\n|---|---|\n";
        for (const summary_row& r : rows) out += "| $" + r.where + "$ | $" + r.value + "$ |\n";
    }
    // After a sentence the impulses follow a comma; after a table they start a new line.
    if (!s.impulses.empty()) {
        out += std::string(rows.empty() ? ", " : "\n") + "plus the impulses ";
        for (std::size_t k = 0; k < s.impulses.size(); ++k)
            out += (k == 0 ? "$" : ", $") + m.delta(s.impulses[k].impulse) + "$";
    }
    // A period is needed only where a sentence is still open. A table without impulses already
    // ends with a newline.
    out += rows.empty() || !s.impulses.empty() ? ".\n" : "";
}

// ------------------------------------------------------------------ LaTeX

// A cases environment of at most this many rows fits on a page; longer
// lists continue in further ones.
constexpr std::size_t kRowsPerCases = 25;

// Example: 60 rows give environments of 25, 25 and 10 rows, with the second and third each
// preceded by "continued:". Each row is written as "value, & condition".
void latex_cases(std::string& out, const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& rows) {
    for (std::size_t from = 0; from < rows.size(); from += kRowsPerCases) {
        if (from > 0) out += "\\noindent continued:\n";
        out += "\\[\n" + name + " = \\begin{cases}\n";
        const std::size_t to = std::min(rows.size(), from + kRowsPerCases);
        for (std::size_t k = from; k < to; ++k)
            out += rows[k].first + ", & " + rows[k].second + (k + 1 < to ? "\\\\\n" : "\n");
        out += "\\end{cases}\n\\]\n";
    }
}

void latex_function(maths& m, std::string& out, const char* name, const listing& f) {
    const std::string t = m.t();
    out += std::string("\\medskip\\noindent\\textbf{The function $") + name + "$}\n";
    // A listing with impulses only still shows "= 0" for its pieces, and the impulses follow
    // below.
    if (f.segments.empty()) {
        out += "\\[ " + std::string(name) + "(" + t + ") = 0 \\]\n";
    } else {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const segment& s : f.segments)
            rows.push_back({m.linear(s.c0, s.c1, t), m.interval(s.from, s.to)});
        // The "otherwise" row goes last, so it always lands in the final environment.
        rows.push_back({m.num(0), "\\text{otherwise}"});
        latex_cases(out, std::string(name) + "(" + t + ")", rows);
    }
    if (f.impulses.empty()) return;
    out += "\\noindent plus the impulses ";
    for (std::size_t k = 0; k < f.impulses.size(); ++k)
        out += (k == 0 ? "$" : ", $") + m.delta(f.impulses[k]) + "$";
    out += ".\n\n";
}

void latex_equation(maths& m, std::string& out, const stretch& st, const double* c) {
    std::size_t left_out = 0;
    // A page holds one integral with sampled coefficients in a line.
    const std::vector<std::string> rows = equation_rows(m, st, c, 1, left_out);
    const std::size_t all = st.terms.integrals.size() + st.terms.shifted.size();
    out += "\\begin{align*}\n";
    for (std::size_t k = 0; k < rows.size(); ++k)
        out += rows[k] + (k + 1 < rows.size() ? "\\\\\n" : "\n");
    out += "\\end{align*}\n";
    if (left_out) out += "\\noindent " + left_out_note(all, left_out) + "\n";
    const std::string with = impulse_pieces(m, st, left_out);
    if (!with.empty()) out += "\\noindent " + with + "\n";
}

void latex_case(maths& m, std::string& out, std::size_t number, const y_case& c) {
    const std::string t = m.t();
    out += "\n\\medskip\\noindent\\textbf{Case " + std::to_string(number) + ":} $" +
           m.interval(c.piece.from, c.piece.to) + "$" + sliver_note(m, c.piece.from, c.piece.to) +
           "\n";
    // As in Markdown, a lone stretch with no terms gets a sentence instead of an equation.
    if (c.stretches.size() == 1 && c.stretches[0].terms.integrals.empty() &&
        c.stretches[0].terms.shifted.empty()) {
        out += "\n\\noindent $y(" + t + ") = " + m.polynomial(c.piece.c) + "$: $h(" + t +
               " - v)$ meets no piece of $x(v)$ and no impulse here.\n";
        return;
    }
    if (c.stretches.size() > 1)
        out += "\n\\noindent $y(" + t + ") = " + m.polynomial(c.piece.c) +
               "$ on the whole interval; the terms change their form inside it.\n";
    for (const stretch& st : c.stretches) {
        if (c.stretches.size() > 1)
            out += "\n\\noindent For $" + m.interval(st.from, st.to) + "$" +
                   sliver_note(m, st.from, st.to) + ":\n";
        latex_equation(m, out, st, c.piece.c);
    }
}

void write_latex(maths& m, const sheet& s, std::string& out) {
    const std::string& t = m.t();
    out += "\\noindent\\textbf{" + first_line(s, "$x$", "$h$") + "}\\par\n";
    out += "% A fragment to \\input into a LaTeX document that loads amsmath.\n";
    out += "\\medskip\\noindent " + std::string(kConvention) + ": \\mbox{$a < " + t +
           " \\le b$}. Outside the intervals listed, a function is 0.\n\n";
    if (sampled(s)) out += std::string("\\noindent ") + kSampledNote + "\n\n";
    latex_function(m, out, "x", s.x);
    latex_function(m, out, "h", s.h);

    out += "\\medskip\\noindent\\textbf{The convolution $y = x * h$, case by case}\n";
    out += "\\[ y(" + t + ") = \\int_{-\\infty}^{\\infty} x(v)\\,h(" + t + " - v)\\,dv \\]\n";
    out +=
        "\\noindent In each case: an integral for every piece of $x(v)$ that meets a piece "
        "of $h(" +
        t +
        " - v)$, over the stretch of $v$ where both hold, and for every impulse of one "
        "function the other function shifted to it, times the impulse's area.\n";
    for (std::size_t k = 0; k < s.cases.size(); ++k) latex_case(m, out, k + 1, s.cases[k]);
    if (s.cases.empty())
        out += "\n\\noindent $y(" + t + ") = 0$ for every $" + t + "$: $h(" + t +
               " - v)$ never meets $x(v)$ where both are non-zero.\n";
    else
        out += "\n\\medskip\\noindent Outside $" +
               m.interval(s.cases.front().piece.from, s.cases.back().piece.to) + "$: $y(" + t +
               ") = 0$.\n";

    out += "\n\\medskip\\noindent\\textbf{Impulses of $y$}\n\n\\noindent ";
    if (s.impulses.empty())
        out += "None: $y$ has an impulse only where an impulse of $x$ meets an impulse of $h$.\n";
    else
        out += "An impulse of $x$ at $" + t + "_1$ and one of $h$ at $" + t +
               "_2$ give $y$ an impulse at $" + t + "_1 + " + t +
               "_2$ whose area is the product of theirs.\n";
    for (const y_impulse& i : s.impulses)
        out += "\n\\noindent $" + m.delta(i.impulse) + "$: " + impulse_origin(m, i) + "\n";

    out += "\n\\medskip\\noindent\\textbf{$y$ altogether}\n";
    std::vector<std::pair<std::string, std::string>> rows;
    // Each summary row is swapped into (value, condition), the order latex_cases writes.
    for (const summary_row& r : summary(m, s)) rows.push_back({r.value, r.where});
    if (rows.empty())
        out += "\\[ y(" + t + ") = 0 \\]\n";
    else
        latex_cases(out, "y(" + t + ")", rows);
    // The impulses of y are listed after the cases environment as a sentence of their own.
    if (!s.impulses.empty()) {
        out += "\\noindent plus the impulses ";
        for (std::size_t k = 0; k < s.impulses.size(); ++k)
            out += (k == 0 ? "$" : ", $") + m.delta(s.impulses[k].impulse) + "$";
        out += ".\n";
    }
}

// -------------------------------------------------------------------- CSV

bool write_csv(const sheet& s, std::string& out) {
    bool finite = true;
    // Non-finite values are still written. finite stays false once any value fails, so the caller
    // can discard the text.
    auto put = [&](double v, char end) {
        finite = finite && std::isfinite(v);
        out += csv_number(v);
        out += end;
    };
    // The columns c0 to c3 are the piece's polynomial coefficients in ascending powers of t, valid
    // for t_from < t <= t_to. Impulses follow under their own header.
    out += "t_from,t_to,c0,c1,c2,c3\n";
    for (const y_case& c : s.cases) {
        put(c.piece.from, ',');
        put(c.piece.to, ',');
        for (int k = 0; k < 4; ++k) put(c.piece.c[k], k < 3 ? ',' : '\n');
    }
    out += "impulse_t,area\n";
    for (const y_impulse& i : s.impulses) {
        put(i.impulse.t, ',');
        put(i.impulse.area, '\n');
    }
    return finite;
}

}  // namespace

// The test ignores the name's case. f is left unchanged when no ending matches.
bool format_of(const std::string& name, format& f) {
    if (ends_with(name, ".md")) {
        f = format::markdown;
    } else if (ends_with(name, ".tex")) {
        f = format::latex;
    } else if (ends_with(name, ".csv")) {
        f = format::csv;
    } else {
        return false;
    }
    return true;
}

// 0.25 gives "0.25". 1.5e-7 prints as "1.5e-07", which becomes "1.5 \cdot 10^{-7}". 12345678
// prints as "1.23457e+07", which becomes "1.23457 \cdot 10^{7}"; atoi reads the sign and drops the
// leading zero.
std::string maths_number(double v) {
    char text[32];
    // Adding 0.0 turns a -0 into 0.
    std::snprintf(text, sizeof text, "%.6g", v + 0.0);
    std::string s = text;
    const std::size_t e = s.find('e');
    if (e == std::string::npos) return s;
    const int power = std::atoi(s.c_str() + e + 1);
    return s.substr(0, e) + " \\cdot 10^{" + std::to_string(power) + "}";
}

std::string csv_number(double v) {
    // Adding 0.0 turns a -0 into 0, so the file never shows "-0".
    v += 0.0;
    char text[40];
    // The shortest of 15, 16 or 17 significant digits that reads back as the same double is kept.
    // 0.1 stops at 15 digits as "0.1". A value that never reads back equal, such as NaN, leaves
    // the 17-digit text.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    return text;
}

// text is cleared first, so a caller can reuse one string across calls. CSV reports its own
// finiteness.
bool write_sheet(const sheet& s, format f, char var, std::string& text) {
    text.clear();
    if (f == format::csv) return write_csv(s, text);
    maths m(var);
    if (f == format::markdown)
        write_markdown(m, s, text);
    else
        write_latex(m, s, text);
    // The result is false if any number in the Markdown or LaTeX text was not finite and was
    // written as 0.
    return m.finite();
}

}  // namespace cases
