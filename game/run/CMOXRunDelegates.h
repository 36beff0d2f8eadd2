// The smaller delegate interfaces the run controller implements: the HUD's
// controls, the revival popup, finished animations and the settings screen.
#pragma once

#include "game/app/CMOXTypes.h"

namespace eng {
class Node;
}

// Press and release arrive as separate calls for each side, and a tutorial pause is kept apart
// from an ordinary one, so the implementer can treat them differently.
class CMOXGameHudLayerDelegate {
public:
    virtual ~CMOXGameHudLayerDelegate() = default;
    virtual void LeftControlButtonPressed() = 0;
    virtual void LeftControlButtonReleased() = 0;
    virtual void RightControlButtonPressed() = 0;
    virtual void RightControlButtonReleased() = 0;
    virtual void PauseGame() = 0;
    virtual void ResumeGame() = 0;
    virtual void PauseGameForTutorial() = 0;
    virtual void ResumeGameForTutorial() = 0;
    virtual void StartEndlessGame() = 0;
};

class CMOXRevivalPopupDelegate {
public:
    virtual ~CMOXRevivalPopupDelegate() = default;
    virtual void RevivalPopupTimedout() = 0;
    virtual void SelectedRevivalType(ERevivalTypes type) = 0;
};

// The node is passed along so that one delegate can serve several animations and tell which ended.
class CMOXAnimationDelegate {
public:
    virtual ~CMOXAnimationDelegate() = default;
    virtual void AnimationDidFinish(eng::Node* node) = 0;
};

// The call does not say what changed, so the implementer has to read the settings again.
class CMOXSettingsDelegate {
public:
    virtual ~CMOXSettingsDelegate() = default;
    virtual void SettingsChanged() = 0;
};
