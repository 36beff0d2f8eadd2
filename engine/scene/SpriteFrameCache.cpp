/*
 * Turns sheet dictionaries into named sprite frames and finds them again by name or alias. A load
 * by file resolves the plist to a full path, reads the dictionary, settles on a texture and passes
 * both to addFrames, which checks each rectangle before storing a frame. The full path then keys
 * the list of names the sheet supplied, which makes a second load a no-op and lets the sheet be
 * removed as a whole. Frames added singly or from a dictionary get no such record.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

// Every number in a "{{a, b}, {c, d}}" style string, in order.
std::vector<float> numbersIn(const std::string& s)
{
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        // Letters never start a number, so words such as "nan" are stepped over. "{{2, 4}, {30,
        // 40}}" gives 2, 4, 30, 40.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot converts to nothing and leaves end at p; without this step the
            // loop would never advance.
            if (end == p) {
                ++p;
                continue;
            }
            // strtof still accepts "-inf" and returns infinity for numbers too large for a float.
            // Such values are dropped, so the numbers after them move up one place.
            if (std::isfinite(v))
                out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

std::string replaceExtension(const std::string& path, const std::string& ext)
{
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "a.b/sheet" becomes "a.b/sheet.png",
    // while "ui/menu.plist" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

} // namespace

bool SpriteFrameCache::parseVec2(const std::string& s, Vec2& out)
{
    auto n = numbersIn(s);
    // On failure out keeps its value, and addFrames relies on that for optional offsets. Numbers
    // after the second are ignored.
    if (n.size() < 2)
        return false;
    out = {n[0], n[1]};
    return true;
}

bool SpriteFrameCache::parseSize(const std::string& s, Size& out)
{
    auto n = numbersIn(s);
    if (n.size() < 2)
        return false;
    out = {n[0], n[1]};
    return true;
}

bool SpriteFrameCache::parseRect(const std::string& s, Rect& out)
{
    auto n = numbersIn(s);
    // Two or three numbers are taken as a size, so a caller that needs a real origin must count
    // the numbers itself, as addFrames does for sourceColorRect.
    if (n.size() >= 4)
        out = {n[0], n[1], n[2], n[3]};
    else if (n.size() >= 2)
        out = {0, 0, n[0], n[1]};
    else
        return false;
    return true;
}

SpriteFrameCache& SpriteFrameCache::getInstance()
{
    static SpriteFrameCache cache;
    return cache;
}

std::string SpriteFrameCache::resolvePlist(const std::string& plist) const
{
    // Sheets are recorded under this path, so different spellings that resolve to the same file
    // share one record. An empty result means the file was not found.
    return FileUtils::getInstance().fullPathForFilename(plist);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    std::string full = resolvePlist(plist);
    return !full.empty() && m_framesOfFile.count(full);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureName)
{
    std::string full = resolvePlist(plist);
    if (full.empty()) {
        log("SpriteFrameCache: sheet '%s' not found", plist.c_str());
        return false;
    }
    // The path alone is the key: asking again with another texture name returns true and keeps the
    // frames already made.
    if (m_framesOfFile.count(full))
        return true;
    ValueMap dict = FileUtils::getInstance().getValueMapFromFile(full);
    if (dict.empty())
        return false; // the reader logged why
    const std::string texPath = texturePathFor(dict, full, textureName);
    if (texPath.empty())
        return false;
    Texture2D* tex = TextureCache::getInstance().addImage(texPath);
    if (!tex) {
        log("SpriteFrameCache: no texture for '%s'", full.c_str());
        return false;
    }
    std::vector<std::string> names;
    if (!addFrames(dict, tex, full, &names))
        return false;
    // Recorded only after addFrames succeeds, so a failed load leaves no trace here and can be
    // tried again.
    m_framesOfFile[full] = std::move(names);
    return true;
}

std::string SpriteFrameCache::texturePathFor(const ValueMap& dict, const std::string& full,
                                             const std::string& textureName, bool logMissing) const
{
    // A name given by the caller wins over the metadata and is returned unchecked; a wrong one
    // shows up only when the texture is loaded.
    if (!textureName.empty())
        return textureName;
    const ValueMap& meta = valueFor(dict, "metadata").asValueMap();
    const std::string texName = valueFor(meta, "textureFileName").asString();
    // Without a texture name in the metadata the sheet "ui/menu.plist" pairs with "ui/menu.png".
    // This path isn't checked for existence either.
    if (texName.empty())
        return replaceExtension(full, ".png");
    std::string texPath = FileUtils::getInstance().fullPathFromRelativeFile(texName, full);
    // Not next to the sheet: the texture may live in another resource directory.
    if (texPath.empty() && FileUtils::isSafeRelativeName(texName))
        texPath = FileUtils::getInstance().fullPathForFilename(texName);
    if (texPath.empty() && logMissing)
        log("SpriteFrameCache: texture '%s' of '%s' not found or outside the assets", texName.c_str(), full.c_str());
    return texPath;
}

bool SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::pair<std::string, std::string>>& sheets)
{
    struct Pending {
        std::string full, texPath;
        ValueMap dict;
    };
    // Works in two passes so that addImages sees the whole list of textures at once. Each
    // dictionary is kept in between, which saves reading the plist a second time.
    std::vector<Pending> pending;
    bool all = true;
    for (const auto& [plist, textureName] : sheets) {
        Pending p;
        p.full = resolvePlist(plist);
        if (p.full.empty()) {
            log("SpriteFrameCache: sheet '%s' not found", plist.c_str());
            all = false;
            continue;
        }
        // m_framesOfFile is filled only in the last loop, so a sheet listed twice in this call has
        // to be looked for in pending too.
        if (m_framesOfFile.count(p.full) ||
            std::any_of(pending.begin(), pending.end(), [&](const Pending& q) { return q.full == p.full; }))
            continue;
        p.dict = FileUtils::getInstance().getValueMapFromFile(p.full);
        // The order matters: the texture path is worked out only for a dictionary that could be
        // read, and the assignment inside the condition keeps it for the second pass.
        if (p.dict.empty() || (p.texPath = texturePathFor(p.dict, p.full, textureName)).empty()) {
            all = false; // the reader or texturePathFor logged why
            continue;
        }
        pending.push_back(std::move(p));
    }
    // The textures, all together; then the frames of each sheet.
    std::vector<std::string> textures;
    for (const Pending& p : pending)
        textures.push_back(p.texPath);
    TextureCache& cache = TextureCache::getInstance();
    // The outcome is not read here; a texture that failed to load shows up below as a null lookup
    // under the same path.
    cache.addImages(textures);
    for (Pending& p : pending) {
        Texture2D* tex = cache.getTextureForKey(p.texPath);
        std::vector<std::string> names;
        if (!tex) {
            log("SpriteFrameCache: no texture for '%s'", p.full.c_str());
            // One failed sheet lowers the result but does not stop the others, so false can still
            // mean that most frames are available.
            all = false;
        } else if (addFrames(p.dict, tex, p.full, &names)) {
            m_framesOfFile[p.full] = std::move(names);
        } else {
            all = false;
        }
    }
    return all;
}

void SpriteFrameCache::prefetchSpriteFramesWithFiles(const std::vector<std::pair<std::string, std::string>>& sheets)
{
    std::vector<std::string> textures;
    for (const auto& [plist, textureName] : sheets) {
        const std::string full = resolvePlist(plist);
        if (full.empty() || m_framesOfFile.count(full))
            continue;
        // A texture named by the caller needs no look into the plist, so the file isn't read at
        // all.
        if (!textureName.empty()) {
            textures.push_back(textureName);
            continue;
        }
        const ValueMap dict = FileUtils::getInstance().getValueMapFromFile(full);
        // For an unreadable sheet texturePathFor would still answer with the plist's name ending
        // in ".png"; the test on dict keeps that guess out of the list.
        if (std::string texPath = texturePathFor(dict, full, textureName, false); !dict.empty() && !texPath.empty())
            textures.push_back(std::move(texPath));
    }
    TextureCache::getInstance().prefetchImages(textures);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
    std::string full = resolvePlist(plist);
    if (full.empty()) {
        log("SpriteFrameCache: sheet '%s' not found", plist.c_str());
        return false;
    }
    // For a sheet already loaded the given texture is not looked at, not even for null. Otherwise
    // addFrames rejects and logs a null one.
    if (m_framesOfFile.count(full))
        return true;
    ValueMap dict = FileUtils::getInstance().getValueMapFromFile(full);
    if (dict.empty())
        return false;
    std::vector<std::string> names;
    if (!addFrames(dict, texture, full, &names))
        return false;
    m_framesOfFile[full] = std::move(names);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture,
                                                     const std::string& sourceForLog)
{
    // With no name list there is nothing to record, so removeSpriteFramesFromFile cannot find
    // these frames by a plist path.
    return addFrames(dict, texture, sourceForLog, nullptr);
}

// Brings each entry, whatever its format, to the same set of values, then checks and stores it.
// False is returned only before the first frame is stored; a bad entry is skipped and counted, so
// true can come with fewer frames than the sheet lists. The names of stored frames and aliases are
// appended to names unless it is null.
bool SpriteFrameCache::addFrames(const ValueMap& dict, Texture2D* texture, const std::string& source,
                                 std::vector<std::string>* names)
{
    if (!texture) {
        log("SpriteFrameCache: no texture for '%s'", source.c_str());
        return false;
    }
    const Value& framesValue = valueFor(dict, "frames");
    if (!framesValue.isMap()) {
        log("SpriteFrameCache: '%s' has no frames dictionary", source.c_str());
        return false;
    }
    const ValueMap& meta = valueFor(dict, "metadata").asValueMap();
    int format = valueFor(meta, "format").asInt();
    // The loop below treats whatever is not 0, 1 or 2 as format 3, so other numbers must be
    // stopped here.
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: '%s' has unsupported format %d", source.c_str(), format);
        return false;
    }
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    int skipped = 0;

    for (const auto& [name, v] : framesValue.asValueMap()) {
        const ValueMap& f = v.asValueMap();
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        std::vector<std::string> aliases;
        bool ok = true;
        if (format == 0) {
            // This format spells each number as a field of its own and has no rotation. The
            // original size may carry a sign, which fabs removes.
            rect = {valueFor(f, "x").asFloat(), valueFor(f, "y").asFloat(), valueFor(f, "width").asFloat(),
                    valueFor(f, "height").asFloat()};
            offset = {valueFor(f, "offsetX").asFloat(), valueFor(f, "offsetY").asFloat()};
            original = {std::fabs(valueFor(f, "originalWidth").asFloat()),
                        std::fabs(valueFor(f, "originalHeight").asFloat())};
        } else if (format == 1 || format == 2) {
            ok = parseRect(valueFor(f, "frame").asString(), rect);
            // Format 1 ignores a "rotated" entry even if there is one.
            rotated = format == 2 && valueFor(f, "rotated").asBool();
            if (!parseVec2(valueFor(f, "offset").asString(), offset)) {
                // Derive the offset from the trimmed rectangle when only that is
                // given; a bare size there says nothing about where the trim sits.
                const std::string colorRectText = valueFor(f, "sourceColorRect").asString();
                // The trim rectangle counts y downwards and the offset upwards, hence the swapped
                // subtraction for y. A trim at (10, 10) sized 40 x 60 in a 100 x 100 source has
                // its centre at (30, 40), which gives the offset (30 - 50, 50 - 40) = (-20, 10).
                Rect colorRect;
                Size src;
                if (numbersIn(colorRectText).size() >= 4 && parseRect(colorRectText, colorRect) &&
                    parseSize(valueFor(f, "sourceSize").asString(), src))
                    offset = {colorRect.getMidX() - src.width * 0.5f, src.height * 0.5f - colorRect.getMidY()};
            }
            // Without a source size the picture counts as untrimmed.
            if (!parseSize(valueFor(f, "sourceSize").asString(), original))
                original = rect.size;
        } else {
            Rect texRect;
            Size spriteSize;
            ok = parseRect(valueFor(f, "textureRect").asString(), texRect);
            if (!parseSize(valueFor(f, "spriteSize").asString(), spriteSize))
                spriteSize = texRect.size;
            // Only the origin is taken from textureRect when spriteSize is present. The size must
            // be the unrotated one, because SpriteFrame expects that and the bounds check below
            // does the turning.
            rect = {texRect.origin, spriteSize};
            rotated = valueFor(f, "textureRotated").asBool();
            // The result is ignored on purpose: a missing offset leaves the default in place.
            parseVec2(valueFor(f, "spriteOffset").asString(), offset);
            if (!parseSize(valueFor(f, "spriteSourceSize").asString(), original))
                original = spriteSize;
            for (const Value& a : valueFor(f, "aliases").asValueVector())
                if (a.isString() && !a.asString().empty())
                    aliases.push_back(a.asString());
        }
        // Rounded as packing tools intend: sizes are whole pixels.
        original = {std::round(original.width), std::round(original.height)};
        // Extent in the atlas, with the sides swapped for a turned frame. A 30 x 50 frame stored
        // rotated at x = 100 covers 50 pixels across, so the texture must be at least 150 wide.
        const float w = rotated ? rect.size.height : rect.size.width;
        const float h = rotated ? rect.size.width : rect.size.height;
        // Touching the right or bottom edge is allowed. An entry whose rectangle could not be
        // parsed ends up here as well, through ok.
        if (!ok || rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 || rect.origin.y < 0 ||
            rect.origin.x + w > texW || rect.origin.y + h > texH) {
            ++skipped;
            continue;
        }
        auto* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        // Names are shared by all sheets, so a later frame replaces an earlier one of the same
        // name. Whoever still holds the old frame keeps it.
        m_frames[name] = frame;
        if (names)
            names->push_back(name);
        for (const auto& a : aliases) {
            // The alias stores the name and not the frame, so it follows when the frame under that
            // name is replaced.
            m_aliases[a] = name;
            if (names)
                names->push_back(a);
        }
    }
    if (skipped)
        log("SpriteFrameCache: '%s': skipped %d frame(s) with a missing or out-of-texture rectangle", source.c_str(),
            skipped);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame && !name.empty())
        m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const
{
    // Real frame names win over aliases of the same spelling. The pointer returned carries no
    // reference of its own; a caller that keeps it past a removal has to retain it.
    auto it = m_frames.find(name);
    if (it != m_frames.end())
        return it->second.get();
    auto a = m_aliases.find(name);
    if (a != m_aliases.end()) {
        // Just one step is followed: an alias whose target is itself an alias finds nothing.
        it = m_frames.find(a->second);
        if (it != m_frames.end())
            return it->second.get();
    }
    return nullptr;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    SpriteFrame* f = findSpriteFrame(name);
    if (!f)
        log("SpriteFrameCache: frame '%s' not found", name.c_str());
    return f;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    std::string full = resolvePlist(plist);
    // An unresolved plist gives an empty path, which no load ever records, so the call ends
    // quietly.
    auto it = m_framesOfFile.find(full);
    if (it == m_framesOfFile.end())
        return;
    // The list mixes frame names and aliases without marking which is which, so each name is tried
    // in both maps.
    for (const auto& n : it->second) {
        m_frames.erase(n);
        m_aliases.erase(n);
    }
    m_framesOfFile.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    // Removing an alias leaves the frame it points to, and its other aliases, in place.
    if (m_aliases.erase(name))
        return;
    m_frames.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 is the reference held by this map. The three passes must run in this order:
        // aliases are judged by the frames left, and so are the sheets.
        if (it->second->getReferenceCount() == 1)
            it = m_frames.erase(it);
        else
            ++it;
    }
    for (auto it = m_aliases.begin(); it != m_aliases.end();) {
        if (!m_frames.count(it->second))
            it = m_aliases.erase(it);
        else
            ++it;
    }
    // A sheet whose frames are all gone can be loaded again.
    for (auto it = m_framesOfFile.begin(); it != m_framesOfFile.end();) {
        // Alias names in the list find no match in m_frames, so only surviving frames count. One
        // of them is enough to keep the sheet recorded as loaded.
        bool any = false;
        for (const auto& n : it->second)
            if (m_frames.count(n)) {
                any = true;
                break;
            }
        if (!any)
            it = m_framesOfFile.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeSpriteFrames()
{
    m_frames.clear();
    m_aliases.clear();
    // Has to be cleared along with the frames: a leftover record would make the next load of that
    // sheet return true without adding anything.
    m_framesOfFile.clear();
}

} // namespace eng
