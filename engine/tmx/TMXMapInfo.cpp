/*
 * Reads a TMX document into a TMXMapInfo and answers lookups on the result. An init overload sets
 * the base for relative names and hands the map to a TMXParser, which fills it directly: map
 * attributes and properties first, then tilesets, sorted by first gid, then layers in document
 * order. The order matters, because tilesets borrow the map's tile size and the gids of layers are
 * checked against the finished tileset list. The first error stops the parsing and ends up in one
 * log line. The lookups by gid rely on the parser's sorting.
 */
#include "engine/tmx/TMXMapInfo.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/tmx/TMXLayerData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace eng {
namespace {

// ---- paths ----------------------------------------------------------------

// Lexical normalisation: drops "." and empty parts and folds "dir/..". A ".."
// that climbs above the start is kept, so callers can see the escape.
std::string normalizePath(const std::string& path)
{
    // Works on the text alone and never asks the file system: "maps/../tiles/./a.png" becomes
    // "tiles/a.png", and "a/.." becomes the empty string. Trailing and doubled slashes vanish with
    // the empty parts.
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..") {
            // A ".." cancels the part before it unless that is itself a kept "..", so "../../a"
            // keeps both.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k)
            out += '/';
        out += parts[k];
    }
    return out;
}

std::string directoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Expects the output of normalizePath, where a ".." survives only if it climbs above the start.
// The tests find it as the whole path, at the front, in the middle or at the end; a name such as
// "..a" is not matched.
bool climbsOut(const std::string& normalized)
{
    return normalized == ".." || normalized.rfind("../", 0) == 0 || normalized.find("/../") != std::string::npos ||
           (normalized.size() >= 3 && normalized.compare(normalized.size() - 3, 3, "/..") == 0);
}

bool insideAssetRoots(const std::string& normalizedPath)
{
    if (climbsOut(normalizedPath))
        return false;
    for (const auto& root : FileUtils::getInstance().getAssetRoots()) {
        // Roots are normalised like the path, since the comparison is by text. One that reduces to
        // nothing, such as ".", is skipped: an empty prefix would match every path, and r.back()
        // needs a character.
        const std::string r = normalizePath(root);
        if (r.empty())
            continue;
        // The prefix must end at a slash, so with the root "/data/assets" the path
        // "/data/assets2/a.png" is not inside. A root that is just "/" already ends in one.
        if (normalizedPath.size() > r.size() && normalizedPath.compare(0, r.size(), r) == 0 &&
            (r.back() == '/' || normalizedPath[r.size()] == '/'))
            return true;
    }
    return false;
}

// Where the relative names of a document (tilesets, images) are resolved:
// next to a file, or below a resource directory.
struct NameBase {
    bool isFile = false;
    std::string path; // full path of the document, or the resource path
};

// Missing and Refused are kept apart because callers differ: a tileset fails on either, an image
// only when refused.
enum class Resolve { Found, Missing, Refused };

// Resolves a name read from a map or tileset. Names that are absolute or
// climb out of the asset roots are refused; the result is the full path when
// the file exists, else the name it would have.
Resolve resolveName(const NameBase& base, const std::string& name, std::string& out)
{
    auto& fu = FileUtils::getInstance();
    // normalizePath splits only at '/', so it would take a name with backslashes for one ordinary
    // part. A refused name leaves `out` untouched.
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return Resolve::Refused;
    if (base.isFile) {
        // With the map "/assets/maps/town.tmx", the name "../tiles/a.png" joins to
        // "/assets/tiles/a.png", inside the root "/assets"; "../../a.png" joins to "/a.png" and is
        // refused. The test comes before the file utilities are asked for the file.
        const std::string joined = normalizePath(directoryOf(base.path) + "/" + name);
        if (!insideAssetRoots(joined))
            return Resolve::Refused;
        const std::string full = fu.fullPathFromRelativeFile(name, base.path);
        out = full.empty() ? joined : full;
        return !full.empty() && fu.isFileExist(full) ? Resolve::Found : Resolve::Missing;
    }
    // An empty resource path leaves the name as it is; joining with "/" would make it absolute.
    const std::string joined = normalizePath(base.path.empty() ? name : base.path + "/" + name);
    if (joined.empty() || climbsOut(joined))
        return Resolve::Refused;
    if (joined[0] == '/') {
        // An absolute resource path given by the caller: the names below it
        // must still stay inside an asset root.
        if (!insideAssetRoots(joined))
            return Resolve::Refused;
    } else if (!FileUtils::isSafeRelativeName(joined)) {
        return Resolve::Refused;
    }
    const std::string full = fu.fullPathForFilename(joined);
    out = full.empty() ? joined : full;
    return full.empty() ? Resolve::Missing : Resolve::Found;
}

// ---- numbers --------------------------------------------------------------

bool parseUint32(const char* s, std::uint32_t& out)
{
    // from_chars skips no whitespace, so it is trimmed first. All the remaining text must be
    // digits that fit 32 bits: " 12 " gives 12, while "-1", "12a" and "4294967296" fail.
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r')
        ++s;
    const char* end = s + std::strlen(s);
    while (end > s && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    if (s == end)
        return false;
    std::uint32_t v = 0;
    auto res = std::from_chars(s, end, v);
    return res.ec == std::errc() && res.ptr == end && (out = v, true);
}

// Takes a leading minus and, unlike parseUint32, does not trim. After a failure `out` must not be
// used, since "5x" stores 5 before the rest is rejected.
bool parseInt64(const char* s, long long& out)
{
    const char* end = s + std::strlen(s);
    if (s == end)
        return false;
    auto res = std::from_chars(s, end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// Numbers are read without the C locale's help: a decimal comma locale must
// not change what a map says.
bool parseDouble(const char* s, double& out)
{
    const char* end = s + std::strlen(s);
    if (s == end)
        return false;
    // from_chars also accepts "inf" and "nan", hence the test for a finite value.
    const auto res = std::from_chars(s, end, out);
    return res.ec == std::errc() && res.ptr == end && std::isfinite(out);
}

// Lenient counterpart of parseDouble: an absent, malformed or non-finite attribute gives def and
// no error. The whole text must be a number apart from outer spaces, so "12px" gives def, not 12.
float attrFloat(const pugi::xml_node& n, const char* name, float def)
{
    const char* s = n.attribute(name).as_string();
    while (*s == ' ')
        ++s;
    const char* end = s + std::strlen(s);
    while (end > s && end[-1] == ' ')
        --end;
    float v = 0;
    const auto res = std::from_chars(s, end, v);
    return res.ec == std::errc() && res.ptr == end && std::isfinite(v) ? v : def;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Accepts six or eight hex digits, with or without '#'. Eight digits put alpha first, so
// "#80FF0000" is the bytes 128, 255, 0, 0 and becomes red 255 with alpha 128; six digits mean
// alpha 255. `out` is untouched on failure.
bool parseTMXColor(const std::string& text, Color4B& out)
{
    std::string s = text[0] == '#' ? text.substr(1) : text;
    if (s.size() != 6 && s.size() != 8)
        return false;
    std::uint8_t bytes[4];
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (s.size() == 6)
        out = Color4B(bytes[0], bytes[1], bytes[2], 255);
    else
        out = Color4B(bytes[1], bytes[2], bytes[3], bytes[0]);
    return true;
}

// ---- the reader -----------------------------------------------------------

class TMXParser {
public:
    TMXParser(TMXMapInfo& map, NameBase base) : m_map(map), m_base(std::move(base)) {}

    // Reads the whole document; on failure error() says why.
    bool parseDocument(const char* text, std::size_t size)
    {
        pugi::xml_document doc;
        if (!loadXml(doc, text, size, "map"))
            return false;
        const pugi::xml_node root = doc.child("map");
        if (!root)
            return fail("no <map> element");
        return parseMap(root);
    }

    const std::string& error() const { return m_error; }

private:
    // What the enclosing groups add up to, passed down by parseLayers. The defaults are neutral,
    // so a layer outside any group keeps its own values.
    struct GroupState {
        Vec2 offset;
        float opacity = 1;
        bool visible = true;
        Vec2 parallax{1, 1};
    };

    // Always returns false, so a caller can record the reason and leave in one statement. A
    // message already recorded is kept, and text beyond 511 characters is cut. The format
    // attribute counts from 2 because the implicit this is argument 1.
    bool fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        if (m_error.empty()) {
            char buf[512];
            va_list args;
            va_start(args, fmt);
            std::vsnprintf(buf, sizeof buf, fmt, args);
            va_end(args);
            m_error = buf;
        }
        return false;
    }

    bool loadXml(pugi::xml_document& doc, const char* text, std::size_t size, const char* what)
    {
        const auto res = doc.load_buffer(text, size, pugi::parse_default, pugi::encoding_auto);
        if (!res)
            return fail("%s is not well-formed XML (%s at offset %ld)", what, res.description(),
                        static_cast<long>(res.offset));
        return true;
    }

    bool parseMap(const pugi::xml_node& root)
    {
        TMXMapInfo& m = m_map;
        if (root.attribute("infinite").as_int(0) != 0)
            return fail("infinite maps are not supported");
        const std::string orientation = root.attribute("orientation").as_string("orthogonal");
        if (orientation == "orthogonal")
            m.m_orientation = TMXOrientation::Orthogonal;
        else if (orientation == "isometric")
            m.m_orientation = TMXOrientation::Isometric;
        else if (orientation == "staggered")
            m.m_orientation = TMXOrientation::Staggered;
        else if (orientation == "hexagonal")
            m.m_orientation = TMXOrientation::Hexagonal;
        else
            return fail("unknown orientation '%s'", orientation.c_str());
        m.m_renderOrder = root.attribute("renderorder").as_string("right-down");
        m.m_width = root.attribute("width").as_int(0);
        m.m_height = root.attribute("height").as_int(0);
        if (m.m_width < 1 || m.m_height < 1 || m.m_width > TMXMapInfo::MaxMapTiles ||
            m.m_height > TMXMapInfo::MaxMapTiles)
            return fail("map size %d x %d is outside 1 to %d tiles per side", m.m_width, m.m_height,
                        TMXMapInfo::MaxMapTiles);
        const int tw = root.attribute("tilewidth").as_int(0);
        const int th = root.attribute("tileheight").as_int(0);
        if (!validTileSize(tw, th))
            return fail("map tile size %d x %d is outside 1 to %d pixels", tw, th, TMXMapInfo::MaxImageSize);
        // Must be set before the tilesets are read: parseTilesetBody uses it for a tileset that
        // states no tile size.
        m.m_tileSize = Size(float(tw), float(th));
        m.m_hexSideLength = std::max(0, root.attribute("hexsidelength").as_int(0));
        m.m_staggerAxis = root.attribute("staggeraxis").as_string();
        m.m_staggerIndex = root.attribute("staggerindex").as_string();
        if (const auto bg = root.attribute("backgroundcolor")) {
            if (!parseTMXColor(bg.as_string(), m.m_backgroundColor))
                return fail("bad background colour '%s'", bg.as_string());
            m.m_hasBackgroundColor = true;
        }
        if (!parseProperties(root, m.m_properties, 0))
            return false;

        // Tilesets first, wherever they stand, so that every gid can be
        // checked against all of them.
        for (const auto& ts : root.children("tileset"))
            if (!parseMapTileset(ts))
                return false;
        // tilesetForGid does a binary search and depends on this order. Tilesets with the same
        // firstGid stay in document order, and the search then picks the last of them.
        std::stable_sort(m.m_tilesets.begin(), m.m_tilesets.end(),
                         [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });

        return parseLayers(root, GroupState{}, 0);
    }

    // The lower bound of 1 also keeps the divisors in parseTilesetBody, tile size plus spacing,
    // above 0.
    static bool validTileSize(int w, int h)
    {
        return w >= 1 && h >= 1 && w <= TMXMapInfo::MaxImageSize && h <= TMXMapInfo::MaxImageSize;
    }

    // ---- properties ----

    bool parseProperties(const pugi::xml_node& owner, ValueMap& out, int depth)
    {
        // A repeated name overwrites the earlier value. depth counts the class properties around
        // this level and starts at 0 for each owner.
        for (const auto& props : owner.children("properties"))
            for (const auto& p : props.children("property"))
                if (!parseProperty(p, out, depth))
                    return false;
        return true;
    }

    // Converts one property by its declared type and stores it only when the text fits that type.
    bool parseProperty(const pugi::xml_node& p, ValueMap& out, int depth)
    {
        const std::string name = p.attribute("name").as_string();
        const std::string type = p.attribute("type").as_string("string");
        const pugi::xml_attribute valueAttr = p.attribute("value");
        // A multi-line string is written as the element's text.
        const char* value = valueAttr ? valueAttr.as_string() : p.text().as_string();
        if (type == "int" || type == "object") {
            long long v = 0;
            // An object reference with an empty value passes as 0, since parseInt64 leaves v alone
            // on empty text; an empty int fails.
            if (!parseInt64(value, v) && !(type == "object" && !*value))
                return fail("property '%s' is not an integer ('%s')", name.c_str(), value);
            out[name] = Value(v);
        } else if (type == "float") {
            double v = 0;
            if (!parseDouble(value, v))
                return fail("property '%s' is not a number ('%s')", name.c_str(), value);
            out[name] = Value(v);
        } else if (type == "bool") {
            const std::string s = value;
            if (s != "true" && s != "false" && s != "1" && s != "0")
                return fail("property '%s' is not a bool ('%s')", name.c_str(), value);
            out[name] = Value(s == "true" || s == "1");
        } else if (type == "color") {
            Color4B c;
            // The colour is parsed only to validate it; the property keeps its text, which may be
            // empty.
            if (*value && !parseTMXColor(value, c))
                return fail("property '%s' is not a colour ('%s')", name.c_str(), value);
            out[name] = Value(std::string(value));
        } else if (type == "class") {
            // Bounds the recursion between parseProperty and parseProperties, and with it the
            // stack a nested document can use.
            if (depth + 1 > TMXMapInfo::MaxGroupDepth)
                return fail("property '%s' nests deeper than %d levels", name.c_str(), TMXMapInfo::MaxGroupDepth);
            ValueMap members;
            if (!parseProperties(p, members, depth + 1))
                return false;
            out[name] = Value(std::move(members));
        } else {
            // string, file and types of later versions: kept as written.
            out[name] = Value(std::string(value));
        }
        return true;
    }

    // ---- tilesets ----

    bool parseMapTileset(const pugi::xml_node& ts)
    {
        // Handles both kinds of tileset element. firstgid comes from the map, which assigns the
        // gid ranges; with a source, the tileset's description comes from the external file, whose
        // own firstgid is not read.
        TMXTilesetInfo info;
        std::uint32_t firstGid = 0;
        if (!parseUint32(ts.attribute("firstgid").as_string(), firstGid) || firstGid < 1 ||
            firstGid > tmxTileId(0xFFFFFFFFu))
            return fail("tileset '%s' has a bad firstgid '%s'", ts.attribute("name").as_string(),
                        ts.attribute("firstgid").as_string());
        info.firstGid = firstGid;
        const pugi::xml_attribute source = ts.attribute("source");
        if (!source) {
            if (!parseTilesetBody(ts, m_base, info))
                return false;
            m_map.m_tilesets.push_back(std::move(info));
            return true;
        }

        info.source = source.as_string();
        std::string path;
        switch (resolveName(m_base, info.source, path)) {
        case Resolve::Refused:
            return fail("tileset '%s' is outside the asset roots", info.source.c_str());
        case Resolve::Missing:
            return fail("cannot find tileset '%s'", info.source.c_str());
        case Resolve::Found:
            break;
        }
        const auto text = FileUtils::getInstance().getStringFromFile(path);
        if (!text)
            return fail("cannot read tileset '%s'", path.c_str());
        pugi::xml_document doc;
        const std::string what = "tileset '" + info.source + "'";
        if (!loadXml(doc, text->data(), text->size(), what.c_str()))
            return false;
        const pugi::xml_node root = doc.child("tileset");
        if (!root)
            return fail("tileset '%s' has no <tileset> element", info.source.c_str());
        // The base changes here: image names in an external tileset are relative to that tileset's
        // file, not to the map.
        if (!parseTilesetBody(root, NameBase{true, path}, info))
            return false;
        m_map.m_tilesets.push_back(std::move(info));
        return true;
    }

    // Reads the declared size and resolves the name, but does not open the image. An absent width
    // or height becomes 0. The file may be missing: path then holds the name it would have.
    bool parseImage(const pugi::xml_node& img, const NameBase& base, std::string& source, std::string& path, Size& size)
    {
        const int w = img.attribute("width").as_int(0);
        const int h = img.attribute("height").as_int(0);
        if (w < 0 || h < 0 || w > TMXMapInfo::MaxImageSize || h > TMXMapInfo::MaxImageSize)
            return fail("image '%s' is %d x %d pixels, more than %d per side", img.attribute("source").as_string(), w,
                        h, TMXMapInfo::MaxImageSize);
        size = Size(float(w), float(h));
        source = img.attribute("source").as_string();
        if (source.empty())
            return fail("an image has no source (embedded image data is not supported)");
        if (resolveName(base, source, path) == Resolve::Refused)
            return fail("image '%s' is outside the asset roots", source.c_str());
        return true;
    }

    bool parseTilesetBody(const pugi::xml_node& ts, const NameBase& base, TMXTilesetInfo& info)
    {
        info.name = ts.attribute("name").as_string();
        const int tw = ts.attribute("tilewidth").as_int(int(m_map.m_tileSize.width));
        const int th = ts.attribute("tileheight").as_int(int(m_map.m_tileSize.height));
        if (!validTileSize(tw, th))
            return fail("tileset '%s' tile size %d x %d is outside 1 to %d pixels", info.name.c_str(), tw, th,
                        TMXMapInfo::MaxImageSize);
        info.tileSize = Size(float(tw), float(th));
        info.spacing = ts.attribute("spacing").as_int(0);
        info.margin = ts.attribute("margin").as_int(0);
        if (info.spacing < 0 || info.margin < 0 || info.spacing > TMXMapInfo::MaxImageSize ||
            info.margin > TMXMapInfo::MaxImageSize)
            return fail("tileset '%s' has a bad spacing or margin", info.name.c_str());
        // Kept apart from the value, so that a written tilecount of 0 stands while an absent one
        // is derived below.
        const bool hasCount = bool(ts.attribute("tilecount"));
        info.columns = ts.attribute("columns").as_int(0);
        info.tileCount = ts.attribute("tilecount").as_int(0);
        if (info.columns < 0 || info.columns > TMXMapInfo::MaxImageSize || info.tileCount < 0 ||
            info.tileCount > int(tmxTileId(0xFFFFFFFFu)))
            return fail("tileset '%s' has a bad tile count or column count", info.name.c_str());
        if (const auto off = ts.child("tileoffset"))
            info.tileOffset = Vec2(attrFloat(off, "x", 0), attrFloat(off, "y", 0));
        if (const auto img = ts.child("image")) {
            if (!parseImage(img, base, info.imageSource, info.imagePath, info.imageSize))
                return false;
        }
        if (!parseProperties(ts, info.properties, 0))
            return false;

        for (const auto& tile : ts.children("tile")) {
            TMXTileInfo t;
            if (!parseUint32(tile.attribute("id").as_string(), t.id) || t.id > tmxTileId(0xFFFFFFFFu))
                return fail("tileset '%s' has a tile with a bad id '%s'", info.name.c_str(),
                            tile.attribute("id").as_string());
            t.type = tile.attribute("type") ? tile.attribute("type").as_string() : tile.attribute("class").as_string();
            if (!parseProperties(tile, t.properties, 0))
                return false;
            if (const auto img = tile.child("image"))
                if (!parseImage(img, base, t.imageSource, t.imagePath, t.imageSize))
                    return false;
            if (const auto anim = tile.child("animation")) {
                for (const auto& frame : anim.children("frame")) {
                    TMXAnimationFrame f;
                    if (!parseUint32(frame.attribute("tileid").as_string(), f.tileId))
                        return fail("tileset '%s' tile %u has a bad animation frame", info.name.c_str(), t.id);
                    // Negative and absent durations become 0, so code that steps through an
                    // animation must cope with frames of no length.
                    f.durationMs = std::max(0, frame.attribute("duration").as_int(0));
                    t.animation.push_back(f);
                }
            }
            if (const auto group = tile.child("objectgroup"))
                for (const auto& obj : group.children("object")) {
                    TMXObjectInfo o;
                    if (!parseObject(obj, o))
                        return false;
                    t.collision.push_back(std::move(o));
                }
            info.tiles[t.id] = std::move(t);
        }

        // Old files may leave out the counts: derive them from the image.
        const int stepX = tw + info.spacing, stepY = th + info.spacing;
        // A row of n tiles has n - 1 gaps, so one spacing is added before dividing. With 32 pixel
        // tiles, spacing 2 and margin 1, a 136 x 68 image gives (136 - 2 + 2) / 34 = 4 columns and
        // (68 - 2 + 2) / 34 = 2 rows, hence 8 tiles. An image that states no size gives 0.
        if (info.columns == 0 && !info.imageSource.empty())
            info.columns = std::max(0, (int(info.imageSize.width) - 2 * info.margin + info.spacing) / stepX);
        if (!hasCount) {
            if (!info.imageSource.empty()) {
                const int rows = std::max(0, (int(info.imageSize.height) - 2 * info.margin + info.spacing) / stepY);
                info.tileCount = info.columns * rows;
            } else {
                // The ids of an image collection may have gaps, so this is a count and not a limit
                // for ids: the tiles 0, 3 and 7 give 3.
                info.tileCount = static_cast<int>(info.tiles.size());
            }
        }
        // Frames are checked last because containsLocalId needs the final count and the complete
        // tile list; a frame may name a tile that is listed later.
        for (const auto& [id, t] : info.tiles)
            for (const auto& f : t.animation)
                if (!info.containsLocalId(f.tileId))
                    return fail("tileset '%s' tile %u animates tile %u, which it does not hold", info.name.c_str(), id,
                                f.tileId);
        return true;
    }

    // ---- layers ----

    bool parseLayers(const pugi::xml_node& parent, const GroupState& group, int depth)
    {
        // Groups leave no entry of their own in the map; only their combined attributes reach the
        // layers inside. Elements with other names, such as the tilesets parseMap has already
        // read, are passed over.
        for (const auto& child : parent.children()) {
            const char* name = child.name();
            if (std::strcmp(name, "layer") == 0) {
                if (!parseTileLayer(child, group))
                    return false;
            } else if (std::strcmp(name, "objectgroup") == 0) {
                if (!parseObjectGroup(child, group))
                    return false;
            } else if (std::strcmp(name, "imagelayer") == 0) {
                if (!parseImageLayer(child, group))
                    return false;
            } else if (std::strcmp(name, "group") == 0) {
                if (depth + 1 > TMXMapInfo::MaxGroupDepth)
                    return fail("groups nest deeper than %d levels", TMXMapInfo::MaxGroupDepth);
                GroupState inner;
                applyLayerAttributes(child, group, inner.offset, inner.opacity, inner.visible, inner.parallax);
                if (!parseLayers(child, inner, depth + 1))
                    return false;
            }
        }
        return true;
    }

    // Offsets add up, opacity and parallax multiply, and one hidden ancestor hides everything
    // inside it. A layer of opacity 0.5 in a group of 0.5 ends at 0.25. Each layer's own opacity
    // is clamped before multiplying, so the product stays between 0 and 1.
    static void applyLayerAttributes(const pugi::xml_node& n, const GroupState& group, Vec2& offset, float& opacity,
                                     bool& visible, Vec2& parallax)
    {
        offset = group.offset + Vec2(attrFloat(n, "offsetx", 0), attrFloat(n, "offsety", 0));
        opacity = group.opacity * clampf(attrFloat(n, "opacity", 1), 0, 1);
        visible = group.visible && n.attribute("visible").as_int(1) != 0;
        parallax =
            Vec2(group.parallax.x * attrFloat(n, "parallaxx", 1), group.parallax.y * attrFloat(n, "parallaxy", 1));
    }

    // Accepts 0, an empty cell, and otherwise wants a tileset that really holds the tile.
    // tilesetForGid looks only at where tilesets start, so the second test is needed: with first
    // gids 1 and 101 and 4 tiles in the first tileset, gid 7 finds that tileset, but its local id
    // 6 is beyond the end.
    bool checkGid(std::uint32_t gid) const
    {
        if (gid == 0)
            return true;
        const TMXTilesetInfo* ts = m_map.tilesetForGid(gid);
        return ts && ts->containsGid(gid);
    }

    bool parseTileLayer(const pugi::xml_node& n, const GroupState& group)
    {
        TMXLayerInfo layer;
        layer.id = n.attribute("id").as_int(0);
        layer.name = n.attribute("name").as_string();
        layer.width = n.attribute("width").as_int(m_map.m_width);
        layer.height = n.attribute("height").as_int(m_map.m_height);
        // Points into layer.name for the messages below, so the name must not change and lname
        // must not be used after layer is moved away.
        const char* lname = layer.name.c_str();
        if (layer.width < 1 || layer.height < 1 || layer.width > TMXMapInfo::MaxMapTiles ||
            layer.height > TMXMapInfo::MaxMapTiles)
            return fail("layer '%s' size %d x %d is outside 1 to %d tiles per side", lname, layer.width, layer.height,
                        TMXMapInfo::MaxMapTiles);
        const std::size_t count = std::size_t(layer.width) * std::size_t(layer.height);
        // Sums the cells of all tile layers. The limit is tested before gids are reserved or
        // decoded, so it also bounds the memory that a small compressed document can claim.
        m_totalCells += static_cast<long>(count);
        if (m_totalCells > TMXMapInfo::MaxTotalCells)
            return fail("the tile layers hold more than %ld cells", TMXMapInfo::MaxTotalCells);
        applyLayerAttributes(n, group, layer.offset, layer.opacity, layer.visible, layer.parallax);
        if (!parseProperties(n, layer.properties, 0))
            return false;

        const pugi::xml_node data = n.child("data");
        if (!data)
            return fail("layer '%s' has no data", lname);
        if (data.child("chunk"))
            return fail("layer '%s' is stored in chunks (infinite maps are not supported)", lname);
        const std::string encoding = data.attribute("encoding").as_string();
        const std::string compression = data.attribute("compression").as_string();
        std::string why;
        if (encoding.empty()) {
            if (!compression.empty())
                return fail("layer '%s' is compressed without an encoding", lname);
            layer.gids.reserve(count);
            for (const auto& tile : data.children("tile")) {
                if (layer.gids.size() == count)
                    return fail("layer '%s' holds more than %zu tiles", lname, count);
                std::uint32_t gid = 0;
                // A tile element without a gid is an empty cell and stays 0.
                const auto attr = tile.attribute("gid");
                if (attr && !parseUint32(attr.as_string(), gid))
                    return fail("layer '%s' has a bad tile id '%s'", lname, attr.as_string());
                layer.gids.push_back(gid);
            }
            if (layer.gids.size() != count)
                return fail("layer '%s' holds %zu tiles, expected %zu", lname, layer.gids.size(), count);
        } else if (encoding == "csv") {
            if (!compression.empty())
                return fail("layer '%s' has csv data with compression '%s'", lname, compression.c_str());
            // child_value() gives the element's text, or an empty string when there is none; as
            // count is at least 1, that fails in the decoder.
            if (!decodeTMXCsv(data.child_value(), count, layer.gids, why))
                return fail("layer '%s': %s", lname, why.c_str());
        } else if (encoding == "base64") {
            TMXCompression c;
            if (compression.empty())
                c = TMXCompression::None;
            else if (compression == "zlib")
                c = TMXCompression::Zlib;
            else if (compression == "gzip")
                c = TMXCompression::Gzip;
            else if (compression == "zstd")
                c = TMXCompression::Zstd;
            else
                return fail("layer '%s' has unknown compression '%s'", lname, compression.c_str());
            if (!decodeTMXBase64Gids(data.child_value(), c, count, layer.gids, why))
                return fail("layer '%s': %s", lname, why.c_str());
        } else {
            return fail("layer '%s' has unknown encoding '%s'", lname, encoding.c_str());
        }

        // Every storage form above has produced exactly count gids, so the indexing stays in
        // range. The message turns the index into column and row: cell 7 of a layer 5 wide is (2,
        // 1).
        for (std::size_t i = 0; i < count; ++i)
            if (!checkGid(layer.gids[i]))
                return fail("layer '%s' cell (%zu, %zu) has tile id %u beyond the tilesets", lname,
                            i % std::size_t(layer.width), i / std::size_t(layer.width), tmxTileId(layer.gids[i]));
        // One counter serves tile, object and image layers, so order tells how they were
        // interleaved in the document although they end up in three lists.
        layer.order = m_order++;
        m_map.m_layers.push_back(std::move(layer));
        return true;
    }

    // Reads pairs as in "0,0 32,0 32,16", which gives three points. The comma must touch both
    // numbers, as from_chars skips no whitespace. Empty text is accepted and gives no points.
    bool parsePoints(const char* text, std::vector<Vec2>& out)
    {
        const char* p = text;
        while (*p) {
            while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r')
                ++p;
            if (!*p)
                break;
            float x = 0, y = 0;
            const char* stop = p + std::strlen(p);
            auto res = std::from_chars(p, stop, x);
            if (res.ec != std::errc() || *res.ptr != ',')
                return false;
            res = std::from_chars(res.ptr + 1, stop, y);
            if (res.ec != std::errc() || !std::isfinite(x) || !std::isfinite(y))
                return false;
            p = res.ptr;
            out.emplace_back(x, y);
        }
        return true;
    }

    // Used both for the objects of an object layer and for the collision shapes of a tile.
    // Malformed geometry falls back to 0 through attrFloat, whereas bad points or a bad property
    // fail the map.
    bool parseObject(const pugi::xml_node& n, TMXObjectInfo& o)
    {
        o.id = n.attribute("id").as_int(0);
        o.name = n.attribute("name").as_string();
        o.type = n.attribute("type") ? n.attribute("type").as_string() : n.attribute("class").as_string();
        o.position = Vec2(attrFloat(n, "x", 0), attrFloat(n, "y", 0));
        o.size = Size(attrFloat(n, "width", 0), attrFloat(n, "height", 0));
        o.rotation = attrFloat(n, "rotation", 0);
        o.visible = n.attribute("visible").as_int(1) != 0;
        // Only the template's name is kept; its file is not read here, so whatever the object
        // leaves out takes the defaults.
        o.templateFile = n.attribute("template").as_string();
        if (const auto gid = n.attribute("gid")) {
            if (!parseUint32(gid.as_string(), o.gid) || !checkGid(o.gid))
                return fail("object %d has a tile id '%s' beyond the tilesets", o.id, gid.as_string());
        }
        // The child element that is present decides the shape, and the first match wins. With none
        // of them o.shape keeps its initial value.
        if (n.child("ellipse"))
            o.shape = TMXObjectShape::Ellipse;
        else if (n.child("point"))
            o.shape = TMXObjectShape::Point;
        else if (const auto poly = n.child("polygon")) {
            o.shape = TMXObjectShape::Polygon;
            if (!parsePoints(poly.attribute("points").as_string(), o.points))
                return fail("object %d has bad polygon points", o.id);
        } else if (const auto line = n.child("polyline")) {
            o.shape = TMXObjectShape::Polyline;
            if (!parsePoints(line.attribute("points").as_string(), o.points))
                return fail("object %d has bad polyline points", o.id);
        } else if (const auto text = n.child("text")) {
            o.shape = TMXObjectShape::Text;
            o.text = text.text().as_string();
        }
        return parseProperties(n, o.properties, 0);
    }

    bool parseObjectGroup(const pugi::xml_node& n, const GroupState& group)
    {
        TMXObjectGroupInfo g;
        g.id = n.attribute("id").as_int(0);
        g.name = n.attribute("name").as_string();
        g.color = n.attribute("color").as_string();
        Vec2 parallax;
        applyLayerAttributes(n, group, g.offset, g.opacity, g.visible, parallax);
        if (!parseProperties(n, g.properties, 0))
            return false;
        for (const auto& obj : n.children("object")) {
            TMXObjectInfo o;
            if (!parseObject(obj, o))
                return false;
            g.objects.push_back(std::move(o));
        }
        g.order = m_order++;
        m_map.m_objectGroups.push_back(std::move(g));
        return true;
    }

    bool parseImageLayer(const pugi::xml_node& n, const GroupState& group)
    {
        TMXImageLayerInfo l;
        l.id = n.attribute("id").as_int(0);
        l.name = n.attribute("name").as_string();
        Vec2 parallax;
        applyLayerAttributes(n, group, l.offset, l.opacity, l.visible, parallax);
        if (!parseProperties(n, l.properties, 0))
            return false;
        // The image is optional; its name is relative to the map, hence m_base.
        if (const auto img = n.child("image"))
            if (!parseImage(img, m_base, l.imageSource, l.imagePath, l.imageSize))
                return false;
        l.order = m_order++;
        m_map.m_imageLayers.push_back(std::move(l));
        return true;
    }

    TMXMapInfo& m_map;
    NameBase m_base;
    std::string m_error;
    long m_totalCells = 0;
    int m_order = 0;
};

// ---- the model ------------------------------------------------------------

bool TMXTilesetInfo::containsLocalId(std::uint32_t localId) const
{
    // An image collection holds exactly the tiles it lists.
    if (imageSource.empty() && !tiles.empty())
        return tiles.count(localId) != 0;
    // Ids of a single image run from 0 to tileCount - 1. tileCount must not be negative, or the
    // cast would turn it into a huge limit.
    return localId < static_cast<std::uint32_t>(tileCount);
}

bool TMXTilesetInfo::containsGid(std::uint32_t gid) const
{
    const std::uint32_t id = tmxTileId(gid);
    // The comparison must come first, as the unsigned subtraction would wrap for an id below
    // firstGid.
    return id >= firstGid && containsLocalId(id - firstGid);
}

// Null means that the tile has no element of its own, not that the tileset lacks the tile. The
// pointer goes into the tiles map and lasts as long as that entry.
const TMXTileInfo* TMXTilesetInfo::tileForLocalId(std::uint32_t localId) const
{
    const auto it = tiles.find(localId);
    return it == tiles.end() ? nullptr : &it->second;
}

// An image collection gives the tile's whole image. A shared image is read row by row: with 4
// columns, 32 pixel tiles, margin 1 and spacing 2, id 6 is column 2, row 1 and starts at (1 + 2 *
// 34, 1 + 34) = (69, 35). The id is not compared with tileCount here.
Rect TMXTilesetInfo::rectForLocalId(std::uint32_t localId) const
{
    if (imageSource.empty()) {
        const TMXTileInfo* t = tileForLocalId(localId);
        return t ? Rect(0, 0, t->imageSize.width, t->imageSize.height) : Rect::Zero;
    }
    // Guards the division below; columns stays 0 when neither the document nor the image size
    // supplies it.
    if (columns <= 0)
        return Rect::Zero;
    const std::uint32_t col = localId % std::uint32_t(columns);
    const std::uint32_t row = localId / std::uint32_t(columns);
    return Rect(float(margin) + float(col) * (tileSize.width + float(spacing)),
                float(margin) + float(row) * (tileSize.height + float(spacing)), tileSize.width, tileSize.height);
}

// Cells are stored row by row: in a layer 5 wide, cell (2, 1) is entry 1 * 5 + 2 = 7. A position
// outside gives 0, the same answer as an empty cell, so a caller can look past the edges without a
// test of its own.
std::uint32_t TMXLayerInfo::gidAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return gids[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

// Names need not be unique; the first object in document order wins. The pointer goes into objects
// and is invalid once that vector reallocates.
const TMXObjectInfo* TMXObjectGroupInfo::getObject(const std::string& objectName) const
{
    for (const auto& o : objects)
        if (o.name == objectName)
            return &o;
    return nullptr;
}

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile)
{
    return createAutoreleased<TMXMapInfo>(tmxFile);
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& xml, const std::string& resourcePath,
                                      const std::string& sourceName)
{
    return createAutoreleased<TMXMapInfo>(xml, resourcePath, sourceName);
}

// Expects a fresh object, since the parser appends to the lists and clears nothing; after a
// failure they may be partly filled. m_resourcePath is cut from the name as given, while relative
// names are resolved from the full path.
bool TMXMapInfo::init(const std::string& tmxFile)
{
    auto& fu = FileUtils::getInstance();
    m_tmxFile = tmxFile;
    m_resourcePath = directoryOf(tmxFile);
    const std::string full = fu.fullPathForFilename(tmxFile);
    if (full.empty()) {
        log("TMX: %s: cannot find the map file", tmxFile.c_str());
        return false;
    }
    const auto text = fu.getStringFromFile(full);
    if (!text) {
        log("TMX: %s: cannot read the map file", tmxFile.c_str());
        return false;
    }
    TMXParser parser(*this, NameBase{true, full});
    if (!parser.parseDocument(text->data(), text->size())) {
        log("TMX: %s: %s", tmxFile.c_str(), parser.error().c_str());
        return false;
    }
    return true;
}

// With no file to be relative to, names are resolved below resourcePath. sourceName is only a
// label: it becomes m_tmxFile and appears in the log, where the resource path stands in for an
// empty one.
bool TMXMapInfo::init(const std::string& xml, const std::string& resourcePath, const std::string& sourceName)
{
    m_tmxFile = sourceName;
    m_resourcePath = resourcePath;
    TMXParser parser(*this, NameBase{false, resourcePath});
    if (!parser.parseDocument(xml.data(), xml.size())) {
        const std::string name = sourceName.empty() ? "map XML (resources in '" + resourcePath + "')" : sourceName;
        log("TMX: %s: %s", name.c_str(), parser.error().c_str());
        return false;
    }
    return true;
}

// Searches tile layers only, and the first of several with the same name wins.
const TMXLayerInfo* TMXMapInfo::getLayer(const std::string& name) const
{
    for (const auto& l : m_layers)
        if (l.name == name)
            return &l;
    return nullptr;
}

const TMXObjectGroupInfo* TMXMapInfo::getObjectGroup(const std::string& name) const
{
    for (const auto& g : m_objectGroups)
        if (g.name == name)
            return &g;
    return nullptr;
}

// Does not test where a tileset's range ends: an id past the last tile still returns the last
// tileset, so pair this with containsGid for a gid that has not been checked.
const TMXTilesetInfo* TMXMapInfo::tilesetForGid(std::uint32_t gid) const
{
    const std::uint32_t id = tmxTileId(gid);
    if (id == 0)
        return nullptr;
    // Tilesets are sorted by firstGid: the last one starting at or below id.
    auto it = std::upper_bound(m_tilesets.begin(), m_tilesets.end(), id,
                               [](std::uint32_t v, const TMXTilesetInfo& ts) { return v < ts.firstGid; });
    // With first gids 1 and 101, id 100 stops at the second entry and yields the first; id 101
    // runs to the end and yields the second. Stopping at the beginning means that the id lies
    // below every tileset.
    return it == m_tilesets.begin() ? nullptr : &*(it - 1);
}

// The subtraction cannot wrap, because tilesetForGid returns only tilesets that start at or below
// the id. Null covers both an unknown gid and a tile without an element of its own.
const TMXTileInfo* TMXMapInfo::tileForGid(std::uint32_t gid) const
{
    const TMXTilesetInfo* ts = tilesetForGid(gid);
    return ts ? ts->tileForLocalId(tmxTileId(gid) - ts->firstGid) : nullptr;
}

// Returns a reference in every case, so the empty map has to be static; a plain local would be
// gone when the caller reads it.
const ValueMap& TMXMapInfo::propertiesForGid(std::uint32_t gid) const
{
    static const ValueMap kEmpty;
    const TMXTileInfo* t = tileForGid(gid);
    return t ? t->properties : kEmpty;
}

} // namespace eng
