/*
 * Builds a node whose child sprites together cover a given area with one picture.
 * createTiledSprite finds the texture and source rectangle, from a file first and the sprite frame
 * cache second, then tile lays the pieces through addPiece. tile calls itself when the picture is
 * too small both ways, so a grid becomes rows. The source rectangle's y runs downward from the top
 * while positions run upward.
 */
#include "game/ui/CMOXTiledSprite.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

CMOXTiledSprite* CMOXTiledSprite::createTiledSprite(const std::string& picture, float width, float height)
{
    auto* sprite = eng::createAutoreleased<CMOXTiledSprite>();
    if (!sprite || !sprite->init())
        return nullptr;
    if (width <= 0 || height <= 0)
        return sprite;
    // If texture or rect is still unset after both lookups, the result is null; a file that exists
    // but does not load is not looked up among the frames.
    eng::Texture2D* texture = nullptr;
    eng::Rect rect;
    if (!eng::FileUtils::getInstance().fullPathForFilename(picture).empty()) {
        eng::Sprite* whole = eng::Sprite::create(picture);
        if (whole) {
            texture = whole->getTexture();
            rect = whole->getTextureRect();
        }
    } else if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(picture)) {
        if (frame->isRotated()) {
            // A packed frame turned on its side cannot be cut into upright pieces.
            eng::log("CMOXTiledSprite: %s is rotated in its sheet; drawn once, stretched", picture.c_str());
            eng::Sprite* piece = eng::Sprite::createWithSpriteFrame(frame);
            piece->setAnchorPoint({0, 0});
            piece->setScaleX(width / piece->getContentSize().width);
            piece->setScaleY(height / piece->getContentSize().height);
            sprite->addChild(piece);
            sprite->setContentSize({width, height});
            return sprite;
        }
        texture = frame->getTexture();
        rect = frame->getRect();
    }
    if (!texture || rect.size.width <= 0 || rect.size.height <= 0) {
        eng::log("CMOXTiledSprite: picture %s not found", picture.c_str());
        return nullptr;
    }
    sprite->tile(texture, rect, width, height);
    sprite->setContentSize({width, height});
    return sprite;
}

void CMOXTiledSprite::addPiece(eng::Texture2D* texture, const eng::Rect& rect, float x, float y)
{
    eng::Sprite* piece = eng::Sprite::createWithTexture(texture, rect);
    if (!piece)
        return;
    piece->setAnchorPoint({0, 0});
    piece->setPosition({x, y});
    addChild(piece);
}

void CMOXTiledSprite::tile(eng::Texture2D* texture, const eng::Rect& r, float W, float H)
{
    const float x0 = r.origin.x, y0 = r.origin.y, w = r.size.width, h = r.size.height;
    if (w >= W && h >= H) {
        // Cuts the lower left W x H of the picture: with h = 50 and H = 20 the source starts at y0
        // + 30.
        addPiece(texture, {x0, y0 + h - H, W, H}, 0, 0);
        return;
    }
    if (w < W && h >= H) {
        float x = 0;
        // The strict < leaves a last piece wider than zero: w = 40 and W = 100 give pieces at 0
        // and 40 and a cut of 20 at 80, while W = 80 ends on a whole piece.
        for (; x < W - w; x += w)
            addPiece(texture, {x0, y0 + h - H, w, H}, x, 0);
        addPiece(texture, {x0, y0 + h - H, W - x, H}, x, 0);
        return;
    }
    if (h < H && w >= W) {
        float y = 0;
        for (; y < H - h; y += h)
            addPiece(texture, {x0, y0, W, h}, 0, y);
        addPiece(texture, {x0, y0 + h - (H - y), W, H - y}, 0, y);
        return;
    }
    // Rows of the full width, each tiled across; the last row is cut to fit.
    float y = 0;
    for (; y < H - h; y += h) {
        // tile places a row at y = 0, so the children added since this count are then raised by y.
        const std::size_t before = getChildren().size();
        tile(texture, r, W, h);
        for (std::size_t i = before; i < getChildren().size(); ++i)
            getChildren()[i]->setPositionY(getChildren()[i]->getPositionY() + y);
    }
    const std::size_t before = getChildren().size();
    tile(texture, r, W, H - y);
    for (std::size_t i = before; i < getChildren().size(); ++i)
        getChildren()[i]->setPositionY(getChildren()[i]->getPositionY() + y);
}
