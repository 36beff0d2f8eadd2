// Property lists: the XML form (read and written) and the binary "bplist00"
// form (read), turned into and out of Values. Readers never trust their input:
// nesting, object counts, offsets and references are checked, and a failure
// gives none and one log line naming the file.
#pragma once

#include "engine/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class PropertyList {
public:
    // Containers nested deeper than this are refused.
    static constexpr int kMaxDepth = 64;

    // Reads either form (the binary one is recognised by its "bplist00"
    // header). `nameForLog` names the file in the failure's log line.
    static std::optional<Value> parse(const std::uint8_t* bytes, std::size_t size, const std::string& nameForLog);
    static std::optional<Value> parse(std::string_view bytes, const std::string& nameForLog);

    static std::optional<Value> parseXml(std::string_view text, const std::string& nameForLog);
    static std::optional<Value> parseBinary(const std::uint8_t* bytes, std::size_t size, const std::string& nameForLog);

    // A complete XML document (`<plist version="1.0">`) that other tools read.
    // Plist XML has no null: null values inside containers are left out, and a
    // null at the top gives an empty plist element. Dates are written in whole
    // seconds, as the format has no fractions.
    static std::string writeXml(const Value& value);

    // Dates in plists are ISO 8601 UTC ("2024-03-01T12:00:00Z"); Values keep
    // seconds since 1970. Exposed for the tests and the writers of dates.
    static std::string formatDate(double secondsSince1970);
    static std::optional<double> parseDate(std::string_view text);
};

} // namespace eng
