// The game's texts by number, in the device language. The table of every
// language is the data file "LocalizedText.plist" (a dictionary of language
// code -> array of texts), read once on first use.
#pragma once

#include <string>

// A text number, 0 to kStringsCount - 1.
enum EStrings : int {};

class CMOXTextProvider {
public:
    static constexpr int kStringsCount = 233;

    // The text `id` in the language of the engine's current-language code,
    // asked on every call; the empty text for a number outside the table, an
    // entry the language leaves empty or a missing table (logged once). The
    // pointer stays valid until the process ends.
    static const char* getLocalizedString(EStrings id);
    static const char* getLocalizedString(int id) { return getLocalizedString(static_cast<EStrings>(id)); }

    // The table's column for an engine language code: "en", "fr", "zht", ...
    static const char* LanguageColumnFor(int languageCode);
};
