// Turning PNG and JPEG files into pixels. Decoding touches no engine state
// and no SDL state, so independent images may be decoded on several threads
// at once; everything else about an image (the texture made of it, the
// caches, the log) stays on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A decoded picture: one 32-bit word per pixel, ARGB (alpha in the top byte),
// straight alpha, rows top to bottom. Empty pixels and a reason on failure,
// worded to follow the file's name ("is empty").
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::string error; // empty on success

    bool ok() const { return error.empty(); }
};

// Decodes PNG or JPEG bytes. Images larger than maxSide pixels on a side are
// refused from their header, before any pixels are allocated.
DecodedImage decodeImage(const std::uint8_t* bytes, std::size_t size, int maxSide);

// Decodes every file at once, on up to `maxThreads` threads (0: one per
// core); results come back in the order of the files, whatever the order
// in which the threads finish. Null entries give an error.
std::vector<DecodedImage> decodeImages(const std::vector<const std::vector<std::uint8_t>*>& files, int maxSide,
                                       int maxThreads = 0);

// The width and height a PNG or JPEG header declares; false when the bytes
// are neither or the header is cut short.
bool peekImageSize(const std::uint8_t* bytes, std::size_t size, long& width, long& height);

} // namespace eng
