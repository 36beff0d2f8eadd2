/*
 * Turns PNG and JPEG bytes into 32-bit ARGB words through libpng and libjpeg. A single image first
 * has its header peeked so that oversized pictures are refused, then its leading bytes pick a
 * decoder, which fills a job struct whose pixels are moved into the result. Both libraries report
 * fatal errors by a long jump, so the job belongs to the caller of the function that calls setjmp
 * and outlasts the jump. The batch function runs the same path on several threads, which share an
 * atomic counter and write to separate result slots.
 */
#include "engine/render/ImageDecode.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <numeric>
#include <system_error>
#include <thread>

// libjpeg's header expects FILE and size_t to be declared first.
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace eng {

namespace {

// Shifts make the result independent of the host's byte order and of the alignment of p. Bytes 00
// 00 02 58 give 600.
std::uint32_t be32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
int be16(const std::uint8_t* p)
{
    return p[0] << 8 | p[1];
}

bool isPng(const std::uint8_t* b, std::size_t n)
{
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first, so memcmp does not read past a short buffer.
    return n >= 8 && std::memcmp(b, kPng, 8) == 0;
}

bool isJpeg(const std::uint8_t* b, std::size_t n)
{
    return n >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

// Turns bad_alloc into false, which both decoders pass on to their library's error path, where the
// decoder state is destroyed.
bool allocate(std::vector<std::uint32_t>& pixels, std::size_t count)
{
    try {
        pixels.assign(count, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// --- PNG --------------------------------------------------------------------------
//
// libpng reports errors by jumping back to the setjmp in decodePng. Whatever
// changes after that point lives in the job, outside decodePng's frame, so
// nothing is left indeterminate by the jump.

struct PngJob {
    const std::uint8_t* bytes = nullptr;
    // pos never exceeds size, which lets pngRead subtract them without wrapping.
    std::size_t size = 0, pos = 0;
    int maxSide = 0;
    char message[160] = {};
    // Pointers into pixels, so pixels must not be resized once they are set.
    std::vector<png_bytep> rows;
    std::vector<std::uint32_t> pixels;
    png_uint_32 width = 0, height = 0;
};

void pngRead(png_structp png, png_bytep out, png_size_t n)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    // Comparing with what is left, instead of adding n to pos, cannot overflow. libpng expects all
    // n bytes, so a short read has to end in an error.
    if (n > job->size - job->pos)
        png_error(png, "the file ends early");
    std::memcpy(out, job->bytes + job->pos, n);
    job->pos += n;
}

// libpng requires that this handler does not return. The text is copied into the job first,
// because decodeImage reads it after the png struct is gone.
void pngError(png_structp png, png_const_charp message)
{
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", message ? message : "damaged PNG data");
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints to stderr; decoding goes on after a warning.
void pngWarning(png_structp, png_const_charp) {}

bool decodePng(PngJob& job)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either create call, as the destroy function accepts a null png. No jump
    // target is set yet, so the message is written directly.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(job.message, sizeof job.message, "out of memory");
        return false;
    }
    // Every png_error raised below lands here with the message already stored. png and info do not
    // change between setjmp and such a jump, so they can still be destroyed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &job, pngRead);
    // libpng checks the header against these limits inside png_read_info, before any pixel memory
    // is requested.
    png_set_user_limits(png, png_uint_32(job.maxSide), png_uint_32(job.maxSide));
    png_read_info(png, info);
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &job.width, &job.height, &depth, &colour, nullptr, nullptr, nullptr);
    // Every colour type becomes 8-bit RGBA, laid out as ARGB words.
    if (depth == 16)
        png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Transparency kept in a tRNS chunk becomes a real alpha channel, and the filler below then
    // adds nothing.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    png_set_swap_alpha(png);
    png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
#else
    // A little-endian ARGB word lies in memory as blue, green, red, alpha. Images without alpha
    // get 0xff as the fourth byte and so become opaque.
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#endif
    png_set_interlace_handling(png);
    // Applies the transformations chosen above to info, so the row size checked next is that of
    // the output.
    png_read_update_info(png, info);
    // Rows are written straight into pixels, so any other row size would misplace them or run past
    // the end.
    if (png_get_rowbytes(png, info) != std::size_t(job.width) * 4)
        png_error(png, "unexpected pixel layout");
    if (!allocate(job.pixels, std::size_t(job.width) * job.height))
        png_error(png, "out of memory");
    job.rows.resize(job.height);
    for (png_uint_32 y = 0; y < job.height; ++y)
        job.rows[y] = reinterpret_cast<png_bytep>(job.pixels.data() + std::size_t(y) * job.width);
    png_read_image(png, job.rows.data());
    // Reads on to the end chunk, so a file cut off after its pixel data is still refused.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// --- JPEG -------------------------------------------------------------------------

struct JpegJob {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    std::vector<std::uint32_t> pixels;
    // One scanline of four samples per pixel, used for CMYK files only. Kept in the job so that a
    // jump does not skip its destructor.
    std::vector<JSAMPLE> cmykRow;
    int maxSide = 0;
};

// Takes the place of libjpeg's default, which ends the process. It must not return, and setjmp
// must already have filled job->jump.
void jpegErrorExit(j_common_ptr info)
{
    auto* job = reinterpret_cast<JpegJob*>(info->client_data);
    (*info->err->format_message)(info, job->message);
    std::longjmp(job->jump, 1);
}

// Drops warnings and traces, so damage that libjpeg can recover from still yields a picture.
void jpegMessage(j_common_ptr, int) {}

std::uint32_t argbWord(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xff000000u | r << 16 | g << 8 | b;
}

bool decodeJpeg(JpegJob& job, const std::uint8_t* bytes, std::size_t size)
{
    // The handlers and the setjmp come before jpeg_create_decompress, which can itself fail.
    // Creation clears the struct but keeps err and client_data.
    job.info.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = jpegErrorExit;
    job.errors.emit_message = jpegMessage;
    job.info.client_data = &job;
    if (setjmp(job.jump)) {
        jpeg_destroy_decompress(&job.info);
        return false;
    }
    jpeg_create_decompress(&job.info);
    jpeg_mem_src(&job.info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&job.info, TRUE);
    if (job.info.image_width > unsigned(job.maxSide) || job.info.image_height > unsigned(job.maxSide)) {
        std::snprintf(job.message, sizeof job.message, "%u x %u pixels, above the %d limit", job.info.image_width,
                      job.info.image_height, job.maxSide);
        jpeg_destroy_decompress(&job.info);
        return false;
    }
    // libjpeg turns YCCK into CMYK but neither into RGB, so these files take the conversion in the
    // row loop.
    const bool cmyk = job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    job.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_ARGB;
#else
    job.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
#endif
    jpeg_start_decompress(&job.info);
    // The output size is valid only after jpeg_start_decompress.
    const std::size_t w = job.info.output_width;
    if (!allocate(job.pixels, w * job.info.output_height))
        ERREXIT(&job.info, JERR_OUT_OF_MEMORY);
    if (cmyk)
        job.cmykRow.resize(w * 4);
    while (job.info.output_scanline < job.info.output_height) {
        // Found before the read, because jpeg_read_scanlines advances output_scanline.
        std::uint32_t* row = job.pixels.data() + std::size_t(job.info.output_scanline) * w;
        JSAMPROW out = cmyk ? job.cmykRow.data() : reinterpret_cast<JSAMPROW>(row);
        if (jpeg_read_scanlines(&job.info, &out, 1) != 1)
            ERREXIT(&job.info, JERR_INPUT_EOF);
        if (cmyk) // Adobe's inverted CMYK, as photo tools write it
            for (std::size_t x = 0; x < w; ++x) {
                const JSAMPLE* p = &job.cmykRow[x * 4];
                const std::uint32_t k = p[3];
                // With inverted values 255 means no ink, so colour times black is already the
                // light left: 200 with k = 128 gives 25600 / 255 = 100.
                row[x] = argbWord(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
            }
    }
    jpeg_finish_decompress(&job.info);
    jpeg_destroy_decompress(&job.info);
    return true;
}

} // namespace

// Reads only header bytes; w and h are written only when the result is true.
bool peekImageSize(const std::uint8_t* b, std::size_t n, long& w, long& h)
{
    if (isPng(b, n)) {
        // The signature takes 8 bytes, the chunk length 4 and the type 4, which puts the width at
        // 16 and the height at 20.
        if (n < 24 || std::memcmp(b + 12, "IHDR", 4) != 0)
            return false;
        w = long(be32(b + 16));
        h = long(be32(b + 20));
        return true;
    }
    if (n < 4 || b[0] != 0xff || b[1] != 0xd8)
        return false;
    std::size_t i = 2;
    // i stands on a marker's 0xff; four bytes must remain for the marker and its length.
    while (i + 4 <= n) {
        if (b[i] != 0xff)
            return false;
        const std::uint8_t marker = b[i + 1];
        if (marker == 0xff) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) { // markers without a length
            i += 2;
            continue;
        }
        const int len = be16(b + i + 2);
        // The markers c0 to cf start a frame, except c4, c8 and cc, which have other uses.
        const bool isFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (isFrame) {
            if (i + 9 > n)
                return false;
            h = be16(b + i + 5);
            w = be16(b + i + 7);
            return true;
        }
        if (len < 2)
            return false;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // leads to the next marker at 20.
        i += 2 + std::size_t(len);
    }
    return false;
}

DecodedImage decodeImage(const std::uint8_t* bytes, std::size_t size, int maxSide)
{
    DecodedImage out;
    if (!bytes || size == 0) {
        out.error = "is empty";
        return out;
    }
    long declaredW = 0, declaredH = 0;
    // When the peek finds no size, decoding still goes ahead, and each decoder applies maxSide
    // itself.
    if (peekImageSize(bytes, size, declaredW, declaredH) && (declaredW > maxSide || declaredH > maxSide)) {
        out.error = "is " + std::to_string(declaredW) + " x " + std::to_string(declaredH) + " pixels, above the " +
                    std::to_string(maxSide) + " limit";
        return out;
    }
    if (isPng(bytes, size)) {
        PngJob job;
        job.bytes = bytes;
        job.size = size;
        job.maxSide = maxSide;
        if (!decodePng(job)) {
            out.error = std::string("is not a readable PNG image: ") + job.message;
            return out;
        }
        out.width = int(job.width);
        out.height = int(job.height);
        out.argb = std::move(job.pixels);
    } else if (isJpeg(bytes, size)) {
        JpegJob job;
        job.maxSide = maxSide;
        if (!decodeJpeg(job, bytes, size)) {
            out.error = std::string("is not a readable JPEG image: ") + job.message;
            return out;
        }
        // Destroying the decompressor frees libjpeg's memory but leaves these plain fields
        // readable.
        out.width = int(job.info.output_width);
        out.height = int(job.info.output_height);
        out.argb = std::move(job.pixels);
    } else {
        out.error = "is not a PNG or JPEG image";
        return out;
    }
    if (out.width <= 0 || out.height <= 0) {
        out = {};
        out.error = "is an image without pixels";
    }
    return out;
}

std::vector<DecodedImage> decodeImages(const std::vector<const std::vector<std::uint8_t>*>& files, int maxSide,
                                       int maxThreads)
{
    const std::size_t n = files.size();
    std::vector<DecodedImage> out(n);
    // The largest first, so that the threads run out of work at about the same time.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Null entries count as size 0 and so sort behind all files that have data.
    auto sizeOf = [&](std::size_t i) { return files[i] ? files[i]->size() : 0; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizeOf(a) > sizeOf(b); });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add hands out each position once, so no two threads write the same result and no
        // lock is needed.
        for (std::size_t k; (k = next.fetch_add(1)) < n;) {
            const std::size_t i = order[k];
            if (files[i])
                out[i] = decodeImage(files[i]->data(), files[i]->size(), maxSide);
            else
                out[i].error = "has no data";
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one.
    std::size_t threads = maxThreads > 0 ? std::size_t(maxThreads) : std::max(1u, std::thread::hardware_concurrency());
    threads = std::min(threads, n);
    std::vector<std::thread> helpers;
    helpers.reserve(threads > 0 ? threads - 1 : 0);
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones running share the rest
        }
    }
    // The calling thread works too, so four threads mean three helpers. With no files this returns
    // at once.
    work();
    // The helpers use this function's locals by reference, so they must finish before it returns.
    for (std::thread& t : helpers)
        t.join();
    return out;
}

} // namespace eng
