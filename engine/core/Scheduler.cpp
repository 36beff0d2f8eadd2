#include "engine/core/Scheduler.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace eng {

struct Scheduler::Timer {
    SEL_SCHEDULE selector = nullptr;
    std::function<void(float)> callback;
    std::string key;
    float interval = 0;
    float delay = 0;
    unsigned repeat = 0;
    float elapsed = 0;
    unsigned timesExecuted = 0;
    bool useDelay = false;
    bool removed = false;
    // Timers created during an update wait for the next one.
    unsigned long startTick = 0;
};

struct Scheduler::Update {
    Ref* target = nullptr;
    int priority = 0;
    std::function<void(float)> callback;
    TargetRecord* record = nullptr;
    bool removed = false;
};

struct Scheduler::TargetRecord {
    Ref* target = nullptr;
    bool paused = false;
    bool removed = false;
    bool hasUpdate = false;
    bool timersRemoved = false; // listed in m_timersRemoved
    std::vector<std::unique_ptr<Timer>> timers;
};

namespace {

// Past this, records that go are freed rather than kept. Timers are all
// kept (as many as ever ran at once).
constexpr std::size_t MaxSpareRecords = 4096;
// Records made up front: a level's worth of nodes leaving the stage at once
// (each is recorded as paused) then takes nothing from the heap.
constexpr std::size_t WarmRecords = 2048;

// Keeps a target alive for the length of a call-back.
struct KeepAlive {
    explicit KeepAlive(Ref* r) : ref(r) { ref->retain(); }
    ~KeepAlive() { ref->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    Ref* ref;
};

} // namespace

Scheduler::Scheduler()
{
    m_spareRecords.reserve(MaxSpareRecords);
    m_records.reserve(WarmRecords);
    for (std::size_t i = 0; i < WarmRecords; ++i)
        m_spareRecords.push_back(std::make_unique<TargetRecord>());
}
Scheduler::~Scheduler() = default;

Scheduler::TargetRecord* Scheduler::find(const Ref* target) const
{
    return m_byTarget.find(target);
}

Scheduler::TargetRecord& Scheduler::findOrCreate(Ref* target, bool paused)
{
    if (TargetRecord* rec = find(target))
        return *rec;
    std::unique_ptr<TargetRecord> rec;
    if (!m_spareRecords.empty()) {
        rec = std::move(m_spareRecords.back());
        m_spareRecords.pop_back();
    } else {
        rec = std::make_unique<TargetRecord>();
    }
    rec->target = target;
    rec->paused = paused;
    TargetRecord* raw = rec.get();
    m_records.push_back(std::move(rec));
    m_byTarget.insert(target, raw);
    return *raw;
}

Scheduler::Timer& Scheduler::addTimer(TargetRecord& rec, float interval, unsigned repeat, float delay)
{
    std::unique_ptr<Timer> fresh;
    if (!m_spareTimers.empty()) {
        fresh = std::move(m_spareTimers.back());
        m_spareTimers.pop_back();
    } else {
        fresh = std::make_unique<Timer>();
    }
    Timer& t = *fresh;
    rec.timers.push_back(std::move(fresh));
    // Spares keep their key's buffer and nothing else.
    t.selector = nullptr;
    t.key.clear();
    t.elapsed = 0;
    t.timesExecuted = 0;
    t.removed = false;
    t.interval = std::max(0.0f, interval);
    t.repeat = repeat;
    t.delay = std::max(0.0f, delay);
    t.useDelay = t.delay > 0;
    t.startTick = m_updating ? m_tick : 0;
    return t;
}

template <class Match> void Scheduler::removeTimerIf(TargetRecord& rec, const Match& match)
{
    for (auto& t : rec.timers) {
        if (!t->removed && match(*t)) {
            t->removed = true;
            noteTimerRemoved(rec);
        }
    }
    if (!m_updating)
        compact();
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay, bool paused)
{
    if (!selector || !target)
        return;
    TargetRecord& rec = findOrCreate(target, paused);
    removeTimerIf(rec, [selector](const Timer& t) { return t.selector == selector; });
    addTimer(rec, interval, repeat, delay).selector = selector;
}

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused)
{
    if (!callback || !target)
        return;
    TargetRecord& rec = findOrCreate(target, paused);
    removeTimerIf(rec, [&key](const Timer& t) { return !t.selector && t.key == key; });
    Timer& t = addTimer(rec, interval, repeat, delay);
    t.callback = std::move(callback);
    t.key.assign(key); // a reused timer keeps its key's buffer
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target)
{
    if (TargetRecord* rec = find(target)) {
        removeTimerIf(*rec, [selector](const Timer& t) { return t.selector == selector; });
        dropRecordIfUnused(*rec);
    }
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    if (TargetRecord* rec = find(target)) {
        removeTimerIf(*rec, [&key](const Timer& t) { return !t.selector && t.key == key; });
        dropRecordIfUnused(*rec);
    }
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const
{
    const TargetRecord* rec = find(target);
    if (!rec)
        return false;
    return std::any_of(rec->timers.begin(), rec->timers.end(),
                       [selector](const auto& t) { return !t->removed && t->selector == selector; });
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const
{
    const TargetRecord* rec = find(target);
    if (!rec)
        return false;
    return std::any_of(rec->timers.begin(), rec->timers.end(),
                       [&key](const auto& t) { return !t->removed && !t->selector && t->key == key; });
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback)
{
    if (!target || !callback)
        return;
    TargetRecord& rec = findOrCreate(target, paused);
    if (rec.hasUpdate)
        unscheduleUpdate(target);
    rec.hasUpdate = true;
    Update u;
    u.target = target;
    u.priority = priority;
    u.callback = std::move(callback);
    u.record = &rec;
    if (m_updating) {
        m_pendingUpdates.push_back(std::move(u));
        m_updatesChanged = true;
        return;
    }
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                                [](int p, const Update& e) { return p < e.priority; });
    m_updates.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    TargetRecord* rec = find(target);
    if (!rec || !rec->hasUpdate)
        return;
    rec->hasUpdate = false;
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (Update& u : *list)
            if (u.record == rec && !u.removed) {
                u.removed = true;
                m_updatesChanged = true;
            }
    if (!m_updating)
        compact();
    dropRecordIfUnused(*rec);
}

bool Scheduler::isUpdateScheduled(const Ref* target) const
{
    const TargetRecord* rec = find(target);
    return rec && rec->hasUpdate;
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    TargetRecord* rec = find(target);
    if (!rec)
        return;
    unscheduleUpdate(target);
    rec = find(target);
    if (!rec)
        return;
    removeTimerIf(*rec, [](const Timer&) { return true; });
    dropRecordIfUnused(*rec);
}

void Scheduler::removeTarget(Ref* target)
{
    TargetRecord* rec = find(target);
    if (!rec)
        return;
    rec->paused = false;
    unscheduleAllForTarget(target);
}

void Scheduler::unscheduleAll()
{
    std::vector<Ref*> targets;
    targets.reserve(m_records.size());
    for (auto& rec : m_records)
        if (!rec->removed)
            targets.push_back(rec->target);
    for (Ref* t : targets)
        removeTarget(t);
}

void Scheduler::pauseTarget(Ref* target)
{
    if (target)
        findOrCreate(target, true).paused = true;
}

void Scheduler::resumeTarget(Ref* target)
{
    if (TargetRecord* rec = find(target)) {
        rec->paused = false;
        dropRecordIfUnused(*rec);
    }
}

bool Scheduler::isTargetPaused(const Ref* target) const
{
    const TargetRecord* rec = find(target);
    return rec && rec->paused;
}

void Scheduler::dropRecordIfUnused(TargetRecord& rec)
{
    if (rec.removed || rec.paused || rec.hasUpdate)
        return;
    for (const auto& t : rec.timers)
        if (!t->removed)
            return;
    rec.removed = true;
    m_byTarget.erase(rec.target);
    ++m_removedRecords;
    if (!m_updating)
        compact();
}

void Scheduler::tickTimer(TargetRecord& rec, std::size_t index, float dt)
{
    // Timers live on the heap, so this reference survives call-backs that
    // schedule more timers; removal during an update only marks them.
    Timer& t = *rec.timers[index];
    auto fire = [&](float arg) {
        KeepAlive keep(rec.target);
        if (t.selector)
            (rec.target->*t.selector)(arg);
        else
            t.callback(arg);
    };
    // True when the timer has run its course or its call-back stopped it.
    auto stopped = [&]() {
        if (t.removed || rec.removed || rec.paused)
            return true;
        if (t.repeat != kRepeatForever && t.timesExecuted > t.repeat) {
            t.removed = true;
            noteTimerRemoved(rec);
            dropRecordIfUnused(rec);
            return true;
        }
        return false;
    };

    t.elapsed += dt;
    if (t.useDelay) {
        if (t.elapsed < t.delay)
            return;
        t.elapsed -= t.delay;
        t.useDelay = false;
        ++t.timesExecuted;
        fire(t.delay);
        if (stopped() || t.interval <= 0)
            return;
    }
    if (t.interval <= 0) {
        // Every frame, once, with the frame's time.
        float e = t.elapsed;
        t.elapsed = 0;
        ++t.timesExecuted;
        fire(e);
        stopped();
        return;
    }
    while (t.elapsed >= t.interval) {
        t.elapsed -= t.interval;
        ++t.timesExecuted;
        fire(t.interval);
        if (stopped())
            return;
    }
}

void Scheduler::update(float dt)
{
    dt *= m_timeScale;
    m_updating = true;
    ++m_tick;

    for (std::size_t i = 0; i < m_updates.size(); ++i) {
        Update& u = m_updates[i];
        if (u.removed || u.record->paused)
            continue;
        // Updates scheduled during this loop wait in m_pendingUpdates and
        // removals only mark, so the entry stays where it is.
        KeepAlive keep(u.target);
        u.callback(dt);
    }

    for (std::size_t r = 0; r < m_records.size(); ++r) {
        TargetRecord& rec = *m_records[r];
        for (std::size_t i = 0; i < rec.timers.size(); ++i) {
            if (rec.removed || rec.paused)
                break;
            Timer& t = *rec.timers[i];
            if (t.removed || t.startTick == m_tick)
                continue;
            tickTimer(rec, i, dt);
        }
    }

    m_updating = false;
    compact();
}

void Scheduler::noteTimerRemoved(TargetRecord& rec)
{
    if (!rec.timersRemoved) {
        rec.timersRemoved = true;
        m_timersRemoved.push_back(&rec);
    }
}

void Scheduler::compact()
{
    const bool sweepRecords = m_removedRecords > 0 && m_removedRecords * 2 >= m_records.size();
    if (m_updating || (!m_updatesChanged && m_timersRemoved.empty() && !sweepRecords))
        return;

    auto deadUpdate = [](const Update& u) { return u.removed; };
    if (m_updatesChanged) {
        m_updatesChanged = false;
        m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), deadUpdate), m_updates.end());
        m_pendingUpdates.erase(std::remove_if(m_pendingUpdates.begin(), m_pendingUpdates.end(), deadUpdate),
                               m_pendingUpdates.end());
        for (Update& u : m_pendingUpdates) {
            auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), u.priority,
                                        [](int p, const Update& e) { return p < e.priority; });
            m_updates.insert(pos, std::move(u));
        }
        m_pendingUpdates.clear();
    }

    // Timers that went are kept for reuse. Only the records that lost one
    // are looked at: a scene's worth of nodes going one by one must not
    // sweep every record each time.
    for (TargetRecord* rec : m_timersRemoved) {
        rec->timersRemoved = false;
        auto& timers = rec->timers;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < timers.size(); ++i) {
            if (!timers[i]->removed) {
                if (kept != i)
                    timers[kept] = std::move(timers[i]);
                ++kept;
            } else {
                m_goingTimers.push_back(std::move(timers[i]));
            }
        }
        timers.resize(kept);
    }
    m_timersRemoved.clear();

    // Records that went are swept out once they are half of the list, so
    // that each sweep pays for the removals before it. Until then they stay
    // in place, marked removed, and nothing reads their target.
    if (sweepRecords) {
        m_removedRecords = 0;
        std::size_t keptRecords = 0;
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            if (!m_records[i]->removed) {
                if (keptRecords != i)
                    m_records[keptRecords] = std::move(m_records[i]);
                ++keptRecords;
            } else if (m_spareRecords.size() < MaxSpareRecords) {
                TargetRecord& rec = *m_records[i];
                rec.target = nullptr;
                rec.paused = rec.removed = rec.hasUpdate = false;
                m_spareRecords.push_back(std::move(m_records[i]));
            }
        }
        m_records.resize(keptRecords);
    }

    // Drop the call-backs of the timers that went last, once the lists are
    // whole again: their captures may free a node whose clean-up calls back
    // in, even into compact(). A timer joins the spares only with its
    // call-back gone, so one taken meanwhile is clean.
    while (!m_goingTimers.empty()) {
        std::unique_ptr<Timer> gone = std::move(m_goingTimers.back());
        m_goingTimers.pop_back();
        std::function<void(float)> dying = std::move(gone->callback);
        gone->callback = nullptr;
        m_spareTimers.push_back(std::move(gone));
    }
}

std::size_t Scheduler::getTimerCount() const
{
    std::size_t n = 0;
    for (const auto& rec : m_records)
        for (const auto& t : rec->timers)
            n += t->removed ? 0 : 1;
    return n;
}

std::size_t Scheduler::getUpdateCount() const
{
    std::size_t n = 0;
    for (const auto* list : {&m_updates, &m_pendingUpdates})
        for (const Update& u : *list)
            n += u.removed ? 0 : 1;
    return n;
}

} // namespace eng
