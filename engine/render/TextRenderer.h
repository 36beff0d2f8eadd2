// Renders UTF-8 text with a TTF font into a texture of white glyphs with
// alpha, so labels tint it. Glyphs the main font lacks come from the first
// fallback font that has them (scripts the game font does not cover: Chinese,
// Japanese, Korean, Thai, Cyrillic). Measuring and rendering share one
// layout, so a measured size is exactly the rendered texture's size.
#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Texture2D;

enum class TextHAlign : std::uint8_t { Left, Center, Right };
enum class TextVAlign : std::uint8_t { Top, Center, Bottom };

struct TextStyle {
    std::string fontPath; // a full path; the main font
    int size = 24;        // in pixels
    // Zero width: lines are as long as their text. A width wraps lines to
    // it; a height fixes the box and places the text by vAlign.
    Size dimensions;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
};

class TextRenderer {
public:
    static TextRenderer& getInstance();

    // Fallback fonts in the order they are tried, as full paths; "path#N"
    // picks face N of a font collection (.ttc).
    void setFallbackFonts(std::vector<std::string> fullPaths);
    const std::vector<std::string>& getFallbackFonts() const { return m_fallbacks; }
    // The fallbacks found in fontDir (the asset tree's font folder) or, for
    // those not there, in the system's font folders.
    static std::vector<std::string> defaultFallbackFonts(const std::string& fontDir = "");

    // Among fallbacks that have a glyph, prefer the face made for this
    // language ("ja", "ko", "zh-Hans", "zh-Hant"): Chinese characters take
    // the regional forms the reader expects. Empty: the list order.
    void setLanguagePreference(const std::string& languageCode);
    // The same by the engine's language code (Application::getCurrentLanguage).
    void setLanguagePreference(int engineLanguageCode)
    {
        setLanguagePreference(languageTagForEngineCode(engineLanguageCode));
    }
    // "zh-Hant" (1, 16), "zh-Hans" (15), "ko" (7), "ja" (8); empty for the
    // languages whose script needs no regional face.
    static std::string languageTagForEngineCode(int code);

    // The size in pixels of what render() gives; (0, 0) for empty text.
    Size measure(const std::string& utf8, const TextStyle& style);
    // An autoreleased texture of the text, or none for empty text or when no
    // font can be opened (logged once per font file).
    Texture2D* render(const std::string& utf8, const TextStyle& style);

    // True when some font of the style (main or fallback) has the glyph.
    bool hasGlyph(char32_t codepoint, const TextStyle& style);

    // Closes every cached font.
    void purgeCache();

    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

private:
    TextRenderer();
    struct Piece {
        TTF_Font* font;
        std::string text;
        int x, width;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0, ascent = 0, descent = 0, height = 0, top = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int width = 0, height = 0;       // of the texture
        int textHeight = 0, offsetY = 0; // the lines' block and where it starts
    };
    struct Unit {
        std::string utf8; // one base character and its combining marks
        TTF_Font* font;
        bool isSpace;
        bool breakBefore; // a line may start here without a space
    };

    TTF_Font* openFont(const std::string& pathWithFace, int size);
    // The fallback fonts in the order they are tried: the language's
    // regional faces first among the CJK ones. Worked out once.
    const std::vector<std::string>& fallbackOrder();
    std::vector<TTF_Font*> fallbacksFor(int size);
    bool layout(const std::string& utf8, const TextStyle& style, Layout& out);
    // The text's characters with the font of each: the main font where it
    // has the glyph, else the first fallback (at `size`) that has it.
    std::vector<Unit> units(const std::string& utf8, TTF_Font* main, int size);
    int measureUnits(const std::vector<Unit>& u, std::size_t from, std::size_t to);
    Line makeLine(const std::vector<Unit>& u, std::size_t from, std::size_t to, TTF_Font* main);

    std::vector<std::string> m_fallbacks;
    std::string m_language;
    std::vector<std::string> m_fallbackOrder;
    bool m_orderKnown = false;
    std::map<std::string, TTF_Font*> m_fonts; // "path#face@size"; none when it failed to open
    std::set<char32_t> m_reportedMissing;     // characters no font has, logged once each
    bool m_ttfStarted = false;
};

} // namespace eng
