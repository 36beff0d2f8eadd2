// Input scripts for headless and scripted runs: one command a line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

struct ScriptCommand {
    enum class Kind {
        Tap,
        Drag,
        Key,
        Tilt,
        Wait,
        Shot,
        ExpectScreen,
        ExpectText,
        WaitScreen,   // wait-screen NAME SECONDS: until that screen shows, at most SECONDS
        AnswerHints,  // answer-hints on|off: press a first-time hint's GOT IT whenever one shows
        ExpectHint,   // expect-hint shown|none
        ExpectStored, // expect-stored KEY VALUE: the profile holds VALUE under KEY
    } kind = Kind::Wait;
    int line = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // frame pixels, top-left origin
    float seconds = 0;                    // wait, drag duration, the longest wait for a screen
    float tx = 0, ty = 0, tz = 0;         // tilt in g
    std::string name;                     // key, shot, screen or profile key name, or the text expected
    std::string value;                    // expect-stored: the value as text ("none": no such key)
    bool keyDown = true, keyUp = true;    // "key NAME" presses and releases
    bool on = false;                      // answer-hints on; expect-hint shown
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error; // "line N: ..." on failure
};

ScriptParse parseScript(const std::string& text);

// The largest script read (a few thousand lines are plenty).
inline constexpr std::size_t kMaxScriptBytes = 1u << 20;

// Reads a script file: a regular file of at most kMaxScriptBytes. False with
// the reason in `error` otherwise.
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

} // namespace desktop
