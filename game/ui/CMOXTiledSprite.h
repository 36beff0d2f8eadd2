// A sprite that fills a width x height rectangle by repeating a picture: whole
// copies from the lower left, and the pieces at the right and top edges cut
// from the picture (the top row takes the bottom of the picture).
#pragma once

#include "engine/scene/Sprite.h"

#include <string>

class CMOXTiledSprite : public eng::Sprite {
public:
    // `picture` is a file or a sprite frame; a width or height <= 0 gives an
    // empty sprite, a missing picture none.
    static CMOXTiledSprite* createTiledSprite(const std::string& picture, float width, float height);

protected:
    CMOXTiledSprite() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    // Fills (width, height) from `rect` of the texture, pieces anchored at their lower left.
    void tile(eng::Texture2D* texture, const eng::Rect& rect, float width, float height);
    void addPiece(eng::Texture2D* texture, const eng::Rect& rect, float x, float y);
};
