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
    // "burned", "black-hole", "level-end", "time-limit", "no-run"
    std::string end;
    // The run's results as the score record holds them (and, once the run
    // has ended, the profile).
    int score = 0, cookies = 0, lasagnas = 0, gcoins = 0;
    int burnerCatches = 0; // times the fire reached the character, saved or not
    int saves = 0;         // times a jetpack or hamster ball saved the character from the fire
    // The missions completed during the run, in order: kind key and limit.
    struct Mission {
        std::string kind;
        int limit = 0;
    };
    std::vector<Mission> missionsCompleted;
    // The slot machine's spins after the run, in order: the prize won, or
    // none for a spin that won nothing.
    struct SlotSpin {
        bool won = false;
        int prize = -1;
        std::string name;
    };
    std::vector<SlotSpin> slotSpins;
    // The daily challenge's meals of the run (Endless mode): caught and gone by.
    int dailyMealsCaught = 0, dailyMealsMissed = 0;
    // The calendar day the run was played on, YYYY-MM-DD.
    std::string date;
    // The game's own frame (without drawing and without the bot), the world
    // step within it, and the bot's look-ahead before each frame.
    double frameMsMedian = 0, frameMsP99 = 0, stepMsMedian = 0, stepMsP99 = 0;
    double botMsMedian = 0;
    // Boosters picked up and hazards that acted on the character, by name.
    std::vector<std::pair<std::string, int>> boostersCollected, hazardsHit;
};

std::string toJson(const RunReport& r);
// A list of runs with a summary.
std::string toJson(const std::vector<RunReport>& runs);

// The value below which `fraction` of the samples lie (nearest rank); 0 when empty.
double percentile(std::vector<double> samples, double fraction);

} // namespace desktop
