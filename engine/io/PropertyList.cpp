/*
 * Converts property lists to and from Value trees. Input starting with "bplist" goes to a binary
 * reader that works on the raw bytes; other input is parsed by pugixml and its element tree is
 * walked by the XML reader. Both readers recurse from the top object, build containers locally
 * before handing them up, and keep the first error message, which the parse function logs before
 * returning nullopt. Writing is XML only and appends to one string. Dates travel as seconds since
 * 1970 in UTC, so the binary reader shifts its 2001-based values and the XML side goes through the
 * calendar helpers.
 */
#include "engine/io/PropertyList.h"

#include "engine/base/Log.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

namespace eng {

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the epoch of binary plist dates.
constexpr double kAppleEpochOffset = 978307200.0;

// These are exactly the four characters XML counts as white space. Unlike std::isspace the result
// does not depend on the locale, and a negative char is harmless.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the caller's text, so it lives no longer than that text. A string of
// blanks becomes empty, which the number parsers read as zero and parseXml reports as an empty
// file.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// ---------------------------------------------------------------- dates

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's method).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day is the last day of its year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: y = -1
    // gives era -1 and year 399 of that era, keeping yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0, 31,
    // 61, 92 and so on.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. That date has era
    // 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same March-based years and 400-year eras. Day 0 gives doe
// 135080, yoe 369, doy 306 and mp 10, which is 1970-01-01.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. The last term matters on the final day of an
    // era: for doe 146096 the sum is 145999 and the year 399, where without it 146000 / 365 would
    // give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the year before, so they get their year back here.
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// ---------------------------------------------------------------- base64

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Collects six bits per digit and emits a byte as soon as eight are there. "QQ==" gives 16 and 16,
// so acc is 1040 with 12 bits, and 1040 >> 4 is 65, one byte "A". White space is skipped because
// the writer breaks long data into lines. Padding may be missing, and a digit after "=" is an
// error.
bool decodeBase64(std::string_view text, ByteVector& out)
{
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c))
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = base64Digit(c);
        if (v < 0 || padding)
            return false;
        // Old bits run off the top of the 32-bit accumulator. That does no harm, since fewer than
        // eight bits are waiting at this point and the bytes above them have been emitted.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // A lone sixth-bit group cannot come from whole bytes.
    return bits < 6;
}

// Appends to out, either on the same line or, beyond 76 characters, as indented lines of 76. 57
// bytes make 76 characters and stay inline; 58 bytes make 80 and are broken up.
void encodeBase64(const ByteVector& data, std::string& out, const std::string& indent)
{
    const std::size_t kLine = 76;
    std::string encoded;
    encoded.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        encoded += kBase64[(v >> 18) & 63];
        encoded += kBase64[(v >> 12) & 63];
        encoded += kBase64[(v >> 6) & 63];
        encoded += kBase64[v & 63];
    }
    // One or two bytes are left over. The missing ones count as zero bits and are marked with "=":
    // the single byte 65 becomes "QQ==".
    if (i < data.size()) {
        std::uint32_t v = data[i] << 16;
        if (i + 1 < data.size())
            v |= data[i + 1] << 8;
        encoded += kBase64[(v >> 18) & 63];
        encoded += kBase64[(v >> 12) & 63];
        encoded += i + 1 < data.size() ? kBase64[(v >> 6) & 63] : '=';
        encoded += '=';
    }
    if (encoded.size() <= kLine) {
        out += encoded;
        return;
    }
    for (std::size_t pos = 0; pos < encoded.size(); pos += kLine) {
        out += '\n';
        out += indent;
        out.append(encoded, pos, kLine);
    }
    // Puts the closing tag on its own line, level with the opening one.
    out += '\n';
    out += indent;
}

// ---------------------------------------------------------------- numbers

// Integers are base 10 with an optional sign, or hexadecimal with "0x". Values
// beyond 64 bits and numbers with a fraction are kept as reals: files mix the
// two kinds for the same key and readers coerce.
bool parseIntegerText(std::string_view s, Value& out)
{
    s = trim(s);
    // An empty element counts as 0, not as an error; parseRealText does the same.
    if (s.empty()) {
        out = Value(0);
        return true;
    }
    bool negative = false;
    std::string_view digits = s;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // The length test leaves a bare "0x" to the decimal path, which rejects it because the "x" is
    // not consumed.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        std::uint64_t u = 0;
        auto r = std::from_chars(digits.data() + 2, digits.data() + digits.size(), u, 16);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size())
            return false;
        // Hexadecimal text gives a 64-bit pattern, so 0xFFFFFFFFFFFFFFFF becomes -1. Negation is
        // done unsigned, where wrapping is defined.
        out = Value(static_cast<long long>(negative ? 0 - u : u));
        return true;
    }
    std::uint64_t u = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), u, 10);
    if (r.ec == std::errc() && r.ptr == digits.data() + digits.size()) {
        const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        if (!negative && u <= limit) {
            out = Value(static_cast<long long>(u));
            return true;
        }
        // The negative range reaches one further than the positive: -9223372036854775808 has u
        // equal to limit + 1, and 0 - u is the bit pattern of exactly that value.
        if (negative && u <= limit + 1) {
            out = Value(static_cast<long long>(0 - u));
            return true;
        }
    }
    // Reached by fractions, exponents and integers too large for 64 bits, so "2.5" and
    // 9223372036854775808 become reals.
    double d = 0;
    auto rd = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (digits.empty() || rd.ptr != digits.data() + digits.size() ||
        (rd.ec != std::errc() && rd.ec != std::errc::result_out_of_range))
        return false;
    out = Value(negative ? -d : d);
    return true;
}

// Reads the whole trimmed text or fails; trailing characters are an error. from_chars does not
// depend on the locale and knows "inf" and "nan", so what appendReal writes can be read back.
bool parseRealText(std::string_view s, double& out)
{
    s = trim(s);
    out = 0.0;
    if (s.empty())
        return true;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The sign has been taken off above, but from_chars accepts a minus of its own. Without this
    // test "--5" would pass as 5.
    if (s.empty() || s.front() == '+' || s.front() == '-')
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    if (r.ptr != s.data() + s.size())
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow: tiny numbers are 0,
        // huge ones infinite.
        const auto e = s.find_first_of("eE");
        // A minus right after the exponent letter marks a value too small to hold: "1e-400" gives
        // 0 and "1e400" infinity. The sign is applied afterwards, so "-1e400" is minus infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        out = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (negative)
        out = -out;
    return true;
}

void appendReal(std::string& out, double d)
{
    if (std::isnan(d)) {
        out += "nan";
        return;
    }
    if (std::isinf(d)) {
        out += d < 0 ? "-inf" : "inf";
        return;
    }
    char buf[64];
    // to_chars without a precision gives the shortest text that reads back as the same double, so
    // 0.1 is written as "0.1". The buffer has ample room for that form.
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, r.ptr);
}

// ---------------------------------------------------------------- XML writing

void appendEscaped(std::string& out, const std::string& s)
{
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        // Escaping this one too keeps "]]>" out of the text, which XML forbids there.
        case '>':
            out += "&gt;";
            break;
        case '\t':
        case '\n':
            out += c;
            break;
        case '\0':
            break; // XML cannot carry NUL at all
        default:
            // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8
            // sequences, would be negative and wrongly taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                // \r would be folded into \n by every reader, other control
                // characters are not XML 1.0 text: character references keep them.
                out += "&#";
                out += std::to_string(static_cast<int>(c));
                out += ';';
            } else {
                out += c;
            }
        }
    }
}

// Appends one value as an element at the given indent and recurses for containers. A null has no
// form in this format and writes nothing, so the container cases must deal with null members
// themselves.
void writeElement(std::string& out, const Value& v, int indentLevel)
{
    const std::string indent(static_cast<std::size_t>(indentLevel), '\t');
    switch (v.getType()) {
    case Value::Type::Null:
        return;
    case Value::Type::Bool:
        out += indent + (v.asBool() ? "<true/>\n" : "<false/>\n");
        return;
    case Value::Type::Integer:
        out += indent + "<integer>" + std::to_string(v.asInt64()) + "</integer>\n";
        return;
    case Value::Type::Real:
        out += indent + "<real>";
        appendReal(out, v.asDouble());
        out += "</real>\n";
        return;
    case Value::Type::String:
        out += indent + "<string>";
        appendEscaped(out, v.asString());
        out += "</string>\n";
        return;
    case Value::Type::Date:
        out += indent + "<date>" + PropertyList::formatDate(v.asDate()) + "</date>\n";
        return;
    case Value::Type::Data:
        out += indent + "<data>";
        encodeBase64(v.asData(), out, indent);
        out += "</data>\n";
        return;
    case Value::Type::Vector: {
        const ValueVector& vec = v.asValueVector();
        bool any = false;
        for (const Value& e : vec)
            any = any || !e.isNull();
        // An array holding nothing but nulls is written like an empty one. In a mixed array the
        // nulls vanish and later elements move up: 1, null, 2 is read back as two elements.
        if (!any) {
            out += indent + "<array/>\n";
            return;
        }
        out += indent + "<array>\n";
        for (const Value& e : vec)
            writeElement(out, e, indentLevel + 1);
        out += indent + "</array>\n";
        return;
    }
    case Value::Type::Map: {
        const ValueMap& map = v.asValueMap();
        bool any = false;
        for (const auto& [k, e] : map)
            any = any || !e.isNull();
        if (!any) {
            out += indent + "<dict/>\n";
            return;
        }
        out += indent + "<dict>\n";
        for (const auto& [k, e] : map) {
            // The key has to go together with its null value. A key left alone would make the
            // reader refuse the file.
            if (e.isNull())
                continue;
            out += indent + "\t<key>";
            appendEscaped(out, k);
            out += "</key>\n";
            writeElement(out, e, indentLevel + 1);
        }
        out += indent + "</dict>\n";
        return;
    }
    }
}

// ---------------------------------------------------------------- XML reading

class XmlReader {
public:
    // Converts one element, calling itself for the children of dict and array. The depth is 0 for
    // the top object, and out is to be used only when the result is true.
    bool read(const pugi::xml_node& node, int depth, Value& out);
    std::string error;

private:
    // Returns false so that callers can return the call directly. The first message wins.
    bool fail(std::string message)
    {
        if (error.empty())
            error = std::move(message);
        return false;
    }
    bool text(const pugi::xml_node& node, std::string& out);
};

// Joins the text and CDATA pieces directly below the node, since CDATA sections split the content
// into several nodes. A child element is an error because scalars hold text only.
bool XmlReader::text(const pugi::xml_node& node, std::string& out)
{
    out.clear();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        else if (c.type() == pugi::node_element)
            return fail(std::string("unexpected <") + c.name() + "> inside <" + node.name() + ">");
    }
    return true;
}

bool XmlReader::read(const pugi::xml_node& node, int depth, Value& out)
{
    const char* name = node.name();
    std::string body;
    if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
        // The test sits in the container branch only, so scalars may still appear inside the
        // deepest permitted container. It bounds the recursion, and with it the stack a nested
        // file can use.
        if (depth >= PropertyList::kMaxDepth)
            return fail("containers nested deeper than " + std::to_string(PropertyList::kMaxDepth));
        if (name[0] == 'a') {
            ValueVector vec;
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element)
                    continue;
                // The element is created first and filled in place. The reference stays valid
                // because the recursive call works on a vector of its own.
                vec.emplace_back();
                if (!read(c, depth + 1, vec.back()))
                    return false;
            }
            out = Value(std::move(vec));
            return true;
        }
        ValueMap map;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            if (std::strcmp(c.name(), "key") != 0)
                return fail(std::string("<") + c.name() + "> where a <key> belongs in <dict>");
            std::string key;
            if (!text(c, key))
                return false;
            // Keys and values are plain siblings, so the value is the next element after the key,
            // with other node types skipped.
            pugi::xml_node v = c.next_sibling();
            while (v && v.type() != pugi::node_element)
                v = v.next_sibling();
            if (!v)
                return fail("key \"" + key + "\" has no value");
            if (std::strcmp(v.name(), "key") == 0)
                return fail("key \"" + key + "\" is followed by another key");
            Value value;
            if (!read(v, depth + 1, value))
                return false;
            // When a key occurs twice the later value replaces the earlier one; the binary reader
            // does the same.
            map.insert_or_assign(std::move(key), std::move(value));
            // The loop's next_sibling() then steps past the value to the next key. Without this
            // the value would be visited as if it were a key.
            c = v;
        }
        out = Value(std::move(map));
        return true;
    }
    if (!text(node, body))
        return false;
    // Strings are kept with their outer blanks. Numbers and dates are trimmed when parsed.
    if (std::strcmp(name, "string") == 0) {
        out = Value(std::move(body));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        if (!parseIntegerText(body, out))
            return fail("bad integer \"" + body + "\"");
        return true;
    }
    if (std::strcmp(name, "real") == 0) {
        double d = 0;
        if (!parseRealText(body, d))
            return fail("bad real \"" + body + "\"");
        out = Value(d);
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out = Value(name[0] == 't');
        return true;
    }
    if (std::strcmp(name, "date") == 0) {
        auto d = PropertyList::parseDate(trim(body));
        if (!d)
            return fail("bad date \"" + body + "\"");
        out = Value::date(*d);
        return true;
    }
    if (std::strcmp(name, "data") == 0) {
        ByteVector bytes;
        if (!decodeBase64(body, bytes))
            return fail("bad base64 in <data>");
        out = Value::data(std::move(bytes));
        return true;
    }
    if (std::strcmp(name, "key") == 0)
        return fail("<key> outside a <dict>");
    return fail(std::string("unknown element <") + name + ">");
}

// ---------------------------------------------------------------- binary reading

class BinaryReader {
public:
    // The bytes are not copied and must outlive the reader. The values it produces hold copies of
    // strings and data, so they do not depend on the buffer.
    BinaryReader(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
    bool read(Value& out);
    std::string error;

private:
    bool fail(std::string message)
    {
        if (error.empty())
            error = std::move(message);
        return false;
    }
    // Reads n bytes, highest first. It checks nothing: callers make sure that the range lies in
    // the file and that n is at most 8, beyond which the leading bytes would be shifted out.
    std::uint64_t be(std::size_t pos, std::size_t n) const
    {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v = (v << 8) | m_bytes[pos + i];
        return v;
    }
    // True when [pos, pos + len) lies inside the object area.
    bool fits(std::uint64_t pos, std::uint64_t len) const { return pos <= m_objectsEnd && len <= m_objectsEnd - pos; }
    // Turns the low half of a marker into a length, moving pos past the length bytes if there are
    // some.
    bool count(std::uint64_t& pos, unsigned low, std::uint64_t& n);
    bool object(std::uint64_t ref, int depth, Value& out);

    const std::uint8_t* m_bytes;
    std::size_t m_size;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    std::uint64_t m_numObjects = 0;
    std::uint64_t m_offsetTable = 0;
    std::uint64_t m_objectsEnd = 0;
    // One flag for each object, set while the members of that container are being read. Meeting a
    // set flag means that a container holds itself.
    std::vector<std::uint8_t> m_inProgress;
    // Shared references may expand a small file into a huge tree; the work
    // allowed grows with the file.
    std::uint64_t m_cost = 0;
    // Upper limit for m_cost, which grows by one per object visit and by one per 64 bytes of
    // string or data.
    std::uint64_t m_budget = 0;
};

// Checks the trailer before an object is touched, because the later table and object reads rely on
// these limits. The file is an 8-byte header, the objects, the offset table and a 32-byte trailer,
// so fewer than 40 bytes cannot be valid.
bool BinaryReader::read(Value& out)
{
    if (m_size < 8 + 32 || std::memcmp(m_bytes, "bplist00", 8) != 0)
        return fail("not a binary plist (too short or no bplist00 header)");
    const std::size_t t = m_size - 32;
    m_offsetSize = m_bytes[t + 6];
    m_refSize = m_bytes[t + 7];
    m_numObjects = be(t + 8, 8);
    const std::uint64_t top = be(t + 16, 8);
    m_offsetTable = be(t + 24, 8);
    if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
        return fail("bad offset or reference size in the trailer");
    // The table has to start after the header and no later than the trailer. Its start is also the
    // end of the object area that fits() tests against.
    if (m_offsetTable < 8 || m_offsetTable > t)
        return fail("offset table outside the file");
    m_objectsEnd = m_offsetTable;
    // An object takes at least one byte and one table entry. Dividing the table space, instead of
    // multiplying the count, keeps a huge count from overflowing.
    if (m_numObjects == 0 || m_numObjects > m_objectsEnd - 8 || m_numObjects > (t - m_offsetTable) / m_offsetSize)
        return fail("object count does not fit the file");
    if (top >= m_numObjects)
        return fail("top object out of range");
    m_inProgress.assign(static_cast<std::size_t>(m_numObjects), 0);
    // Allows 32 units per object, but at least 65536 and at most 4194304. 100 objects get the
    // minimum, 10000 get 320000, and from 131072 objects on the upper limit holds.
    m_budget = std::max<std::uint64_t>(1u << 16, std::min<std::uint64_t>(m_numObjects * 32, 1u << 22));
    return object(top, 0, out);
}

// A low half below 15 is the count itself; 15 means an integer object with the count follows. The
// bytes 5F 10 14 describe a string of 20 characters: marker 10 has a width of 1, n is 0x14, and
// pos moves on by 2.
bool BinaryReader::count(std::uint64_t& pos, unsigned low, std::uint64_t& n)
{
    if (low != 0xF) {
        n = low;
        return true;
    }
    if (!fits(pos, 1))
        return fail("truncated object count");
    const std::uint8_t marker = m_bytes[pos];
    const unsigned width = 1u << (marker & 0xF);
    if ((marker >> 4) != 0x1 || (marker & 0xF) > 3 || !fits(pos + 1, width))
        return fail("bad extended object count");
    n = be(static_cast<std::size_t>(pos + 1), width);
    // Keeps n below 2^63, so doubling it for UTF-16 text cannot wrap.
    if (width == 8 && (n >> 63))
        return fail("negative object count");
    pos += 1 + width;
    return true;
}

// Looks the reference up in the offset table, reads the marker byte there and decodes by its high
// half. Container members come back through here by reference, so the range, cycle and budget
// checks apply to them as well.
bool BinaryReader::object(std::uint64_t ref, int depth, Value& out)
{
    if (ref >= m_numObjects)
        return fail("object reference out of range");
    if (m_inProgress[ref])
        return fail("reference cycle");
    if (++m_cost > m_budget)
        return fail("too many objects (shared references expand beyond the limit)");
    const std::uint64_t offset = be(static_cast<std::size_t>(m_offsetTable + ref * m_offsetSize), m_offsetSize);
    // The header is not an object, and the marker byte itself must lie before the offset table.
    if (offset < 8 || offset >= m_objectsEnd)
        return fail("object offset outside the object area");
    std::uint64_t pos = offset + 1;
    const std::uint8_t marker = m_bytes[offset];
    const unsigned high = marker >> 4, low = marker & 0xF;
    switch (high) {
    case 0x0:
        if (marker == 0x08 || marker == 0x09)
            out = Value(marker == 0x09);
        else if (marker == 0x00 || marker == 0x0F)
            out = Value();
        else
            return fail("unknown object marker");
        return true;
    case 0x1: {
        if (low > 4 || !fits(pos, 1u << low))
            return fail("bad or truncated integer");
        const std::size_t p = static_cast<std::size_t>(pos);
        // Integers of 1, 2 and 4 bytes are unsigned and only the 8-byte form is signed: 10 FF is
        // 255, while 13 followed by eight FF bytes is -1.
        if (low < 3) {
            out = Value(static_cast<long long>(be(p, 1u << low)));
        } else if (low == 3) {
            out = Value(static_cast<long long>(be(p, 8)));
        } else {
            // 128-bit integers carry unsigned 64-bit values (and, in principle, more).
            const std::uint64_t hi = be(p, 8), lo = be(p + 8, 8);
            // The value fits 64 bits when the high half merely repeats the sign of the low half.
            // Otherwise it becomes a real, with the high half counting in units of 2^64: a high
            // half of 0 and a low half of 2^63 give about 9.22e18.
            if ((hi == 0 && !(lo >> 63)) || (hi == ~0ull && (lo >> 63)))
                out = Value(static_cast<long long>(lo));
            else
                out = Value(static_cast<double>(static_cast<std::int64_t>(hi)) * 18446744073709551616.0 +
                            static_cast<double>(lo));
        }
        return true;
    }
    case 0x2: {
        if ((low != 2 && low != 3) || !fits(pos, 1u << low))
            return fail("bad or truncated real");
        const std::uint64_t bits = be(static_cast<std::size_t>(pos), 1u << low);
        // be() has already put the bytes in host order, so copying the bits gives the float, which
        // is then widened.
        if (low == 2) {
            float f;
            const std::uint32_t b32 = static_cast<std::uint32_t>(bits);
            std::memcpy(&f, &b32, 4);
            out = Value(static_cast<double>(f));
        } else {
            double d;
            std::memcpy(&d, &bits, 8);
            out = Value(d);
        }
        return true;
    }
    case 0x3: {
        if (marker != 0x33 || !fits(pos, 8))
            return fail("bad or truncated date");
        const std::uint64_t bits = be(static_cast<std::size_t>(pos), 8);
        double d;
        std::memcpy(&d, &bits, 8);
        out = Value::date(d + kAppleEpochOffset);
        return true;
    }
    case 0x4:
    case 0x5:
    case 0x6: {
        std::uint64_t n = 0;
        if (!count(pos, low, n))
            return false;
        // For UTF-16 the count is in 16-bit units, not bytes.
        const std::uint64_t bytes = high == 0x6 ? n * 2 : n;
        if (n > m_objectsEnd || !fits(pos, bytes))
            return fail("truncated data or string");
        // Long contents cost extra, as a shared string is copied at each reference: 6400 bytes add
        // 100 units.
        m_cost += bytes / 64;
        if (m_cost > m_budget)
            return fail("too many objects (shared references expand beyond the limit)");
        const std::uint8_t* p = m_bytes + pos;
        if (high == 0x4) {
            out = Value::data(ByteVector(p, p + bytes));
        } else if (high == 0x5) {
            out = Value(std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(bytes)));
        } else {
            std::string s;
            s.reserve(static_cast<std::size_t>(n));
            for (std::uint64_t i = 0; i < n; ++i) {
                std::uint32_t cp = (p[2 * i] << 8) | p[2 * i + 1];
                if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n) {
                    const std::uint32_t lo = (p[2 * i + 2] << 8) | p[2 * i + 3];
                    if (lo >= 0xDC00 && lo <= 0xDFFF) {
                        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                        // 0x1F600, written below as the UTF-8 bytes F0 9F 98 80.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        // The low half has been used up. When the next unit is not a low surrogate
                        // it is left for the next turn and decoded by itself.
                        ++i;
                    }
                }
                if (cp >= 0xD800 && cp <= 0xDFFF)
                    cp = 0xFFFD; // an unpaired surrogate
                if (cp < 0x80) {
                    s += static_cast<char>(cp);
                } else if (cp < 0x800) {
                    s += static_cast<char>(0xC0 | (cp >> 6));
                    s += static_cast<char>(0x80 | (cp & 0x3F));
                } else if (cp < 0x10000) {
                    s += static_cast<char>(0xE0 | (cp >> 12));
                    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    s += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    s += static_cast<char>(0xF0 | (cp >> 18));
                    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    s += static_cast<char>(0x80 | (cp & 0x3F));
                }
            }
            out = Value(std::move(s));
        }
        return true;
    }
    case 0x8: {
        // UIDs (keyed archives) are read as integers.
        const unsigned width = low + 1;
        if (width > 8 || !fits(pos, width))
            return fail("bad or truncated UID");
        out = Value(static_cast<long long>(be(static_cast<std::size_t>(pos), width)));
        return true;
    }
    case 0xA:
    case 0xB:
    case 0xC:
    case 0xD: {
        std::uint64_t n = 0;
        if (!count(pos, low, n))
            return false;
        // A dictionary stores n key references followed by n value references; arrays and sets
        // store n. Sets become vectors too.
        const std::uint64_t refs = high == 0xD ? 2 : 1;
        // The division comes first, so the product in fits() cannot overflow. It also bounds the
        // reserve() below by the file size.
        if (n > m_objectsEnd / refs / m_refSize || !fits(pos, n * refs * m_refSize))
            return fail("truncated container");
        if (depth >= PropertyList::kMaxDepth)
            return fail("containers nested deeper than " + std::to_string(PropertyList::kMaxDepth));
        m_inProgress[ref] = 1;
        auto refAt = [&](std::uint64_t i) { return be(static_cast<std::size_t>(pos + i * m_refSize), m_refSize); };
        bool ok = true;
        if (high != 0xD) {
            ValueVector vec;
            vec.reserve(static_cast<std::size_t>(n));
            for (std::uint64_t i = 0; ok && i < n; ++i) {
                vec.emplace_back();
                ok = object(refAt(i), depth + 1, vec.back());
            }
            out = Value(std::move(vec));
        } else {
            ValueMap map;
            for (std::uint64_t i = 0; ok && i < n; ++i) {
                Value key, value;
                // The value belonging to key i is found n references further on.
                ok = object(refAt(i), depth + 1, key) && object(refAt(n + i), depth + 1, value);
                if (ok && !key.isString())
                    ok = fail("dictionary key that is not a string");
                if (ok)
                    map.insert_or_assign(key.asString(), std::move(value));
            }
            out = Value(std::move(map));
        }
        // Cleared once the members are done, so siblings may share this container. Left set, a
        // second reference to it would be reported as a cycle.
        m_inProgress[ref] = 0;
        return ok;
    }
    default:
        return fail("unknown object marker");
    }
}

} // namespace

// Six bytes decide the format, while the binary reader asks for the full "bplist00". Another
// binary version is therefore reported as a bad binary list, not as bad XML.
std::optional<Value> PropertyList::parse(const std::uint8_t* bytes, std::size_t size, const std::string& nameForLog)
{
    if (size >= 6 && std::memcmp(bytes, "bplist", 6) == 0)
        return parseBinary(bytes, size, nameForLog);
    return parseXml(std::string_view(reinterpret_cast<const char*>(bytes), size), nameForLog);
}

std::optional<Value> PropertyList::parse(std::string_view bytes, const std::string& nameForLog)
{
    return parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nameForLog);
}

std::optional<Value> PropertyList::parseXml(std::string_view text, const std::string& nameForLog)
{
    if (trim(text).empty()) {
        log("PropertyList: %s: empty file", nameForLog.c_str());
        return std::nullopt;
    }
    // No DTD is ever read: pugixml skips the DOCTYPE and knows only the
    // predefined entities, so nothing is fetched and nothing expands.
    pugi::xml_document doc;
    // CDATA is kept, entities are decoded and line ends become \n. White space between elements is
    // dropped, but text of blanks alone is kept when it is the only child, so a string holding one
    // space survives.
    const unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_auto);
    if (!result) {
        log("PropertyList: %s: not well-formed XML (%s at byte %lld)", nameForLog.c_str(), result.description(),
            static_cast<long long>(result.offset));
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        log("PropertyList: %s: no root element", nameForLog.c_str());
        return std::nullopt;
    }
    pugi::xml_node top = root;
    // The plist wrapper is optional: a bare dict or array as the root is read as the top object.
    // Inside the wrapper the first element is taken.
    if (std::strcmp(root.name(), "plist") == 0) {
        top = root.first_child();
        while (top && top.type() != pugi::node_element)
            top = top.next_sibling();
        // An empty plist is a valid null value, unlike the nullopt of a failure. writeXml produces
        // this form for null.
        if (!top)
            return Value();
    }
    XmlReader reader;
    Value out;
    if (!reader.read(top, 0, out)) {
        log("PropertyList: %s: %s", nameForLog.c_str(), reader.error.c_str());
        return std::nullopt;
    }
    return out;
}

std::optional<Value> PropertyList::parseBinary(const std::uint8_t* bytes, std::size_t size,
                                               const std::string& nameForLog)
{
    BinaryReader reader(bytes, size);
    Value out;
    if (!reader.read(out)) {
        log("PropertyList: %s: %s", nameForLog.c_str(), reader.error.c_str());
        return std::nullopt;
    }
    return out;
}

std::string PropertyList::writeXml(const Value& value)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    if (value.isNull()) {
        out += "<plist version=\"1.0\"/>\n";
        return out;
    }
    out += "<plist version=\"1.0\">\n";
    writeElement(out, value, 0);
    out += "</plist>\n";
    return out;
}

// Gives UTC text in whole seconds, so a fraction is lost when a date is written and read back.
std::string PropertyList::formatDate(double secondsSince1970)
{
    // The format knows whole seconds of the years 1 to 9999.
    constexpr double kFirst = -62135596800.0; // 0001-01-01T00:00:00Z
    constexpr double kLast = 253402300799.0;  // 9999-12-31T23:59:59Z
    // Rounds down on both sides of 1970, so -0.5 is 1969-12-31T23:59:59Z. NaN becomes 1970-01-01.
    double s = std::isnan(secondsSince1970) ? 0.0 : std::floor(secondsSince1970);
    // Has to come before the conversion to an integer, which is undefined for values out of range,
    // infinities included. It also keeps the year to four digits.
    s = std::min(std::max(s, kFirst), kLast);
    const auto total = static_cast<std::int64_t>(s);
    std::int64_t days = total / 86400, rest = total % 86400;
    // The remainder of a negative total is negative: -1 gives day 0 and rest -1, corrected to day
    // -1 and 86399, which is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(y), m, d,
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                  static_cast<long long>(rest % 60));
    return buf;
}

// Each part is tried only after the separator before it, and parts left out keep their defaults,
// so "2001" means 2001-01-01T00:00:00Z, or 978307200. Outer white space is not accepted; the XML
// reader trims first.
std::optional<double> PropertyList::parseDate(std::string_view text)
{
    // YYYY[-MM[-DD[THH[:MM[:SS[.fff]]]]]][Z], the forms plist tools write.
    std::size_t pos = 0;
    // Takes exactly this many digits and moves pos only on success, so "2001-1" is refused.
    auto number = [&](std::size_t digits, int& out) {
        if (pos + digits > text.size())
            return false;
        out = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            char c = text[pos + i];
            if (c < '0' || c > '9')
                return false;
            out = out * 10 + (c - '0');
        }
        pos += digits;
        return true;
    };
    auto next = [&](char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double fraction = 0.0;
    if (!number(4, year))
        return std::nullopt;
    if (next('-')) {
        if (!number(2, month))
            return std::nullopt;
        if (next('-')) {
            if (!number(2, day))
                return std::nullopt;
            if (next('T')) {
                if (!number(2, hour))
                    return std::nullopt;
                if (next(':')) {
                    if (!number(2, minute))
                        return std::nullopt;
                    if (next(':')) {
                        if (!number(2, second))
                            return std::nullopt;
                        if (next('.')) {
                            double scale = 0.1;
                            std::size_t start = pos;
                            // Each digit weighs a tenth of the one before: ".25" adds 0.2 and
                            // 0.05. A point without digits is refused below.
                            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                                fraction += (text[pos] - '0') * scale;
                                scale /= 10;
                                ++pos;
                            }
                            if (pos == start)
                                return std::nullopt;
                        }
                    }
                }
            }
        }
    }
    next('Z');
    // Whatever is left over makes the text invalid, including a zone offset such as "+01:00".
    // Times are taken as UTC with or without the "Z".
    if (pos != text.size())
        return std::nullopt;
    // Second 60 is let through for leap seconds and simply runs on: 23:59:60 equals 00:00:00 of
    // the next day.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second) + fraction;
}

} // namespace eng
