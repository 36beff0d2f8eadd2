#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

namespace eng {

namespace {

constexpr std::size_t kMaxStoreSize = 64u << 20;

enum class ReadResult { Ok, Missing, Failed };

ReadResult readFile(const std::string& path, std::string& out, std::string& error)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errno == ENOENT)
            return ReadResult::Missing;
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
    out.clear();
    char buf[16384];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.append(buf, n);
        if (out.size() > kMaxStoreSize) {
            std::fclose(f);
            error = "larger than any store";
            return ReadResult::Failed;
        }
    }
    const bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) {
        error = "read error";
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
}

void appendAttribute(std::string& out, const std::string& s)
{
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                // Readers fold literal tabs and line breaks in attributes into
                // spaces; references keep them.
                out += "&#";
                out += std::to_string(static_cast<int>(c));
                out += ';';
            } else {
                out += c;
            }
        }
    }
}

template <typename T> bool parseNumber(const char* s, T& out)
{
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end && end != s;
}

} // namespace

UserDefault& UserDefault::getInstance()
{
    static UserDefault instance;
    return instance;
}

std::optional<UserDefault::Entries> UserDefault::parse(std::string_view bytes, std::string* error)
{
    auto fail = [&](std::string why) -> std::optional<Entries> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty())
        return fail("empty file");
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_escapes, pugi::encoding_utf8);
    if (!result)
        return fail(std::string(result.description()) + " at byte " + std::to_string(result.offset));
    pugi::xml_node root = doc.document_element();
    if (!root || std::strcmp(root.name(), "map") != 0)
        return fail("no <map> element");
    Entries entries;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata)
            return fail("text inside <map>");
        if (n.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute name = n.attribute("name");
        const pugi::xml_attribute value = n.attribute("value");
        if (!name || !value)
            return fail(std::string("<") + n.name() + "> without name or value");
        const char* type = n.name();
        const char* text = value.value();
        Entry entry;
        if (std::strcmp(type, "bool") == 0) {
            if (std::strcmp(text, "true") != 0 && std::strcmp(text, "false") != 0)
                return fail(std::string("bad bool \"") + text + "\"");
            entry = text[0] == 't';
        } else if (std::strcmp(type, "int") == 0) {
            int i = 0;
            if (!parseNumber(text, i))
                return fail(std::string("bad int \"") + text + "\"");
            entry = i;
        } else if (std::strcmp(type, "float") == 0) {
            float f = 0;
            if (!parseNumber(text, f))
                return fail(std::string("bad float \"") + text + "\"");
            entry = f;
        } else if (std::strcmp(type, "string") == 0) {
            entry = std::string(text);
        } else {
            return fail(std::string("unknown element <") + type + ">");
        }
        entries.insert_or_assign(name.value(), std::move(entry));
    }
    return entries;
}

std::string UserDefault::serialize(const Entries& entries)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map>\n";
    for (const auto& [key, entry] : entries) {
        char buf[64];
        const char* type = "string";
        std::string value;
        if (const bool* b = std::get_if<bool>(&entry)) {
            type = "bool";
            value = *b ? "true" : "false";
        } else if (const int* i = std::get_if<int>(&entry)) {
            type = "int";
            value = std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&entry)) {
            type = "float";
            auto r = std::to_chars(buf, buf + sizeof buf, *f);
            value.assign(buf, r.ptr);
        } else {
            value = std::get<std::string>(entry);
        }
        out += "    <";
        out += type;
        out += " name=\"";
        appendAttribute(out, key);
        out += "\" value=\"";
        appendAttribute(out, value);
        out += "\"/>\n";
    }
    out += "</map>\n";
    return out;
}

bool UserDefault::load(const std::string& path) const
{
    m_path = path;
    m_entries.clear();
    m_opened = true;
    m_source = Source::Nothing;

    std::string bytes, error;
    const ReadResult main = readFile(path, bytes, error);
    if (main == ReadResult::Ok) {
        if (auto parsed = parse(bytes, &error)) {
            m_entries = std::move(*parsed);
            m_source = Source::MainFile;
            return true;
        }
    }
    const std::string mainProblem = main == ReadResult::Missing ? std::string() : error;

    // The main file is missing or damaged: the backup holds the version before
    // the last flush.
    const std::string backup = getBackupPath();
    std::string backupBytes, backupError;
    const ReadResult bak = readFile(backup, backupBytes, backupError);
    std::optional<Entries> fromBackup;
    if (bak == ReadResult::Ok)
        fromBackup = parse(backupBytes, &backupError);
    else if (bak == ReadResult::Missing)
        backupError = "missing";

    if (main == ReadResult::Missing && bak == ReadResult::Missing)
        return true; // a new store

    // A damaged main file is moved aside: it is not lost, and the next flush
    // cannot make it the backup in place of the good one.
    std::string keptAs;
    if (main != ReadResult::Missing) {
        const std::string damaged = getDamagedPath();
        if (std::rename(path.c_str(), damaged.c_str()) == 0)
            keptAs = "; kept it as " + damaged;
    }
    if (fromBackup) {
        m_entries = std::move(*fromBackup);
        m_source = Source::Backup;
        if (main == ReadResult::Missing)
            log("UserDefault: %s is missing; loaded the backup %s", path.c_str(), backup.c_str());
        else
            log("UserDefault: %s is damaged (%s)%s; loaded the backup %s", path.c_str(), mainProblem.c_str(),
                keptAs.c_str(), backup.c_str());
        return true;
    }
    m_source = Source::Defaults;
    if (main == ReadResult::Missing)
        log("UserDefault: %s is missing and the backup %s is damaged (%s); starting from defaults", path.c_str(),
            backup.c_str(), backupError.c_str());
    else
        log("UserDefault: %s is damaged (%s)%s; backup %s: %s; starting from defaults", path.c_str(),
            mainProblem.c_str(), keptAs.c_str(), backup.c_str(), backupError.c_str());
    return false;
}

bool UserDefault::open(const std::string& fullPath)
{
    if (m_opened && m_dirty)
        flush();
    m_dirty = false;
    return load(fullPath);
}

void UserDefault::ensureOpen() const
{
    if (!m_opened)
        load(FileUtils::getInstance().getWritablePath() + "UserDefault.xml");
}

const UserDefault::Entries& UserDefault::entries() const
{
    ensureOpen();
    return m_entries;
}

const UserDefault::Entry* UserDefault::find(const std::string& key) const
{
    ensureOpen();
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const
{
    const Entry* e = find(key);
    if (!e)
        return defaultValue;
    if (const bool* b = std::get_if<bool>(e))
        return *b;
    if (const int* i = std::get_if<int>(e))
        return *i != 0;
    if (const float* f = std::get_if<float>(e))
        return *f != 0.0f;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const
{
    const Entry* e = find(key);
    if (!e)
        return defaultValue;
    if (const int* i = std::get_if<int>(e))
        return *i;
    if (const bool* b = std::get_if<bool>(e))
        return *b ? 1 : 0;
    if (const float* f = std::get_if<float>(e)) {
        // Saturating, like every other float to int conversion of the engine.
        if (!(*f == *f))
            return 0;
        if (*f >= 2147483647.0f)
            return 2147483647;
        if (*f <= -2147483648.0f)
            return -2147483647 - 1;
        return static_cast<int>(*f);
    }
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const
{
    const Entry* e = find(key);
    if (!e)
        return defaultValue;
    if (const float* f = std::get_if<float>(e))
        return *f;
    if (const int* i = std::get_if<int>(e))
        return static_cast<float>(*i);
    if (const bool* b = std::get_if<bool>(e))
        return *b ? 1.0f : 0.0f;
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    const Entry* e = find(key);
    if (const std::string* s = e ? std::get_if<std::string>(e) : nullptr)
        return *s;
    return defaultValue;
}

bool UserDefault::setEntry(const std::string& key, Entry value)
{
    ensureOpen();
    const std::string* s = std::get_if<std::string>(&value);
    if (key.find('\0') != std::string::npos || (s && s->find('\0') != std::string::npos)) {
        log("UserDefault: refused key \"%s\" (NUL bytes cannot be stored)", key.c_str());
        return false;
    }
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        // Compare bit patterns for floats so that NaN and -0 count as changes.
        const float* oldF = std::get_if<float>(&it->second);
        const float* newF = std::get_if<float>(&value);
        const bool same = oldF && newF ? std::memcmp(oldF, newF, sizeof(float)) == 0 : it->second == value;
        if (same)
            return true;
        it->second = std::move(value);
    } else {
        m_entries.emplace(key, std::move(value));
    }
    m_dirty = true;
    return true;
}

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    setEntry(key, value);
}
void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    setEntry(key, value);
}
void UserDefault::setFloatForKey(const std::string& key, float value)
{
    setEntry(key, value);
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    setEntry(key, value);
}

bool UserDefault::hasKey(const std::string& key) const
{
    return find(key) != nullptr;
}

void UserDefault::removeKey(const std::string& key)
{
    ensureOpen();
    if (m_entries.erase(key))
        m_dirty = true;
}

void UserDefault::reset()
{
    ensureOpen();
    if (!m_entries.empty())
        m_dirty = true;
    m_entries.clear();
}

bool UserDefault::flush()
{
    ensureOpen();
    const AtomicFile::Crash crash = m_crash;
    m_crash = {};
    if (!m_dirty)
        return true;
    AtomicFile::Options options;
    options.backupPath = getBackupPath();
    options.durable = m_durable;
    // On failure the writer has logged the reason; the values stay pending.
    if (!AtomicFile::write(m_path, serialize(m_entries), options, crash))
        return false;
    m_dirty = false;
    return true;
}

} // namespace eng
