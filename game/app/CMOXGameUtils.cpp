#include "game/app/CMOXGameUtils.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "game/app/CMOXAndroidInfo.h"

#include <algorithm>

namespace {

struct ResourceSet {
    const char* dir;
    float width, height;
};

const ResourceSet kXhdpi{"xhdpi", 800, 1280};
const ResourceSet kHdpi{"hdpi", 480, 800};
const ResourceSet kMdpi{"mdpi", 320, 480};

const ResourceSet* resourceSetFor(int dpi, int inches)
{
    if (dpi > 319 || inches >= 7)
        return &kXhdpi;
    if (dpi == 240)
        return &kHdpi;
    if (dpi == 160 || dpi == 120)
        return &kMdpi;
    return nullptr;
}

// Picture pixels per design point for a set: the set fills the design space
// on its tighter side.
float contentScaleOf(const ResourceSet& set)
{
    return std::max(set.height / CMOXGameUtils::kDesignHeight, set.width / CMOXGameUtils::kDesignWidth);
}

const ResourceSet* currentResourceSet()
{
    return resourceSetFor(CMOXAndroidInfo::calculateDPI(), static_cast<int>(CMOXAndroidInfo::screenSizeInches()));
}

} // namespace

std::string CMOXGameUtils::ResourceDirectoryFor(int densityDpi, int diagonalInches)
{
    const ResourceSet* set = resourceSetFor(densityDpi, diagonalInches);
    return set ? set->dir : "";
}

std::string CMOXGameUtils::LanguageDirectoryFor(int code)
{
    switch (code) {
    case 1:
    case 15:
        return "Common/Localization/mungo_zh";
    case 2:
        return "Common/Localization/mungo_fr";
    case 3:
        return "Common/Localization/mungo_it";
    case 4:
        return "Common/Localization/mungo_de";
    case 5:
        return "Common/Localization/mungo_es";
    case 6:
        return "Common/Localization/mungo_ru";
    case 7:
        return "Common/Localization/mungo_ko";
    case 8:
        return "Common/Localization/mungo_ja";
    case 9:
        return "Common/Localization/mungo_hu";
    case 10:
        return "Common/Localization/mungo_pt";
    case 12:
        return "Common/Localization/mungo_id";
    case 13:
        return "Common/Localization/mungo_th";
    case 14:
        return "Common/Localization/mungo_ms";
    case 16:
        return "Common/Localization/mungo_zht";
    default:
        return "Common/Localization/mungo_en";
    }
}

void CMOXGameUtils::SetUpResoltionPolicy(int policy)
{
    eng::ResolutionPolicy p = policy == 3   ? eng::ResolutionPolicy::FixedWidth
                              : policy == 0 ? eng::ResolutionPolicy::ExactFit
                              : policy == 2 ? eng::ResolutionPolicy::ShowAll
                                            : eng::ResolutionPolicy::NoBorder;
    eng::Director::getInstance()->setDesignResolutionSize(kDesignWidth, kDesignHeight, p);
}

void CMOXGameUtils::SetUpContentScaleFactor()
{
    std::vector<std::string> paths;
    if (const ResourceSet* set = currentResourceSet()) {
        paths.push_back(set->dir);
        eng::Director::getInstance()->setContentScaleFactor(contentScaleOf(*set));
    }
    paths.push_back(LanguageDirectoryFor(eng::Application::getInstance().getCurrentLanguage()));
    paths.push_back("Common");
    eng::FileUtils::getInstance().setSearchPaths(paths);
}

float CMOXGameUtils::getImageScaleFactorX()
{
    const ResourceSet* set = currentResourceSet();
    if (!set)
        return 0;
    auto* d = eng::Director::getInstance();
    return d->getVisibleSize().width * d->getContentScaleFactor() / set->width;
}

float CMOXGameUtils::getImageScaleFactorY()
{
    if (!currentResourceSet())
        return 0;
    float frameWidth = eng::Director::getInstance()->getFrameSize().width;
    return frameWidth > 0 ? static_cast<float>(CMOXAndroidInfo::getScreenHeight()) / frameWidth : 0;
}

float CMOXGameUtils::getFixedWidthImageScaleFactorX()
{
    // The pictures scaled by this (the jetpack flame, the frost, the HUD) are
    // drawn at the size they have in the largest set, whichever set is loaded.
    return currentResourceSet() ? contentScaleOf(kXhdpi) : 0.0f;
}
