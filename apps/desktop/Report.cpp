/*
 * Builds the JSON text of bot runs by hand in string streams, with no state kept between calls.
 * The overload for a list embeds the object that the single-run overload writes for each run, and
 * in the same pass gathers distances, scores and end reasons for a closing summary. The summary's
 * medians and quartiles come from the same nearest-rank percentile that the header offers to
 * callers.
 */
#include "apps/desktop/Report.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace desktop {

namespace {

// Puts a backslash before each quote and backslash and copies other bytes unchanged, so a quote
// inside a name can't end the JSON string early.
std::string escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Keeps the order of the list and doesn't merge repeated names; an empty list gives {}.
std::string countsJson(const std::vector<std::pair<std::string, int>>& counts)
{
    std::string out = "{";
    for (std::size_t i = 0; i < counts.size(); ++i)
        out += (i ? ", \"" : "\"") + escape(counts[i].first) + "\": " + std::to_string(counts[i].second);
    return out + "}";
}

} // namespace

// Takes the samples by value because sorting reorders them; the caller's vector keeps its order.
double percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // The rank counts from 1: with 10 samples, 0.5 gives rank 5 and 0.99 gives ceil(9.9) = 10, the
    // largest.
    auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    // A fraction of 0 gives rank 0, and rank - 1 would then wrap around. The bounds are valid only
    // because the empty case has already returned.
    rank = std::clamp<std::size_t>(rank, 1, samples.size());
    return samples[rank - 1];
}

std::string toJson(const RunReport& r)
{
    std::ostringstream o;
    // Six significant digits, not six decimals: 1234.567 is written as 1234.57. Integers are
    // unaffected.
    o.precision(6);
    o << "{\"mode\": \"" << escape(r.mode) << "\", \"stage\": " << r.stage << ", \"checkpoint\": " << r.checkpoint
      << ", \"character\": " << r.character << ", \"seed\": " << r.seed << ", \"frames\": " << r.frames
      << ", \"game_seconds\": " << r.gameSeconds << ", \"wall_seconds\": " << r.wallSeconds
      << ", \"distance\": " << r.distance << ", \"checkpoints_passed\": " << r.checkpointsPassed
      << ", \"blocks_created\": " << r.blocksCreated << ", \"blocks_recycled\": " << r.blocksRecycled
      << ", \"score\": " << r.score << ", \"cookies\": " << r.cookies << ", \"lasagnas\": " << r.lasagnas
      << ", \"gcoins\": " << r.gcoins << ", \"burner_catches\": " << r.burnerCatches << ", \"missions_completed\": [";
    for (std::size_t i = 0; i < r.missionsCompleted.size(); ++i)
        o << (i ? ", " : "") << "{\"kind\": \"" << escape(r.missionsCompleted[i].kind)
          << "\", \"limit\": " << r.missionsCompleted[i].limit << "}";
    o << "], \"daily_meals\": {\"caught\": " << r.dailyMealsCaught << ", \"missed\": " << r.dailyMealsMissed
      << "}, \"date\": \"" << escape(r.date) << "\"";
    o << ", \"end\": \"" << escape(r.end) << "\", \"frame_ms_median\": " << r.frameMsMedian
      << ", \"frame_ms_p99\": " << r.frameMsP99 << ", \"step_ms_median\": " << r.stepMsMedian
      << ", \"step_ms_p99\": " << r.stepMsP99 << ", \"bot_ms_median\": " << r.botMsMedian
      << ", \"boosters_collected\": " << countsJson(r.boostersCollected)
      << ", \"hazards_hit\": " << countsJson(r.hazardsHit) << ", \"saves\": " << r.saves << ", \"slot_spins\": [";
    for (std::size_t i = 0; i < r.slotSpins.size(); ++i) {
        const RunReport::SlotSpin& spin = r.slotSpins[i];
        o << (i ? ", " : "") << "{\"won\": " << (spin.won ? "true" : "false");
        // A spin that won nothing has no prize or name key, so a reader must look at "won" first.
        if (spin.won)
            o << ", \"prize\": " << spin.prize << ", \"name\": \"" << escape(spin.name) << "\"";
        o << "}";
    }
    o << "]}";
    return o.str();
}

namespace {

// The middle and the spread of a figure over the runs (nearest rank).
std::string spread(const std::vector<double>& values)
{
    std::ostringstream o;
    // Distances and scores arrive here as doubles; at the default six digits 1234567 would come
    // out as 1.23457e+06.
    o.precision(10);
    // On an empty list min_element returns the end iterator, which must not be dereferenced; 0
    // matches what percentile gives.
    double lo = values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    double hi = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    o << "{\"median\": " << percentile(values, 0.5) << ", \"p25\": " << percentile(values, 0.25)
      << ", \"p75\": " << percentile(values, 0.75) << ", \"min\": " << lo << ", \"max\": " << hi << "}";
    return o.str();
}

} // namespace

std::string toJson(const std::vector<RunReport>& runs)
{
    std::ostringstream o;
    o << "{\"runs\": [";
    double distance = 0;
    int ended = 0;
    std::vector<double> distances, scores;
    // How the runs ended, in a fixed order; anything else is counted under its own name.
    std::vector<std::pair<std::string, int>> ends = {
        {"burned", 0}, {"black-hole", 0}, {"level-end", 0}, {"time-limit", 0}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        o << (i ? ",\n  " : "\n  ") << toJson(runs[i]);
        distance += runs[i].distance;
        ended += runs[i].end == "level-end";
        distances.push_back(runs[i].distance);
        scores.push_back(runs[i].score);
        // An end reason outside the four, such as "no-run", is appended on first sight, so it
        // follows them in the output. The four are written even when their count is 0.
        auto it = std::find_if(ends.begin(), ends.end(), [&](const auto& e) { return e.first == runs[i].end; });
        if (it == ends.end())
            ends.emplace_back(runs[i].end, 1);
        else
            ++it->second;
    }
    // With no runs the mean is written as 0 rather than dividing by zero.
    o << "\n], \"summary\": {\"runs\": " << runs.size()
      << ", \"mean_distance\": " << (runs.empty() ? 0.0 : distance / static_cast<double>(runs.size()))
      << ", \"reached_level_end\": " << ended << ", \"distance\": " << spread(distances)
      << ", \"score\": " << spread(scores) << ", \"ends\": {";
    for (std::size_t i = 0; i < ends.size(); ++i)
        o << (i ? ", " : "") << "\"" << escape(ends[i].first) << "\": " << ends[i].second;
    o << "}}}";
    return o.str();
}

} // namespace desktop
