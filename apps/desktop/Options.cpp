/*
 * Turns the program's argument list into an Options record, or into an error text for the user.
 * parseOptions walks the arguments once from left to right; the small parsers above it check
 * numbers, dates and run starts, and write their result only through a reference or a yes-or-no
 * answer. Parsing stops at the first bad argument, while rules that involve several options wait
 * until the whole list is read, because options may come in any order. Screen names come from the
 * screen registry, both for checking and for the help text. The functions keep no state between
 * calls.
 */
#include "apps/desktop/Options.h"

#include "apps/desktop/ScreenRegistry.h"

#include <charconv>
#include <cstdio>

namespace desktop {

namespace {

// Accepts s only when the whole text is a decimal number from lo to hi, both included; out is left
// untouched otherwise.
bool parseInt(const std::string& s, long& out, long lo, long hi)
{
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars reports an error for empty text and for a number too large for long. It skips no
    // spaces and takes no plus sign, and the pointer test refuses leftovers: "60fps" stops at the
    // "f" and fails.
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool parseDouble(const std::string& s, double& out, double lo, double hi)
{
    // strtod on empty text would convert nothing and leave end at the very end of the string, so
    // the test below would take it for a valid 0.
    if (s.empty())
        return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The range test is written as a negated "inside" so that NaN, which strtod can read and which
    // fails each comparison, is refused too. Infinity falls to the upper bound.
    if (end != s.c_str() + s.size() || !(v >= lo && v <= hi))
        return false;
    out = v;
    return true;
}

bool parseDate(const std::string& s)
{
    int y, m, d;
    char tail;
    // The length of ten forces a full-width form, and the count must be exactly 3: a fourth
    // conversion would mean a character is left after the day.
    if (s.size() != 10 || std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return false;
    return y >= 1970 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

// Reads MODE[:STAGE[:CHECKPOINT]]. Parts left out keep the values out already had, and out may be
// partly changed when the answer is false, so callers should pass a scratch object.
bool parseStart(const std::string& s, StartRequest& out)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        std::size_t colon = s.find(':', from);
        // For the last part colon is npos, and the huge length that results is cut by substr to
        // the rest of the text. "arcade:3:7" gives "arcade", "3", "7"; "arcade:" gives an empty
        // second part, which parseInt then refuses. There is at least one part even for empty
        // text, so parts[0] exists.
        parts.push_back(s.substr(from, colon - from));
        if (colon == std::string::npos)
            break;
        from = colon + 1;
    }
    if (parts[0] == "endless") {
        out.mode = StartRequest::Mode::Endless;
        // Endless takes no stage or checkpoint, so "endless:2" is refused.
        return parts.size() == 1;
    }
    if (parts[0] != "arcade" || parts.size() > 3)
        return false;
    out.mode = StartRequest::Mode::Arcade;
    long v;
    if (parts.size() > 1) {
        if (!parseInt(parts[1], v, 1, 5))
            return false;
        out.stage = static_cast<int>(v);
    }
    if (parts.size() > 2) {
        if (!parseInt(parts[2], v, 1, 10))
            return false;
        out.checkpoint = static_cast<int>(v);
    }
    return true;
}

} // namespace

// Makes text fit for a message by writing bytes outside printable ASCII as \x and two hex digits;
// a newline becomes \x0a. The backslash is escaped as well, to \x5c, so that a real one cannot be
// mistaken for the start of an escape.
std::string printable(const std::string& text)
{
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would index outside the hex
        // table below.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool knownScreen(const std::string& name)
{
    for (const char* known : kScreenNames)
        if (name == known)
            return true;
    return false;
}

// The list of screens is spliced in from screenNames(), which the --screen error also uses, so the
// two agree.
std::string usageText()
{
    return "Usage: mungo [options]\n"
           "Plays Mungo's Dazaduvad: a window by default, or headless.\n"
           "\n"
           "  --help                 show this text\n"
           "  --headless             no window: draw off-screen with a fixed frame step\n"
           "  --demo                 headless run that prints what it does (implies --headless)\n"
           "  --script FILE          run an input script, one command a line:\n"
           "                           tap X Y | drag X1 Y1 X2 Y2 [SECONDS] | key NAME [down|up]\n"
           "                           tilt X Y Z | wait SECONDS | shot NAME | # comment\n"
           "                           expect-screen NAME | expect-text TEXT | wait-screen NAME SECONDS\n"
           "                           answer-hints on|off | expect-hint shown|none | expect-stored KEY VALUE\n"
           "                         coordinates are frame pixels from the top left, as in screenshots;\n"
           "                         key names: left right back pause\n"
           "  --shots DIR            where screenshots are written (default: shots)\n"
           "  --profile DIR          where the profile is kept (default: the user's data directory)\n"
           "  --assets DIR           the asset tree (default: the build's generated assets)\n"
           "  --lang CODE            engine language code (0 English, 2 French, 15 Simplified Chinese, ...)\n"
           "  --density DPI          device density reported to the game (default 320)\n"
           "  --diagonal INCHES      device screen diagonal (default 5)\n"
           "  --size WxH             frame size in pixels (default 600x800)\n"
           "  --renderer KIND        how a window draws: software or accelerated (default: accelerated\n"
           "                         when the machine has a GPU, software otherwise)\n"
           "  --seed N               seed of the random generator (default 1)\n"
           "  --date YYYY-MM-DD      fix the clock at noon of that day\n"
           "  --fps N                frames per second of the fixed step (default 60)\n"
           "  --start MODE           start a run at once: arcade[:STAGE[:CHECKPOINT]] or endless\n"
           "  --character N          play character N (0-7) instead of the profile's choice\n"
           "  --screen NAME          open a screen at once, with sample values, on a profile kept in\n"
           "                         memory: " +
           screenNames() +
           "; home leads to the --start run\n"
           "  --autoplay             a bot steers the character\n"
           "  --seconds S            stop after S game seconds\n"
           "  --runs K               play K runs with seeds N, N+1, ... (with --autoplay)\n"
           "  --days-per-run N       with --runs: the clock moves on N days before each run after\n"
           "                         the first (a week of daily challenges: --runs 7 --days-per-run 1)\n"
           "  --report FILE          write a JSON report of the run(s)\n"
           "  --lint-levels PATH...  check level blocks (files or directories) and exit\n"
           "  --json                 with --lint-levels: print JSON\n"
           "  --showcase             show the engine showcase instead of the game\n";
}

ParseResult parseOptions(const std::vector<std::string>& args)
{
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of the result with the error set; options read before the failure stay filled
    // in, so the error has to be looked at first.
    auto fail = [&](const std::string& msg) {
        r.error = msg;
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value is no value: "--profile ''" must not mean the default.
        auto value = [&](std::string& out) {
            // A following word that begins with two dashes counts as the next option, not as a
            // value. A single dash passes, so "--seed -5" reaches parseInt and fails on its range.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0 || args[i + 1].empty())
                return false;
            // Moving i on here keeps the loop from reading the value again as an option. Hence
            // value() must run before v is parsed, which the order of the || tests below ensures.
            out = args[++i];
            return true;
        };
        std::string v;
        long n;
        double d;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the list still gives an error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--script") {
            if (!value(o.script))
                return fail("--script needs a file");
        } else if (a == "--shots") {
            if (!value(o.shotsDir))
                return fail("--shots needs a directory");
        } else if (a == "--profile") {
            if (!value(o.profileDir))
                return fail("--profile needs a directory");
        } else if (a == "--assets") {
            if (!value(o.assetsDir))
                return fail("--assets needs a directory");
        } else if (a == "--report") {
            if (!value(o.reportFile))
                return fail("--report needs a file");
        } else if (a == "--lang") {
            if (!value(v) || !parseInt(v, n, 0, 99))
                return fail("--lang needs a language code from 0 to 99");
            o.language = static_cast<int>(n);
        } else if (a == "--density") {
            if (!value(v) || !parseInt(v, n, 1, 2000))
                return fail("--density needs dots per inch from 1 to 2000");
            o.density = static_cast<int>(n);
        } else if (a == "--diagonal") {
            if (!value(v) || !parseInt(v, n, 1, 100))
                return fail("--diagonal needs whole inches from 1 to 100");
            o.diagonal = static_cast<int>(n);
        } else if (a == "--size") {
            int w = 0, h = 0;
            char tail;
            // The %c catches trailing text: "600x800" converts two items, "600x800px" three, and
            // only two is accepted.
            if (!value(v) || std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 ||
                h > 8192)
                return fail("--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192");
            o.width = w;
            o.height = h;
        } else if (a == "--renderer") {
            if (!value(v) || (v != "software" && v != "accelerated"))
                return fail("--renderer needs software or accelerated");
            o.renderer = v == "software" ? Options::Renderer::Software : Options::Renderer::Accelerated;
        } else if (a == "--seed") {
            // The upper limit is the largest signed 32-bit value, so it fits long even on
            // platforms where long has 32 bits.
            if (!value(v) || !parseInt(v, n, 0, 2147483647L))
                return fail("--seed needs a number from 0 to 2147483647");
            o.seed = n;
        } else if (a == "--date") {
            if (!value(v) || !parseDate(v))
                return fail("--date needs a date as YYYY-MM-DD");
            o.date = v;
        } else if (a == "--fps") {
            if (!value(v) || !parseInt(v, n, 1, 1000))
                return fail("--fps needs frames per second from 1 to 1000");
            o.fps = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!value(v) || !parseDouble(v, d, 0.0, 1e7))
                return fail("--seconds needs a number of seconds from 0 to 10000000");
            o.seconds = d;
        } else if (a == "--runs") {
            if (!value(v) || !parseInt(v, n, 1, 100000))
                return fail("--runs needs a count from 1");
            o.runs = static_cast<int>(n);
        } else if (a == "--days-per-run") {
            if (!value(v) || !parseInt(v, n, 0, 366))
                return fail("--days-per-run needs a number of days from 0 to 366");
            o.daysPerRun = static_cast<int>(n);
        } else if (a == "--character") {
            if (!value(v) || !parseInt(v, n, 0, 7))
                return fail("--character needs a number from 0 to 7");
            o.character = static_cast<int>(n);
        } else if (a == "--start") {
            // Parsed into a fresh request, so a repeated --start replaces the earlier one
            // entirely, without inheriting its stage or checkpoint.
            StartRequest s;
            if (!value(v) || !parseStart(v, s))
                return fail("--start needs arcade[:STAGE 1-5[:CHECKPOINT 1-10]] or endless");
            o.start = s;
        } else if (a == "--showcase") {
            o.showcase = true;
        } else if (a == "--screen") {
            if (!value(v) || !findScreen(v))
                return fail("--screen needs one of: " + screenNames());
            o.screen = v;
        } else if (a == "--lint-levels") {
            o.lint = true;
            // Takes each word up to the next one that begins with two dashes: "--lint-levels a b
            // --json" gives two paths and leaves --json for the main loop.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                o.lintPaths.push_back(args[++i]);
            if (o.lintPaths.empty())
                return fail("--lint-levels needs at least one file or directory");
        } else {
            // Stray words that belong to no option end up here too. The text is made printable
            // because it can hold control characters that would disturb a terminal.
            return fail("unknown option '" + printable(a) + "'");
        }
    }
    // An empty screen name means that --screen was not given, since value() refuses empty values.
    if (o.showcase && (o.start || o.demo || !o.screen.empty()))
        return fail("--showcase shows the engine alone: not with --start, --demo or --screen");
    // Each value can be within its own range and the product still be huge: 10000000 seconds at
    // 1000 frames per second is 10 billion frames. For scale, 1000 seconds at 60 are 60000. The
    // product is computed in floating point, so it cannot overflow an int.
    if (o.seconds * o.fps > kMaxFramesPerRun) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "--seconds %g at --fps %d is more than the %.0f frames a run may last",
                      o.seconds, o.fps, kMaxFramesPerRun);
        return fail(msg);
    }
    return r;
}

} // namespace desktop
