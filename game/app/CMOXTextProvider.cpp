/*
 * Looks up a text by number in the column of the current language. current() returns the newest
 * table, or has load() read the file again when the asset roots or search paths differ from those
 * the table was read under. Tables are added and never dropped, because the returned pointers
 * point into their strings.
 */
#include "game/app/CMOXTextProvider.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/io/FileUtils.h"

#include <list>
#include <map>
#include <optional>
#include <vector>

namespace {

const char* const kTableFile = "LocalizedText.plist";

struct Table {
    // Where it was looked for: the asset roots and search paths at the time.
    std::vector<std::string> roots, searchPaths;
    // std::less<> lets find take the column name as a plain C string without building a
    // std::string.
    std::map<std::string, std::vector<std::string>, std::less<>> columns;
};

// Texts handed out stay valid for the whole process, so a table read again
// (another asset tree, as in the tests) keeps the older ones alive.
std::list<Table>& tables()
{
    // A list does not move its elements when it grows, so references from load() and current()
    // stay good.
    static std::list<Table> all;
    return all;
}

Table& load()
{
    auto& files = eng::FileUtils::getInstance();
    Table table;
    table.roots = files.getAssetRoots();
    table.searchPaths = files.getSearchPaths();
    const std::string path = files.fullPathForFilename(kTableFile);
    std::optional<eng::Value> value;
    if (!path.empty())
        value = files.getValueFromFile(path);
    // A failed read still ends in a stored, empty table. The message therefore appears once for
    // these paths, not on each text request.
    if (!value || !value->isMap()) {
        eng::log("CMOXTextProvider: no text table (%s): every text is empty", path.empty() ? kTableFile : path.c_str());
    } else {
        int bad = 0;
        for (const auto& [language, column] : value->asValueMap()) {
            // A language whose value is not an array gets no column at all and counts as one bad
            // entry.
            if (!column.isVector()) {
                ++bad;
                continue;
            }
            std::vector<std::string>& texts = table.columns[language];
            for (const eng::Value& text : column.asValueVector()) {
                if (text.getType() != eng::Value::Type::String)
                    ++bad;
                // A wrong entry becomes an empty text instead of being skipped, since skipping it
                // would shift the number of every text after it.
                texts.push_back(text.getType() == eng::Value::Type::String ? text.asString() : std::string());
                // Entries past the first 233 are ignored, as no valid number reaches them.
                if (texts.size() == CMOXTextProvider::kStringsCount)
                    break;
            }
        }
        if (bad)
            eng::log("CMOXTextProvider: %s has %d entries that are not texts; they are empty", path.c_str(), bad);
        if (table.columns.empty())
            eng::log("CMOXTextProvider: %s holds no language: every text is empty", path.c_str());
    }
    tables().push_back(std::move(table));
    return tables().back();
}

const Table& current()
{
    const auto& files = eng::FileUtils::getInstance();
    // Compared on every request, so new search paths set by CMOXGameUtils::SetUpContentScaleFactor
    // take effect at the next text.
    if (tables().empty() || tables().back().roots != files.getAssetRoots() ||
        tables().back().searchPaths != files.getSearchPaths())
        return load();
    return tables().back();
}

} // namespace

const char* CMOXTextProvider::LanguageColumnFor(int code)
{
    switch (code) {
    case 1:
    case 16:
        return "zht";
    case 15:
        return "zh";
    case 2:
        return "fr";
    case 3:
        return "it";
    case 4:
        return "de";
    case 5:
        return "es";
    case 6:
        return "ru";
    case 7:
        return "ko";
    case 8:
        return "ja";
    case 10:
        return "pt";
    case 12:
        return "id";
    case 13:
        return "th";
    case 14:
        return "ms";
    default:
        return "en";
    }
}

const char* CMOXTextProvider::getLocalizedString(EStrings id)
{
    const int index = static_cast<int>(id);
    // Valid numbers run from 0 to 232.
    if (index < 0 || index >= kStringsCount)
        return "";
    const Table& table = current();
    const auto column = table.columns.find(LanguageColumnFor(eng::Application::getInstance().getCurrentLanguage()));
    // A missing column or one that is too short gives the empty text; there is no fallback to the
    // English column.
    if (column == table.columns.end() || index >= static_cast<int>(column->second.size()))
        return "";
    return column->second[static_cast<std::size_t>(index)].c_str();
}
