// The level designer's check: loads level blocks with the game's own reader
// (bodies in a private world, no run needed) and reports for each its size,
// platforms and item places by kind, whether every platform row can be
// passed from above, and its problems.
#pragma once

#include <map>
#include <string>
#include <vector>

struct CMOXBlockLintReport {
    std::string file;
    bool loaded = false;
    int columns = 0, rows = 0;
    std::map<std::string, int> platforms; // by kind: "plain", "ice", "ladder" ...
    std::map<std::string, int> places;    // by kind: "coin", "2x2 first", "box" ...
    bool passableFromAbove = false;
    std::vector<std::string> problems;

    bool ok() const { return problems.empty(); }
};

class CMOXBlockLint {
public:
    // A block from a file on disk (any path: the caller names it).
    static CMOXBlockLintReport lintFile(const std::string& path);
    // A block from the text of its map; `name` is the report's file.
    static CMOXBlockLintReport lintXML(const std::string& xml, const std::string& name);
    // Files and directories (every .tmx below, in name order). A path that
    // is neither is reported as a block with a problem.
    static std::vector<CMOXBlockLintReport> lintPaths(const std::vector<std::string>& paths);

    static bool anyProblem(const std::vector<CMOXBlockLintReport>& reports);
    static std::string toText(const std::vector<CMOXBlockLintReport>& reports);
    // An array of objects with the keys "file", "loaded", "columns", "rows",
    // "platforms", "places", "passable_from_above" and "problems".
    static std::string toJson(const std::vector<CMOXBlockLintReport>& reports);
};
