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
struct SDL_Surface;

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
    // font can be opened (logged once per font file). Given a texture that
    // nothing else draws from (a label's own, when the label is its only
    // holder), the text is drawn into it instead: it takes the text's size,
    // keeps its storage where that is large enough, and is returned.
    // Once a font and size have been used, rendering into a texture whose
    // storage suffices allocates nothing here (the font library still takes
    // a few blocks of the C heap to shape and draw each new text).
    Texture2D* render(const std::string& utf8, const TextStyle& style, Texture2D* into = nullptr);

    // True when some font of the style (main or fallback) has the glyph.
    bool hasGlyph(char32_t codepoint, const TextStyle& style);

    // Closes every cached font.
    void purgeCache();

    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

private:
    TextRenderer();
    // Pieces and units name byte ranges of m_bytes, the text as laid out.
    struct Piece {
        TTF_Font* font;
        std::uint32_t begin, length;
        int x, width;
        SDL_Surface* surface; // laid out for rendering: the piece drawn, or none (only spaces)
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0, ascent = 0, descent = 0, height = 0, top = 0;
    };
    // Lines past lineCount are kept with their pieces' storage for the next text.
    struct Layout {
        std::vector<Line> lines;
        std::size_t lineCount = 0;
        int width = 0, height = 0;       // of the texture
        int textHeight = 0, offsetY = 0; // the lines' block and where it starts
    };
    struct Unit {
        std::uint32_t begin, length; // one base character and its combining marks
        TTF_Font* font;
        bool isSpace;
        bool isNewline;
        bool breakBefore; // a line may start here without a space
    };
    // The main font of a style's path and size (or the first fallback when it
    // cannot be opened) and the fallbacks opened so far at that size: the
    // first `tried` of fallbackOrder(), those that could be opened.
    struct FontSet {
        TTF_Font* main = nullptr;
        std::vector<TTF_Font*> fallbacks;
        std::size_t tried = 0;
        int size = 0;
    };
    struct FontSetKey {
        std::string path;
        int size;
    };
    struct FontSetQuery {
        const std::string& path;
        int size;
    };
    struct FontSetOrder {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const
        {
            return a.size != b.size ? a.size < b.size : a.path < b.path;
        }
    };

    TTF_Font* openFont(const std::string& pathWithFace, int size);
    // The fallback fonts in the order they are tried: the language's
    // regional faces first among the CJK ones. Worked out once.
    const std::vector<std::string>& fallbackOrder();
    std::vector<TTF_Font*> fallbacksFor(int size);
    FontSet& fontSet(const std::string& mainPath, int size);
    // The first fallback of the set that has the character, opening the next
    // ones as needed; none when no fallback has it.
    TTF_Font* fallbackFor(FontSet& fonts, char32_t c);
    // `drawn`: each piece is drawn as it is measured (its picture has the
    // measured width); the caller frees the pictures with freePieces().
    bool layout(const std::string& utf8, const TextStyle& style, Layout& out, bool drawn);
    static void freePieces(Layout& l);
    // The text's characters with the font of each: the set's main font where
    // it has the glyph, else the first fallback that has it.
    void units(const std::string& utf8, FontSet& fonts);
    // The text of bytes [begin, begin + length) for the font library, which wants it terminated.
    const char* terminated(std::uint32_t begin, std::uint32_t length);
    int measureUnits(std::size_t from, std::size_t to);
    void makeLine(Line& line, std::size_t from, std::size_t to, TTF_Font* main, bool drawn);
    void forgetFonts(); // the font sets and the last picture depend on the fonts

    std::vector<std::string> m_fallbacks;
    std::string m_language;
    std::vector<std::string> m_fallbackOrder;
    bool m_orderKnown = false;
    std::map<std::string, TTF_Font*> m_fonts; // "path#face@size"; none when it failed to open
    std::map<FontSetKey, FontSet, FontSetOrder> m_fontSets;
    std::set<char32_t> m_reportedMissing; // characters no font has, logged once each
    bool m_ttfStarted = false;

    // Working storage of one layout, kept with its capacity between texts.
    std::vector<char32_t> m_codepoints;
    std::string m_bytes;
    std::vector<Unit> m_units;
    std::string m_run;
    Layout m_layout;

    // The last small picture rendered, for the same text in the same style
    // again (a label's shadow copy follows the label).
    struct Last {
        bool valid = false;
        std::string text;
        TextStyle style;
        int width = 0, height = 0;
        std::vector<std::uint32_t> argb;
    };
    Last m_last;
};

} // namespace eng
