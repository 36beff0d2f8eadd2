// Decoding of the <data> block of a tile layer: csv text, or base64 of the
// little-endian gids, either plain or compressed with zlib, gzip or zstd.
// Every decoder yields exactly the expected number of gids or fails with a
// short reason; a payload that inflates to more or fewer bytes is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TMXCompression { None, Zlib, Gzip, Zstd };

// Standard base64 with optional padding; whitespace is skipped.
bool decodeTMXBase64(std::string_view text, std::vector<std::uint8_t>& out);

// Unsigned decimal gids separated by commas; whitespace around them is
// trimmed and one trailing comma is allowed.
bool decodeTMXCsv(std::string_view text, std::size_t count, std::vector<std::uint32_t>& gids, std::string& error);

// base64 text, then decompression; the result must be exactly count × 4 bytes.
bool decodeTMXBase64Gids(std::string_view text, TMXCompression compression, std::size_t count,
                         std::vector<std::uint32_t>& gids, std::string& error);

} // namespace eng
