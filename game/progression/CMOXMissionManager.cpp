/*
 * Tracks missions as ladders of rising limits, one per kind, together with running distances per
 * character and per stage. Game events arrive through the update methods, which change counters or
 * compare them with the next limit; a completion is recorded, announced on the notification panel
 * and copied into the in-memory dictionary `progress`. Only writeMissionDictionaryToPlist puts
 * that dictionary on disk, and LoadProgress rebuilds all counters from it, so whatever is counted
 * between the two is lost on a reload. Titles come from the resource file, while limits and
 * picture names come from `progress`. The last function turns profile values into achievement
 * percentages, independently of the ladders.
 */
#include "game/progression/CMOXMissionManager.h"

#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXScores.h"
#include "game/ui/CMOXNotificationPanel.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

CMOXMissionManager* g_shared = nullptr;

// Serves twice: as the starting progress when neither the document nor its backup can be read, and
// as the source of the titles shown on completion.
constexpr const char* kResourceFile = "MissionsData.plist";
constexpr const char* kDocumentFile = "MissionsDocData.plist";
constexpr const char* kCompletionMark = "user_interface/daily_challenge_4.png";
// Marks a finished ladder or entry, in memory and in the saved file alike. Being negative, it
// would count as reached by any ordinary total, so it has to be tested before a value is compared
// with a limit.
constexpr int kDone = -999;

struct KindInfo {
    // Names the kind's array in both the progress and the title dictionaries, so a changed key
    // loses touch with saved files.
    const char* key;
    float delay;      // seconds before the notification slides in
    bool resetOnDone; // progress starts again from 0 after a completion
};

// In the order of CMOXMissionManager::Kind.
constexpr KindInfo kKinds[CMOXMissionManager::KindCount] = {
    {"coins", 0.2f, true},       {"lasagnas", 0.2f, true},    {"dollar", 0.2f, true},
    {"superman", 0.2f, true},    {"thunderbolt", 0.2f, true}, {"gravitybelt", 2.0f, true},
    {"lotto", 0.2f, true},       {"distance", 0.2f, true},    {"slotmachine", 0.2f, true},
    {"trap", 0.2f, true},        {"die", 1.0f, true},         {"tunnel", 0.2f, true},
    {"dchallenge", 0.2f, false}, {"WithoutCoin", 0.2f, true}, {"Powerup", 0.2f, true},
    {"WithoutItem", 0.2f, true}, {"Barley", 0.2f, false},     {"UnlockAllChars", 0.2f, false},
    {"Upgrade", 0.2f, false},    {"Gadget", 0.2f, false},     {"GadgetSlot", 0.2f, false},
};

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// The result points into `dict` and holds only as long as that array stays in place; a missing key
// and a value of another type both give null.
const eng::ValueVector* arrayFor(const eng::ValueMap& dict, const char* key)
{
    auto it = dict.find(key);
    if (it == dict.end() || !it->second.isVector())
        return nullptr;
    return &it->second.asValueVector();
}

// The writers need this overload: they change entries inside `progress` itself, where a copy would
// leave the saved dictionary untouched.
eng::ValueVector* arrayFor(eng::ValueMap& dict, const char* key)
{
    auto it = dict.find(key);
    if (it == dict.end() || !it->second.isVector())
        return nullptr;
    return &it->second.asValueVector();
}

// A number as the dictionaries hold them: an integer or a numeric string.
std::optional<int> numberIn(const eng::Value& entry, const char* key)
{
    const eng::Value& v = entry[key];
    if (v.isNumber())
        return v.asInt();
    if (v.isString()) {
        const std::string& s = v.asString();
        char* end = nullptr;
        long n = std::strtol(s.c_str(), &end, 10);
        // The whole string has to be a number: "250" gives 250, "250m" stops at the "m" and gives
        // nothing. The empty string needs its own test because strtol leaves `end` on its
        // terminator, just as after a full match. The range keeps the cast to int from
        // overflowing.
        if (!s.empty() && end && *end == '\0' && n >= -1000000000L && n <= 1000000000L)
            return static_cast<int>(n);
    }
    return std::nullopt;
}

// Numbers are written back as strings, a form numberIn accepts on the next load.
eng::Value decimal(int n)
{
    return eng::Value(std::to_string(n));
}

// A whole progress dictionary from a file, or none when missing or damaged
// (`problem` says which).
std::optional<eng::ValueMap> readProgressFile(const std::string& path, std::string& problem)
{
    auto& files = eng::FileUtils::getInstance();
    if (!files.isFileExist(path)) {
        problem = "missing";
        return std::nullopt;
    }
    auto bytes = files.getStringFromFile(path);
    if (!bytes) {
        problem = "unreadable";
        return std::nullopt;
    }
    // The reader's reason goes into the caller's one line about the fallback.
    std::string reason;
    // While the parser runs, its log line is caught in `reason` instead of being printed. The sink
    // refers to a local variable, so the previous one must be put back before this function
    // returns.
    eng::LogSink previous = eng::setLogSink([&reason](const std::string& line) { reason = line; });
    auto value = eng::PropertyList::parse(*bytes, path);
    eng::setLogSink(std::move(previous));
    if (!value || !value->isMap()) {
        const std::string prefix = "PropertyList: " + path + ": ";
        // The caller's message names the path already, so the parser's own prefix is cut off when
        // it is there; any other wording is kept whole.
        if (reason.compare(0, prefix.size(), prefix) == 0)
            reason.erase(0, prefix.size());
        problem = value ? "damaged (not a dictionary)" : "damaged (" + (reason.empty() ? "unreadable" : reason) + ")";
        return std::nullopt;
    }
    return value->asValueMap();
}

} // namespace

const char* CMOXMissionManager::KeyForKind(Kind kind)
{
    // A kind outside the table gives an empty string rather than reading past the array.
    return kind >= 0 && kind < KindCount ? kKinds[kind].key : "";
}

CMOXMissionManager* CMOXMissionManager::sharedManager()
{
    if (!g_shared) {
        // The pointer is set before init runs, so a call to sharedManager from within init would
        // get this same object instead of creating a second one.
        g_shared = new CMOXMissionManager();
        g_shared->init();
    }
    return g_shared;
}

void CMOXMissionManager::purgeSharedManager()
{
    if (g_shared) {
        CMOXMissionManager* m = g_shared;
        // Cleared before the release, so that nothing running during destruction can reach the
        // dying object through the shared pointer.
        g_shared = nullptr;
        m->release();
    }
}

CMOXMissionManager::CMOXMissionManager() = default;

bool CMOXMissionManager::init()
{
    if (!eng::Node::init())
        return false;
    eng::log("MissionData file is at %s", getMissionDocumentPlistPath().c_str());
    LoadProgress();
    LoadLocalizedDictionary();
    // The list of a long session's completions stays small; room for it now
    // keeps the run's frames free of growth.
    completed.reserve(64);
    return true;
}

std::string CMOXMissionManager::getMissionDocumentPlistPath() const
{
    return eng::FileUtils::getInstance().getWritablePath() + kDocumentFile;
}

// --- Loading and saving ---------------------------------------------------------

void CMOXMissionManager::LoadProgress()
{
    progress.clear();
    loadSource = Source::Nothing;
    const std::string path = getMissionDocumentPlistPath();
    // The same name that writeMissionDictionaryToPlist hands over as the backup path; the two have
    // to stay equal for the fallback to find its file.
    const std::string kept = path + ".bak";
    std::string problem;
    if (auto doc = readProgressFile(path, problem)) {
        progress = std::move(*doc);
        loadSource = Source::DocumentFile;
    } else {
        // A missing document is the normal state before the first save, whereas an unreadable or
        // damaged one is worth keeping aside and reporting.
        const bool missing = problem == "missing";
        std::string keptProblem;
        auto backup = readProgressFile(kept, keptProblem);
        // A damaged file is moved aside, so that the next save does not make
        // it the kept copy in place of a good one.
        std::string aside;
        if (!missing) {
            const std::string damaged = path + ".damaged";
            if (std::rename(path.c_str(), damaged.c_str()) == 0)
                aside = "; kept it as " + damaged;
        }
        if (backup) {
            progress = std::move(*backup);
            loadSource = Source::KeptCopy;
            eng::log("missions: %s is %s%s; loaded the kept copy %s", path.c_str(), problem.c_str(), aside.c_str(),
                     kept.c_str());
        } else {
            progress = eng::FileUtils::getInstance().getValueMapFromFile(kResourceFile);
            loadSource = progress.empty() ? Source::Nothing : Source::ResourceFile;
            // Stays quiet when neither file exists, as on a first start; a line is logged only if
            // one of them was there and could not be used.
            if (!missing || keptProblem != "missing")
                eng::log("missions: %s is %s%s and the kept copy is %s; starting from %s", path.c_str(),
                         problem.c_str(), aside.c_str(), keptProblem.c_str(),
                         progress.empty() ? "no missions" : kResourceFile);
        }
    }
    // Has to come after `progress` has its final content, since the ladders copy their limits and
    // totals out of it.
    SetupAllLadders();
}

void CMOXMissionManager::SetupAllLadders()
{
    for (int k = 0; k < KindCount; ++k) {
        // SetupLadder returns early when a kind has no array, so without this reset the ladder
        // would keep the values of the progress loaded before.
        ladders[k] = Ladder{};
        SetupLadder(static_cast<Kind>(k));
        // The entries chosen before are read again, so that they too hold
        // the loaded progress and nothing counted since.
        if (k == KindDistance) {
            ReadIndexed(charDistance);
            ReadIndexed(themeDistance);
        }
        if (k == KindWithoutCoin)
            ReadIndexed(completeTheme);
    }
}

void CMOXMissionManager::LoadLocalizedDictionary()
{
    // Titles are read from the resource file even when progress comes from the document, so the
    // names in a saved file are not the ones displayed.
    localised = eng::FileUtils::getInstance().getValueMapFromFile(kResourceFile);
}

bool CMOXMissionManager::writeMissionDictionaryToPlist()
{
    // With one of these scenes current nothing is written, and true means only that nothing
    // failed. Saving in mid-run would also set the run's marks back to 0 and fold its metres into
    // `stored`, after which CheckIndexed would add the same metres again.
    ESceneType scene = CMOXGameManager::sharedGameManager()->getCurrentScene();
    if (scene == SceneSettings || scene == SceneGameplay)
        return true;
    for (int k = 0; k < KindCount; ++k) {
        auto kind = static_cast<Kind>(k);
        // Distances and the marks are measured within one run.
        if (kind == KindDistance || kind == KindWithoutCoin || kind == KindWithoutItem)
            ladders[k].totalCollected = 0;
        // The ladders and indexed entries are working copies, so they go into `progress` before it
        // is turned into text.
        WriteLadder(kind);
        if (kind == KindDistance)
            WriteIndexed(charDistance);
        if (kind == KindWithoutCoin) {
            WriteIndexed(themeDistance);
            WriteIndexed(completeTheme);
        }
    }
    // Keeps an empty dictionary from replacing a file on disk.
    if (progress.empty())
        return true;
    // The run's metres become the base for the next run. With 1200 stored and 300 run, `toWrite`
    // is 1500; the next run of 200 then reaches 1700, where the old base would give 1400.
    charDistance.stored = charDistance.toWrite;
    themeDistance.stored = themeDistance.toWrite;
    eng::AtomicFile::Options options;
    const std::string path = getMissionDocumentPlistPath();
    std::string text = eng::PropertyList::writeXml(eng::Value(progress));
    std::error_code ec;
    // Equal text alone is not enough to skip the write, since the file may have been deleted or
    // cut short since; its size is compared too. file_size runs before `ec` is read, so a failed
    // lookup leads to a write.
    if (text == writtenText && std::filesystem::file_size(path, ec) == text.size() && !ec)
        return true;
    options.backupPath = path + ".bak";
    const std::string dir = eng::FileUtils::getInstance().getWritablePath();
    if (!eng::AtomicFile::makeDirectories(dir))
        eng::log("missions: the writable directory %s could not be made", dir.c_str());
    if (!eng::AtomicFile::write(path, text, options))
        return false;
    // Remembered only after a successful write, so that a failed save is tried again next time
    // even if nothing has changed.
    writtenText = std::move(text);
    return true;
}

void CMOXMissionManager::resetToLastState()
{
    // Drops everything counted since the last successful save, because the ladders and the chosen
    // indexed entries are all read again from the files.
    LoadProgress();
}

// --- Ladders -----------------------------------------------------------------------

int CMOXMissionManager::LimitOf(Kind kind, int entry) const
{
    // An entry that does not exist or has no numeric limit reads as finished, so callers have
    // nothing further to reach.
    const eng::ValueVector* array = arrayFor(progress, kKinds[kind].key);
    if (!array || entry < 0 || entry >= static_cast<int>(array->size()))
        return kDone;
    return numberIn((*array)[static_cast<std::size_t>(entry)], "limit").value_or(kDone);
}

void CMOXMissionManager::SetupLadder(Kind kind)
{
    Ladder& l = ladders[kind];
    const eng::ValueVector* array = arrayFor(progress, kKinds[kind].key);
    if (!array || array->empty())
        return;
    l.present = true;
    // The playable missions: positive limits that rise. A ladder that breaks
    // that rule ends before the offending entry.
    const int entries = static_cast<int>(array->size()) - 1;
    // The array's last element is the progress record, not a mission, hence one entry fewer than
    // its size. Limits 100, 250, 200, 600 give two missions: 200 does not exceed 250, so the
    // ladder stops there and 600 is not looked at.
    int previous = 0;
    l.missions = 0;
    for (int i = 0; i < entries; ++i) {
        std::optional<int> limit = numberIn((*array)[static_cast<std::size_t>(i)], "limit");
        if (!limit || *limit <= previous) {
            eng::log("missions: \"%s\" mission %d has %s; the ladder ends before it", kKinds[kind].key, i + 1,
                     !limit ? "no limit" : (*limit <= 0 ? "a limit below 1" : "a limit that does not rise"));
            break;
        }
        previous = *limit;
        ++l.missions;
    }
    const eng::Value& record = array->back();
    l.lastAchieved = numberIn(record, "lastAchieved").value_or(-1);
    l.totalCollected = numberIn(record, "totalCollected").value_or(0);
    // `lastAchieved` is the index of the last finished mission and -1 means none yet. Other
    // negative values are brought up to -1, except the finished mark, which must survive loading.
    if (l.lastAchieved < -1 && l.lastAchieved != kDone)
        l.lastAchieved = -1;
    if (l.lastAchieved == kDone) {
        l.checkValue = kDone;
        return;
    }
    // With three missions the indices run from 0 to 2, so `lastAchieved` 2 gives 3 >= 3 and the
    // ladder is finished. With `lastAchieved` 0 the next limit is that of entry 1.
    if (l.lastAchieved + 1 >= l.missions) {
        // Every playable mission is done. A one-shot kind keeps its level.
        l.checkValue = kDone;
        if (kind != KindBarley && kind != KindUnlockAllChars)
            l.lastAchieved = kDone;
        return;
    }
    l.checkValue = LimitOf(kind, l.lastAchieved + 1);
}

void CMOXMissionManager::AdvanceLadder(Kind kind)
{
    Ladder& l = ladders[kind];
    // For kinds that reset, the surplus over the limit is dropped: a total of 120 against a limit
    // of 100 starts the next mission at 0, not 20. The other kinds keep their running total across
    // missions.
    if (kKinds[kind].resetOnDone)
        l.totalCollected = 0;
    l.lastAchieved += 1;
    if (l.lastAchieved + 1 >= l.missions) {
        l.lastAchieved = kDone;
        l.checkValue = kDone;
    } else {
        l.checkValue = LimitOf(kind, l.lastAchieved + 1);
    }
}

void CMOXMissionManager::WriteLadder(Kind kind)
{
    // A kind without an array in the file is left out, so saving adds no new kinds to the
    // dictionary.
    if (ladders[kind].present)
        updateMissionDictionary(kKinds[kind].key, ladders[kind].lastAchieved, ladders[kind].totalCollected);
}

void CMOXMissionManager::updateMissionDictionary(const std::string& kindKey, int lastAchieved, int totalCollected)
{
    auto it = progress.find(kindKey);
    if (it == progress.end() || !it->second.isVector() || it->second.asValueVector().empty())
        return;
    // The record is the array's last element, the same one SetupLadder reads. Only memory changes
    // here; the file follows with the next save.
    eng::Value& record = it->second.asValueVector().back();
    if (!record.isMap())
        return;
    eng::ValueMap& r = record.asValueMap();
    r["lastAchieved"] = decimal(lastAchieved);
    r["totalCollected"] = decimal(totalCollected);
}

void CMOXMissionManager::Count(Kind kind, int step)
{
    Ladder& l = ladders[kind];
    if (!l.present)
        return;
    // The step is added even on a finished ladder, so its saved total goes on growing. At most one
    // mission is completed per call, however large the step.
    l.totalCollected += step;
    if (l.lastAchieved == kDone || l.checkValue == kDone || l.totalCollected < l.checkValue)
        return;
    Complete(kind);
}

// Compares a value the caller supplies and leaves the adding to others. It suits counters that are
// raised in one place and judged in another, and values that are not sums at all.
void CMOXMissionManager::CheckProgress(Kind kind, int value)
{
    const Ladder& l = ladders[kind];
    if (!l.present || l.lastAchieved == kDone || l.checkValue == kDone || value < l.checkValue)
        return;
    Complete(kind);
}

void CMOXMissionManager::Complete(Kind kind)
{
    Ladder& l = ladders[kind];
    // The limit and the title are taken before AdvanceLadder moves both fields on; afterwards they
    // would belong to the next mission. WriteLadder comes last so that `progress` receives the new
    // level.
    completed.push_back({kKinds[kind].key, l.checkValue});
    std::string title = getMissionTitleForKey(kKinds[kind].key, l.lastAchieved);
    showNotificationWithStringAfterDelay(title, kKinds[kind].delay);
    AdvanceLadder(kind);
    WriteLadder(kind);
}

void CMOXMissionManager::CompleteOneShot(Kind kind)
{
    Ladder& l = ladders[kind];
    // Guards against completing twice: the first completion sets `checkValue` to the finished
    // mark, and with a single mission SetupLadder sets it again after a reload.
    if (!l.present || l.checkValue == kDone || l.lastAchieved == kDone || l.missions < 1)
        return;
    completed.push_back({kKinds[kind].key, l.checkValue});
    std::string title = getMissionTitleForKey(kKinds[kind].key, l.lastAchieved);
    showNotificationWithStringAfterDelay(title, kKinds[kind].delay);
    // The level is raised by one and kept as a real index, from -1 to 0 for the first mission,
    // where AdvanceLadder would store the finished mark after the last one.
    l.lastAchieved += 1;
    l.checkValue = kDone;
    WriteLadder(kind);
}

// --- Events ----------------------------------------------------------------------------

int CMOXMissionManager::RunDistance()
{
    return CMOXScores::getSharedScores()->getCurrentLevelDistance();
}

void CMOXMissionManager::updateCoinData(int n)
{
    // Each coin event moves the mark to the current distance, from which the stretch without coins
    // is measured. With the mark at 400 and a limit of 500, updateWithoutCoinData completes the
    // mission at 900.
    ladders[KindWithoutCoin].totalCollected = RunDistance();
    Count(KindCoins, n);
}
void CMOXMissionManager::updateLasagnasData(int n)
{
    Count(KindLasagnas, n);
}
void CMOXMissionManager::updateDollarData(int n)
{
    Count(KindDollar, n);
}
void CMOXMissionManager::updateSupermanData(int n)
{
    Count(KindSuperman, n);
}
void CMOXMissionManager::updateThunderboltData(int n)
{
    Count(KindThunderbolt, n);
}
void CMOXMissionManager::updateLottoData(int n)
{
    Count(KindLotto, n);
}
void CMOXMissionManager::updateSlotData(int n)
{
    Count(KindSlot, n);
}
void CMOXMissionManager::updateTrapData(int n)
{
    Count(KindTrap, n);
}
void CMOXMissionManager::updateTunnelData(int n)
{
    Count(KindTunnel, n);
}
void CMOXMissionManager::updatePowerupData(int n)
{
    // The same kind of mark as for coins: picking up a power-up starts the stretch without items
    // again from here.
    ladders[KindWithoutItem].totalCollected = RunDistance();
    Count(KindPowerup, n);
}
void CMOXMissionManager::updateUpgradeData(int n)
{
    Count(KindUpgrade, n);
}
void CMOXMissionManager::updateGadgetData(int n)
{
    Count(KindGadget, n);
}
void CMOXMissionManager::updateGadgetSlotData(int n)
{
    Count(KindGadgetSlot, n);
}

void CMOXMissionManager::updateGravitybeltData(int n)
{
    // Only adds. The mission is not judged until checkGravityBeltData is called, so an update
    // without a later check completes nothing.
    ladders[KindGravitybelt].totalCollected += n;
}
void CMOXMissionManager::checkGravityBeltData()
{
    CheckProgress(KindGravitybelt, ladders[KindGravitybelt].totalCollected);
}
void CMOXMissionManager::updateDeathData(int n)
{
    // Deaths are split in the same way: the total grows here and checkDeathData decides on
    // completion.
    ladders[KindDeath].totalCollected += n;
}
void CMOXMissionManager::checkDeathData()
{
    CheckProgress(KindDeath, ladders[KindDeath].totalCollected);
}

void CMOXMissionManager::updateDChallengeData(int n)
{
    // `n` is compared with the limit as it stands and never added to a total, so callers pass the
    // count reached so far and not a step.
    CheckProgress(KindDChallenge, n);
}

void CMOXMissionManager::updateBarleyData(int)
{
    CompleteOneShot(KindBarley);
}

void CMOXMissionManager::updateUnlockAllCharsData(int)
{
    const Ladder& l = ladders[KindUnlockAllChars];
    if (!l.present || l.checkValue == kDone)
        return;
    const CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    // All seven flags must be set; Mungo is not asked for because that character needs no
    // unlocking.
    if (!(m->GetIsRuskoUnlocked() && m->GetIsPipkinUnlocked() && m->GetIsHankUnlocked() && m->GetIsDottieUnlocked() &&
          m->GetIsBarleyUnlocked() && m->GetIsNimboUnlocked() && m->GetIsBobbinUnlocked()))
        return;
    CompleteOneShot(KindUnlockAllChars);
    // Reached only while the mission was still open, so later calls return above without writing
    // the flag again.
    store().setBoolForKey(ProfileKeys::UnlockAllCharacters, true);
}

void CMOXMissionManager::updateDistanceData(int)
{
    Ladder& l = ladders[KindDistance];
    // Testing `lastAchieved` is enough here: for this kind SetupLadder and AdvanceLadder set it to
    // the finished mark whenever they set `checkValue` to it.
    if (!l.present || l.lastAchieved == kDone)
        return;
    const int d = RunDistance();
    const int progressMade = d >= l.totalCollected ? d - l.totalCollected : d + l.totalCollected;
    if (progressMade < l.checkValue)
        return;
    Complete(KindDistance);
}

void CMOXMissionManager::updateWithoutCoinData(int)
{
    Ladder& l = ladders[KindWithoutCoin];
    if (!l.present || l.lastAchieved == kDone || RunDistance() - l.totalCollected < l.checkValue)
        return;
    Complete(KindWithoutCoin);
}

void CMOXMissionManager::updateWithoutItemData(int)
{
    Ladder& l = ladders[KindWithoutItem];
    if (!l.present || l.lastAchieved == kDone || RunDistance() - l.totalCollected < l.checkValue)
        return;
    Complete(KindWithoutItem);
}

// --- Per character and per stage ----------------------------------------------------------

void CMOXMissionManager::SetupIndexed(Indexed& e, int index)
{
    // The entry being left is written to `progress` first; its metres so far exist only in
    // `toWrite` and would vanish when the next entry is read. An index of -1 means none was chosen
    // yet.
    if (e.index != -1)
        WriteIndexed(e);
    e.index = index;
    ReadIndexed(e);
}

void CMOXMissionManager::ReadIndexed(Indexed& e)
{
    const int index = e.index;
    // Everything is cleared before the checks, so an index outside the array leaves an entry that
    // CheckIndexed and WriteIndexed both ignore instead of the previous one's numbers.
    e.valid = false;
    e.checkValue = -1;
    e.stored = 0;
    e.toWrite = 0;
    const eng::ValueVector* array = arrayFor(progress, e.key);
    if (!array || index < 0 || index >= static_cast<int>(array->size()))
        return;
    const eng::Value& entry = (*array)[static_cast<std::size_t>(index)];
    std::optional<int> limit = numberIn(entry, "limit");
    // The finished mark is let through although it is negative: a completed entry stays valid, so
    // its distance can still be written back.
    if (!limit || (*limit <= 0 && *limit != kDone)) {
        eng::log("missions: \"%s\" entry %d has no usable limit; it is not counted", e.key, index);
        return;
    }
    e.valid = true;
    e.checkValue = *limit;
    e.stored = std::max(0, numberIn(entry, "distanceCovered").value_or(0));
    // Starts equal to `stored`, so that writing the entry before any metres are counted leaves its
    // distance unchanged.
    e.toWrite = e.stored;
}

void CMOXMissionManager::WriteIndexed(Indexed& e)
{
    if (!e.valid)
        return;
    eng::ValueVector* array = arrayFor(progress, e.key);
    if (!array || e.index < 0 || e.index >= static_cast<int>(array->size()))
        return;
    eng::Value& entry = (*array)[static_cast<std::size_t>(e.index)];
    if (!entry.isMap())
        return;
    // The limit is written along with the distance because completion is saved there: a finished
    // entry has its limit replaced by the finished mark.
    entry.asValueMap()["limit"] = decimal(e.checkValue);
    entry.asValueMap()["distanceCovered"] = decimal(e.toWrite);
}

void CMOXMissionManager::CheckIndexed(Indexed& e, int metres)
{
    if (!e.valid || e.checkValue == kDone)
        return;
    // `metres` is the whole distance of the run, not a step, so each call replaces the former
    // result. With 1200 stored and a limit of 1500, calls with 100 and 250 give 1300 and 1450, and
    // 300 completes the entry.
    e.toWrite = e.stored + metres;
    if (e.toWrite < e.checkValue)
        return;
    // The limit is recorded before the finished mark overwrites it, and the mark is set before
    // WriteIndexed so that it reaches `progress`.
    completed.push_back({e.key, e.checkValue});
    e.checkValue = kDone;
    WriteIndexed(e);
    AnnounceIndexed(e);
}

void CMOXMissionManager::AnnounceIndexed(const Indexed& e)
{
    std::string title;
    const eng::ValueVector* names = arrayFor(localised, e.key);
    // The title array is a separate file's data and may be shorter than the progress array; the
    // title then stays empty and the notification is still shown.
    if (names && e.index < static_cast<int>(names->size()))
        title = (*names)[static_cast<std::size_t>(e.index)]["name"].asString();
    const eng::ValueVector* array = arrayFor(progress, e.key);
    if (array && e.index < static_cast<int>(array->size())) {
        const std::string image = (*array)[static_cast<std::size_t>(e.index)]["imageName"].asString();
        if (!image.empty() && eng::SpriteFrameCache::getInstance().getSpriteFrameByName(image))
            missionSprite = eng::Sprite::createWithSpriteFrameName(image);
    }
    showNotificationWithStringAfterDelay(title, 0.2f);
}

void CMOXMissionManager::setupCharacterDistanceData(int characterIndex)
{
    SetupIndexed(charDistance, characterIndex);
}

void CMOXMissionManager::setupThemeDistanceData(int arcadeTheme)
{
    SetupIndexed(themeDistance, arcadeTheme);
}

void CMOXMissionManager::setupCompleteThemeData(int arcadeTheme)
{
    SetupIndexed(completeTheme, arcadeTheme);
}

void CMOXMissionManager::updateCharacterDistanceData(int)
{
    CheckIndexed(charDistance, RunDistance());
}

void CMOXMissionManager::updateThemeDistanceData(int)
{
    CheckIndexed(themeDistance, RunDistance());
}

void CMOXMissionManager::updateCompleteThemeData(int)
{
    // Choosing the current stage writes the previous entry back and rereads this one from
    // `progress`, so a stage finished earlier shows the finished mark and is not announced twice.
    setupCompleteThemeData(CMOXGameManager::sharedGameManager()->getArcadeTheme());
    Indexed& e = completeTheme;
    // The limit's size plays no part: calling this for a valid, unfinished entry completes it.
    if (!e.valid || e.checkValue == kDone)
        return;
    completed.push_back({e.key, e.checkValue});
    e.checkValue = kDone;
    WriteIndexed(e);
    AnnounceIndexed(e);
}

// --- Titles and the notification --------------------------------------------------------------

std::string CMOXMissionManager::getMissionTitleForKey(const std::string& kindKey, int level)
{
    // `level` is the last finished mission, so the one being completed is the next entry: -1 gives
    // entry 0.
    const int index = level + 1;
    auto it = progress.find(kindKey);
    if (it == progress.end() || !it->second.isVector())
        return {};
    const eng::ValueVector& array = it->second.asValueVector();
    // The last element is the progress record and has no title, so it is excluded along with
    // anything beyond it.
    if (index < 0 || index >= static_cast<int>(array.size()) - 1)
        return {};
    const std::string image = array[static_cast<std::size_t>(index)]["imageName"].asString();
    // Besides returning the title, this leaves the picture in `missionSprite` for the notification
    // that follows. It is set before the title is looked up, so a missing title does not cost the
    // picture.
    if (!image.empty() && eng::SpriteFrameCache::getInstance().getSpriteFrameByName(image))
        missionSprite = eng::Sprite::createWithSpriteFrameName(image);
    auto names = localised.find(kindKey);
    if (names == localised.end() || !names->second.isVector())
        return {};
    const eng::ValueVector& localisedArray = names->second.asValueVector();
    if (index >= static_cast<int>(localisedArray.size()))
        return {};
    return localisedArray[static_cast<std::size_t>(index)]["name"].asString();
}

void CMOXMissionManager::showNotificationWithStringAfterDelay(const std::string& text, float seconds)
{
    eng::log("MISSION MANAGER: MISSION COMPLETED: %s", text.c_str());
    eng::Sprite* picture = missionSprite.get();
    if (picture && eng::SpriteFrameCache::getInstance().getSpriteFrameByName(kCompletionMark)) {
        if (eng::Sprite* mark = eng::Sprite::createWithSpriteFrameName(kCompletionMark)) {
            eng::Size size = picture->getContentSize();
            // Centres the mark on the picture: for one of 80 by 60 it goes to 40, 30. As a child
            // it then moves together with the picture.
            mark->setPosition(size.width * 0.5f, size.height * 0.5f);
            picture->addChild(mark);
        }
    }
    CMOXNotificationPanel::sharedPanel()->AnimatePanelWithSpriteAndDescriptionString(picture, text, seconds);
    // Cleared after the panel call, since `picture` is a plain pointer taken from this member, and
    // so that a later mission without a picture does not show this one.
    missionSprite = nullptr;
}

// --- Achievements ----------------------------------------------------------------------------------

float CMOXMissionManager::getPercentOfGameCenterAchievement(int achievement) const
{
    struct Row {
        const char* key;
        int divisor; // 0: a flag
    };
    // Indexed directly by the achievement number, so the order of rows must match it. A divisor is
    // a hundredth of the goal: 1000 cookies need 10, 50000 need 500.
    static constexpr Row kRows[AchievementCount] = {
        {"PlayArcadeMode", 0},
        {"PlayEndlessMode", 0},
        {"Collect1000Cookies", 10},
        {"Collect1000Lasagnas", 10},
        {"Collect10000Cookies", 100},
        {"Collect10000Lasagnas", 100},
        {"Collect50000Cookies", 500},
        {"Collect50000Lasagnas", 500},
        {"Collect100000Cookies", 1000},
        {"Collect100000Lasagnas", 1000},
        {"UnlockAllCharacters", 0},
        {"Run1000MetersInOneRun", 10},
        {"Run2000MetersInOneRun", 20},
        {"Run5000MetersInOneRun", 50},
        {"ScoreOver10000PointsInEndless", 100},
        {"ScoreOver50000PointsInEndless", 500},
        {"ScoreOver100000PointsInEndless", 1000},
        {"KeyOfUnlockedStoneAge", 0},
        {"KeyOfUnlockedEgyptian", 0},
        {"KeyOfUnlockedFoodFactory", 0},
        {"KeyOfUnlockedFuturistic", 0},
    };
    if (achievement < 0 || achievement >= AchievementCount)
        return 0;
    const Row& row = kRows[achievement];
    if (row.divisor == 0)
        return store().getBoolForKey(row.key, false) ? 100.0f : 0.0f;
    const int value = store().getIntegerForKey(row.key, 0);
    if (value <= 0)
        return 0;
    // The integer division cuts down to whole percents, so 100 appears only once the goal is met:
    // 995 of 1000 gives 99. Values beyond the goal are held at 100.
    return std::min(100.0f, static_cast<float>(value / row.divisor));
}
