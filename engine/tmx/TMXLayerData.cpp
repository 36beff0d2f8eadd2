/*
 * Turns the text of a tile layer into 32-bit gids along two paths. The csv path parses numbers
 * straight into the result; the base64 path gets bytes from decodeTMXBase64, passes them through
 * inflateExact or zstdExact when compressed, then assembles each gid from four bytes. No state is
 * kept between calls. The caller fixes the expected count beforehand, and a failure returns false
 * with the reason in `error`, except in decodeTMXBase64, which has no such parameter.
 */
#include "engine/tmx/TMXLayerData.h"

#include <array>
#include <climits>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

namespace eng {
namespace {

// Maps each byte to its 6-bit base64 value, or to -1 outside the alphabet: 'A' gives 0, 'a' 26,
// '/' 63.
constexpr std::array<std::int8_t, 256> makeBase64Table()
{
    std::array<std::int8_t, 256> t{};
    for (auto& v : t)
        v = -1;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kBase64 = makeBase64Table();

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Inflates into exactly `size` bytes. windowBits 15 reads zlib streams, 47
// reads gzip (and zlib) headers.
bool inflateExact(const std::vector<std::uint8_t>& in, int windowBits, std::uint8_t* out, std::size_t size,
                  std::string& error)
{
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        error = "cannot start decompression";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out;
    zs.avail_out = static_cast<uInt>(size);
    int rc = Z_OK;
    while (rc == Z_OK) {
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_OK && zs.avail_out == 0) {
            // Full: anything more than a clean end of stream is too much.
            std::uint8_t probe;
            // A stream can fill the output before its end marker and checksum have been read. One
            // spare byte lets inflate go on: reaching the end without touching it means an exact
            // fit.
            zs.next_out = &probe;
            zs.avail_out = 1;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc != Z_STREAM_END || zs.avail_out == 0) {
                inflateEnd(&zs);
                error = "layer data decompresses to more than width x height x 4 bytes";
                return false;
            }
            break;
        }
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;
    }
    const std::size_t produced = zs.total_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        error = rc == Z_BUF_ERROR ? "layer data is truncated" : "layer data is not a valid compressed stream";
        return false;
    }
    if (produced != size) {
        error = "layer data decompresses to " + std::to_string(produced) + " bytes, expected " + std::to_string(size);
        return false;
    }
    return true;
}

bool zstdExact(const std::vector<std::uint8_t>& in, std::uint8_t* out, std::size_t size, std::string& error)
{
    // One byte of headroom tells an exact fit from a frame that is too big.
    std::vector<std::uint8_t> buffer(size + 1);
    // For a 2 x 2 layer size is 16 and the buffer 17: a frame of 17 bytes decodes and then fails
    // the comparison with size, while one of 18 bytes already fails inside zstd with
    // dstSize_tooSmall.
    const std::size_t rc = ZSTD_decompress(buffer.data(), buffer.size(), in.data(), in.size());
    if (ZSTD_isError(rc)) {
        if (ZSTD_getErrorCode(rc) == ZSTD_error_dstSize_tooSmall)
            error = "layer data decompresses to more than width x height x 4 bytes";
        else
            error = std::string("layer data is not a valid zstd stream (") + ZSTD_getErrorName(rc) + ")";
        return false;
    }
    if (rc != size) {
        error = "layer data decompresses to " + std::to_string(rc) + " bytes, expected " + std::to_string(size);
        return false;
    }
    std::copy(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size), out);
    return true;
}

} // namespace

// Collects 6 bits per character in acc and emits a byte whenever 8 are there. For "AQID" the
// values 0, 16, 8, 3 give the bytes 1, 2, 3. On failure out may hold the bytes decoded so far.
bool decodeTMXBase64(std::string_view text, std::vector<std::uint8_t>& out)
{
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    int padding = 0;
    for (char c : text) {
        if (isSpace(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = kBase64[static_cast<unsigned char>(c)];
        if (v < 0 || padding > 0)
            return false; // foreign character, or data after the padding
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits already emitted stay in acc above the pending ones; the cast to 8 bits drops
            // them.
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
    }
    // Leftover bits must be a proper tail: 2 or 4 bits, never 6, at most two
    // padding characters.
    if (bits == 6 || padding > 2)
        return false;
    return true;
}

bool decodeTMXCsv(std::string_view text, std::size_t count, std::vector<std::uint32_t>& gids, std::string& error)
{
    gids.clear();
    gids.reserve(count);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (true) {
        while (i < n && isSpace(text[i]))
            ++i;
        if (i == n)
            break;
        if (text[i] < '0' || text[i] > '9') {
            error = "csv layer data holds something other than tile ids";
            return false;
        }
        std::uint64_t v = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            v = v * 10 + static_cast<std::uint64_t>(text[i] - '0');
            // Tested after every digit, so the 64-bit v cannot wrap however long the number is.
            if (v > UINT32_MAX) {
                error = "csv layer data holds a tile id above 32 bits";
                return false;
            }
            ++i;
        }
        // Tested before the push, so gids never grows past the reserved count.
        if (gids.size() == count) {
            error = "csv layer data holds more than width x height tile ids";
            return false;
        }
        gids.push_back(static_cast<std::uint32_t>(v));
        while (i < n && isSpace(text[i]))
            ++i;
        if (i == n)
            break;
        if (text[i] != ',') {
            error = "csv layer data holds something other than tile ids";
            return false;
        }
        // The next round may find only whitespace and the end, which is how a trailing comma
        // passes: "1,2," yields two gids. A second comma in a row fails the digit test.
        ++i;
    }
    if (gids.size() != count) {
        error = "csv layer data holds " + std::to_string(gids.size()) + " tile ids, expected " + std::to_string(count);
        return false;
    }
    return true;
}

bool decodeTMXBase64Gids(std::string_view text, TMXCompression compression, std::size_t count,
                         std::vector<std::uint32_t>& gids, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (!decodeTMXBase64(text, bytes)) {
        error = "layer data is not valid base64";
        return false;
    }
    const std::size_t size = count * 4;
    std::vector<std::uint8_t> raw;
    // Points at whichever buffer holds the final bytes, which spares a copy for uncompressed
    // layers. gids is resized only after every check, so a failure leaves it as it was.
    const std::vector<std::uint8_t>* src = &bytes;
    if (compression != TMXCompression::None) {
        raw.resize(size);
        bool ok = false;
        switch (compression) {
        case TMXCompression::Zlib:
            ok = inflateExact(bytes, 15, raw.data(), size, error);
            break;
        case TMXCompression::Gzip:
            ok = inflateExact(bytes, 47, raw.data(), size, error);
            break;
        case TMXCompression::Zstd:
            ok = zstdExact(bytes, raw.data(), size, error);
            break;
        case TMXCompression::None:
            break;
        }
        if (!ok)
            return false;
        src = &raw;
    } else if (bytes.size() != size) {
        error = "layer data holds " + std::to_string(bytes.size()) + " bytes, expected " + std::to_string(size);
        return false;
    }
    gids.resize(count);
    const std::uint8_t* p = src->data();
    // Built by shifts, so the result does not depend on the machine's byte order: 01 00 00 80
    // becomes 0x80000001.
    for (std::size_t k = 0; k < count; ++k, p += 4)
        gids[k] =
            std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    return true;
}

} // namespace eng
