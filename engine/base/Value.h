// Property-list values: the dictionaries, arrays and scalars that data files
// and the profile are made of. Numbers coerce freely on read, as data files
// mix integer and real for the same key.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;
using ByteVector = std::vector<std::uint8_t>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Vector, Map };

    Value() = default;
    Value(bool b);
    Value(int i);
    Value(unsigned i);
    Value(long i);
    Value(long long i);
    Value(unsigned long i);
    Value(double d);
    Value(float f);
    Value(const char* s);
    Value(std::string s);
    Value(ValueVector v);
    Value(ValueMap m);
    static Value data(ByteVector bytes);
    // Seconds since 1970-01-01 UTC.
    static Value date(double seconds);

    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Real; }
    bool isString() const { return m_type == Type::String; }
    bool isMap() const { return m_type == Type::Map; }
    bool isVector() const { return m_type == Type::Vector; }

    // Coercing reads: numbers, bools and numeric strings convert; anything
    // else gives 0, false or the empty string.
    bool asBool() const;
    int asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // Container access; on a value of another type these give an empty
    // container (the const forms) or turn the value into one (the others).
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();
    const ByteVector& asData() const;
    double asDate() const;

    // Map lookup; a missing key or a non-map gives a null value.
    const Value& operator[](const std::string& key) const;
    const Value& at(std::size_t index) const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value Null;

private:
    void clear();
    void copyFrom(const Value& o);

    Type m_type = Type::Null;
    union {
        bool b;
        std::int64_t i;
        double d;
    } m_num{};
    std::string m_str;
    std::unique_ptr<ValueVector> m_vec;
    std::unique_ptr<ValueMap> m_map;
    std::unique_ptr<ByteVector> m_data;
};

// Convenience lookups on maps with defaults.
const Value& valueFor(const ValueMap& m, const std::string& key);

} // namespace eng
