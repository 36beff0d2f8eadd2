// Fitting the 768 x 1024 design space to the device: resolution policies,
// the picture set for the density, and the scale factors screens use.
#pragma once

#include <string>

class CMOXGameUtils {
public:
    // 1: no border (fill and crop, visible size 768 x 1024); 3: fixed width
    // (visible width 768, the height follows the screen).
    static void SetUpResoltionPolicy(int policy);
    // Chooses the picture set, the search paths and the content scale factor.
    static void SetUpContentScaleFactor();

    static float getImageScaleFactorX();
    static float getImageScaleFactorY();
    static float getFixedWidthImageScaleFactorX();

    // The picture set for a density and diagonal: "xhdpi", "hdpi", "mdpi" or empty.
    static std::string ResourceDirectoryFor(int densityDpi, int diagonalInches);
    // The language directory for an engine language code.
    static std::string LanguageDirectoryFor(int languageCode);

    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
};
