/*
 * Exercises the property list reader and writer by round trips, by files from other tools and by
 * deliberately broken input. Values built in memory go out through writeXml and come back through
 * parse, which takes XML and binary text alike and gets a name to put in its log line. Binary
 * input is assembled byte by byte by a small builder, so the tests can produce files that no
 * ordinary writer would. The failure tests share one contract: parse yields nothing and logs
 * exactly one line that holds the file name and the reason.
 */
#include "engine/io/PropertyList.h"

#include "IoTestSupport.h"
#include "engine/base/Log.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

using namespace eng;

namespace {

// Takes ints so that character literals and byte values can stand in one list. The cast keeps the
// low eight bits, so an entry above 255 would be silently cut.
ByteVector bytesOf(std::initializer_list<int> list)
{
    ByteVector out;
    for (int b : list)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// Everything our values can hold that XML plists carry exactly.
Value sampleValue(bool withControlCharacters)
{
    // A map in a vector in a map, with mixed kinds side by side, so that writer and reader must
    // each recurse through both container types.
    ValueMap inner{{"Deep", Value(ValueVector{Value(ValueMap{{"a", Value(1)}}), Value("two"), Value(3.5)})}};
    // The values sit at the edges of each kind. Strings carry markup, the sequence that would end
    // a CDATA section, multi-byte characters and outer spaces that a trimming reader would lose.
    // Numbers include both ends of long long, the smallest denormal double and an infinity. Dates
    // are whole seconds because formatDate drops fractions, which would break the comparison after
    // a round trip.
    ValueMap m{
        {"String", Value("Mungo")},
        {"Markup & <keys> \"quoted\"", Value("a < b && c > d ]]>")},
        {"Unicode", Value("caf\xC3\xA9 \xE7\x8C\xAB \xF0\x9F\x98\x80")},
        {"Whitespace", Value("  lead\ttab\nline  ")},
        {"OnlySpaces", Value("   ")},
        {"Empty", Value("")},
        {"Int", Value(-42)},
        {"IntMax", Value(std::numeric_limits<long long>::max())},
        {"IntMin", Value(std::numeric_limits<long long>::min())},
        {"Real", Value(0.1)},
        {"RealBig", Value(1e300)},
        {"RealDenormal", Value(5e-324)},
        {"RealInf", Value(-std::numeric_limits<double>::infinity())},
        {"RealWhole", Value(2.0)},
        {"True", Value(true)},
        {"False", Value(false)},
        {"Date", Value::date(1709296245.0)},
        {"DateBefore1970", Value::date(-86400.0 * 365)},
        {"Data", Value::data(bytesOf({0, 1, 2, 0xFF, 0x80}))},
        {"DataLong", Value::data(ByteVector(300, 0xA5))},
        {"DataEmpty", Value::data({})},
        {"EmptyMap", Value(ValueMap{})},
        {"EmptyVector", Value(ValueVector{})},
        {"Nested", Value(inner)},
    };
    // XML 1.0 has no legal way to write the bell and escape characters, and a parser turns a raw
    // carriage return and line feed into a single line feed. Our own reader and writer must still
    // carry them, but another tool could refuse the document, so the caller chooses.
    if (withControlCharacters)
        m.emplace("Control", Value("cr\r\nbell\x07 esc\x1b"));
    return Value(m);
}

// The path is passed on as the name for the log. A file that cannot be opened reads as an empty
// string, so a missing fixture shows up as a failed parse and not as an exception.
std::optional<Value> parseFile(const std::string& path)
{
    const std::string bytes = iotest::readFile(path);
    return PropertyList::parse(bytes, path);
}

bool haveProgram(const char* path)
{
    // The shell's test command exits with 0 when the file exists and may be executed. The path
    // goes into the command unquoted, so it must hold no spaces or shell characters.
    return std::system((std::string("test -x ") + path).c_str()) == 0;
}

} // namespace

TEST(PropertyList, XmlRoundTripIsExact)
{
    // Control characters are included here because both directions of the trip run through our own
    // code.
    const Value v = sampleValue(true);
    const std::string xml = PropertyList::writeXml(v);
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
    auto back = PropertyList::parse(xml, "roundtrip");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
    // Writing what was read gives the same document again.
    EXPECT_EQ(PropertyList::writeXml(*back), xml);

    // NaN compares unequal to itself, so it would spoil the equality check on the whole sample. It
    // gets its own trip and is tested with isnan.
    auto nan = PropertyList::parse(PropertyList::writeXml(Value(std::nan(""))), "nan");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(nan->asDouble()));

    // The root need not be a dictionary: an array straight under the plist element has to survive
    // as well.
    ValueVector top{Value(1), Value("x")};
    EXPECT_EQ(*PropertyList::parse(PropertyList::writeXml(Value(top)), "array"), Value(top));
}

TEST(PropertyList, WrittenXmlIsReadByOtherTools)
{
    // Each tool reads our XML and writes it back as a binary plist, which we
    // read and compare: the whole value survives the trip through the tool.
    iotest::TempDir dir;
    const Value v = sampleValue(false);
    iotest::writeFile(dir / "ours.plist", PropertyList::writeXml(v));
    // Each command ends with a space because the quoted paths are appended to it. The Python
    // program is itself wrapped in single quotes, so its own strings use double quotes. With -c,
    // sys.argv[1] is the input path and sys.argv[2] the output path.
    struct Tool {
        const char* program;
        std::string command;
    } tools[] = {
        {"/usr/bin/python3", "/usr/bin/python3 -c 'import plistlib,sys; "
                             "plistlib.dump(plistlib.load(open(sys.argv[1],\"rb\")), open(sys.argv[2],\"wb\"), "
                             "fmt=plistlib.FMT_BINARY)' "},
        {"/usr/bin/plistutil", "/usr/bin/plistutil -f bin -i "},
    };
    // Counts the tools that were really tried. Without it a machine that has neither would report
    // a pass although nothing had been checked.
    int ran = 0;
    for (const Tool& tool : tools) {
        if (!haveProgram(tool.program))
            continue;
        ++ran;
        SCOPED_TRACE(tool.program);
        // Both tools write to the same name. The exit status is asserted before the file is read,
        // so a tool that reports failure cannot pass on the output of the one before it.
        const std::string out = dir / "tool.bplist";
        std::string cmd = tool.command + "'" + (dir / "ours.plist") + "' ";
        // plistutil wants its output path after -o, while the Python one-liner takes it as a
        // second plain argument.
        cmd += std::string(tool.program).find("plistutil") != std::string::npos ? "-o '" + out + "'" : "'" + out + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        auto back = parseFile(out);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, v);
    }
    if (ran == 0)
        GTEST_SKIP() << "neither python3 nor plistutil is installed";
}

TEST(PropertyList, ReadsFilesWrittenByOtherTools)
{
    // python.plist and python.bplist come from plistlib, plistutil.* from
    // plistutil converting the same dictionary.
    for (const char* name : {"python.plist", "python.bplist", "plistutil.plist", "plistutil.bplist"}) {
        SCOPED_TRACE(name);
        // A new capture for every fixture, so that the check for silence below concerns this file
        // alone. Reading a valid file must not log anything, not even a warning.
        LogCapture log;
        auto v = parseFile(iotest::fixture(name));
        ASSERT_TRUE(v);
        EXPECT_TRUE(log.lines().empty());
        const Value& m = *v;
        EXPECT_EQ(m["Name"].asString(), "Mungo");
        EXPECT_EQ(m["Unicode"].asString(), "caf\xC3\xA9 \xE7\x8C\xAB \xF0\x9F\x98\x80");
        EXPECT_EQ(m["Escaped <&> \"key\""].asString(), "a < b & c > d");
        // Forty characters do not fit the four-bit length in a binary object marker, which goes up
        // to 14, so the binary fixtures exercise the separate length integer here.
        EXPECT_EQ(m["Long string over fifteen chars"].asString(), std::string(40, 'x'));
        EXPECT_EQ(m["Negative"], Value(-42));
        EXPECT_EQ(m["Big"], Value(std::numeric_limits<long long>::max()));
        EXPECT_EQ(m["Small"], Value(std::numeric_limits<long long>::min()));
        // This number is one below 2^64 and too large for a signed 64-bit integer. It is therefore
        // compared as a double, where the nearest value is 2^64 itself.
        EXPECT_DOUBLE_EQ(m["Huge"].asDouble(), 18446744073709551615.0);
        EXPECT_EQ(m["Pi"], Value(3.141592653589793));
        EXPECT_EQ(m["Tiny"], Value(1e-300));
        EXPECT_EQ(m["Yes"], Value(true));
        EXPECT_EQ(m["No"], Value(false));
        EXPECT_EQ(m["When"], Value::date(1709296245.0)); // 2024-03-01T12:30:45Z
        // Holds the bytes 0 to 199 in order, so a lost, swapped or sign-extended byte would show.
        // At 200 bytes the length again exceeds the short form.
        ByteVector blob(200);
        for (int i = 0; i < 200; ++i)
            blob[i] = static_cast<std::uint8_t>(i);
        EXPECT_EQ(m["Blob"], Value::data(blob));
        EXPECT_EQ(m["Empty dict"], Value(ValueMap{}));
        EXPECT_EQ(m["Empty array"], Value(ValueVector{}));
        // The size is asserted first, so that index 19 below is known to exist.
        ASSERT_EQ(m["Nested"]["List"].asValueVector().size(), 20u);
        EXPECT_EQ(m["Nested"]["List"].at(19), Value(19));
        EXPECT_EQ(m["Nested"]["Inner"]["Deep"].at(0)["a"], Value(1));
        EXPECT_EQ(m["Nested"]["Inner"]["Deep"].at(2), Value(3.5));
        EXPECT_EQ(m["Whitespace"].asString(), "  padded\twith\ttabs\nand lines  ");
    }
    auto withUid = parseFile(iotest::fixture("python.bplist"));
    EXPECT_EQ((*withUid)["Ref"], Value(7)); // a UID reads as its number

    // 400 distinct objects need two-byte object references.
    auto wide = parseFile(iotest::fixture("python_wide.bplist"));
    ASSERT_TRUE(wide);
    // One-byte references can name 256 objects at most. Checking the last element as well as the
    // size shows that the references past that limit still lead to the right objects.
    ASSERT_EQ((*wide)["Values"].asValueVector().size(), 400u);
    EXPECT_EQ((*wide)["Values"].at(399), Value(399007));
}

TEST(PropertyList, ReadsTheQuirksOfHandWrittenFiles)
{
    // These oddities count as valid input: the file must load without a single log line.
    LogCapture log;
    auto v = parseFile(iotest::fixture("quirks.plist"));
    ASSERT_TRUE(v);
    EXPECT_TRUE(log.lines().empty());
    const Value& m = *v;
    EXPECT_EQ(m["emptyArray"], Value(ValueVector{}));
    EXPECT_EQ(m["emptyDict"], Value(ValueMap{}));
    // An integer element without content reads as 0, whereas one with stray letters fails the
    // whole document in the damaged-file test below.
    EXPECT_EQ(m["emptyInteger"], Value(0));
    EXPECT_EQ(m["emptyString"], Value(""));
    // Mixed kinds for numbers coerce on read.
    EXPECT_EQ(m["speed"].asInt(), 240);
    EXPECT_FLOAT_EQ(m["speedVariance"].asFloat(), 12.0f);
    EXPECT_EQ(m["angle"], Value(-350.0));
    EXPECT_EQ(m["hex"], Value(31));
    EXPECT_EQ(m["cdata"].asString(), "<not markup> & more");
    EXPECT_EQ(m["entities"].asString(), "<&>\"'\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(m["spaces"].asString(), "   ");
    EXPECT_EQ(m["data"], Value::data(bytesOf({'H', 'e', 'l', 'l', 'o'})));
    // A date without a time means midnight UTC, here 2001-01-01, which is 978307200 seconds after
    // 1970.
    EXPECT_EQ(m["dateOnly"], Value::date(978307200.0));
    EXPECT_EQ(m["frame"].asString(), "{{2, 125}, {85, 121}}");
}

TEST(PropertyList, DatesFollowIso8601)
{
    // Each pair is checked in both directions. The rows cover the epoch, the last second of a leap
    // day, a time before 1970 that must come out negative, and the first and last years that four
    // digits can hold. All are whole seconds that a double holds exactly, so plain equality is
    // enough.
    struct Case {
        const char* text;
        double seconds;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2001-01-01T00:00:00Z", 978307200},
        {"2024-02-29T23:59:59Z", 1709251199},
        {"1969-12-31T23:59:59Z", -1},
        {"0001-01-01T00:00:00Z", -62135596800.0},
        {"9999-12-31T23:59:59Z", 253402300799.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PropertyList::formatDate(c.seconds), c.text);
        EXPECT_EQ(PropertyList::parseDate(c.text), c.seconds);
    }
    // A missing day counts as the first of the month: 1709251200 is 2024-03-01 at midnight, one
    // second after the leap day case above.
    EXPECT_EQ(PropertyList::parseDate("2024-03"), 1709251200.0);
    EXPECT_EQ(PropertyList::parseDate("2024-03-01T12:00:00.25Z"), 1709294400.25);
    // Fractions are accepted on reading but dropped on writing, so 0.75 comes out as the epoch
    // itself. A date with a fraction therefore does not survive a round trip unchanged.
    EXPECT_EQ(PropertyList::formatDate(0.75), "1970-01-01T00:00:00Z");
    // In order: nothing at all, a two-digit year, month 13, hour 24, a space in place of the T,
    // and text left over after the closing Z.
    for (const char* bad : {"", "24-03-01", "2024-13-01T00:00:00Z", "2024-03-01T24:00:00Z", "2024-03-01 12:00:00Z",
                            "2024-03-01T12:00:00ZZ"})
        EXPECT_FALSE(PropertyList::parseDate(bad)) << bad;
}

TEST(PropertyList, DamagedXmlFailsWithOneLineNamingTheFile)
{
    const std::string good = iotest::readFile(iotest::fixture("python.plist"));
    // The two strings straddle the limit: kMaxDepth nested arrays must load and one more must
    // fail. The plist element around them does not count as a level.
    std::string deep, deepOk;
    for (int i = 0; i < PropertyList::kMaxDepth + 1; ++i)
        deep += "<array>";
    for (int i = 0; i < PropertyList::kMaxDepth + 1; ++i)
        deep += "</array>";
    for (int i = 0; i < PropertyList::kMaxDepth; ++i)
        deepOk += "<array>";
    for (int i = 0; i < PropertyList::kMaxDepth; ++i)
        deepOk += "</array>";
    // The reason is a fragment of the expected message, not the whole of it, so the wording around
    // it may change. The text is a std::string because the binary junk begins with a zero byte,
    // which would end a C string at once.
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"blank", " \n\t", "empty"},
        {"truncated", good.substr(0, good.size() / 2), "well-formed"},
        {"binary junk", std::string("\x00\x01\x02\xFF garbage", 12), "well-formed"},
        {"unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>", "unknown element <float>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "no value"},
        {"two keys", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>", "another key"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>", "where a <key> belongs"},
        {"bad integer", "<plist><integer>12abc</integer></plist>", "bad integer"},
        {"bad real", "<plist><real>1.2.3</real></plist>", "bad real"},
        {"bad date", "<plist><date>yesterday</date></plist>", "bad date"},
        {"bad base64", "<plist><data>SGV$sbG8=</data></plist>", "bad base64"},
        {"markup in a string", "<plist><string>a<b/>c</string></plist>", "unexpected <b>"},
        {"too deep", "<plist>" + deep + "</plist>", "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, so the count of one below is the number of lines this parse
        // alone produced.
        LogCapture log;
        EXPECT_FALSE(PropertyList::parse(c.text, "levels/bad.plist"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("levels/bad.plist"));
        EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0];
    }
    EXPECT_TRUE(PropertyList::parse("<plist>" + deepOk + "</plist>", "deep-enough"));
}

TEST(PropertyList, NoDocumentTypeIsFetchedAndNoEntityExpands)
{
    // The document declares one entity that points to a local file and one that would unfold into
    // ten copies of another. If either were followed, the strings below would hold the host name
    // or a long run of letters. The declarations do not make the document fail, since parse must
    // still return both strings.
    const std::string text = "<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE plist SYSTEM \"file:///etc/hostname\" [\n"
                             "  <!ENTITY host SYSTEM \"file:///etc/hostname\">\n"
                             "  <!ENTITY lol \"lollollollollollollollollollol\">\n"
                             "  <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                             "]>\n"
                             "<plist version=\"1.0\"><array><string>&host;</string><string>&lol2;</string></array>"
                             "</plist>";
    LogCapture log;
    auto v = PropertyList::parse(text, "entities.plist");
    ASSERT_TRUE(v);
    // Unknown entities stay as written text; nothing is read or expanded.
    EXPECT_EQ(v->at(0).asString(), "&host;");
    EXPECT_EQ(v->at(1).asString(), "&lol2;");
}

// ------------------------------------------------------------ binary plists

namespace {

// Builds binary plists object by object, with any reference and offset size.
struct Bplist {
    // The raw bytes of each object. An object's index in this vector is the number by which
    // references name it.
    std::vector<std::string> objects;
    // Used at the moment refs or array is called, so it must be set before the containers are
    // built. A later change alters the trailer byte but not the references already encoded.
    // offsetSize, in contrast, is first read in build.
    unsigned refSize = 1;
    unsigned offsetSize = 1;
    // Index of the root object. The default of 0 means that the first object added is the root.
    std::uint64_t top = 0;
    // Zero means that the trailer states the true number of objects. Another value makes it lie,
    // for the tests on damaged files.
    std::uint64_t countOverride = 0;

    // Big-endian bytes of v, filled from the last one backwards: be(256, 2) gives 01 00. Bits that
    // do not fit into n bytes are dropped, so with an offset size of 1 every object must start
    // below byte 256.
    static std::string be(std::uint64_t v, unsigned n)
    {
        std::string s(n, '\0');
        for (unsigned i = 0; i < n; ++i)
            s[n - 1 - i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    }
    // Returns the index of the new object, which is what refs and array expect.
    std::size_t add(std::string raw)
    {
        objects.push_back(std::move(raw));
        return objects.size() - 1;
    }
    static std::string withCount(int high, std::uint64_t n)
    {
        // A count up to 14 shares the marker byte with the kind. The low nibble 15 announces that
        // an eight-byte integer follows: for a 16-character ASCII string the bytes are 5F, 13 and
        // then 16 in eight bytes. The count is not tied to any content, which lets tests claim
        // sizes that the file does not have.
        if (n < 15)
            return std::string(1, static_cast<char>((high << 4) | n));
        return std::string(1, static_cast<char>((high << 4) | 0xF)) + "\x13" + be(n, 8);
    }
    static std::string integer(std::int64_t v) { return "\x13" + be(static_cast<std::uint64_t>(v), 8); }
    static std::string ascii(const std::string& s) { return withCount(0x5, s.size()) + s; }
    std::string refs(std::initializer_list<std::size_t> list) const
    {
        std::string s;
        for (std::size_t r : list)
            s += be(r, refSize);
        return s;
    }
    std::string array(std::initializer_list<std::size_t> list) const
    {
        return withCount(0xA, list.size()) + refs(list);
    }
    std::string build() const
    {
        // The layout is header, objects, offset table, trailer. Each offset is noted just before
        // its object is appended, so it counts from the start of the file, header included.
        std::string out = "bplist00";
        std::vector<std::uint64_t> offsets;
        for (const std::string& o : objects) {
            offsets.push_back(out.size());
            out += o;
        }
        const std::uint64_t table = out.size();
        for (std::uint64_t off : offsets)
            out += be(off, offsetSize);
        // The trailer takes 32 bytes: six zeros, the two sizes, then object count, root index and
        // table position in eight bytes each. Its fixed length lets a reader find it from the end
        // of the file, so any cut destroys it.
        out += std::string(6, '\0');
        out += static_cast<char>(offsetSize);
        out += static_cast<char>(refSize);
        out += be(countOverride ? countOverride : objects.size(), 8);
        out += be(top, 8);
        out += be(table, 8);
        return out;
    }
};

} // namespace

TEST(PropertyList, BinaryReadsEveryObjectKindAndReferenceSize)
{
    // Eight is the widest size here, since the numbers are held in 64 bits. The same objects are
    // built for every width, so the expected values stay the same and only the encoding changes.
    for (unsigned size = 1; size <= 8; ++size) {
        SCOPED_TRACE(size);
        Bplist b;
        // Must come before the array and refs calls below, which encode with the current refSize.
        b.refSize = b.offsetSize = size;
        const auto kA = b.add(Bplist::ascii("a"));
        const auto one = b.add("\x10\x01");
        const auto kList = b.add(Bplist::ascii("list"));
        const auto yes = b.add("\x09");
        const auto kUtf16 = b.add(Bplist::ascii("utf16"));
        // "é😀" and an unpaired surrogate, as UTF-16 big-endian.
        const auto utf16 = b.add(std::string("\x64\x00\xE9\xD8\x3D\xDE\x00\xDC\x00", 9));
        const auto kReal = b.add(Bplist::ascii("real"));
        const auto real = b.add(std::string("\x22\x3F\xC0\x00\x00", 5)); // float 1.5
        const auto kDate = b.add(Bplist::ascii("date"));
        const auto date = b.add(std::string("\x33\x41\xD0\x00\x00\x00\x00\x00\x00", 9)); // 2^30 s after 2001
        const auto kData = b.add(Bplist::ascii("data"));
        const auto data = b.add(std::string("\x43\x01\x02\x03", 4));
        const auto kUid = b.add(Bplist::ascii("uid"));
        const auto uid = b.add(std::string("\x81\x01\x00", 3));
        const auto kLong = b.add(Bplist::ascii("sixteen chars..."));
        const auto small = b.add(std::string("\x11\xFF\xFE", 3)); // two-byte ints are unsigned
        // The object for 1 is also used directly as the value of key a, so shared objects must be
        // readable more than once.
        const auto list = b.add(b.array({one, yes, small}));
        // A dictionary holds all its key references first and then the value references in the
        // same order, so the two lists must stay aligned. The root is added last, which is why top
        // has to be set.
        const auto top =
            b.add(Bplist::withCount(0xD, 8) + b.refs({kA, kList, kUtf16, kReal, kDate, kData, kUid, kLong}) +
                  b.refs({one, list, utf16, real, date, data, uid, small}));
        b.top = top;
        const std::string bytes = b.build();
        LogCapture log;
        auto v = PropertyList::parse(bytes, "built.bplist");
        ASSERT_TRUE(v) << (log.lines().empty() ? "" : log.lines()[0]);
        const Value& m = *v;
        EXPECT_EQ(m["a"], Value(1));
        EXPECT_EQ(m["list"], Value(ValueVector{Value(1), Value(true), Value(65534)}));
        // The four UTF-16 units are 00E9, the pair D83D DE00, and a lone DC00. The pair becomes
        // one four-byte UTF-8 character, and the lone half becomes the replacement character EF BF
        // BD.
        EXPECT_EQ(m["utf16"].asString(), "\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD");
        EXPECT_EQ(m["real"], Value(1.5));
        // Binary dates count from 2001, so the reader has to add 978307200 to reach our seconds
        // since 1970.
        EXPECT_EQ(m["date"], Value::date(978307200.0 + 1073741824.0));
        EXPECT_EQ(m["data"], Value::data(bytesOf({1, 2, 3})));
        EXPECT_EQ(m["uid"], Value(256));
        EXPECT_EQ(m["sixteen chars..."], Value(65534));
    }
}

TEST(PropertyList, DamagedBinaryFailsCleanly)
{
    // An array that names the same object twice. It must load, so the cycle check may not reject
    // an object merely because it was seen before.
    auto simple = [] {
        Bplist b;
        b.add(b.array({1, 1}));
        b.add("\x09");
        return b;
    };
    const std::string good = simple().build();
    ASSERT_TRUE(PropertyList::parse(good, "good.bplist"));

    // Object i is an array whose one element is object i + 1, ending in a false value. The
    // argument is thus the number of nested arrays.
    auto deepChain = [](int depth) {
        Bplist b;
        for (int i = 0; i < depth; ++i)
            b.add(b.array({static_cast<std::size_t>(i + 1)}));
        b.add("\x08");
        return b.build();
    };
    // Each level refers twice to the next: 2^40 values from 80 bytes.
    Bplist bomb;
    for (std::size_t i = 0; i < 40; ++i)
        bomb.add(bomb.array({i + 1, i + 1}));
    bomb.add("\x09");

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"header only", "bplist00", "too short"},
        {"truncated", good.substr(0, good.size() - 5), ""},
        {"cycle",
         [] {
             // The array is object 0 and contains object 0.
             Bplist b;
             b.add(b.array({0}));
             return b.build();
         }(),
         "cycle"},
        {"cycle through a dict",
         [] {
             // The loop runs from dictionary 0 through its value, array 2, back to 0, so the check
             // has to follow both container kinds.
             Bplist b;
             b.add(Bplist::withCount(0xD, 1) + b.refs({1}) + b.refs({2}));
             b.add(Bplist::ascii("k"));
             b.add(b.array({0}));
             return b.build();
         }(),
         "cycle"},
        {"reference out of range",
         [] {
             Bplist b;
             b.add(b.array({9}));
             return b.build();
         }(),
         "out of range"},
        {"top out of range",
         [&] {
             // There are two objects, so index 7 names nothing.
             Bplist b = simple();
             b.top = 7;
             return b.build();
         }(),
         "top object"},
        {"count beyond the file",
         [&] {
             Bplist b = simple();
             b.countOverride = 1ull << 40;
             return b.build();
         }(),
         "object count"},
        {"array longer than the file",
         [] {
             // Claims 2^62 elements but holds none. The count must be checked against the bytes
             // present before any room is set aside for it.
             Bplist b;
             b.add(Bplist::withCount(0xA, 1ull << 62));
             return b.build();
         }(),
         "truncated container"},
        {"string longer than the file",
         [] {
             Bplist b;
             b.add(Bplist::withCount(0x6, 1ull << 62));
             return b.build();
         }(),
         "truncated"},
        {"key that is not a string",
         [] {
             // Object 1 is the integer 5 and serves as both key and value. It is fine as a value,
             // so the key position is what fails.
             Bplist b;
             b.add(Bplist::withCount(0xD, 1) + b.refs({1}) + b.refs({1}));
             b.add(Bplist::integer(5));
             return b.build();
         }(),
         "not a string"},
        {"unknown marker",
         [] {
             Bplist b;
             b.add("\x70");
             return b.build();
         }(),
         "unknown object marker"},
        {"bad reference size",
         [&] {
             // The references were already encoded in one byte inside simple, so this changes
             // nothing but the size stated in the trailer.
             Bplist b = simple();
             b.refSize = 9;
             return b.build();
         }(),
         "reference size"},
        {"too deep", deepChain(PropertyList::kMaxDepth + 1), "nested deeper"},
        {"shared references that explode", bomb.build(), "too many objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(PropertyList::parse(c.bytes, "saved/bad.bplist"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("saved/bad.bplist"));
        EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0];
    }
    // The counterpart to the too deep case: exactly kMaxDepth arrays still load.
    EXPECT_TRUE(PropertyList::parse(deepChain(PropertyList::kMaxDepth), "deep-enough.bplist"));

    // Every cut of a real file loses the trailer and fails cleanly.
    const std::string real = iotest::readFile(iotest::fixture("python.bplist"));
    // Gathers the lines of all the cuts, the empty one included. Each must log exactly once, so
    // the total has to equal the file's length.
    LogCapture quiet;
    for (std::size_t n = 0; n < real.size(); ++n)
        EXPECT_FALSE(PropertyList::parse(real.substr(0, n), "cut.bplist")) << n;
    EXPECT_EQ(quiet.lines().size(), real.size());
}
