// The JSON report of bot runs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace desktop {

struct RunReport {
    std::string mode;
    int stage = 1, checkpoint = 1, character = 0;
    long seed = 0;
    long frames = 0;
    double gameSeconds = 0, wallSeconds = 0;
    int distance = 0, checkpointsPassed = 0;
    long blocksCreated = 0, blocksRecycled = 0;
    std::string end; // "level-end", "time-limit", "no-run"
    double frameMsMedian = 0, frameMsP99 = 0, stepMsMedian = 0, stepMsP99 = 0;
    // Boosters picked up and hazards that acted on the character, by name.
    std::vector<std::pair<std::string, int>> boostersCollected, hazardsHit;
};

std::string toJson(const RunReport& r);
// A list of runs with a summary.
std::string toJson(const std::vector<RunReport>& runs);

// The value below which `fraction` of the samples lie (nearest rank); 0 when empty.
double percentile(std::vector<double> samples, double fraction);

} // namespace desktop
