#include "apps/desktop/Report.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace desktop {

namespace {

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

std::string countsJson(const std::vector<std::pair<std::string, int>>& counts)
{
    std::string out = "{";
    for (std::size_t i = 0; i < counts.size(); ++i)
        out += (i ? ", \"" : "\"") + escape(counts[i].first) + "\": " + std::to_string(counts[i].second);
    return out + "}";
}

} // namespace

double percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    rank = std::clamp<std::size_t>(rank, 1, samples.size());
    return samples[rank - 1];
}

std::string toJson(const RunReport& r)
{
    std::ostringstream o;
    o.precision(6);
    o << "{\"mode\": \"" << escape(r.mode) << "\", \"stage\": " << r.stage << ", \"checkpoint\": " << r.checkpoint
      << ", \"character\": " << r.character << ", \"seed\": " << r.seed << ", \"frames\": " << r.frames
      << ", \"game_seconds\": " << r.gameSeconds << ", \"wall_seconds\": " << r.wallSeconds
      << ", \"distance\": " << r.distance << ", \"checkpoints_passed\": " << r.checkpointsPassed
      << ", \"blocks_created\": " << r.blocksCreated << ", \"blocks_recycled\": " << r.blocksRecycled << ", \"end\": \""
      << escape(r.end) << "\", \"frame_ms_median\": " << r.frameMsMedian << ", \"frame_ms_p99\": " << r.frameMsP99
      << ", \"step_ms_median\": " << r.stepMsMedian << ", \"step_ms_p99\": " << r.stepMsP99
      << ", \"boosters_collected\": " << countsJson(r.boostersCollected)
      << ", \"hazards_hit\": " << countsJson(r.hazardsHit) << "}";
    return o.str();
}

std::string toJson(const std::vector<RunReport>& runs)
{
    std::ostringstream o;
    o << "{\"runs\": [";
    double distance = 0;
    int ended = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        o << (i ? ",\n  " : "\n  ") << toJson(runs[i]);
        distance += runs[i].distance;
        ended += runs[i].end == "level-end";
    }
    o << "\n], \"summary\": {\"runs\": " << runs.size()
      << ", \"mean_distance\": " << (runs.empty() ? 0.0 : distance / static_cast<double>(runs.size()))
      << ", \"reached_level_end\": " << ended << "}}";
    return o.str();
}

} // namespace desktop
