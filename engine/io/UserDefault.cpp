/*
 * Keeps a store of typed values (bool, int, float, string) under string keys and saves it as a
 * small XML file with a backup beside it. Getters and setters go through ensureOpen(), which loads
 * the default file on first use unless open() or openInMemory() came before. load() fills
 * m_entries from the main file or else the backup, and records in m_protected whether writing is
 * forbidden. Setters change only memory and raise m_dirty; flush() then serializes the whole store
 * and hands it to AtomicFile. parse() and serialize() must agree on the format, as each reads or
 * writes what the other does.
 */
#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pugixml.hpp>

namespace eng {

namespace {

// 64 << 20 is 67108864 bytes; the error text shifts it back to print 64.
constexpr std::size_t kMaxStoreSize = 64u << 20;

// Missing: no such file. Unreadable: the file is there but its bytes could
// not be had (permissions, an I/O error, a size no store reaches); that says
// nothing about its content, so such a file is never treated as damaged.
enum class ReadResult { Ok, Missing, Unreadable };

// `error` is set only for Unreadable. `out` is meaningful only for Ok, since a failed read can
// leave part of the file in it.
ReadResult readFile(const std::string& path, std::string& out, std::string& error)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errno == ENOENT || errno == ENOTDIR) // no file can be there
            return ReadResult::Missing;
        error = std::strerror(errno);
        return ReadResult::Unreadable;
    }
    out.clear();
    char buf[16384];
    std::size_t n;
    // The size is checked after each chunk, so a huge file is given up at most one 16 KiB buffer
    // past the limit instead of being read whole.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.append(buf, n);
        if (out.size() > kMaxStoreSize) {
            std::fclose(f);
            error = "larger than " + std::to_string(kMaxStoreSize >> 20) + " MiB";
            return ReadResult::Unreadable;
        }
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart, so a
    // half-read file is not passed on as a complete one. errno is copied before fclose can change
    // it.
    const bool bad = std::ferror(f);
    const int readErrno = errno;
    std::fclose(f);
    if (bad) {
        error = std::string("read error: ") + std::strerror(readErrno);
        return ReadResult::Unreadable;
    }
    return ReadResult::Ok;
}

// Moves a damaged file aside under the first free name of "<file>.damaged",
// "<file>.damaged.2", ...; an earlier copy is never replaced. The name used,
// or empty when the file could not be moved.
std::string keepDamagedCopy(const std::string& path)
{
    // The first try has no number, the second ends in ".damaged.2", and so on up to
    // ".damaged.1000"; after that the function gives up and returns an empty name.
    for (int n = 1; n <= 1000; ++n) {
        std::string name = path + ".damaged";
        if (n > 1) {
            name += '.';
            name += std::to_string(n);
        }
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
            return name;
        // The name is taken, so the next number is tried. Errors other than this and the two below
        // would recur with each name, so they end the search.
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        // A file system without no-replace renames: a link cannot replace either.
        if (::link(path.c_str(), name.c_str()) == 0) {
            ::unlink(path.c_str());
            return name;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Escapes the text for a double-quoted attribute so that parse() gets the same characters back:
// `a<b` becomes `a&lt;b`, and a line feed becomes `&#10;`.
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
            // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
            // negative there and be taken for control characters.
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

enum class Number { Ok, Bad, OutOfRange };

// The whole text must be the number; from_chars ignores the locale and takes neither leading
// spaces nor a plus sign. The leftover check comes before the range check: for int, "99999999999"
// is OutOfRange, but "99999999999x" is Bad.
template <typename T> Number parseNumber(const char* s, T& out)
{
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    if (r.ptr != end || end == s)
        return Number::Bad;
    if (r.ec == std::errc::result_out_of_range)
        return Number::OutOfRange;
    return r.ec == std::errc() ? Number::Ok : Number::Bad;
}

} // namespace

UserDefault& UserDefault::getInstance()
{
    static UserDefault instance;
    return instance;
}

// Turns the bytes of a store into entries, or gives nullopt with the reason in `error`. One
// malformed element refuses the whole file, which load() then handles as damaged; only
// out-of-range numbers are dropped singly, and they are listed in `outOfRange`. Both pointers may
// be null.
std::optional<UserDefault::Entries> UserDefault::parse(std::string_view bytes, std::string* error,
                                                       std::vector<std::string>* outOfRange)
{
    auto fail = [&](std::string why) -> std::optional<Entries> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    // A file that exists but has no bytes is a failure, so load() turns to the backup instead of
    // taking it for a new store.
    if (bytes.empty())
        return fail("empty file");
    pugi::xml_document doc;
    // load_buffer parses its own copy, so `bytes` stays unchanged. parse_escapes is the only
    // option set: it turns the references written by appendAttribute() back into characters. A
    // file cut off before `</map>` fails here.
    pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_escapes, pugi::encoding_utf8);
    if (!result)
        return fail(std::string(result.description()) + " at byte " + std::to_string(result.offset));
    pugi::xml_node root = doc.document_element();
    if (!root || std::strcmp(root.name(), "map") != 0)
        return fail("no <map> element");
    Entries entries;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        // The parser drops whitespace-only text with these options, so the indentation from
        // serialize() makes no node and what arrives here is real text.
        if (n.type() == pugi::node_pcdata)
            return fail("text inside <map>");
        if (n.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute name = n.attribute("name");
        const pugi::xml_attribute value = n.attribute("value");
        // This tests that the attributes exist, not that they have content: value="" passes and
        // stores an empty string.
        if (!name || !value)
            return fail(std::string("<") + n.name() + "> without name or value");
        const char* type = n.name();
        const char* text = value.value();
        Entry entry;
        if (std::strcmp(type, "bool") == 0) {
            if (std::strcmp(text, "true") != 0 && std::strcmp(text, "false") != 0)
                return fail(std::string("bad bool \"") + text + "\"");
            // The text is known to be "true" or "false" by now, so its first letter decides.
            entry = text[0] == 't';
        } else if (std::strcmp(type, "int") == 0 || std::strcmp(type, "float") == 0) {
            const bool isInt = type[0] == 'i';
            int i = 0;
            float f = 0;
            const Number got = isInt ? parseNumber(text, i) : parseNumber(text, f);
            if (got == Number::Bad)
                return fail(std::string("bad ") + type + " \"" + text + "\"");
            if (got == Number::OutOfRange) {
                // A well-formed number the type cannot hold costs its key, not
                // the file: the key reads as its default.
                if (outOfRange)
                    outOfRange->push_back(std::string(name.value()) + " = " + text);
                // An earlier element with the same name must go too, or its value would survive:
                // "a" = 1 followed by "a" = 99999999999 leaves no "a" at all.
                entries.erase(name.value());
                continue;
            }
            if (isInt)
                entry = i;
            else
                entry = f;
        } else if (std::strcmp(type, "string") == 0) {
            entry = std::string(text);
        } else {
            return fail(std::string("unknown element <") + type + ">");
        }
        // With duplicate names the last element wins.
        entries.insert_or_assign(name.value(), std::move(entry));
    }
    return entries;
}

// Writes one element per entry, with the stored type as the element name, so that parse() restores
// the same type as well as the value.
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
            // Without a precision, to_chars gives the shortest text that reads back as the same
            // float, for example "0.1" for 0.1f. That fits easily in 64 bytes.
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

// Replaces the whole state with what is on disk at `path`. It gives true when the main file or the
// backup was loaded or when neither exists, and false when the store starts from defaults although
// a file was there. It leaves m_dirty alone, so loading the backup does not by itself cause a
// write at the next flush().
bool UserDefault::load(const std::string& path) const
{
    m_path = path;
    m_entries.clear();
    // Set before any reading, so a failed load is not tried again by ensureOpen() on each later
    // access.
    m_opened = true;
    m_source = Source::Nothing;
    m_damagedCopies.clear();
    m_damagedMainCopy.clear();
    m_protected.clear();

    // One file, as far as it can be had: parsed entries, or why not.
    struct Copy {
        ReadResult read = ReadResult::Missing;
        std::optional<Entries> entries;
        std::vector<std::string> outOfRange;
        std::string problem;
        // The bytes were read but parse() refused them. Missing and unreadable files are not
        // damaged, and so are never moved aside.
        bool damaged() const { return read == ReadResult::Ok && !entries; }
    };
    auto readCopy = [](const std::string& file) {
        Copy c;
        std::string bytes;
        c.read = readFile(file, bytes, c.problem);
        if (c.read == ReadResult::Ok)
            c.entries = parse(bytes, &c.problem, &c.outOfRange);
        return c;
    };
    // `c.entries` must hold a value. Out-of-range values are logged here, so only those of the
    // copy really used are reported.
    auto take = [this](Copy& c, const std::string& file, Source source) {
        m_entries = std::move(*c.entries);
        m_source = source;
        for (const std::string& value : c.outOfRange)
            log("UserDefault: %s: the value %s is out of range; the key reads as its default", file.c_str(),
                value.c_str());
    };

    // When the main file parses, the backup is not opened at all.
    Copy main = readCopy(path);
    if (main.entries) {
        take(main, path, Source::MainFile);
        return true;
    }
    // The main file is missing, damaged or unreadable: the backup holds the
    // version before the last flush.
    const std::string backup = getBackupPath();
    Copy bak = readCopy(backup);
    if (main.read == ReadResult::Missing && bak.read == ReadResult::Missing)
        return true; // a new store

    // A damaged file is moved aside and kept: it is not lost, and the next
    // flush cannot make it the backup in place of the good one. A file that
    // could not be read stays where it is and is never written over.
    std::string mainState, bakState;
    if (main.damaged()) {
        const std::string kept = keepDamagedCopy(path);
        if (!kept.empty())
            m_damagedCopies.push_back(m_damagedMainCopy = kept);
        mainState = "is damaged (" + main.problem + ")" + (kept.empty() ? "" : "; kept it as " + kept);
    } else if (main.read == ReadResult::Unreadable) {
        // A non-empty m_protected makes flush() refuse to write, even when the values then come
        // from a good backup.
        m_protected = path + " could not be read (" + main.problem + ")";
        mainState = "could not be read (" + main.problem + "); it is left as it is and not written this session";
    } else {
        mainState = "is missing";
    }
    if (bak.damaged()) {
        const std::string kept = keepDamagedCopy(backup);
        if (!kept.empty())
            m_damagedCopies.push_back(kept);
        bakState = "is damaged (" + bak.problem + ")" + (kept.empty() ? "" : "; kept it as " + kept);
    } else if (bak.read == ReadResult::Unreadable) {
        // If both files are unreadable, the reason for the main file is kept. An unreadable backup
        // alone also blocks writing, as a flush would replace it.
        if (m_protected.empty())
            m_protected = backup + " could not be read (" + bak.problem + ")";
        bakState = "could not be read (" + bak.problem + "); it is left as it is and not written this session";
    } else {
        bakState = "is missing";
    }

    if (bak.entries) {
        take(bak, backup, Source::Backup);
        log("UserDefault: %s %s; loaded the backup %s", path.c_str(), mainState.c_str(), backup.c_str());
        return true;
    }
    m_source = Source::Defaults;
    log("UserDefault: %s %s; the backup %s %s; starting from defaults", path.c_str(), mainState.c_str(), backup.c_str(),
        bakState.c_str());
    return false;
}

bool UserDefault::open(const std::string& fullPath)
{
    // Pending changes belong to the old path, so they are flushed before load() replaces m_path
    // and m_entries.
    if (m_opened && m_dirty)
        flush();
    m_dirty = false;
    m_inMemory = false;
    return load(fullPath);
}

// Starts an empty store with no file behind it. m_opened is set so that ensureOpen() does not load
// the default file over it.
void UserDefault::openInMemory()
{
    if (m_opened && m_dirty)
        flush();
    m_dirty = false;
    m_opened = true;
    m_inMemory = true;
    m_path.clear();
    m_entries.clear();
    m_source = Source::Nothing;
    m_damagedCopies.clear();
    m_damagedMainCopy.clear();
    m_protected.clear();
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

// Gives null for a missing key. The pointer leads into m_entries, so use it before the store
// changes.
const UserDefault::Entry* UserDefault::find(const std::string& key) const
{
    ensureOpen();
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

// Numbers count as true unless they are zero; NaN compares unequal to zero and so gives true. A
// stored string is not converted and gives the default.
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
        // 2147483647 has no exact float, so the constant becomes 2147483648. The next float below
        // is 2147483520, which fits an int, so whatever passes both tests can be cast.
        if (*f >= 2147483647.0f)
            return 2147483647;
        if (*f <= -2147483648.0f)
            return -2147483647 - 1;
        // The cast drops the fraction towards zero: -2.9 gives -2.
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
    // Integers beyond 16777216 in size may be rounded: 16777217 reads as 16777216.
    if (const int* i = std::get_if<int>(e))
        return static_cast<float>(*i);
    if (const bool* b = std::get_if<bool>(e))
        return *b ? 1.0f : 0.0f;
    return defaultValue;
}

// Only a stored string is returned; a number or bool under the key gives the default, not its
// text.
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    const Entry* e = find(key);
    if (const std::string* s = e ? std::get_if<std::string>(e) : nullptr)
        return *s;
    return defaultValue;
}

// The path shared by the typed setters. It gives false only for a refused key or value; storing
// what is already there gives true without marking the store dirty.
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
        // Entries of different types are never equal, so replacing int 1 with bool true is a
        // change. For two floats, 0.0 over -0.0 is a change, but storing the identical NaN again
        // is not, though == would say it differs.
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
    // erase returns the number of entries removed, so removing an unknown key causes no write.
    if (m_entries.erase(key))
        m_dirty = true;
}

void UserDefault::reset()
{
    ensureOpen();
    // Must be tested before the clear; resetting an already empty store leaves nothing to write.
    if (!m_entries.empty())
        m_dirty = true;
    m_entries.clear();
}

// Gives true when nothing is pending or the store was written, and false when the values remain
// unsaved. The dirty check comes first, so a protected store with no changes still reports
// success.
bool UserDefault::flush()
{
    ensureOpen();
    // Taken and cleared before any early return, so the setting affects this call only, even if
    // nothing gets written.
    const AtomicFile::Crash crash = m_crash;
    m_crash = {};
    if (!m_dirty)
        return true;
    if (m_inMemory) {
        // There is no file to write, so the changes simply stop being pending.
        m_dirty = false;
        return true;
    }
    if (!m_protected.empty()) {
        // m_dirty stays set, so each later flush() fails and counts again until another store is
        // opened.
        m_lastFlushError = m_protected + " and is not written over";
        ++m_failedFlushes;
        log("UserDefault: %s not saved: %s", m_path.c_str(), m_lastFlushError.c_str());
        return false;
    }
    AtomicFile::Options options;
    options.backupPath = getBackupPath();
    options.durable = m_durable;
    options.error = &m_lastFlushError;
    // On failure the writer has logged the reason; the values stay pending
    // and the next flush tries again.
    if (!AtomicFile::write(m_path, serialize(m_entries), options, crash)) {
        ++m_failedFlushes;
        return false;
    }
    // Reached only after a successful write; clearing m_dirty earlier would lose the retry after a
    // failure.
    m_lastFlushError.clear();
    m_dirty = false;
    return true;
}

} // namespace eng
