/*
 * Implements a tagged value whose type says whether the number union, the string or one of three
 * owned heap containers holds the content. Const reads convert what they can and otherwise give a
 * zero, an empty result or the shared Null, while the non-const container getters change the value
 * itself. Copies are deep; moves take over the containers and leave the source null.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {

const Value Value::Null;

namespace {
// The const getters return references, so their fallbacks must outlive the call; a local container
// would dangle.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ByteVector kEmptyData;
} // namespace

Value::Value(bool b) : m_type(Type::Bool) { m_num.b = b; }
Value::Value(int i) : m_type(Type::Integer) { m_num.i = i; }
Value::Value(unsigned i) : m_type(Type::Integer) { m_num.i = i; }
Value::Value(long i) : m_type(Type::Integer) { m_num.i = i; }
Value::Value(long long i) : m_type(Type::Integer) { m_num.i = i; }
Value::Value(unsigned long i) : m_type(Type::Integer) { m_num.i = static_cast<std::int64_t>(i); }
Value::Value(double d) : m_type(Type::Real) { m_num.d = d; }
Value::Value(float f) : m_type(Type::Real) { m_num.d = f; }
// A null pointer becomes an empty string, since std::string cannot be built from null. The value
// is still of type String, so isNull() is false.
Value::Value(const char* s) : m_type(Type::String), m_str(s ? s : "") {}
Value::Value(std::string s) : m_type(Type::String), m_str(std::move(s)) {}
Value::Value(ValueVector v) : m_type(Type::Vector), m_vec(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap m) : m_type(Type::Map), m_map(std::make_unique<ValueMap>(std::move(m))) {}

Value Value::data(ByteVector bytes)
{
    Value v;
    v.m_type = Type::Data;
    v.m_data = std::make_unique<ByteVector>(std::move(bytes));
    return v;
}

Value Value::date(double seconds)
{
    Value v;
    v.m_type = Type::Date;
    v.m_num.d = seconds;
    return v;
}

Value::Value(const Value& o) { copyFrom(o); }
Value::Value(Value&& o) noexcept
    : m_type(o.m_type), m_num(o.m_num), m_str(std::move(o.m_str)), m_vec(std::move(o.m_vec)), m_map(std::move(o.m_map)),
      m_data(std::move(o.m_data))
{
    // The containers have been moved out, so the old tag would be wrong: a source still marked
    // Vector would make the non-const asValueVector() dereference a null pointer.
    o.m_type = Type::Null;
}

Value& Value::operator=(const Value& o)
{
    if (this != &o) {
        // The copy is complete before anything here changes, so a failed allocation leaves this
        // value intact. It also allows assigning a value's own child to it, as the child is copied
        // before its container is destroyed.
        Value tmp(o);
        *this = std::move(tmp);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept
{
    if (this != &o) {
        m_type = o.m_type;
        m_num = o.m_num;
        m_str = std::move(o.m_str);
        m_vec = std::move(o.m_vec);
        m_map = std::move(o.m_map);
        m_data = std::move(o.m_data);
        o.m_type = Type::Null;
    }
    return *this;
}

Value::~Value() = default;

void Value::clear()
{
    m_type = Type::Null;
    m_num.i = 0;
    m_str.clear();
    m_vec.reset();
    m_map.reset();
    m_data.reset();
}

// Called only from the copy constructor, where the containers start out empty; members that o
// lacks are therefore not reset here.
void Value::copyFrom(const Value& o)
{
    m_type = o.m_type;
    m_num = o.m_num;
    m_str = o.m_str;
    if (o.m_vec)
        m_vec = std::make_unique<ValueVector>(*o.m_vec);
    if (o.m_map)
        m_map = std::make_unique<ValueMap>(*o.m_map);
    if (o.m_data)
        m_data = std::make_unique<ByteVector>(*o.m_data);
}

bool Value::asBool() const
{
    switch (m_type) {
    case Type::Bool: return m_num.b;
    case Type::Integer: return m_num.i != 0;
    case Type::Real: return m_num.d != 0.0;
    // The words are case-sensitive: "True" is not among them and reads as 0, so it gives false.
    // Numeric text counts by value: "2" is true and "0" is false.
    case Type::String: return m_str == "true" || m_str == "YES" || m_str == "yes" || (asDouble() != 0.0);
    default: return false;
    }
}

double Value::asDouble() const
{
    switch (m_type) {
    case Type::Bool: return m_num.b ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(m_num.i);
    case Type::Real:
    case Type::Date: return m_num.d;
    case Type::String: {
        const char* s = m_str.c_str();
        char* end = nullptr;
        double d = std::strtod(s, &end);
        // strtod reads a leading number and ignores the rest, so "12px" gives 12. When it finds no
        // number it leaves end at the start, which gives 0.
        return end == s ? 0.0 : d;
    }
    default: return 0.0;
    }
}

std::int64_t Value::asInt64() const
{
    switch (m_type) {
    case Type::Bool: return m_num.b ? 1 : 0;
    case Type::Integer: return m_num.i;
    case Type::Real:
    case Type::String: {
        double d = asDouble();
        // Converting a NaN or an out-of-range double to an integer is undefined, so non-finite
        // values give 0 and huge ones are clamped below. The bound 9.2e18 sits just under the
        // 64-bit limit of about 9.223e18.
        if (!std::isfinite(d))
            return 0;
        if (d >= 9.2e18)
            return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<std::int64_t>::min();
        // The fraction is dropped toward zero: -2.7 gives -2. Strings pass through double as well,
        // so whole numbers beyond 2^53 can lose their last digits.
        return static_cast<std::int64_t>(d);
    }
    default: return 0;
    }
}

int Value::asInt() const
{
    std::int64_t v = asInt64();
    // Clamps instead of wrapping: with a 32-bit int, 3000000000 reads as 2147483647.
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const
{
    switch (m_type) {
    case Type::String: return m_str;
    case Type::Bool: return m_num.b ? "true" : "false";
    case Type::Integer: return std::to_string(m_num.i);
    case Type::Real: {
        char buf[64];
        // Writes the shortest text that reads back as the same double, whatever the locale: 0.1
        // gives "0.1" and 2.0 gives "2". No terminator is written, so the string is built up to
        // res.ptr.
        auto res = std::to_chars(buf, buf + sizeof buf, m_num.d);
        return std::string(buf, res.ptr);
    }
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const { return m_vec ? *m_vec : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return m_map ? *m_map : kEmptyMap; }
const ByteVector& Value::asData() const { return m_data ? *m_data : kEmptyData; }
// Strict, unlike the numeric reads: an Integer or Real gives 0 here, although asDouble() does read
// a Date.
double Value::asDate() const { return m_type == Type::Date ? m_num.d : 0.0; }

ValueVector& Value::asValueVector()
{
    if (m_type != Type::Vector) {
        // Drops the former content, so calling this on a string or map loses it. Use the const
        // form to look without changing the value.
        clear();
        m_type = Type::Vector;
        m_vec = std::make_unique<ValueVector>();
    }
    return *m_vec;
}

ValueMap& Value::asValueMap()
{
    if (m_type != Type::Map) {
        clear();
        m_type = Type::Map;
        m_map = std::make_unique<ValueMap>();
    }
    return *m_map;
}

// The reference points into the map and lasts only as long as that entry; copy the value to keep
// it longer.
const Value& Value::operator[](const std::string& key) const
{
    if (!m_map)
        return Null;
    auto it = m_map->find(key);
    return it == m_map->end() ? Null : it->second;
}

const Value& Value::at(std::size_t index) const
{
    if (!m_vec || index >= m_vec->size())
        return Null;
    return (*m_vec)[index];
}

bool Value::operator==(const Value& o) const
{
    // Nothing is coerced here: Integer 1 and Real 1.0 are unequal although asInt() gives 1 for
    // both.
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case Type::Null: return true;
    case Type::Bool: return m_num.b == o.m_num.b;
    case Type::Integer: return m_num.i == o.m_num.i;
    case Type::Real:
    case Type::Date: return m_num.d == o.m_num.d;
    case Type::String: return m_str == o.m_str;
    case Type::Data: return asData() == o.asData();
    // Containers compare element by element through this same operator, so nested values follow
    // the same strict type rule.
    case Type::Vector: return asValueVector() == o.asValueVector();
    case Type::Map: return asValueMap() == o.asValueMap();
    }
    return false;
}

const Value& valueFor(const ValueMap& m, const std::string& key)
{
    // Uses find because the map's own operator[] would insert a missing key and cannot be called
    // on a const map.
    auto it = m.find(key);
    return it == m.end() ? Value::Null : it->second;
}

} // namespace eng
