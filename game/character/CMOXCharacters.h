// The eight characters a player can run with. They share every rule of
// CMOXCharacter and the same body; each brings only its data: sprite sheet,
// frame names and counts, running delays, speed, weight, and how far its
// picture sits below the body.
#pragma once

#include "engine/base/RefPtr.h"
#include "game/character/CMOXCharacter.h"

#include <string>

namespace eng {
class SpriteFrame;
}

// What sets one character apart from the others.
struct CMOXCharacterData {
    ECharacterType type;
    const char* sheet;       // "characters/<sheet>/<sheet>.plist"
    const char* stem;        // frame-name stem
    const char* trapStem;    // stem of the trap frames (some borrow another's)
    const char* runningWord; // "running" or "run"
    int speed;
    int weight;
    float yOffset; // points the picture is drawn below the body centre
    int runningFrames;
    float runningDelays[4]; // slow, medium, fast, very fast; also the ice delays
    int iceFrames;
    int mudFrames;
    int landingFrames;
    const char* fallingPicture; // full frame names of the odd ones out
    const char* ladderPicture;
    const char* pogoStickPicture;
};

// The data of one character type; none for a value outside 0..7.
const CMOXCharacterData* CMOXCharacterDataFor(ECharacterType type);
// The sprite sheet of a character ("characters/mungo/mungo.plist"); empty for an unknown type.
std::string CMOXCharacterSheetFile(ECharacterType type);

// The shared implementation of the pictures and animations, driven by the
// character's data.
class CMOXRosterCharacter : public CMOXCharacter {
public:
    const CMOXCharacterData& getCharacterData() const { return data; }
    float getYOffset() const { return data.yOffset; }

    // Frame names as they appear in the character's sheet (n counted from 1).
    std::string sheetFile() const;
    std::string runningFrameName(int n) const;
    std::string iceFrameName(int n) const;
    std::string mudFrameName(int n) const;
    std::string landingFrameName(int n) const;
    std::string toyCarFrameName(int n) const;
    std::string trapFrameName(int n) const;
    std::string standingFrameName() const;
    std::string fallingFrameName() const;
    std::string ladderFrameName() const;
    std::string supermanFrameName() const;
    std::string anchorFrameName() const;
    std::string pogoStickFrameName() const;

    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;
    // The picture sits at the body, lowered by the character's offset.
    void updatePositions() override;

    void ChangeTextureToStandingImage() override;
    void ChangeTextureToFallingImage() override;
    void ChangeTextureToLadderFallingImage() override;
    void ChangeTextureToSupermanImage() override;
    void ChangeTextureToJetPackImage() override;
    void ChangeTextureToAnchorImage() override;
    void ChangeTextureToPogoStickImage() override;
    void ChangeTextureToTrapImage() override;
    void ChangeTextureToToycarStandingImage() override;
    void ChangeTextureToToycarFallingImage() override;
    void LoadWalkingAimation() override;
    void LoadIcyAnimation() override;
    void LoadMuddyAnimation() override;
    void LoadLandingAnimation() override;
    void LoadSupermanAnimation() override;
    void LoadTrapAnimation() override;
    void LoadJetPackAnimation() override;
    void LoadToyCarAnimation() override;

protected:
    // Sets the character type and adds the character's sheet to the
    // sprite-frame cache.
    explicit CMOXRosterCharacter(const CMOXCharacterData& data);

    // The creators of the eight characters: construct, initialise, and hand
    // back autoreleased (none, the object released, when that fails).
    template <class T> static T* createCharacter(eng::Sprite* sprite, b2Body* body)
    {
        T* character = new T();
        if (!character->initWithSpriteAndBody(sprite, body)) {
            character->release();
            return nullptr;
        }
        character->autorelease();
        return character;
    }

    void loadPictures();
    void showPicture(eng::SpriteFrame* frame);
    // The four looping actions of one set over a frame list, one per delay.
    void loadRunningSet(int set, const char* what, int frames, const float delays[4],
                        std::string (CMOXRosterCharacter::*name)(int) const);

    const CMOXCharacterData& data;
    eng::RefPtr<eng::SpriteFrame> standingFrame, fallingFrame, ladderFrame, supermanFrame, anchorFrame, pogoStickFrame,
        trapFrame, toyCarFrame;
};

class CMOXMungoCharacter : public CMOXRosterCharacter {
public:
    static CMOXMungoCharacter* create(eng::Sprite* sprite, b2Body* body);
    bool IsMungoCharacter() override { return true; }

protected:
    CMOXMungoCharacter();
    friend class CMOXRosterCharacter;
};

class CMOXRuskoCharacter : public CMOXRosterCharacter {
public:
    static CMOXRuskoCharacter* create(eng::Sprite* sprite, b2Body* body);
    bool IsRuskoCharacter() override { return true; }

protected:
    CMOXRuskoCharacter();
    friend class CMOXRosterCharacter;
};

class CMOXPipkinCharacter : public CMOXRosterCharacter {
public:
    static CMOXPipkinCharacter* create(eng::Sprite* sprite, b2Body* body);
    bool IsPipkinCharacter() override { return true; }

protected:
    CMOXPipkinCharacter();
    friend class CMOXRosterCharacter;
};

class CMOXHankCharacter : public CMOXRosterCharacter {
public:
    static CMOXHankCharacter* create(eng::Sprite* sprite, b2Body* body);
    bool IsHankCharacter() override { return true; }

protected:
    CMOXHankCharacter();
    friend class CMOXRosterCharacter;
};

class CMOXDottieCharacter : public CMOXRosterCharacter {
public:
    static CMOXDottieCharacter* create(eng::Sprite* sprite, b2Body* body);
    bool IsDottieCharacter() override { return true; }

protected:
    CMOXDottieCharacter();
    friend class CMOXRosterCharacter;
};

class CMOXBarleyCharacter : public CMOXRosterCharacter {
public:
    static CMOXBarleyCharacter* create(eng::Sprite* sprite, b2Body* body);
    bool IsBarleyCharacter() override { return true; }

protected:
    CMOXBarleyCharacter();
    friend class CMOXRosterCharacter;
};

class CMOXNimboCharacter : public CMOXRosterCharacter {
public:
    static CMOXNimboCharacter* create(eng::Sprite* sprite, b2Body* body);
    bool IsNimboCharacter() override { return true; }

protected:
    CMOXNimboCharacter();
    friend class CMOXRosterCharacter;
};

class CMOXBobbinCharacter : public CMOXRosterCharacter {
public:
    static CMOXBobbinCharacter* create(eng::Sprite* sprite, b2Body* body);
    bool IsBobbinCharacter() override { return true; }

protected:
    CMOXBobbinCharacter();
    friend class CMOXRosterCharacter;
};
