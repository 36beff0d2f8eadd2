// Decoded images shared by every node that shows them. A name is resolved
// through the file utilities' search paths and decoded once; later requests
// for a name that resolves to the same file get the same texture.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

class TextureCache {
public:
    static TextureCache& getInstance();

    // None (and one log line naming the file) when the name is refused, not
    // found or not an image.
    Texture2D* addImage(const std::string& name);
    // Loads several images at once: those not cached yet are read, then
    // decoded side by side on several threads, and cached in the order given.
    // Returns how many of the names have a texture afterwards; the others are
    // logged as addImage logs them.
    std::size_t addImages(const std::vector<std::string>& names);
    // Registers a texture made in memory (embedded particle images, tests).
    void addTexture(Texture2D* texture, const std::string& key);
    // The cached texture of a name or key, without loading.
    Texture2D* getTextureForKey(const std::string& nameOrKey) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& nameOrKey);
    // Drops every texture nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& nameOrKey) const;
    std::map<std::string, RefPtr<Texture2D>> m_textures;
};

} // namespace eng
