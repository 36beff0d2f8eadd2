/*
 * Maps image files to shared textures, loading each on demand, in batches or ahead of time. Loaded
 * files are stored under their full path, so different names for one file meet in one entry, while
 * addTexture stores under whatever key it is given. Images decoded ahead wait as futures in
 * m_ahead until addImage or addImages claims them through takePrefetched, which makes the texture
 * and moves it into m_textures. Neither map has a lock: prefetch tasks work only on their own
 * bytes, and the maps are changed on the calling thread.
 */
#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageDecode.h"

#include <algorithm>

namespace eng {

TextureCache& TextureCache::getInstance()
{
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& nameOrKey) const
{
    // An exact key wins, which finds textures registered under keys that are not file names. A
    // name that cannot be resolved comes back unchanged and simply misses in the lookup.
    if (m_textures.count(nameOrKey))
        return nameOrKey;
    std::string full = FileUtils::getInstance().fullPathForFilename(nameOrKey);
    return full.empty() ? nameOrKey : full;
}

Texture2D* TextureCache::addImage(const std::string& name)
{
    if (name.empty()) {
        log("TextureCache: empty image name");
        return nullptr;
    }
    // Tried before the path is resolved, so a request by full path or registered key skips the
    // file search.
    if (auto it = m_textures.find(name); it != m_textures.end())
        return it->second.get();
    std::string full = FileUtils::getInstance().fullPathForFilename(name);
    if (full.empty()) {
        log("TextureCache: image '%s' not found", name.c_str());
        return nullptr;
    }
    if (auto it = m_textures.find(full); it != m_textures.end())
        return it->second.get();
    // The flag separates an image that was never prefetched from one whose decoding failed. Both
    // give no texture, but only the first should go on to read the file.
    bool prefetched = false;
    if (Texture2D* tex = takePrefetched(full, &prefetched); prefetched)
        return tex;
    auto bytes = FileUtils::getInstance().getDataFromFile(full);
    if (!bytes) {
        log("TextureCache: cannot read image '%s'", full.c_str());
        return nullptr;
    }
    Texture2D* tex = Texture2D::createWithImageData(*bytes, full);
    if (!tex)
        return nullptr; // the decoder logged the reason with the name
    // The cache holds its own reference; a caller that needs the texture after it is removed from
    // the cache must retain it.
    m_textures[full] = tex;
    return tex;
}

std::size_t TextureCache::addImages(const std::vector<std::string>& names)
{
    std::vector<std::string> paths, ahead;
    std::vector<std::vector<std::uint8_t>> bytes;
    std::size_t ready = 0;
    for (const std::string& name : names) {
        if (name.empty() || m_textures.count(name)) {
            ready += !name.empty();
            if (name.empty())
                log("TextureCache: empty image name");
            continue;
        }
        std::string full = FileUtils::getInstance().fullPathForFilename(name);
        if (full.empty()) {
            log("TextureCache: image '%s' not found", name.c_str());
            continue;
        }
        if (m_textures.count(full) || std::find(paths.begin(), paths.end(), full) != paths.end()) {
            ++ready;
            continue;
        }
        // Already being decoded in the background, so the file is not read again; the result is
        // collected after the batch.
        if (m_ahead.count(full)) {
            if (std::find(ahead.begin(), ahead.end(), full) == ahead.end())
                ahead.push_back(std::move(full));
            else
                ++ready;
            continue;
        }
        auto data = FileUtils::getInstance().getDataFromFile(full);
        if (!data) {
            log("TextureCache: cannot read image '%s'", full.c_str());
            continue;
        }
        // paths and bytes grow together, so entry i of each, and of the decoded results, belongs
        // to the same file.
        paths.push_back(std::move(full));
        bytes.push_back(std::move(*data));
    }
    // Pointers are taken only once bytes is complete, because growing it could move its elements
    // and leave them dangling.
    std::vector<const std::vector<std::uint8_t>*> files;
    for (const auto& b : bytes)
        files.push_back(&b);
    std::vector<DecodedImage> decoded = decodeImages(files, Texture2D::kMaxDimension);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (Texture2D* tex = Texture2D::createWithDecodedImage(std::move(decoded[i]), paths[i])) {
            m_textures[paths[i]] = tex;
            ++ready;
        }
    }
    // Those decoded ahead are done by now, or nearly.
    for (const std::string& full : ahead) {
        bool prefetched = false;
        // Adds one when a texture came out and nothing when decoding failed.
        ready += takePrefetched(full, &prefetched) != nullptr;
    }
    return ready;
}

std::size_t TextureCache::prefetchImages(const std::vector<std::string>& names)
{
    std::size_t started = 0;
    for (const std::string& name : names) {
        if (name.empty() || m_textures.count(name))
            continue;
        std::string full = FileUtils::getInstance().fullPathForFilename(name);
        // Also skips repeats within one call, since the first occurrence has already put its path
        // in m_ahead.
        if (full.empty() || m_textures.count(full) || m_ahead.count(full))
            continue;
        auto data = FileUtils::getInstance().getDataFromFile(full);
        if (!data)
            continue;
        // Decoding touches nothing shared; the bytes move into the task.
        m_ahead.emplace(std::move(full), std::async(std::launch::async, [bytes = std::move(*data)] {
                            // The task yields only the decoded image; the texture is made later by
                            // takePrefetched, on the thread that asks for it. The async launch
                            // policy starts the work now instead of deferring it until the result
                            // is requested.
                            return decodeImage(bytes.data(), bytes.size(), Texture2D::kMaxDimension);
                        }));
        ++started;
    }
    return started;
}

bool TextureCache::isPrefetched(const std::string& name) const
{
    // Accepts a full path as it stands before trying to resolve the name.
    if (m_ahead.count(name))
        return true;
    std::string full = FileUtils::getInstance().fullPathForFilename(name);
    return !full.empty() && m_ahead.count(full);
}

Texture2D* TextureCache::takePrefetched(const std::string& full, bool* wasPrefetched)
{
    auto it = m_ahead.find(full);
    *wasPrefetched = it != m_ahead.end();
    if (!*wasPrefetched)
        return nullptr;
    // Blocks until the decoding is done. A future gives its result only once, so the entry is
    // erased right after, and a failed image is read afresh on the next request.
    DecodedImage image = it->second.get();
    m_ahead.erase(it);
    Texture2D* tex = Texture2D::createWithDecodedImage(std::move(image), full);
    if (tex)
        m_textures[full] = tex;
    return tex; // none: the decoder's reason was logged with the name
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key)
{
    // An existing entry under the key is replaced, and the cache lets go of the texture it held.
    if (texture && !key.empty())
        m_textures[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& nameOrKey) const
{
    auto it = m_textures.find(keyFor(nameOrKey));
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture)
{
    // The whole map is walked because one texture may be registered under several keys.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.get() == texture)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& nameOrKey)
{
    // Nodes that hold the texture keep it, but the next addImage for that file loads a separate
    // one.
    m_textures.erase(keyFor(nameOrKey));
}

void TextureCache::removeUnusedTextures()
{
    m_ahead.clear(); // waits for decodings still under way
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of one means the cache's own reference is the only one left.
        if (it->second->getReferenceCount() == 1)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures()
{
    // Destroying a future from std::async waits for its task, so this can block while images are
    // still decoding.
    m_ahead.clear();
    m_textures.clear();
}

} // namespace eng
