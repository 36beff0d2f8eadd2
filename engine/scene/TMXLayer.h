// One tile layer of a TMX map as nodes: a sprite per non-empty cell, made
// when the layer is built, placed at the cell's lower-left corner (row 0 at
// the top of the map) with the gid's flips applied.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/core/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/tmx/TMXMapInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class TMXLayer : public Node {
public:
    // None (logged) when a tileset image of the layer's tiles cannot be loaded.
    static TMXLayer* create(TMXMapInfo* mapInfo, const TMXLayerInfo& layerInfo);
    using Node::init;
    bool init(TMXMapInfo* mapInfo, const TMXLayerInfo& layerInfo);

    // The cell's sprite, or none for an empty cell, a cell outside the layer
    // or a sprite that was taken out of the layer.
    Sprite* getTileAt(const Vec2& cell) const;
    // The cell's gid without flags; 0 for an empty cell or outside the layer.
    std::uint32_t getTileGIDAt(const Vec2& cell) const;
    // The gid with its flag bits.
    std::uint32_t getTileGIDWithFlagsAt(const Vec2& cell) const;
    // Lower-left corner of the cell in the layer's space, in points.
    Vec2 getPositionAt(const Vec2& cell) const;

    void removeTileAt(const Vec2& cell);
    // Replaces the cell's tile; gid 0 empties it. Flag bits are honoured.
    void setTileGID(std::uint32_t gid, const Vec2& cell);

    Size getLayerSize() const { return Size(float(m_width), float(m_height)); }
    // The map's tile size in points.
    Size getMapTileSize() const { return m_mapTileSize; }
    const std::string& getLayerName() const { return m_layerName; }
    void setLayerName(const std::string& name) { m_layerName = name; }
    const ValueMap& getProperties() const { return m_properties; }
    // A property of the layer, or a null value.
    const Value& getProperty(const std::string& name) const;
    // width × height gids with flags, row by row from the top.
    const std::vector<std::uint32_t>& getTiles() const { return m_gids; }

protected:
    TMXLayer() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    bool cellIndex(const Vec2& cell, std::size_t& index) const;
    Texture2D* textureFor(const TMXTilesetInfo& tileset);
    // Makes or updates the cell's sprite for `gid` (flags kept).
    bool setupTile(std::size_t index, std::uint32_t gid);

    RefPtr<TMXMapInfo> m_mapInfo;
    std::string m_layerName;
    int m_width = 0, m_height = 0;
    Size m_mapTileSize;
    ValueMap m_properties;
    std::vector<std::uint32_t> m_gids;
    std::vector<RefPtr<Sprite>> m_sprites; // per cell; children of this layer while shown
    std::vector<std::pair<const TMXTilesetInfo*, RefPtr<Texture2D>>> m_textures;
};

} // namespace eng
