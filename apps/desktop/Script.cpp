/*
 * Turns script text into a list of commands, and reads such text from disk. The parser takes the
 * text line by line, splits each line into words and lets the first word choose which arguments
 * are checked and stored. Names and ranges are checked here, so a mistake in the last line is
 * found before any command is handed back. Reading and parsing are separate steps, which the
 * caller joins through a string.
 */
#include "apps/desktop/Script.h"

#include "apps/desktop/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

namespace {

// Coordinates, seconds and tilts all lie well inside this.
constexpr double kLargestNumber = 1e6;

// The whole word must be a number: "12px" stops strtod early and fails. "inf", "nan" and an
// overflow such as 1e999 fail the finite test. The output is written on success alone, so a
// caller's default survives a refusal.
bool number(const std::string& s, float& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v) || std::fabs(v) > kLargestNumber)
        return false;
    out = static_cast<float>(v);
    return true;
}

// With no slash allowed, the name stays a single path component; refusing a leading dot also rules
// out "." and "..".
bool safeShotName(const std::string& s)
{
    if (s.empty() || s.size() > 100)
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return s[0] != '.';
}

// Profile keys are printable ASCII words.
bool safeKeyName(const std::string& s)
{
    if (s.empty() || s.size() > 100)
        return false;
    // Bytes of UTF-8 letters are refused whether char is signed or not: as negative values they
    // fall below the space, as values from 128 up they lie above the tilde.
    for (char c : s)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

std::string screenList()
{
    std::string out;
    for (const char* name : kScreenNames)
        out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

} // namespace

ScriptParse parseScript(const std::string& text)
{
    ScriptParse out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A '#' cuts the line wherever it stands, even within an expected text, so such a text
        // cannot contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos)
            raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string t; words >> t;)
            w.push_back(t);
        // Blank and comment lines were counted above, so reported line numbers match those in an
        // editor.
        if (w.empty())
            continue;
        // Ends the parse at the first error and drops the commands gathered so far, so that a
        // result with an error does not carry half a script.
        auto fail = [&](const std::string& msg) {
            out.commands.clear();
            out.error = "line " + std::to_string(lineNo) + ": " + msg;
            return out;
        };
        ScriptCommand c;
        c.line = lineNo;
        const std::string& cmd = w[0];
        if (cmd == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            if (w.size() != 3 || !number(w[1], c.x1) || !number(w[2], c.y1))
                return fail("tap needs X Y (numbers up to 1000000)");
        } else if (cmd == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            // Set before the optional last word is parsed: "drag 1 2 3 4" keeps 0.3 seconds, while
            // a sixth word replaces it.
            c.seconds = 0.3f;
            if ((w.size() != 5 && w.size() != 6) || !number(w[1], c.x1) || !number(w[2], c.y1) || !number(w[3], c.x2) ||
                !number(w[4], c.y2) || (w.size() == 6 && !number(w[5], c.seconds)) || c.seconds < 0 || c.seconds > 60)
                return fail("drag needs X1 Y1 X2 Y2 (numbers up to 1000000) [SECONDS up to 60]");
        } else if (cmd == "key") {
            c.kind = ScriptCommand::Kind::Key;
            if (w.size() < 2 || w.size() > 3)
                return fail("key needs NAME [down|up]");
            c.name = w[1];
            if (c.name != "left" && c.name != "right" && c.name != "back" && c.name != "pause")
                return fail("unknown key '" + printable(c.name) + "' (left, right, back, pause)");
            // Both flags start true, so each word switches the other half off: "key left down"
            // presses without releasing, and "key left up" releases without pressing.
            if (w.size() == 3) {
                if (w[2] == "down")
                    c.keyUp = false;
                else if (w[2] == "up")
                    c.keyDown = false;
                else
                    return fail("key state must be down or up");
            }
        } else if (cmd == "tilt") {
            c.kind = ScriptCommand::Kind::Tilt;
            if (w.size() != 4 || !number(w[1], c.tx) || !number(w[2], c.ty) || !number(w[3], c.tz))
                return fail("tilt needs X Y Z (numbers up to 1000000)");
        } else if (cmd == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (w.size() != 2 || !number(w[1], c.seconds) || c.seconds < 0 || c.seconds > 3600)
                return fail("wait needs SECONDS from 0 to 3600");
        } else if (cmd == "shot") {
            c.kind = ScriptCommand::Kind::Shot;
            if (w.size() != 2 || !safeShotName(w[1]))
                return fail("shot needs a NAME of letters, digits, '-', '_' and '.'");
            c.name = w[1];
        } else if (cmd == "expect-screen") {
            c.kind = ScriptCommand::Kind::ExpectScreen;
            if (w.size() != 2 || !knownScreen(w[1]))
                return fail("expect-screen needs one of: " + screenList());
            c.name = w[1];
        } else if (cmd == "wait-screen") {
            c.kind = ScriptCommand::Kind::WaitScreen;
            if (w.size() != 3 || !knownScreen(w[1]) || !number(w[2], c.seconds) || c.seconds < 0 || c.seconds > 3600)
                return fail("wait-screen needs a screen (" + screenList() + ") and SECONDS from 0 to 3600");
            c.name = w[1];
        } else if (cmd == "answer-hints") {
            c.kind = ScriptCommand::Kind::AnswerHints;
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off"))
                return fail("answer-hints needs on or off");
            c.on = w[1] == "on";
        } else if (cmd == "expect-hint") {
            c.kind = ScriptCommand::Kind::ExpectHint;
            if (w.size() != 2 || (w[1] != "shown" && w[1] != "none"))
                return fail("expect-hint needs shown or none");
            c.on = w[1] == "shown";
        } else if (cmd == "expect-stored") {
            c.kind = ScriptCommand::Kind::ExpectStored;
            if (w.size() != 3 || !safeKeyName(w[1]) || !safeKeyName(w[2]))
                return fail("expect-stored needs a profile KEY and a VALUE (a number, true, false, a word or none)");
            c.name = w[1];
            c.value = w[2];
        } else if (cmd == "expect-text") {
            c.kind = ScriptCommand::Kind::ExpectText;
            // The rest of the line, words joined by one space; "\n" stands for a line break.
            std::string text;
            // Runs of spaces were lost in the split: "Game   Over\nRetry" becomes "Game Over", a
            // line break and "Retry".
            for (std::size_t k = 1; k < w.size(); ++k)
                text += (k > 1 ? " " : "") + w[k];
            for (std::size_t at; (at = text.find("\\n")) != std::string::npos;)
                text.replace(at, 2, "\n");
            if (text.empty())
                return fail("expect-text needs a TEXT");
            c.name = text;
        } else {
            return fail("unknown command '" + printable(cmd) + "'");
        }
        out.commands.push_back(c);
    }
    return out;
}

bool readScriptFile(const std::string& path, std::string& text, std::string& error)
{
    // Non-blocking, because opening a pipe that has no writer would otherwise hang here before its
    // type could be checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a directory, not a script file" : "not a regular file";
        ::close(fd);
        return false;
    }
    text.clear();
    char buf[16384];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal that arrives before any data is no failure, so the read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
        // Tested after each chunk, so the text passes the limit by at most one buffer; a file of
        // exactly 1 MiB is accepted.
        if (text.size() > kMaxScriptBytes) {
            error = "larger than " + std::to_string(kMaxScriptBytes >> 10) + " KiB";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

} // namespace desktop
