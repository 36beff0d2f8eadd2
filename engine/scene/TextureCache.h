// Decoded images shared by every node that shows them. A name is resolved
// through the file utilities' search paths and decoded once; later requests
// for a name that resolves to the same file get the same texture.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Texture2D.h"

#include <future>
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
    // Decodes ahead: the named images not cached or under way yet are read
    // now and decoded on background threads, so that the addImage or
    // addImages that later asks for one waits only for what is left of its
    // decoding. Nothing is cached until it is asked for; a name that cannot
    // be found or read is left for that request to report. Returns how many
    // decodings were started.
    std::size_t prefetchImages(const std::vector<std::string>& names);
    // Whether an image is being (or was) decoded ahead and not asked for yet.
    bool isPrefetched(const std::string& name) const;
    // Registers a texture made in memory (embedded particle images, tests).
    void addTexture(Texture2D* texture, const std::string& key);
    // The cached texture of a name or key, without loading.
    Texture2D* getTextureForKey(const std::string& nameOrKey) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& nameOrKey);
    // Drops every texture nothing else holds, and the images decoded ahead
    // that nothing asked for.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& nameOrKey) const;
    // The texture of an image decoded ahead (waiting for it if need be), or
    // none when `full` was not decoded ahead or did not decode.
    Texture2D* takePrefetched(const std::string& full, bool* wasPrefetched);
    std::map<std::string, RefPtr<Texture2D>> m_textures;
    std::map<std::string, std::future<DecodedImage>> m_ahead; // full path -> its decoding
};

} // namespace eng
