// The player's settings: music and sound-effect switches and the choice
// between tilt and the on-screen buttons. Every setter stores at once in the
// profile; the switches set the engine's music and effect volumes.
#pragma once

#include "game/app/CMOXTypes.h"

class CMOXSettingsManager {
public:
    static CMOXSettingsManager* SharedSettingsManager();

    // Reads the stored settings (at launch). A fresh install steers with the buttons.
    void LoadSettings();
    void SaveSettings() {}

    void SetTypeOfControl(EControlType type);
    EControlType GetControlType() const { return controlType; }
    bool GetIsMusicOn() const { return isMusicOn; }
    bool GetIsSFXOn() const { return isSFXOn; }
    void SetMusic(bool on);
    void SetSFX(bool on);

private:
    CMOXSettingsManager() = default;
    void init() { controlType = ControlTilt; }

    EControlType controlType = ControlNotChosen;
    bool isMusicOn = true;
    bool isSFXOn = true;
};
