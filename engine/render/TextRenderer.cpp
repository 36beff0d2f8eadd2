/*
 * Turns UTF-8 text into a white ARGB picture whose alpha comes from SDL_ttf glyphs, with a font
 * chosen per character and lines wrapped and aligned. Text is decoded to code points, grouped into
 * units (a character with its marks, in one font), wrapped into lines of single-font pieces, and
 * the pieces' surfaces are merged into a texture. Measuring follows the same path without drawing,
 * so both agree on the size. Open fonts are cached by path and size and owned here until the cache
 * is purged; font sets, units and pieces hold plain pointers to them. Units, bytes and the layout
 * are members reused from call to call, so two calls must not overlap.
 */
#include "engine/render/TextRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {

// Decodes UTF-8; malformed bytes become U+FFFD so nothing unchecked reaches
// the font library.
void decodeUtf8(const std::string& s, std::vector<char32_t>& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead. E2 82 AC has length 3 and builds 0x2, then 0x82, then 0x20AC.
        int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1f) : len == 3 ? (b0 & 0x0f) : (b0 & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            ok = (b & 0xc0) == 0x80;
            cp = (cp << 6) | (b & 0x3f);
        }
        // The smallest code point each length may carry. C0 80 decodes to 0, below 0x80, so this
        // overlong form is refused, as are surrogates and values above U+10FFFF.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)))
            ok = false;
        if (!ok) {
            out.push_back(0xfffd);
            // Skips one byte, not the claimed length, so a valid character right after a broken
            // lead byte is still read. C0 80 therefore gives two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
}

// The reverse of decodeUtf8. It does no checks of its own and relies on code points that
// decodeUtf8 has already validated.
void appendUtf8(std::string& s, char32_t cp)
{
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xc0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        s += char(0xe0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3f));
        s += char(0x80 | (cp & 0x3f));
    } else {
        s += char(0xf0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3f));
        s += char(0x80 | ((cp >> 6) & 0x3f));
        s += char(0x80 | (cp & 0x3f));
    }
}

// Marks that sit on the character before them and must use its font.
bool isCombining(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036f) || c == 0x0e31 || (c >= 0x0e34 && c <= 0x0e3a) ||
           (c >= 0x0e47 && c <= 0x0e4e) || c == 0x3099 || c == 0x309a || (c >= 0xfe00 && c <= 0xfe0f) || c == 0x200d;
}

// Scripts written without spaces between words: a line may break between
// any two of their characters.
bool breaksAnywhere(char32_t c)
{
    // These ranges also take in CJK and full-width punctuation, which is why noBreakBefore and
    // noBreakAfter have to veto some of the breaks allowed here.
    return (c >= 0x0e00 && c <= 0x0e7f) || (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) ||
           (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef) || c >= 0x20000;
}

// Within those scripts some pairs stay together: a Thai vowel or sign
// written after its consonant and closing punctuation never start a line,
// a Thai vowel written before its consonant and opening brackets never end one.
bool noBreakBefore(char32_t c)
{
    switch (c) {
    case 0x0e2f: // Thai paiyannoi
    case 0x0e30: // sara a
    case 0x0e32: // sara aa
    case 0x0e33: // sara am
    case 0x0e45: // lakkhangyao
    case 0x0e46: // mai yamok
    case 0x3001: // ideographic comma
    case 0x3002: // ideographic full stop
    case 0x300d:
    case 0x300f:
    case 0x3011:
    case 0xff01:
    case 0xff09:
    case 0xff0c:
    case 0xff0e:
    case 0xff1a:
    case 0xff1b:
    case 0xff1f:
        return true;
    default:
        return false;
    }
}

bool noBreakAfter(char32_t c)
{
    return (c >= 0x0e40 && c <= 0x0e44) || c == 0x300c || c == 0x300e || c == 0x3010 || c == 0xff08;
}

bool isSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xa0;
}

bool provides(TTF_Font* f, char32_t c)
{
    // A null font counts as having no glyphs, so callers may pass a main font that failed to open.
    return f && TTF_GlyphIsProvided32(f, Uint32(c)) != 0;
}

// The region suffix of the Noto CJK faces made for a language.
std::vector<std::string> regionTags(const std::string& lang)
{
    if (lang == "ja" || lang.rfind("ja-", 0) == 0)
        return {"JP"};
    if (lang == "ko" || lang.rfind("ko-", 0) == 0)
        return {"KR"};
    // Tested before the general "zh" prefix, which would otherwise claim these codes for SC. The
    // order of the tags is a ranking: TC faces are preferred to HK ones.
    if (lang == "zh-Hant" || lang == "zh-TW" || lang == "zh-HK" || lang == "zh-MO")
        return {"TC", "HK"};
    if (lang.rfind("zh", 0) == 0)
        return {"SC"};
    // With no tags, fallbackOrder moves nothing and keeps the configured order.
    return {};
}

} // namespace

TextRenderer& TextRenderer::getInstance()
{
    static TextRenderer instance;
    return instance;
}

TextRenderer::TextRenderer()
{
    m_ttfStarted = TTF_Init() == 0;
    if (!m_ttfStarted)
        log("TextRenderer: cannot start the font library: %s", TTF_GetError());
    m_fallbacks = defaultFallbackFonts();
}

TextRenderer::~TextRenderer()
{
    // The fonts must be closed while the font library is still running, so this comes before
    // TTF_Quit.
    purgeCache();
    if (m_ttfStarted)
        TTF_Quit();
}

void TextRenderer::purgeCache()
{
    // Font sets hold raw pointers to the fonts closed below, so they go first.
    forgetFonts();
    for (auto& [key, font] : m_fonts)
        if (font)
            TTF_CloseFont(font);
    // This also drops the null entries of fonts that failed to open, so those are tried, and
    // logged, again on next use.
    m_fonts.clear();
}

// Drops what depends on the choice of fallbacks, but not the open fonts, which are keyed by path
// and size and stay right. The last picture has to go too: its comparison in render covers text
// and style, not language or fallbacks. References returned by fontSet are invalid afterwards.
void TextRenderer::forgetFonts()
{
    m_fontSets.clear();
    m_orderKnown = false;
    m_last.valid = false;
}

// Takes the first existing file for each candidate, looking in fontDir before the system paths,
// and leaves out candidates with no file. A face of -1 adds the bare path; others add a suffix
// that openFont understands, such as "NotoSansCJK-Bold.ttc#2". In the face order given below, 2,
// 3, 0, 1 means SC, TC, JP, KR.
std::vector<std::string> TextRenderer::defaultFallbackFonts(const std::string& fontDir)
{
    // Cyrillic first (DejaVu covers it and little of the others), then Thai,
    // then the CJK collection (JP, KR, SC, TC, HK faces), simplified first.
    struct Candidate {
        const char* file;
        std::vector<const char*> systemPaths;
        std::vector<int> faces;
    };
    const Candidate candidates[] = {
        {"DejaVuSans-Bold.ttf",
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
         {-1}},
        {"Garuda-Bold.ttf",
         {"/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf", "/usr/share/fonts/truetype/tlwg/Garuda-Bold.ttf",
          "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", "/usr/share/fonts/truetype/tlwg/Loma.ttf",
          "/usr/share/fonts/truetype/tlwg/Kinnari.ttf"},
         {-1}},
        {"NotoSansCJK-Bold.ttc",
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
         {2, 3, 0, 1}},
    };
    std::vector<std::string> out;
    std::error_code ec;
    for (const Candidate& c : candidates) {
        std::string found;
        if (!fontDir.empty()) {
            const std::string p = (std::filesystem::path(fontDir) / c.file).string();
            // The error_code overload reports an unreadable path as false instead of throwing.
            if (std::filesystem::is_regular_file(p, ec))
                found = p;
        }
        for (const char* sys : c.systemPaths) {
            if (!found.empty())
                break;
            if (std::filesystem::is_regular_file(sys, ec))
                found = sys;
        }
        if (found.empty())
            continue;
        for (int face : c.faces)
            out.push_back(face < 0 ? found : found + "#" + std::to_string(face));
    }
    return out;
}

void TextRenderer::setFallbackFonts(std::vector<std::string> fullPaths)
{
    m_fallbacks = std::move(fullPaths);
    forgetFonts();
}

void TextRenderer::setLanguagePreference(const std::string& languageCode)
{
    // An unchanged language keeps the font sets and the last picture, so setting it repeatedly
    // costs nothing.
    if (languageCode == m_language)
        return;
    m_language = languageCode;
    forgetFonts();
}

// Gives tags in the form regionTags reads; "zh-Hans" reaches SC through its "zh" prefix. Codes
// without a case give an empty string, which selects no region.
std::string TextRenderer::languageTagForEngineCode(int code)
{
    switch (code) {
    case 1:
    case 16:
        return "zh-Hant";
    case 15:
        return "zh-Hans";
    case 7:
        return "ko";
    case 8:
        return "ja";
    default:
        return {};
    }
}

// Returns a font owned by m_fonts; callers must not close it. A failure is cached as null under
// the same key, so a missing file is not opened again for every text.
TTF_Font* TextRenderer::openFont(const std::string& pathWithFace, int size)
{
    if (!m_ttfStarted || pathWithFace.empty())
        return nullptr;
    const std::string key = pathWithFace + "@" + std::to_string(size);
    if (auto it = m_fonts.find(key); it != m_fonts.end())
        return it->second;
    std::string path = pathWithFace;
    long face = 0;
    const auto hash = pathWithFace.rfind('#');
    // A trailing "#digits" picks a face within a collection: "a.ttc#2" opens face 2 of "a.ttc". If
    // a file with the full name exists, the "#2" is part of its name and face 0 is opened.
    if (hash != std::string::npos && hash + 1 < pathWithFace.size() &&
        std::all_of(pathWithFace.begin() + long(hash) + 1, pathWithFace.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        std::error_code ec;
        if (!std::filesystem::exists(pathWithFace, ec)) {
            path = pathWithFace.substr(0, hash);
            face = std::strtol(pathWithFace.c_str() + hash + 1, nullptr, 10);
        }
    }
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, face);
    if (!font) {
        // Log once per file, not per size.
        bool seen = false;
        // Earlier failures of this path at other sizes are null entries whose key starts with
        // "path@". The current failure is stored after this loop, so it does not silence its own
        // message.
        for (const auto& [k, f] : m_fonts)
            seen = seen || (!f && k.compare(0, pathWithFace.size() + 1, pathWithFace + "@") == 0);
        if (!seen)
            log("TextRenderer: cannot open font %s: %s", pathWithFace.c_str(), TTF_GetError());
    }
    m_fonts[key] = font;
    return font;
}

// Works out the order once and keeps it until forgetFonts. Fallbacks that cannot be opened are
// left out, so the result may be shorter than m_fallbacks.
const std::vector<std::string>& TextRenderer::fallbackOrder()
{
    if (m_orderKnown)
        return m_fallbackOrder;
    m_orderKnown = true;
    m_fallbackOrder.clear();
    // The family names tell the faces apart; any size shows them.
    constexpr int kProbeSize = 16;
    std::vector<std::pair<std::string, std::string>> fonts; // path, family
    for (const std::string& p : m_fallbacks)
        if (TTF_Font* f = openFont(p, kProbeSize)) {
            const char* family = TTF_FontFaceFamilyName(f);
            fonts.emplace_back(p, family ? family : "");
        }
    const std::vector<std::string> tags = regionTags(m_language);
    // Ranks a family by its suffix; a lower rank is preferred. With tags TC and HK, "Noto Sans CJK
    // TC" ranks 0, a name ending in HK ranks 1, and anything else 2, which means untagged.
    auto rank = [&](const std::string& name) {
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (name.size() > tags[i].size() &&
                name.compare(name.size() - tags[i].size(), tags[i].size(), tags[i]) == 0)
                return int(i);
        return int(tags.size());
    };
    // The language's faces go before the other CJK faces; fonts that are not
    // CJK (Cyrillic, Thai) keep their place ahead of them.
    std::vector<std::pair<std::string, std::string>> tagged, rest;
    for (auto& f : fonts)
        (rank(f.second) < int(tags.size()) ? tagged : rest).push_back(f);
    std::stable_sort(tagged.begin(), tagged.end(),
                     [&](const auto& a, const auto& b) { return rank(a.second) < rank(b.second); });
    bool placed = false;
    for (const auto& f : rest) {
        // The tagged faces go in just before the first other CJK face. For Japanese, DejaVu,
        // Garuda, SC, TC, JP, KR becomes DejaVu, Garuda, JP, SC, TC, KR.
        if (!placed && f.second.find("CJK") != std::string::npos) {
            for (const auto& t : tagged)
                m_fallbackOrder.push_back(t.first);
            placed = true;
        }
        m_fallbackOrder.push_back(f.first);
    }
    // No untagged CJK face was there to mark the place, so the tagged ones go last.
    if (!placed)
        for (const auto& t : tagged)
            m_fallbackOrder.push_back(t.first);
    return m_fallbackOrder;
}

std::vector<TTF_Font*> TextRenderer::fallbacksFor(int size)
{
    std::vector<TTF_Font*> fonts;
    for (const std::string& p : fallbackOrder())
        if (TTF_Font* f = openFont(p, size))
            fonts.push_back(f);
    return fonts;
}

// The returned set lives in m_fontSets and is filled further by fallbackFor, so later texts in the
// same font and size find their fallbacks already open. Its main font is null when neither the
// requested font nor a fallback opens.
TextRenderer::FontSet& TextRenderer::fontSet(const std::string& mainPath, int size)
{
    if (auto it = m_fontSets.find(FontSetQuery{mainPath, size}); it != m_fontSets.end())
        return it->second;
    FontSet set;
    set.size = size;
    set.main = openFont(mainPath, size);
    if (!set.main) {
        set.fallbacks = fallbacksFor(size);
        // Every fallback has been tried by now, so fallbackFor has nothing left to open for this
        // set.
        set.tried = fallbackOrder().size();
        if (!set.fallbacks.empty())
            set.main = set.fallbacks.front(); // the missing font was logged; text still shows
    }
    return m_fontSets.emplace(FontSetKey{mainPath, size}, std::move(set)).first->second;
}

TTF_Font* TextRenderer::fallbackFor(FontSet& fonts, char32_t c)
{
    // Fonts already opened are the earlier ones in the preference order, so searching them first
    // keeps that order.
    for (TTF_Font* f : fonts.fallbacks)
        if (provides(f, c))
            return f;
    // The next fallbacks are opened (at this size) only for a character the
    // main font and those before them lack: most texts need none, and most
    // others one.
    const std::vector<std::string>& order = fallbackOrder();
    while (fonts.tried < order.size()) {
        // The count advances even when the font does not open, so a failing one is passed over
        // once per set and not tried again.
        TTF_Font* f = openFont(order[fonts.tried++], fonts.size);
        if (!f)
            continue;
        fonts.fallbacks.push_back(f);
        if (provides(f, c))
            return f;
    }
    return nullptr;
}

// Fills m_units and rebuilds the text in m_bytes, without carriage returns and with malformed
// bytes replaced. Units lie in m_bytes back to back in text order; measureUnits and makeLine
// depend on that to treat neighbouring units as one byte range.
void TextRenderer::units(const std::string& utf8, FontSet& fonts)
{
    TTF_Font* main = fonts.main;
    std::vector<Unit>& out = m_units;
    out.clear();
    m_bytes.clear();
    decodeUtf8(utf8, m_codepoints);
    char32_t prev = 0;
    for (char32_t c : m_codepoints) {
        if (c == '\r')
            continue;
        // A mark at the start of the text or after a space or newline has no character to join and
        // becomes a unit of its own. A joined mark leaves prev alone, so the break rules still see
        // the character under it.
        if (isCombining(c) && !out.empty() && !out.back().isSpace && !out.back().isNewline) {
            // The last unit's bytes end the text so far: the mark joins them.
            const std::size_t before = m_bytes.size();
            appendUtf8(m_bytes, c);
            out.back().length += std::uint32_t(m_bytes.size() - before);
            continue;
        }
        Unit u;
        u.begin = std::uint32_t(m_bytes.size());
        appendUtf8(m_bytes, c);
        u.length = std::uint32_t(m_bytes.size()) - u.begin;
        u.isSpace = isSpace(c);
        u.isNewline = c == '\n';
        // One side in a script without spaces is enough, so a line may break between a Latin
        // letter and a Chinese character. Two Latin letters get no break here; layout breaks those
        // texts at spaces.
        u.breakBefore = (breaksAnywhere(c) || breaksAnywhere(prev)) && !noBreakBefore(c) && !noBreakAfter(prev);
        if (u.isNewline) {
            u.font = main;
        } else if (u.isSpace && !out.empty() && provides(out.back().font, c)) {
            // A space keeps the font of the text before it.
            u.font = out.back().font;
        } else if (provides(main, c)) {
            u.font = main;
        } else {
            u.font = fallbackFor(fonts, c);
            if (!u.font) {
                // Nothing has it: the main font's missing-glyph box.
                u.font = main;
                // The set remembers reported characters, so each is logged once however often its
                // text is drawn. Control characters and spaces are not reported.
                if (!isSpace(c) && c >= 0x20 && m_reportedMissing.insert(c).second)
                    log("TextRenderer: no font has U+%04X", unsigned(c));
            }
        }
        out.push_back(u);
        prev = c;
    }
}

// The font library takes NUL-terminated strings, while a run is a slice of m_bytes. The copy sits
// in m_run, so the pointer holds until the next call.
const char* TextRenderer::terminated(std::uint32_t begin, std::uint32_t length)
{
    m_run.assign(m_bytes, begin, length);
    return m_run.c_str();
}

// Adds up the widths of the font runs in [from, to): "abc" in one font followed by two characters
// in another takes two measurements. An empty range is 0 wide.
int TextRenderer::measureUnits(std::size_t from, std::size_t to)
{
    const std::vector<Unit>& u = m_units;
    int width = 0;
    for (std::size_t i = from; i < to;) {
        // Units follow each other in m_bytes, so a run of one font is one range.
        TTF_Font* f = u[i].font;
        const std::uint32_t begin = u[i].begin;
        std::uint32_t length = 0;
        while (i < to && u[i].font == f)
            length += u[i++].length;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, terminated(begin, length), &w, &h);
        width += w;
    }
    return width;
}

// Splits [from, to) into pieces of one font, placed from x = 0; layout adds the alignment later.
// Surfaces made here belong to the pieces until freePieces. Clearing the list does not free them,
// so that must have happened before a line is reused.
void TextRenderer::makeLine(Line& line, std::size_t from, std::size_t to, TTF_Font* main, bool drawn)
{
    const std::vector<Unit>& u = m_units;
    line.pieces.clear();
    // Starting from the main font gives a line without pieces, such as a blank one, its normal
    // height. SDL_ttf reports the descent as a negative number, hence the sign change.
    line.ascent = TTF_FontAscent(main);
    line.descent = -TTF_FontDescent(main);
    int x = 0;
    for (std::size_t i = from; i < to;) {
        Piece p{u[i].font, u[i].begin, 0, x, 0, nullptr};
        while (i < to && u[i].font == p.font)
            p.length += u[i++].length;
        const char* text = terminated(p.begin, p.length);
        // The font library sizes a picture as it measures the text: drawing
        // at once spares laying the text out twice.
        if (drawn)
            p.surface = TTF_RenderUTF8_Blended(p.font, text, SDL_Color{255, 255, 255, 255});
        // No surface means that only a measurement was wanted or that drawing failed; the piece
        // still needs its width to place the next one.
        if (p.surface) {
            p.width = p.surface->w;
        } else {
            int h = 0;
            TTF_SizeUTF8(p.font, text, &p.width, &h);
        }
        x += p.width;
        line.ascent = std::max(line.ascent, TTF_FontAscent(p.font));
        line.descent = std::max(line.descent, -TTF_FontDescent(p.font));
        line.pieces.push_back(p);
    }
    line.width = x;
    // A taller fallback can outgrow the main font's spacing: with a line skip of 24, an ascent of
    // 20 and a descent of 5, the line is 25 high.
    line.height = std::max(TTF_FontLineSkip(main), line.ascent + line.descent);
    line.top = 0;
}

// Clears the pointers as well, so calling it again on the same layout does nothing.
void TextRenderer::freePieces(Layout& l)
{
    for (std::size_t i = 0; i < l.lineCount; ++i)
        for (Piece& p : l.lines[i].pieces)
            if (p.surface) {
                SDL_FreeSurface(p.surface);
                p.surface = nullptr;
            }
}

bool TextRenderer::layout(const std::string& utf8, const TextStyle& style, Layout& out, bool drawn)
{
    // Only the count is reset; the Line objects and their piece lists keep their storage for the
    // next text.
    out.lineCount = 0;
    out.width = out.height = out.textHeight = out.offsetY = 0;
    if (utf8.empty())
        return false;
    const int size = std::clamp(style.size, 1, 2048);
    FontSet& fonts = fontSet(style.fontPath, size);
    TTF_Font* main = fonts.main;
    if (!main)
        return false;
    units(utf8, fonts);
    const std::vector<Unit>& u = m_units;
    const int wrap = style.dimensions.width > 0 ? int(std::ceil(style.dimensions.width)) : 0;

    std::size_t start = 0;
    // The test is <= so that a final newline gives a last blank line: for "a\n", start reaches 2,
    // the number of units, and an empty paragraph is laid out.
    while (start <= u.size()) {
        std::size_t end = start;
        while (end < u.size() && !u[end].isNewline)
            ++end;
        // [start, end) is one paragraph; wrap it greedily.
        std::size_t lineStart = start;
        while (true) {
            std::size_t lineEnd = end;
            // The whole rest is measured first, so a paragraph that fits skips the search for a
            // break.
            if (wrap > 0 && measureUnits(lineStart, end) > wrap) {
                std::size_t lastFit = lineStart; // the end of the longest line that fits
                // Suppose units are 10 wide and the box 55. For "aa bb cc" the candidates are 2
                // (20 wide), 5 (50) and 8 (80, too wide), so the line ends at 5.
                for (std::size_t i = lineStart + 1; i <= end; ++i) {
                    const bool breakable = i == end || u[i].isSpace || u[i].breakBefore;
                    if (!breakable)
                        continue;
                    // Spaces before a break are not drawn, so they must not count towards the
                    // width.
                    std::size_t trimmed = i;
                    while (trimmed > lineStart && u[trimmed - 1].isSpace)
                        --trimmed;
                    if (measureUnits(lineStart, trimmed) > wrap)
                        break;
                    lastFit = i;
                }
                if (lastFit == lineStart) {
                    // One word wider than the box: break inside it.
                    lastFit = lineStart + 1;
                    while (lastFit < end && measureUnits(lineStart, lastFit + 1) <= wrap)
                        ++lastFit;
                }
                lineEnd = lastFit;
            }
            std::size_t visibleEnd = lineEnd;
            // Trailing spaces are dropped at a wrap; the last line of a paragraph keeps them, and
            // they count in its width.
            if (lineEnd < end)
                while (visibleEnd > lineStart && u[visibleEnd - 1].isSpace)
                    --visibleEnd;
            if (out.lineCount == out.lines.size())
                out.lines.emplace_back();
            makeLine(out.lines[out.lineCount++], lineStart, visibleEnd, main, drawn);
            if (lineEnd >= end)
                break;
            lineStart = lineEnd;
            // The spaces at a wrap do not indent the next line, and if nothing else is left they
            // do not start one.
            while (lineStart < end && u[lineStart].isSpace)
                ++lineStart;
            if (lineStart >= end)
                break;
        }
        // Steps over the newline that ended the paragraph, or past the end of the text, which
        // stops the loop.
        start = end + 1;
    }

    int contentW = 0, contentH = 0;
    for (std::size_t i = 0; i < out.lineCount; ++i) {
        Line& line = out.lines[i];
        line.top = contentH;
        contentH += line.height;
        contentW = std::max(contentW, line.width);
    }
    out.textHeight = contentH;
    // A wrapped text takes the full box width, not that of its longest line, so alignment works
    // against the box. The minimum of 1 keeps the picture from having no pixels.
    out.width = wrap > 0 ? wrap : std::max(1, contentW);
    out.height = style.dimensions.height > 0 ? int(std::ceil(style.dimensions.height)) : std::max(1, contentH);
    out.width = std::min(out.width, Texture2D::kMaxDimension);
    out.height = std::min(out.height, Texture2D::kMaxDimension);
    switch (style.vAlign) {
    case TextVAlign::Top:
        out.offsetY = 0;
        break;
    case TextVAlign::Center:
        // The offset is negative when the text is taller than the box: 60 in a box of 40 gives -10
        // centred and -20 at the bottom. render skips the rows that fall outside; dx below works
        // the same way for wide lines.
        out.offsetY = (out.height - contentH) / 2;
        break;
    case TextVAlign::Bottom:
        out.offsetY = out.height - contentH;
        break;
    }
    for (std::size_t i = 0; i < out.lineCount; ++i) {
        Line& line = out.lines[i];
        const int dx = style.hAlign == TextHAlign::Left     ? 0
                       : style.hAlign == TextHAlign::Center ? (out.width - line.width) / 2
                                                            : out.width - line.width;
        for (Piece& p : line.pieces)
            p.x += dx;
    }
    return true;
}

// Overwrites m_layout but not m_last, which has its own copy, so measuring between two renders
// does not spoil the reuse. An empty text or a lack of fonts gives a zero size.
Size TextRenderer::measure(const std::string& utf8, const TextStyle& style)
{
    if (!layout(utf8, style, m_layout, false))
        return {};
    return {float(m_layout.width), float(m_layout.height)};
}

Texture2D* TextRenderer::render(const std::string& utf8, const TextStyle& style, Texture2D* into)
{
    // The same text and style as last time skip layout and drawing, and the stored pixels are
    // copied instead.
    const bool again = m_last.valid && utf8 == m_last.text && style.fontPath == m_last.style.fontPath &&
                       style.size == m_last.style.size && style.dimensions == m_last.style.dimensions &&
                       style.hAlign == m_last.style.hAlign && style.vAlign == m_last.style.vAlign;
    const Layout& l = m_layout;
    int width = m_last.width, height = m_last.height;
    if (!again) {
        if (!layout(utf8, style, m_layout, true))
            return nullptr;
        width = l.width;
        height = l.height;
    }
    Texture2D* tex = into;
    // When the given texture cannot be reshaped the call fails; no new texture is made in its
    // place.
    if (tex && !tex->reshape(width, height))
        tex = nullptr;
    else if (!tex)
        tex = Texture2D::createWithArgb(width, height, std::vector<std::uint32_t>(std::size_t(width) * height));
    if (!tex) {
        // The surfaces drawn by layout would otherwise leak on this path. For a repeated text
        // there are none, and the call does nothing.
        freePieces(m_layout);
        return nullptr;
    }
    std::uint32_t* px = tex->editArgb();
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (again) {
        std::copy(m_last.argb.begin(), m_last.argb.end(), px);
        return tex;
    }
    // White everywhere; the glyphs give the alpha.
    std::fill(px, px + count, 0x00ffffffu);
    for (std::size_t i = 0; i < l.lineCount; ++i) {
        const Line& line = l.lines[i];
        const int baseline = l.offsetY + line.top + line.ascent;
        for (const Piece& p : line.pieces) {
            SDL_Surface* s = p.surface;
            if (!s)
                continue; // a run of spaces renders nothing
            SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? s
                                    : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                SDL_LockSurface(argb);
                // Puts pieces of different fonts on one baseline: in a line with ascent 20, a
                // piece with ascent 16 starts 4 rows below the line's top.
                const int top = baseline - TTF_FontAscent(p.font);
                for (int y = 0; y < argb->h; ++y) {
                    const int ty = top + y;
                    if (ty < 0 || ty >= height)
                        continue;
                    // Rows are found through the pitch, in bytes, because a surface row may be
                    // padded beyond its visible width.
                    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                      std::size_t(y) * argb->pitch);
                    std::uint32_t* dstRow = px + std::size_t(ty) * width;
                    for (int x = 0; x < argb->w; ++x) {
                        const int tx = p.x + x;
                        if (tx < 0 || tx >= width)
                            continue;
                        const std::uint32_t a = row[x] >> 24;
                        std::uint32_t& dst = dstRow[tx];
                        // Keeps the stronger alpha where pieces overlap, so the empty part of one
                        // surface cannot wipe out a neighbour's glyph.
                        if (a > dst >> 24)
                            dst = a << 24 | 0x00ffffffu;
                    }
                }
                SDL_UnlockSurface(argb);
                if (argb != s)
                    SDL_FreeSurface(argb);
            }
        }
    }
    freePieces(m_layout);
    // Small pictures are kept for the same text again; a large one would keep
    // its memory for as long as the renderer lives.
    constexpr std::size_t kLastMaxPixels = 1 << 16;
    // The limit is 65536 pixels: a 256 by 256 picture is kept, one of 1024 by 65 is not. A larger
    // picture also makes the previous one invalid.
    m_last.valid = count <= kLastMaxPixels;
    if (m_last.valid) {
        m_last.text = utf8;
        m_last.style = style;
        m_last.width = width;
        m_last.height = height;
        // A quarter more than needed is reserved, so a text that grows a little at a time does not
        // reallocate at each step.
        if (count > m_last.argb.capacity())
            m_last.argb.reserve(count + count / 4);
        m_last.argb.assign(px, px + count);
    }
    return tex;
}

// Uses the same clamped size and font set as layout, so the answer matches what render would find.
// It may open fallback fonts, which then stay in the set.
bool TextRenderer::hasGlyph(char32_t codepoint, const TextStyle& style)
{
    const int size = std::clamp(style.size, 1, 2048);
    FontSet& fonts = fontSet(style.fontPath, size);
    return provides(fonts.main, codepoint) || fallbackFor(fonts, codepoint);
}

} // namespace eng
