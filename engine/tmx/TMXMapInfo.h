// The data model of a TMX tile map as the Tiled editor writes it: map
// attributes, tilesets (embedded or external .tsx), tile layers with their
// global tile ids, object groups and image layers. Group layers are
// flattened: each layer carries the offset, opacity and visibility of the
// groups around it. Map nodes are built on top of this model.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

// Flag bits of a global tile id (gid). Diagonal flip applies first, then
// horizontal and vertical. Bit 28 is the hexagonal 120° rotation, which Tiled
// may leave set after an orientation change.
inline constexpr std::uint32_t TMXFlippedHorizontally = 0x80000000u;
inline constexpr std::uint32_t TMXFlippedVertically = 0x40000000u;
inline constexpr std::uint32_t TMXFlippedDiagonally = 0x20000000u;
inline constexpr std::uint32_t TMXRotatedHexagonal120 = 0x10000000u;
inline constexpr std::uint32_t TMXFlagsMask = 0xF0000000u;

// The gid without its flag bits.
constexpr std::uint32_t tmxTileId(std::uint32_t gid)
{
    return gid & ~TMXFlagsMask;
}

enum class TMXOrientation { Orthogonal, Isometric, Staggered, Hexagonal };

enum class TMXObjectShape { Rectangle, Ellipse, Point, Polygon, Polyline, Text };

// One object of an object group (or of a tile's collision group). Positions
// and sizes are pixels in Tiled's axes: x to the right, y downward from the
// top left of the map.
struct TMXObjectInfo {
    int id = 0;
    std::string name;
    std::string type;
    Vec2 position;
    Size size;
    float rotation = 0;    // degrees, clockwise
    std::uint32_t gid = 0; // tile objects; flags kept
    bool visible = true;
    TMXObjectShape shape = TMXObjectShape::Rectangle;
    std::vector<Vec2> points; // polygon and polyline, relative to position
    std::string text;
    std::string templateFile; // as written; templates are not opened
    ValueMap properties;
};

struct TMXAnimationFrame {
    std::uint32_t tileId = 0; // local id in the same tileset
    int durationMs = 0;
};

// Extra data of one tile of a tileset (a <tile> element).
struct TMXTileInfo {
    std::uint32_t id = 0;
    std::string type;
    ValueMap properties;
    // Image-collection tilesets give each tile its own image.
    std::string imageSource; // as written
    std::string imagePath;   // resolved
    Size imageSize;
    std::vector<TMXAnimationFrame> animation;
    std::vector<TMXObjectInfo> collision;
};

struct TMXTilesetInfo {
    std::uint32_t firstGid = 1;
    std::string name;
    std::string source; // the .tsx file as written; empty when embedded
    Size tileSize;      // pixels
    int spacing = 0;
    int margin = 0;
    // Number of tiles and columns of the tileset image; 0 columns for an
    // image collection.
    int tileCount = 0;
    int columns = 0;
    std::string imageSource; // as written in the file
    // The image to open: a full path when the file was found, otherwise the
    // resource name it resolves to inside the asset roots.
    std::string imagePath;
    Size imageSize;
    Vec2 tileOffset; // pixels, x right, y down
    ValueMap properties;
    std::map<std::uint32_t, TMXTileInfo> tiles; // by local id

    // True when the tile id (flags cleared) is a tile of this set.
    bool containsGid(std::uint32_t gid) const;
    bool containsLocalId(std::uint32_t localId) const;
    const TMXTileInfo* tileForLocalId(std::uint32_t localId) const;
    // The local id's rectangle in its image, in pixels with the origin at the
    // top left; the whole image for a tile of an image collection.
    Rect rectForLocalId(std::uint32_t localId) const;
};

struct TMXLayerInfo {
    int id = 0;
    std::string name;
    int width = 0; // tiles
    int height = 0;
    // width × height gids, row by row from the top left, flags kept.
    std::vector<std::uint32_t> gids;
    // Opacity, visibility, offset (pixels, x right, y down) and parallax
    // factors with those of the enclosing groups already applied.
    float opacity = 1;
    bool visible = true;
    Vec2 offset;
    Vec2 parallax{1, 1};
    ValueMap properties;
    // Position among all layers (tile, object and image layers) in drawing
    // order, from 0.
    int order = 0;

    Size getLayerSize() const { return Size(float(width), float(height)); }
    // The gid at column x, row y (row 0 at the top); 0 outside the layer.
    std::uint32_t gidAt(int x, int y) const;
};

struct TMXObjectGroupInfo {
    int id = 0;
    std::string name;
    std::string color;
    float opacity = 1;
    bool visible = true;
    Vec2 offset;
    ValueMap properties;
    std::vector<TMXObjectInfo> objects;
    int order = 0;

    // The first object with this name, or none.
    const TMXObjectInfo* getObject(const std::string& objectName) const;
};

struct TMXImageLayerInfo {
    int id = 0;
    std::string name;
    std::string imageSource;
    std::string imagePath;
    Size imageSize;
    float opacity = 1;
    bool visible = true;
    Vec2 offset;
    ValueMap properties;
    int order = 0;
};

class TMXMapInfo : public Ref {
public:
    // Limits of what the reader accepts; larger maps are refused.
    static constexpr int MaxMapTiles = 1024;        // per side, in tiles
    static constexpr int MaxImageSize = 8192;       // per side, in pixels
    static constexpr int MaxGroupDepth = 32;        // nested groups and class properties
    static constexpr long MaxTotalCells = 4L << 20; // cells over all tile layers

    // Reads a map file found through the file utilities. Tilesets and
    // images are resolved relative to the file.
    static TMXMapInfo* create(const std::string& tmxFile);
    // Reads a map from its XML text; relative tileset and image names are
    // resolved below `resourcePath` (a resource name such as
    // "objects/platforms"). `sourceName` names the map in log lines.
    static TMXMapInfo* createWithXML(const std::string& xml, const std::string& resourcePath,
                                     const std::string& sourceName = {});

    bool init(const std::string& tmxFile);
    bool init(const std::string& xml, const std::string& resourcePath, const std::string& sourceName);

    TMXOrientation getOrientation() const { return m_orientation; }
    const std::string& getRenderOrder() const { return m_renderOrder; }
    Size getMapSize() const { return Size(float(m_width), float(m_height)); }
    int getMapWidth() const { return m_width; }
    int getMapHeight() const { return m_height; }
    Size getTileSize() const { return m_tileSize; }
    int getHexSideLength() const { return m_hexSideLength; }
    const std::string& getStaggerAxis() const { return m_staggerAxis; }
    const std::string& getStaggerIndex() const { return m_staggerIndex; }
    bool hasBackgroundColor() const { return m_hasBackgroundColor; }
    Color4B getBackgroundColor() const { return m_backgroundColor; }
    const ValueMap& getProperties() const { return m_properties; }
    const std::string& getTMXFileName() const { return m_tmxFile; }
    const std::string& getResourcePath() const { return m_resourcePath; }

    // Tilesets in ascending firstGid order.
    const std::vector<TMXTilesetInfo>& getTilesets() const { return m_tilesets; }
    const std::vector<TMXLayerInfo>& getLayers() const { return m_layers; }
    const std::vector<TMXObjectGroupInfo>& getObjectGroups() const { return m_objectGroups; }
    const std::vector<TMXImageLayerInfo>& getImageLayers() const { return m_imageLayers; }
    // The first layer or group with the name, or none.
    const TMXLayerInfo* getLayer(const std::string& name) const;
    const TMXObjectGroupInfo* getObjectGroup(const std::string& name) const;

    // The tileset holding a gid (flags ignored): the one with the largest
    // firstGid not above it. None for gid 0.
    const TMXTilesetInfo* tilesetForGid(std::uint32_t gid) const;
    const TMXTileInfo* tileForGid(std::uint32_t gid) const;
    // The tile's properties; an empty map when it has none.
    const ValueMap& propertiesForGid(std::uint32_t gid) const;

private:
    friend class TMXParser;

    TMXOrientation m_orientation = TMXOrientation::Orthogonal;
    std::string m_renderOrder = "right-down";
    int m_width = 0;
    int m_height = 0;
    Size m_tileSize;
    int m_hexSideLength = 0;
    std::string m_staggerAxis;
    std::string m_staggerIndex;
    bool m_hasBackgroundColor = false;
    Color4B m_backgroundColor{0, 0, 0, 0};
    ValueMap m_properties;
    std::string m_tmxFile;
    std::string m_resourcePath;
    std::vector<TMXTilesetInfo> m_tilesets;
    std::vector<TMXLayerInfo> m_layers;
    std::vector<TMXObjectGroupInfo> m_objectGroups;
    std::vector<TMXImageLayerInfo> m_imageLayers;
};

// Parses a Tiled colour "#AARRGGBB" or "#RRGGBB" (the '#' optional).
bool parseTMXColor(const std::string& text, Color4B& out);

} // namespace eng
