// The gadgets: what is equipped and at which level, read afresh from the
// profile store on every call (a level bought in the shop acts from the next
// call on), and the node the character keeps for each equipped gadget.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "game/app/CMOXTypes.h"

namespace eng {
class Sprite;
}

class CMOXGadget : public eng::Node {
public:
    static CMOXGadget* create();

    virtual eng::Sprite* getGadgetSprite() const { return GadgetSprite.get(); }
    virtual void setGadgetSprite(eng::Sprite* sprite) { GadgetSprite = sprite; }
    virtual EGadgetType getGadgetType() const { return GadgetType; }
    virtual void setGadgetType(EGadgetType type) { GadgetType = type; }
    virtual int getGadgetLevel() const { return GadgetLevel; }
    virtual void setGadgetLevel(int level) { GadgetLevel = level; }
    virtual float getGadgetDuration() const { return GadgetDuration; }
    virtual void setGadgetDuration(float seconds) { GadgetDuration = seconds; }
    virtual bool getIsConsumed() const { return IsConsumed; }
    virtual void setIsConsumed(bool consumed) { IsConsumed = consumed; }

    // Runs the gadget's own picture action; nothing once it is consumed.
    virtual void RunGadgetAction();
    // Marks the gadget used up for the rest of the run.
    virtual void StopGadgetAction();

    // The profile key and "Gadgets.plist" key of a gadget; empty for none.
    static const char* GetNameForGadget(EGadgetType type);
    // True when one of the three slots really holds the type (GadgetInSlot):
    // a gadget counts in a run only when the player owns it and its slot is open.
    static bool IsGadgetEnabled(EGadgetType type);
    // The gadget slot 1, 2 or 3 holds ("kGadget1" to "kGadget3"), or 10 (none)
    // unless it is a known gadget, owned (level above 0), in an open slot and
    // not already in an earlier slot. A damaged profile so grants nothing.
    // With a reporter, a slot holding what is no gadget or a gadget not owned
    // gets a log line under that name.
    static EGadgetType GadgetInSlot(int slot, const char* reporter = nullptr);
    // Slot 1 is always open; slots 2 and 3 once bought.
    static bool IsSlotBought(int slot);
    // Empties the first slot, in the order 1, 2, 3, that holds the type.
    static void ResetGadget(EGadgetType type);
    // The level stored under the gadget's name, 0 when not bought.
    static int GetLevelForGadget(EGadgetType type);
    // The "value" of the gadget's current level in "Gadgets.plist" (level 0
    // reads "Level1"); -1 when the entry or its value is missing.
    static int GetValueForGadget(EGadgetType type);
    // Metres a jetpack flight lasts: 300 at level 2, 750 at level 3, else 100.
    static int GetJetPackDistanceForLevel(int level);

protected:
    CMOXGadget() = default;
    ~CMOXGadget() override = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    eng::RefPtr<eng::Sprite> GadgetSprite;
    EGadgetType GadgetType = GadgetNone;
    int GadgetLevel = 0;
    float GadgetDuration = 0;
    bool IsConsumed = false;
};
