// A TMX tile map as a node: its tile layers are children in file order, each
// with z-order and tag equal to its index among the tile layers.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/scene/TMXLayer.h"
#include "engine/tmx/TMXMapInfo.h"

#include <string>

namespace eng {

class TMXTiledMap : public Node {
public:
    // None (logged) when the map cannot be read or its tiles shown.
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& resourcePath);

    virtual bool initWithTMXFile(const std::string& tmxFile);
    // Tileset and image names in the XML are resolved below `resourcePath`.
    virtual bool initWithXML(const std::string& xml, const std::string& resourcePath);

    Size getMapSize() const { return m_mapSize; }
    // Tile size in points.
    Size getTileSize() const { return m_tileSize; }
    // The layer child with that name, or none (also once it was removed).
    TMXLayer* getLayer(const std::string& name) const;
    const ValueMap& getProperties() const;
    const Value& getProperty(const std::string& name) const;
    // The tile's properties; an empty map when it has none.
    const ValueMap& getPropertiesForGID(std::uint32_t gid) const;
    const TMXObjectGroupInfo* getObjectGroup(const std::string& name) const;
    const TMXMapInfo* getMapInfo() const { return m_mapInfo.get(); }

protected:
    TMXTiledMap() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    bool buildWithMapInfo(TMXMapInfo* info);

private:
    RefPtr<TMXMapInfo> m_mapInfo;
    Size m_mapSize;
    Size m_tileSize;
};

} // namespace eng
