/*
 * Turns the command line into a launch_options value without touching the screen.
 * parse_launch_options walks argv: every argument that does not start with "--" goes on to
 * program_args for the program's own options and files, and long options are recorded, with
 * --keys-file scripts read from disk as they come. The first error sets action to BAD_USAGE with a
 * message and returns at once. Checks after the loop reject invalid combinations, such as --csv or
 * --cases with key input, snapshots, recording or start-up files, and features this build lacks.
 */
#include "shell/launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "convolve/cases_text.h"
#include "platform/out/gif_recording.h"
#include "platform/out/png_writer.h"
#include "platform/out/printable.h"

namespace {

// A key script file holds keys to type, never this much.
constexpr long kKeyFileLimit = 16L * 1024 * 1024;

// Opens a key file for reading without waiting for a FIFO's writer: a
// named FIFO nobody writes to reads as empty. Pipes that have a writer, such
// as the shell's <(...), are read to their end.
std::FILE* open_key_file(const std::string& path) {
    // O_NONBLOCK makes open return at once on a FIFO with no writer instead of blocking. O_NOCTTY
    // keeps a terminal path from becoming the controlling terminal, and O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const int flags = ::fcntl(fd, F_GETFL);
    // Blocking is turned back on so that fread waits for data from a pipe that has a writer
    // instead of failing with EAGAIN; if F_GETFL fails, the descriptor stays non-blocking.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* in = ::fdopen(fd, "rb");
    if (!in) {
        // errno is saved around close, so the caller's strerror reports fdopen's failure and not
        // close's.
        const int e = errno;
        ::close(fd);
        errno = e;
    }
    return in;
}

// The whole file; false, with the reason in why, when it cannot be opened
// or read (a folder opens but cannot be read) or is larger than the limit.
bool read_key_file(const std::string& path, std::string& text, std::string& why) {
    // When the open fails, errno still holds its reason, which becomes why.
    std::FILE* in = open_key_file(path);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    // The text is cleared first, so a reused string never keeps earlier contents.
    text.clear();
    // Read into room of the file's size: growing by doubling would hold
    // the old copy and the new one at once.
    struct stat st;
    // Only a regular file reports a size worth trusting. The reservation is capped at one byte
    // past the limit, enough room to read an oversized file up to its rejection.
    if (::fstat(::fileno(in), &st) == 0 && S_ISREG(st.st_mode))
        text.reserve(static_cast<size_t>(std::min<off_t>(st.st_size, kKeyFileLimit + 1)));
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        text.append(chunk, n);
        // The check runs after each 4096-byte chunk. The limit is 16777216 bytes, which is 4096
        // chunks exactly and still allowed; the 4097th full chunk takes text over and fails.
        if (static_cast<long>(text.size()) > kKeyFileLimit) {
            std::fclose(in);
            why = "larger than 16 MB";
            return false;
        }
    }
    // fread returns zero both at end of file and on error; ferror tells them apart, so a folder's
    // read error is reported instead of being taken as an empty script.
    const bool ok = !std::ferror(in);
    if (!ok) why = std::strerror(errno);
    std::fclose(in);
    return ok;
}

// keys_given is set even for an empty or malformed script, so an empty --keys still counts in the
// --csv and --cases conflict checks.
bool add_keys(launch_options& o, std::string script, const std::string& where) {
    o.keys_given = true;
    std::string error;
    if (!o.keys.append(std::move(script), error)) {
        o.action = launch_options::BAD_USAGE;
        o.error = "malformed key script " + where + ": " + error;
        return false;
    }
    return true;
}

// An option's value that names a folder or a file: an empty one is no name.
bool take_name(launch_options& o, const std::string& option, const std::string& value,
               const char* needs, std::string& field) {
    // Without this check, "--snap=" or an empty next argument would leave the field empty, and the
    // option would silently count as absent.
    if (value.empty()) {
        o.action = launch_options::BAD_USAGE;
        o.error = "option " + option + " needs " + needs;
        return false;
    }
    field = value;
    return true;
}

}  // namespace

const char* launch_usage() {
    return "Usage: faltwerk [options] [file ...]\n"
           "\n"
           "Shows step by step how the convolution y = x * h of two functions comes about.\n"
           "Each file names a function file (extension .fwk added when missing) read at\n"
           "start-up into x and h.\n"
           "\n"
           "  -mm  start in the main menu     -md  start in the define-functions menu\n"
           "  -me  start the convolution run at once\n"
           "  -dk  Rookie level   -dn  Novice level   -di  Intermediate   -da  Advanced\n"
           "  -ht  horizontal axis is time t  -hf  horizontal axis is frequency f\n"
           "  (letters in either case)\n"
           "  During the run's slide, + and - make it twice as fast or twice as slow.\n"
           "  With the slide paused, and on the run's final screen: Left and Right step\n"
           "  back and forth in t, PgUp and PgDn go to the previous or next breakpoint,\n"
           "  Home and End to the first or last step (R on the final screen replays).\n"
           "  In the window: F11 full screen on or off; F12 saves the screen as\n"
           "  faltwerk-0001.png, ... (the first free number) in the current folder;\n"
           "  Shift+F12 starts or stops a recording into faltwerk-0001.gif, ...\n"
           "\n"
           "  --help             this text\n"
           "  --version          the version\n"
           "  --headless         no window and no sound; time only passes when the program waits\n"
           "  --predict          every run asks you for y at each breakpoint before showing it\n"
           "                     (? or Y in a paused slide asks for the next one in any run)\n"
           "  --x FILE           read the first function of FILE into x alone at start-up\n"
           "                     (after the files named without an option); --h FILE: the\n"
           "                     same into h; not with --csv or --cases\n"
           "  --exact            start-up reads the files exactly as they hold the functions,\n"
           "                     without the tidying pass of a read (which drops vertices\n"
           "                     within 0.001 of the line through their neighbours); not\n"
           "                     with --csv or --cases\n"
           "  --keys SCRIPT      keys typed before any real key: characters as themselves,\n"
           "                     <enter> <esc> <bs> <tab> <space> <up> <down> <left> <right>\n"
           "                     <home> <end> <pgup> <pgdn> <ins> <del> <f1>..<f10> <break>\n"
           "                     <lt> (a \"<\"), <idle> and <poll N> to pace them; the pointer\n"
           "                     in screen pixels (640 x 350): <click X Y> <rclick X Y>\n"
           "                     <move X Y> <drag X1 Y1 X2 Y2> <wheel N> (N < 0: back)\n"
           "  --keys-file FILE   the same, read from a file (line breaks are ignored)\n"
           "  --snap DIR         with --headless: the screen as DIR/0001.png, 0002.png, ...\n"
           "                     each time the program waits for a key, and at the end\n"
           "  --snap-text        with --snap: beside each picture NNNN.png, the texts on that\n"
           "                     screen as NNNN.txt, one line each, as a screen reader is\n"
           "                     told them\n"
           "  --record FILE      everything the screen shows, as an animated GIF (pauses longer\n"
           "                     than 2 s shortened to 2 s; headless, each key wait shows 2 s)\n"
           "  --csv OUT          no window: read the files into x and h, write y = x * h to\n"
           "                     OUT as lines \"t,y,impulse_area\" (y the result curve, the\n"
           "                     last column the area of a result impulse), one per result\n"
           "                     sample from t = -4 to 4; status 1 and OUT untouched on error;\n"
           "                     OUT may be /dev/stdout (appends after >>, feeds a pipe)\n"
           "                     not with --keys (even an empty one), --keys-file, --snap\n"
           "                     or --record\n"
           "  --cases FILE       no window: read the files into x and h, write a solution\n"
           "                     sheet of y = x * h to FILE: x and h piece by piece, then y\n"
           "                     case by case (each interval of t, its integrals with their\n"
           "                     limits, y(t) as a polynomial) and y's impulses. The format\n"
           "                     follows FILE's ending: .md Markdown with $...$ maths, .tex\n"
           "                     a LaTeX fragment (amsmath) to \\input, .csv the line\n"
           "                     \"t_from,t_to,c0,c1,c2,c3\", one line per piece of y\n"
           "                     (y = c0 + c1 t + c2 t^2 + c3 t^3 for t_from < t <= t_to),\n"
           "                     then \"impulse_t,area\" and one line per impulse of y.\n"
           "                     Status 1 and FILE untouched on error (also when y would\n"
           "                     have more than 10000 pieces); another ending, or with\n"
           "                     --csv, --keys, --keys-file, --snap or --record: status 2\n"
           "  --report-pace      after each slide, print on standard error how long its steps\n"
           "                     were meant to take and how long they took\n"
           "  --report-keys      at the end, print on standard error how many keys were read\n"
           "                     and the time on the clock (virtual when headless)\n"
           "\n"
           "Exit status: 0 after quitting (or once OUT or FILE is written), 1 after a fatal\n"
           "error (or a failed --csv or --cases), 2 for a bad command line, 3 when a\n"
           "headless run needs a key after its key script has ended. Ended by kill\n"
           "(SIGTERM) or a closed terminal (SIGHUP), it first writes a recording that\n"
           "runs, then ends by that signal.\n"
           "The user guide is fwk.doc.\n";
}

launch_options parse_launch_options(int argc, const char* const* argv) {
    launch_options o;
    // argv[0] stays first, with a fixed name when it is missing, so program_args keeps the shape
    // of an argv for the start-up code.
    o.program_args.push_back(argc > 0 && argv[0] ? argv[0] : "faltwerk");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Anything not starting with "--" goes through in order, including single-dash options
        // such as "-md" and file names.
        if (arg.rfind("--", 0) != 0) {
            o.program_args.push_back(arg);
            continue;
        }
        std::string name = arg, value;
        bool has_value = false;
        // The split is at the first '=', so "--keys=a=b" gives the value "a=b"; has_value records
        // an explicit value even when that value is empty.
        if (const size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            has_value = true;
        }
        // These eight options take a value; every other long option must come without one.
        const bool takes_value = name == "--keys" || name == "--keys-file" || name == "--snap" ||
                                 name == "--csv" || name == "--cases" || name == "--record" ||
                                 name == "--x" || name == "--h";
        // An option that takes a value and has no '=' consumes the next argument, whatever it is;
        // for example, "--x --h" makes "--h" the x file name.
        if (takes_value && !has_value) {
            if (i + 1 >= argc) {
                o.action = launch_options::BAD_USAGE;
                o.error = "option " + name + " needs a value";
                return o;
            }
            value = argv[++i];
        } else if (!takes_value && has_value) {
            o.action = launch_options::BAD_USAGE;
            o.error = "option " + name + " takes no value";
            return o;
        }
        if (name == "--help") {
            o.action = launch_options::HELP;
        } else if (name == "--version") {
            // --help wins in either order: --version does not replace HELP, and a later --help
            // replaces VERSION.
            if (o.action != launch_options::HELP) o.action = launch_options::VERSION;
        } else if (name == "--headless") {
            o.headless = true;
        } else if (name == "--report-pace") {
            o.report_pace = true;
        } else if (name == "--report-keys") {
            o.report_keys = true;
        } else if (name == "--snap-text") {
            o.snap_text = true;
        } else if (name == "--predict") {
            o.predict = true;
        } else if (name == "--exact") {
            o.exact = true;
        } else if (name == "--keys") {
            // Each --keys and --keys-file appends to the one script in command-line order; the
            // first malformed one stops parsing.
            if (!add_keys(o, value, "in --keys")) return o;
        } else if (name == "--keys-file") {
            std::string text, why;
            if (!read_key_file(value, text, why)) {
                o.action = launch_options::BAD_USAGE;
                // The file name is made printable before it goes into the message, like every
                // user-given name in these errors.
                o.error = "cannot read key script file " + fwk::printable(value) + ": " + why;
                return o;
            }
            if (!add_keys(o, std::move(text), "in " + fwk::printable(value))) return o;
        } else if (name == "--snap") {
            if (!take_name(o, name, value, "a folder", o.snap_dir)) return o;
        } else if (name == "--record") {
            if (!take_name(o, name, value, "a file", o.record_file)) return o;
        } else if (name == "--csv") {
            if (!take_name(o, name, value, "an output file", o.csv_out)) return o;
        } else if (name == "--cases") {
            if (!take_name(o, name, value, "an output file", o.cases_out)) return o;
        } else if (name == "--x") {
            if (!take_name(o, name, value, "a function file", o.x_file)) return o;
        } else if (name == "--h") {
            if (!take_name(o, name, value, "a function file", o.h_file)) return o;
        } else {
            o.action = launch_options::BAD_USAGE;
            // Only the first 64 characters of an unknown argument, made printable, go into the
            // message.
            o.error = "unknown option " + fwk::printable(arg.substr(0, 64));
            return o;
        }
    }
    // The checks after the loop apply only while action is still RUN, so --help or --version
    // together with conflicting options still prints the help or the version.
    if (o.action == launch_options::RUN && !o.csv_out.empty() &&
        (o.keys_given || !o.snap_dir.empty() || !o.record_file.empty())) {
        // The export shows nothing and reads no keys; --headless is harmless.
        o.action = launch_options::BAD_USAGE;
        o.error = "--csv takes no --keys, --keys-file, --snap or --record";
        return o;
    }
    if (o.action == launch_options::RUN && !o.csv_out.empty() &&
        (!o.x_file.empty() || !o.h_file.empty() || o.exact)) {
        o.action = launch_options::BAD_USAGE;
        o.error =
            "--csv reads its functions from the files named without an option as a read "
            "does, with no --x, --h or --exact";
        return o;
    }
    if (o.action == launch_options::RUN && !o.cases_out.empty()) {
        // As for --csv; and one output per run, so that the status tells
        // whether that one file was written. The format follows the name: a
        // name with another ending is a slip on the command line, told
        // before any file is read.
        cases::format format;
        std::string error;
        // The first failing condition, in this order, is the one reported; format_of is asked only
        // once the other conflicts are ruled out.
        if (o.keys_given || !o.snap_dir.empty() || !o.record_file.empty())
            error = "--cases takes no --keys, --keys-file, --snap or --record";
        else if (!o.x_file.empty() || !o.h_file.empty() || o.exact)
            error =
                "--cases reads its functions from the files named without an option as a "
                "read does, with no --x, --h or --exact";
        else if (!o.csv_out.empty())
            error = "--cases and --csv write one file each: give only one of them";
        else if (!cases::format_of(o.cases_out, format))
            error = "--cases needs a file name ending in .md, .tex or .csv, not " +
                    fwk::printable(o.cases_out);
        if (!error.empty()) {
            o.action = launch_options::BAD_USAGE;
            o.error = error;
            return o;
        }
    }
    // A build without GIF recording refuses --record here, before any window or file is opened.
    if (o.action == launch_options::RUN && !o.record_file.empty() &&
        !fwk::gif_recording_available()) {
        o.action = launch_options::BAD_USAGE;
        o.error = "--record is not available in this build";
        return o;
    }
    // Likewise, --snap needs the PNG writer.
    if (o.action == launch_options::RUN && !o.snap_dir.empty() && !fwk::page_png_available()) {
        o.action = launch_options::BAD_USAGE;
        o.error = "--snap is not available in this build";
        return o;
    }
    // --snap-text only adds text files beside the snapshots, so it has no meaning without a
    // snapshot folder.
    if (o.action == launch_options::RUN && o.snap_text && o.snap_dir.empty()) {
        o.action = launch_options::BAD_USAGE;
        o.error = "--snap-text works only with --snap";
        return o;
    }
    // This is the last check, so it needs no return of its own: o is returned just below with the
    // error set.
    if (o.action == launch_options::RUN && !o.snap_dir.empty() && !o.headless) {
        o.action = launch_options::BAD_USAGE;
        o.error = "--snap works only with --headless";
    }
    return o;
}
