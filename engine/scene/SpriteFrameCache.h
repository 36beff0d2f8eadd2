// Named sprite frames, filled from the sheet plists of sprite-packing tools
// (formats 0 to 3: rotated frames, trimmed offsets and aliases included).
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/scene/SpriteFrame.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // The texture is metadata's textureFileName, next to the plist, or the
    // plist's own name with ".png". Loading a sheet twice does nothing.
    // False (and one log line naming the file) when the plist or its texture
    // cannot be loaded.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureName);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Several sheets at once: the textures not cached yet are decoded side by
    // side on several threads first, then each sheet is added as
    // addSpriteFramesWithFile adds it. Each entry is a plist and its texture
    // name (empty: as the plist says). True when every sheet loaded.
    bool addSpriteFramesWithFiles(const std::vector<std::pair<std::string, std::string>>& sheets);
    // Decodes ahead, on background threads, the textures of sheets that are
    // not loaded yet (TextureCache::prefetchImages); no frame is added. A
    // sheet whose texture cannot be found is left for the load that asks
    // for it to report.
    void prefetchSpriteFramesWithFiles(const std::vector<std::pair<std::string, std::string>>& sheets);
    // Frames of an already-read sheet dictionary; `sourceForLog` names it in messages.
    bool addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture,
                                       const std::string& sourceForLog = "sprite sheet");
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // None, and one log line, when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The same lookup without the log line, for callers with a fallback.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    // Drops frames nothing else holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    // "{x,y}" / "{{x,y},{w,h}}" strings of sheet and shape plists; spaces and
    // fractions allowed. A bare size "{w,h}" read as a rectangle is placed at
    // the origin. False when the numbers are missing.
    static bool parseVec2(const std::string& s, Vec2& out);
    static bool parseSize(const std::string& s, Size& out);
    static bool parseRect(const std::string& s, Rect& out);

private:
    SpriteFrameCache() = default;
    bool addFrames(const ValueMap& dict, Texture2D* texture, const std::string& source,
                   std::vector<std::string>* names);
    std::string resolvePlist(const std::string& plist) const;
    // The texture path of a read sheet; empty (and a log line) when it cannot be found.
    std::string texturePathFor(const ValueMap& dict, const std::string& full, const std::string& textureName,
                               bool logMissing = true) const;

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::string> m_aliases;                   // alias -> frame name
    std::map<std::string, std::vector<std::string>> m_framesOfFile; // plist path -> frame and alias names
};

} // namespace eng
