// Key soak: runs Faltwerk headless (built with the sanitizers) again and
// again with random key scripts that reach every screen (menus, shapes, the
// freehand editor, the file dialogs with names, the run at every level with
// + and - and pauses, moves back and forth in a paused slide and looking
// back into a finished one), random start options and example files, some
// runs recording what they show, until the program has read the asked
// number of keys. A run fails on a sanitizer report, a crash, a hang, a
// status other than 0, 1 (Control-Break) and 3 (script ended), or a
// recording it could not write; the seed, the options and the script are
// printed so that the run can be repeated.
//
// Usage: key_soak FALTWERK EXAMPLES_DIR KEYS [JOBS [SEED]]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kHangSeconds = 120;

struct Choice {
    int weight;
    std::vector<std::string> tokens;
};

// What a student might press, weighted so that every screen is reached
// often: menu letters, numbers, named keys, names for the file dialogs, the
// slide's controls, and now and then a pacing token or a Control-Break.
std::vector<Choice> choices(const std::vector<std::string>& examples) {
    std::vector<Choice> c = {
        {40, {"d", "h", "e", "c", "g", "s", "a", "f", "m", "x", "i", "r", "t",
              "u", "l", "p", "k", "n", "w", "b", "v", "o", "y", "z", "j"}},
        {4, {"D", "H", "E", "C", "S", "A", "F", "M", "X", "I", "R", "T", "P", "N"}},
        {3, {"q", "Q"}},
        {10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {5, {".", "-", "+", "!", "@", "#", "$", "%", "^", "e", ",", "?"}},
        {15, {" "}},
        {10, {"<enter>", "<esc>"}},
        {3, {"<bs>", "<tab>", "<del>", "<ins>"}},
        {10, {"<up>", "<down>", "<left>", "<right>"}},
        {3, {"<home>", "<end>", "<pgup>", "<pgdn>"}},
        {2, {"<f1>", "<f2>", "<f5>", "<f10>"}},
        {3, {"<idle>"}},
        {3, {"<poll 1>", "<poll 5>", "<poll 20>", "<poll 60>"}},
        {4, {"soak1.fwk", "soak2", "saved.fwk", "no/such/folder/x.fwk", "."}},
        // Short bursts that pause a slide and move through it; that start a
        // run from the main menu and move in its slide (the <idle> lets the
        // scaling pass before the space that starts the slide); and that let
        // a slide run to its end (R, then each <idle> until a key is read:
        // "Calculation Concluded", then the final screen) to look back into
        // it and replay. A paused slide only polls, so an <idle> there would
        // end the run.
        {14,
         {"p<left><left><left>", "s<pgup><pgdn>", "<home><right><right><end>",
          "p<pgdn><pgdn><left>r", "<end><left>s", "p<end><pgup>a<right>r", "s<home>k<pgdn>s",
          "e  <idle> p<left><home><right>", "e  <idle> <pgdn>s<left>r",
          "r<idle> <idle><left><home><pgdn>r", "r<idle> <idle><end>s<left>i+<home>r",
          "r<idle> <idle><pgup>n<right><esc>", "p?<idle>0.3<enter>", "p?<idle>nan<enter><esc>",
          "p<end>?", "y<idle>-1<enter>"}},
    };
    // The pointer: clicks on every row of the menu box, anywhere on the
    // screen and off it, right clicks, moves, drags through the windows
    // (the freehand editor, a paused run) and the wheel.
    std::vector<std::string> pointing;
    for (int row = 1; row <= 16; ++row)
        pointing.push_back("<click 250 " + std::to_string(106 + 9 * row) + ">");
    for (const char* t :
         {"<click 5 5>", "<click 320 300>", "<click 639 349>", "<click -40 900>",
          "<rclick 320 175>", "<rclick 9999 -9999>", "<move 100 40>", "<move 600 300>",
          "<move -1 -1>", "<drag 20 51 300 20>", "<drag 300 20 200 90>", "<drag 100 30 500 300>",
          "<drag 50 280 600 260>", "<drag 0 0 99999 99999>", "<wheel 1>", "<wheel -1>",
          "<wheel 40>", "<wheel -99999>"})
        pointing.push_back(t);
    c.push_back({8, pointing});
    std::vector<std::string> names;
    for (const std::string& e : examples) names.push_back(e);
    if (!names.empty()) c.push_back({2, names});
    return c;
}

std::string script(std::mt19937& rng, const std::vector<Choice>& c) {
    int total = 0;
    for (const Choice& ch : c) total += ch.weight;
    std::uniform_int_distribution<int> length(200, 3000), pick(0, total - 1), rare(0, 4999);
    std::string s;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
        if (rare(rng) == 0) {
            s += "<break>";
            continue;
        }
        int w = pick(rng);
        for (const Choice& ch : c) {
            if (w < ch.weight) {
                std::uniform_int_distribution<size_t> one(0, ch.tokens.size() - 1);
                s += ch.tokens[one(rng)];
                break;
            }
            w -= ch.weight;
        }
    }
    return s;
}

std::vector<std::string> options(std::mt19937& rng, const std::vector<std::string>& examples) {
    static const std::vector<std::string> kOptions = {"-mm", "-md", "-me", "-dk", "-dn",
                                                      "-di", "-da", "-ht", "-hf", "--predict"};
    std::vector<std::string> o;
    std::uniform_int_distribution<int> count(0, 3), files(0, 2);
    std::uniform_int_distribution<size_t> opt(0, kOptions.size() - 1);
    for (int i = count(rng); i > 0; --i) o.push_back(kOptions[opt(rng)]);
    if (!examples.empty()) {
        std::uniform_int_distribution<size_t> ex(0, examples.size() - 1);
        for (int i = files(rng); i > 0; --i) o.push_back(examples[ex(rng)]);
    }
    return o;
}

struct Run {
    pid_t pid = -1;
    unsigned seed = 0;
    fs::path dir;
    std::vector<std::string> args;
    std::chrono::steady_clock::time_point started;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each run works in a folder of its own with its own copy of the examples,
// named relative to it: whatever the keys save (even over an example) stays
// in that folder.
Run start(const std::string& binary, const fs::path& dir, unsigned seed,
          const std::vector<std::string>& example_files) {
    std::mt19937 rng(seed);
    Run r;
    r.seed = seed;
    r.dir = dir;
    fs::create_directories(dir / "examples");
    std::vector<std::string> examples;
    for (const std::string& e : example_files) {
        const fs::path name = fs::path(e).filename();
        fs::copy_file(e, dir / "examples" / name, fs::copy_options::overwrite_existing);
        examples.push_back("examples/" + name.string());
    }
    {
        std::ofstream keys(dir / "keys");
        keys << script(rng, choices(examples));
    }
    r.args = {binary, "--headless", "--report-keys", "--keys-file", (dir / "keys").string()};
    // Every eighth run or so also records everything it shows.
    if (rng() % 8 == 0) r.args.insert(r.args.end(), {"--record", "run.gif"});
    for (const std::string& o : options(rng, examples)) r.args.push_back(o);
    r.started = std::chrono::steady_clock::now();
    r.pid = fork();
    if (r.pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int out = open("/dev/null", O_WRONLY);
        const int err = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        for (std::string& a : r.args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (r.pid < 0) {
        std::perror("key soak: fork");
        std::exit(2);
    }
    return r;
}

// How the runs ended: by quitting (0), Control-Break (1), the script (3).
long ended_by[4] = {0, 0, 0, 0};

// The number of keys in the last report of the form "Faltwerk: N keys read
// in M ms" (what --report-keys prints as the program ends), or -1 when there
// is none.
long keys_reported(const std::string& err) {
    long keys = -1;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        long n = 0, ms = 0;
        int end = 0;
        if (std::sscanf(line.c_str(), "Faltwerk: %ld keys read in %ld ms%n", &n, &ms, &end) == 2 &&
            static_cast<size_t>(end) == line.size() && n >= 0)
            keys = n;
    }
    return keys;
}

// The keys the run read; -1 and the reason when it failed. Every script is
// hundreds of keys long and the first screen reads one, so a run that read
// none was not driven by its script (unless the script begins with a
// Control-Break, which is not a key read); a soak that went on counting such
// runs as 0 keys would never end.
long finish(const Run& r, int status, bool hung, std::string& why) {
    const std::string err = slurp(r.dir / "stderr");
    if (hung) {
        why = "no end within " + std::to_string(kHangSeconds) + " s (a hang)";
    } else if (WIFSIGNALED(status)) {
        why = "killed by signal " + std::to_string(WTERMSIG(status));
    } else if (err.find("Sanitizer") != std::string::npos ||
               err.find("runtime error:") != std::string::npos) {
        why = "a sanitizer report";
    } else if (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1 && WEXITSTATUS(status) != 3) {
        why = "status " + std::to_string(WEXITSTATUS(status));
    } else if (err.find("Faltwerk: cannot write") != std::string::npos) {
        why = "a recording or a snapshot was not written";
    }
    const long keys = why.empty() ? keys_reported(err) : 0;
    if (keys < 0)
        why = "no report of the keys read (\"Faltwerk: N keys read in M ms\") on stderr";
    else if (keys == 0 && why.empty() && slurp(r.dir / "keys").rfind("<break>", 0) != 0)
        why = "no key read: the run ended before its script's first key";
    if (!why.empty()) {
        why += "\n" + err;
        return -1;
    }
    ++ended_by[WEXITSTATUS(status)];
    return keys;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: key_soak FALTWERK EXAMPLES_DIR KEYS [JOBS [SEED]]\n", stderr);
        return 2;
    }
    const std::string binary = fs::absolute(argv[1]).string();
    std::vector<std::string> examples;
    for (const auto& e : fs::directory_iterator(argv[2]))
        if (e.path().extension() == ".fwk") examples.push_back(fs::absolute(e.path()).string());
    const long target = std::atol(argv[3]);
    const int jobs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2;
    const unsigned first_seed = argc > 5 ? static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10))
                                         : static_cast<unsigned>(std::random_device{}());
    const fs::path work = fs::temp_directory_path() / ("faltwerk-soak-" + std::to_string(getpid()));

    std::printf("key soak: %ld keys, %d at a time, first seed %u\n", target, jobs, first_seed);
    std::fflush(stdout);
    long keys = 0;
    int runs = 0;
    unsigned next_seed = first_seed;
    std::vector<Run> running;
    const auto began = std::chrono::steady_clock::now();
    while (keys < target || !running.empty()) {
        while (keys < target && static_cast<int>(running.size()) < jobs) {
            const unsigned seed = next_seed++;
            running.push_back(start(binary, work / std::to_string(seed), seed, examples));
        }
        bool any = false;
        for (size_t i = 0; i < running.size(); ++i) {
            Run& r = running[i];
            int status = 0;
            const bool hung =
                std::chrono::steady_clock::now() - r.started > std::chrono::seconds(kHangSeconds);
            if (hung) {
                kill(r.pid, SIGKILL);
                waitpid(r.pid, &status, 0);
            } else if (waitpid(r.pid, &status, WNOHANG) == 0) {
                continue;
            }
            any = true;
            std::string why;
            const long read = finish(r, status, hung, why);
            if (read < 0) {
                std::printf("key soak FAILED: seed %u: %s\nrepeat it with: cd %s &&", r.seed,
                            why.c_str(), r.dir.c_str());
                for (const std::string& a : r.args) std::printf(" '%s'", a.c_str());
                std::printf("\n(the run's folder and its keys are kept)\n");
                for (Run& other : running)
                    if (other.pid != r.pid) kill(other.pid, SIGKILL);
                return 1;
            }
            keys += read;
            ++runs;
            fs::remove_all(r.dir);
            running.erase(running.begin() + static_cast<long>(i));
            --i;
        }
        if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    fs::remove_all(work);
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf(
        "key soak: %ld keys read in %d runs (%ld quit, %ld Control-Break, %ld to the "
        "script's end), %.0f s, no failure (seeds %u to %u)\n",
        keys, runs, ended_by[0], ended_by[1], ended_by[3], secs, first_seed, next_seed - 1);
    return 0;
}
