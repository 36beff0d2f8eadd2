/*
 * Builds the sprites of a tile layer and edits them cell by cell. init checks the tile count,
 * copies the layer's data and runs setupTile for each non-empty cell; setTileGID goes through the
 * same function later, and removeTileAt undoes its work. m_gids and m_sprites are parallel arrays
 * indexed by row times width plus column, and cellIndex is the gate from a caller's cell to that
 * index.
 */
#include "engine/scene/TMXLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"

#include <cmath>

namespace eng {

TMXLayer* TMXLayer::create(TMXMapInfo* mapInfo, const TMXLayerInfo& layerInfo)
{
    return createAutoreleased<TMXLayer>(mapInfo, layerInfo);
}

bool TMXLayer::init(TMXMapInfo* mapInfo, const TMXLayerInfo& layerInfo)
{
    if (!mapInfo || !Node::init())
        return false;
    // Negative sizes are refused first, since the casts would turn them into huge values. The
    // equal count is what lets the rest of the class index m_gids by cell without further checks.
    if (layerInfo.width < 0 || layerInfo.height < 0 ||
        layerInfo.gids.size() !=
            static_cast<std::size_t>(layerInfo.width) * static_cast<std::size_t>(layerInfo.height)) {
        log("TMXLayer: layer '%s' of '%s' has %zu tiles for %d x %d cells", layerInfo.name.c_str(),
            mapInfo->getTMXFileName().c_str(), layerInfo.gids.size(), layerInfo.width, layerInfo.height);
        return false;
    }
    const float f = SpriteFrame::contentScaleFactor();
    m_mapInfo = mapInfo;
    m_layerName = layerInfo.name;
    m_width = layerInfo.width;
    m_height = layerInfo.height;
    m_mapTileSize = mapInfo->getTileSize() / f;
    m_properties = layerInfo.properties;
    m_gids = layerInfo.gids;
    // One slot per cell must exist before setupTile runs, and so must the width, height and tile
    // size that it uses for positions.
    m_sprites.resize(m_gids.size());

    setContentSize(Size(m_width * m_mapTileSize.width, m_height * m_mapTileSize.height));
    // Tiled's offset runs x right, y down.
    setPosition(Vec2(layerInfo.offset.x / f, -layerInfo.offset.y / f));
    setVisible(layerInfo.visible);
    // The layer's opacity reaches every tile sprite.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Clamped before scaling so the result fits a byte; 0.5 gives 127.5, which rounds to 128.
    setOpacity(static_cast<std::uint8_t>(std::lround(clampf(layerInfo.opacity, 0, 1) * 255)));

    for (std::size_t i = 0; i < m_gids.size(); ++i) {
        if (tmxTileId(m_gids[i]) == 0)
            continue;
        // A single tile that cannot be set up fails the whole layer.
        if (!setupTile(i, m_gids[i]))
            return false;
    }
    return true;
}

bool TMXLayer::cellIndex(const Vec2& cell, std::size_t& index) const
{
    // Written as a negated "inside" test so that NaN is refused too, and done before the casts so
    // that -0.5 isn't truncated into column 0.
    if (!(cell.x >= 0 && cell.y >= 0 && cell.x < m_width && cell.y < m_height))
        return false;
    // Fractions are dropped: in a layer 10 wide, cell (3.7, 2.2) is index 2 * 10 + 3 = 23.
    index = static_cast<std::size_t>(static_cast<int>(cell.y)) * static_cast<std::size_t>(m_width) +
            static_cast<std::size_t>(static_cast<int>(cell.x));
    return true;
}

Vec2 TMXLayer::getPositionAt(const Vec2& cell) const
{
    // Rows count down from the top while y grows upwards. With 8 rows of 16 points, row 0 starts
    // at y = 112 and row 7 at 0. The cell isn't checked against the layer's bounds.
    return {std::floor(cell.x) * m_mapTileSize.width, (m_height - std::floor(cell.y) - 1) * m_mapTileSize.height};
}

Sprite* TMXLayer::getTileAt(const Vec2& cell) const
{
    std::size_t i;
    if (!cellIndex(cell, i))
        return nullptr;
    Sprite* s = m_sprites[i].get();
    // m_sprites still holds a sprite that other code has taken out of the layer, so the parent
    // decides whether it counts as the cell's tile.
    return s && s->getParent() == this ? s : nullptr;
}

std::uint32_t TMXLayer::getTileGIDAt(const Vec2& cell) const
{
    return tmxTileId(getTileGIDWithFlagsAt(cell));
}

std::uint32_t TMXLayer::getTileGIDWithFlagsAt(const Vec2& cell) const
{
    std::size_t i;
    return cellIndex(cell, i) ? m_gids[i] : 0;
}

const Value& TMXLayer::getProperty(const std::string& name) const
{
    return valueFor(m_properties, name);
}

Texture2D* TMXLayer::textureFor(const TMXTilesetInfo& tileset)
{
    // Tilesets are told apart by address, which relies on m_mapInfo keeping them in place. A
    // failed load isn't remembered and is tried again for the next tile.
    for (auto& [ts, tex] : m_textures)
        if (ts == &tileset)
            return tex.get();
    Texture2D* tex = TextureCache::getInstance().addImage(tileset.imagePath);
    if (tex)
        m_textures.emplace_back(&tileset, tex);
    return tex;
}

bool TMXLayer::setupTile(std::size_t index, std::uint32_t gid)
{
    const std::uint32_t id = tmxTileId(gid);
    const TMXTilesetInfo* ts = m_mapInfo->tilesetForGid(id);
    // The tileset found must also contain the id before firstGid is subtracted. With firstGid 101,
    // id 105 becomes local tile 4.
    if (!ts || !ts->containsGid(id)) {
        log("TMXLayer: layer '%s' of '%s' uses gid %u of no tileset", m_layerName.c_str(),
            m_mapInfo->getTMXFileName().c_str(), id);
        return false;
    }
    const std::uint32_t local = id - ts->firstGid;
    Texture2D* tex = nullptr;
    Rect rectPx;
    const TMXTileInfo* tile = ts->tileForLocalId(local);
    // A tileset without columns can give each tile an image of its own; the whole image is then
    // the tile.
    if (ts->columns == 0 && tile && !tile->imagePath.empty()) {
        tex = TextureCache::getInstance().addImage(tile->imagePath);
        if (tex)
            rectPx = Rect(0, 0, float(tex->getPixelsWide()), float(tex->getPixelsHigh()));
    } else {
        tex = textureFor(*ts);
        rectPx = ts->rectForLocalId(local);
    }
    if (!tex) {
        log("TMXLayer: no image for gid %u in '%s'", id, m_mapInfo->getTMXFileName().c_str());
        return false;
    }
    if (rectPx.origin.x < 0 || rectPx.origin.y < 0 || rectPx.getMaxX() > tex->getPixelsWide() ||
        rectPx.getMaxY() > tex->getPixelsHigh() || rectPx.size.width <= 0 || rectPx.size.height <= 0) {
        log("TMXLayer: tile %u lies outside its tileset image in '%s'", id, m_mapInfo->getTMXFileName().c_str());
        return false;
    }

    const float f = SpriteFrame::contentScaleFactor();
    const Rect rect(rectPx.origin / f, rectPx.size / f);
    // The gid, image and rectangle have been checked by now, and nothing in the cell has changed
    // yet, so a gid refused above leaves the old tile as it was.
    RefPtr<Sprite>& slot = m_sprites[index];
    // A sprite that was moved elsewhere is not reused; the cell gets a new one and the old one is
    // left alone.
    if (!slot || slot->getParent() != this) {
        slot = Sprite::createWithTexture(tex, rect);
        if (!slot)
            return false;
        addChild(slot.get(), static_cast<int>(index), static_cast<int>(index));
    } else {
        slot->setTexture(tex);
        slot->setTextureRect(rect);
    }
    Sprite* s = slot.get();
    // The reverse of cellIndex: index 23 in a layer 10 wide is column 3, row 2.
    const Vec2 cell(float(index % static_cast<std::size_t>(m_width)), float(index / static_cast<std::size_t>(m_width)));
    const Vec2 pos = getPositionAt(cell) + Vec2(ts->tileOffset.x / f, -ts->tileOffset.y / f);
    // A reused sprite may still carry the anchor, turn and flips of its former tile, so they are
    // reset before the new flags are applied.
    s->setAnchorPoint(Vec2::Zero);
    s->setPosition(pos);
    s->setRotation(0);
    s->setFlipX(false);
    s->setFlipY(false);
    s->setOpacity(255);

    const std::uint32_t hv = gid & (TMXFlippedHorizontally | TMXFlippedVertically);
    if (gid & TMXFlippedDiagonally) {
        // A diagonal flip is a turn by a quarter plus a mirror; turn about the centre.
        const Size cs = s->getContentSize();
        s->setAnchorPoint({0.5f, 0.5f});
        // A quarter turn swaps the sides: a 20 x 10 tile covers 10 x 20, so its centre lies at pos
        // + (5, 10).
        s->setPosition(pos + Vec2(cs.height * 0.5f, cs.width * 0.5f));
        // The diagonal flip together with exactly one other flip is a pure turn, as two mirrors
        // make a rotation. With both or neither, one mirror is left over and setFlipX supplies it.
        if (hv == TMXFlippedHorizontally) {
            s->setRotation(90);
        } else if (hv == TMXFlippedVertically) {
            s->setRotation(270);
        } else if (hv == (TMXFlippedHorizontally | TMXFlippedVertically)) {
            s->setRotation(90);
            s->setFlipX(true);
        } else {
            s->setRotation(270);
            s->setFlipX(true);
        }
    } else {
        s->setFlipX((gid & TMXFlippedHorizontally) != 0);
        s->setFlipY((gid & TMXFlippedVertically) != 0);
    }
    // Stored last, with its flags, so a gid that failed is never reported for the cell.
    m_gids[index] = gid;
    return true;
}

void TMXLayer::removeTileAt(const Vec2& cell)
{
    std::size_t i;
    if (!cellIndex(cell, i))
        return;
    m_gids[i] = 0;
    // Moving the reference out empties the slot and keeps the sprite alive until removeChild is
    // done. A sprite that now belongs to another parent stays there.
    if (RefPtr<Sprite> s = std::move(m_sprites[i]); s && s->getParent() == this)
        removeChild(s.get(), true);
}

void TMXLayer::setTileGID(std::uint32_t gid, const Vec2& cell)
{
    std::size_t i;
    if (!cellIndex(cell, i))
        return;
    // Only the id decides: a gid with flag bits but id 0 also empties the cell.
    if (tmxTileId(gid) == 0) {
        removeTileAt(cell);
        return;
    }
    if (!setupTile(i, gid))
        return;
}

} // namespace eng
