/*
 * Turns a parsed TMX map into a node tree. Both creation paths parse their input into a TMXMapInfo
 * and hand it to buildWithMapInfo, which stores it, works out the sizes and adds one child per
 * tile layer. Property and object group queries read that stored info, while layer lookups search
 * the current children.
 */
#include "engine/scene/TMXTiledMap.h"

#include "engine/base/Log.h"

namespace eng {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile)
{
    auto* m = createAutoreleased<TMXTiledMap>();
    return m && m->initWithTMXFile(tmxFile) ? m : nullptr;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& resourcePath)
{
    auto* m = createAutoreleased<TMXTiledMap>();
    return m && m->initWithXML(xml, resourcePath) ? m : nullptr;
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile)
{
    return buildWithMapInfo(TMXMapInfo::create(tmxFile));
}

bool TMXTiledMap::initWithXML(const std::string& xml, const std::string& resourcePath)
{
    return buildWithMapInfo(TMXMapInfo::createWithXML(xml, resourcePath));
}

bool TMXTiledMap::buildWithMapInfo(TMXMapInfo* info)
{
    if (!info)
        return false; // the reader logged why
    // Checked before anything is torn down, so a rejected map leaves the node's children and info
    // as they were.
    if (info->getOrientation() != TMXOrientation::Orthogonal) {
        log("TMXTiledMap: '%s' is not an orthogonal map", info->getTMXFileName().c_str());
        return false;
    }
    // Drops every child, including nodes that callers added themselves.
    removeAllChildrenWithCleanup(true);
    m_mapInfo = info;
    const float f = SpriteFrame::contentScaleFactor();
    m_mapSize = info->getMapSize();
    // Dividing by the scale factor gives points: a tile 64 wide at factor 2 becomes 32, and ten
    // such columns make the node 320 wide.
    m_tileSize = info->getTileSize() / f;
    setContentSize(Size(m_mapSize.width * m_tileSize.width, m_mapSize.height * m_tileSize.height));
    int index = 0;
    for (const TMXLayerInfo& layerInfo : info->getLayers()) {
        TMXLayer* layer = TMXLayer::create(info, layerInfo);
        if (!layer) {
            removeAllChildrenWithCleanup(true);
            m_mapInfo = nullptr;
            return false;
        }
        addChild(layer, index, index);
        ++index;
    }
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const
{
    // With duplicate layer names the first matching child wins.
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<TMXLayer*>(child); layer && layer->getLayerName() == name)
            return layer;
    return nullptr;
}

const ValueMap& TMXTiledMap::getProperties() const
{
    // Static, so the returned reference stays valid after the call.
    static const ValueMap empty;
    return m_mapInfo ? m_mapInfo->getProperties() : empty;
}

const Value& TMXTiledMap::getProperty(const std::string& name) const
{
    return valueFor(getProperties(), name);
}

const ValueMap& TMXTiledMap::getPropertiesForGID(std::uint32_t gid) const
{
    static const ValueMap empty;
    return m_mapInfo ? m_mapInfo->propertiesForGid(tmxTileId(gid)) : empty;
}

const TMXObjectGroupInfo* TMXTiledMap::getObjectGroup(const std::string& name) const
{
    return m_mapInfo ? m_mapInfo->getObjectGroup(name) : nullptr;
}

} // namespace eng
