#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cmath>

namespace eng {

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize)
{
    return create(text, fontFile, fontSize, Size::Zero, TextHAlign::Center, TextVAlign::Top);
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlign hAlign, TextVAlign vAlign)
{
    auto* l = createAutoreleased<Label>();
    return l && l->initWithString(text, fontFile, fontSize, dimensions, hAlign, vAlign) ? l : nullptr;
}

bool Label::initWithString(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                           TextHAlign hAlign, TextVAlign vAlign)
{
    m_text = text;
    m_fontName = fontFile;
    m_fontSize = fontSize > 0 ? fontSize : 1;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    resolveFont();
    updateTexture();
    return true;
}

void Label::resolveFont()
{
    m_fontPath = FileUtils::getInstance().fullPathForFilename(m_fontName);
    if (m_fontPath.empty()) {
        // Text still shows in the first fallback font rather than not at all.
        const auto& fallbacks = TextRenderer::getInstance().getFallbackFonts();
        log("Label: font '%s' not found%s", m_fontName.c_str(), fallbacks.empty() ? "" : "; using a fallback font");
        if (!fallbacks.empty())
            m_fontPath = fallbacks.front();
    }
}

void Label::updateTexture()
{
    Texture2D* tex = nullptr;
    if (!m_text.empty() && !m_fontPath.empty()) {
        const float f = SpriteFrame::contentScaleFactor();
        // Kept between renders, so that its path is copied without allocating.
        TextStyle& style = m_style;
        style.fontPath = m_fontPath;
        style.size = std::max(1, static_cast<int>(std::lround(m_fontSize * f)));
        style.dimensions = m_dimensions * f;
        style.hAlign = m_hAlign;
        style.vAlign = m_vAlign;
        // A texture that only this label holds is its own text's picture
        // (sprites, frames, caches and pools retain what they keep): the new
        // text is drawn into it. Anything else gets a texture of its own.
        Texture2D* own = m_texture && m_texture->getReferenceCount() == 1 ? m_texture.get() : nullptr;
        tex = TextRenderer::getInstance().render(m_text, style, own);
    }
    if (tex) {
        setTexture(tex);
    } else {
        // Nothing to show; a fixed box keeps its size for layout.
        setTexture(nullptr);
        if (m_dimensions.width > 0 && m_dimensions.height > 0) {
            setContentSize(m_dimensions);
            updateQuad();
        }
    }
}

void Label::setString(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateTexture();
}

void Label::setFontName(const std::string& fontFile)
{
    if (fontFile == m_fontName)
        return;
    m_fontName = fontFile;
    resolveFont();
    updateTexture();
}

void Label::setFontSize(float size)
{
    if (size <= 0 || size == m_fontSize)
        return;
    m_fontSize = size;
    updateTexture();
}

void Label::setDimensions(const Size& dimensions)
{
    if (dimensions == m_dimensions)
        return;
    m_dimensions = dimensions;
    updateTexture();
}

void Label::setHorizontalAlignment(TextHAlign a)
{
    if (a == m_hAlign)
        return;
    m_hAlign = a;
    updateTexture();
}

void Label::setVerticalAlignment(TextVAlign a)
{
    if (a == m_vAlign)
        return;
    m_vAlign = a;
    updateTexture();
}

} // namespace eng
