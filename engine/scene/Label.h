// A line or box of text in a TTF font, drawn as a sprite of the rendered
// text and tinted by its colour. The content size is the rendered size; the
// text is rendered again only when the text, font, size, box or alignment
// change, into the label's own texture while nothing else holds it.
#pragma once

#include "engine/render/TextRenderer.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace eng {

class Label : public Sprite {
public:
    // The font is a resource name found through the search paths; sizes are points.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    // A zero width keeps lines as long as their text; a width wraps them; a
    // height fixes the box and places the text by the vertical alignment.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                         TextHAlign hAlign = TextHAlign::Center, TextVAlign vAlign = TextVAlign::Top);

    bool initWithString(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlign hAlign, TextVAlign vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlign a);
    TextHAlign getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(TextVAlign a);
    TextVAlign getVerticalAlignment() const { return m_vAlign; }

protected:
    Label() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    void resolveFont();
    void updateTexture();

    std::string m_text;
    std::string m_fontName;
    std::string m_fontPath; // resolved; empty when the font was not found
    float m_fontSize = 24;
    Size m_dimensions;
    TextHAlign m_hAlign = TextHAlign::Center;
    TextVAlign m_vAlign = TextVAlign::Top;
    TextStyle m_style; // of the last render
};

} // namespace eng
