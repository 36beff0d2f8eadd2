// Per-frame updates and timers. Targets are not retained: a target
// unschedules itself before it goes (Node does so when it is cleaned up and
// when it is destroyed). A target is kept alive while its call-back runs, so
// a call-back may remove and free its own node.
#pragma once

#include "engine/base/PointerMap.h"
#include "engine/core/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Multiplies every dt (slow motion, fast forward). Default 1.
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // A timer calls back every `interval` seconds (0: every frame) after an
    // initial `delay`, `repeat` + 1 times in all (kRepeatForever: until
    // unscheduled). A long frame fires a timer as many times as its interval
    // fits. A timer scheduled during an update starts counting with the next
    // one. Scheduling an existing selector or key restarts it with the new
    // values. `paused` applies only when the target is new to the scheduler;
    // a known target keeps its paused state.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay, bool paused);
    void schedule(std::function<void(float)> callback, Ref* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool isScheduled(const std::string& key, const Ref* target) const;

    // One per-frame update per target; updates run before timers, lower
    // priorities first, equal priorities in the order they were scheduled.
    void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    // Timers and update of a target; its paused state is kept.
    void unscheduleAllForTarget(Ref* target);
    // Everything the scheduler knows of a target, paused state included
    // (called when the target is destroyed).
    void removeTarget(Ref* target);
    // Every target, update and timer.
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Runs one frame of dt seconds (before the time scale).
    void update(float dt);

    std::size_t getTimerCount() const;
    std::size_t getUpdateCount() const;

private:
    struct Timer;
    struct Update;
    struct TargetRecord;

    TargetRecord* find(const Ref* target) const;
    TargetRecord& findOrCreate(Ref* target, bool paused);
    // A reset timer, reused when one is spare, at the end of the target's list.
    Timer& addTimer(TargetRecord& rec, float interval, unsigned repeat, float delay);
    template <class Match> void removeTimerIf(TargetRecord& rec, const Match& match);
    void tickTimer(TargetRecord& rec, std::size_t index, float dt);
    void compact();
    void noteTimerRemoved(TargetRecord& rec);
    void dropRecordIfUnused(TargetRecord& rec);

    std::vector<std::unique_ptr<TargetRecord>> m_records; // in order of first use
    PointerMap<const Ref*, TargetRecord*> m_byTarget;
    // Records and timers that went, kept for reuse: nodes pause and resume
    // as they leave and join the tree, and one-shot timers come and go, all
    // without a fresh allocation each time.
    std::vector<std::unique_ptr<TargetRecord>> m_spareRecords;
    std::vector<std::unique_ptr<Timer>> m_spareTimers;
    std::vector<std::unique_ptr<Timer>> m_goingTimers; // removed, call-back not yet dropped
    std::vector<TargetRecord*> m_timersRemoved;        // records holding timers marked removed
    std::vector<Update> m_updates;                     // sorted by priority
    std::vector<Update> m_pendingUpdates;              // scheduled during an update
    float m_timeScale = 1;
    bool m_updating = false;
    bool m_updatesChanged = false;
    std::size_t m_removedRecords = 0; // marked removed, still in m_records
    unsigned long m_tick = 0;
};

} // namespace eng
