// Feeds arbitrary bytes to the property-list reader. Whatever it accepts must
// survive being written as XML and read again. From the second writing on the
// document must not change (the first may still drop what XML cannot carry,
// NUL characters, which can reorder or merge keys once).
#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto value = eng::PropertyList::parse(data, size, "fuzz input");
    if (!value)
        return 0;
    const std::string first = eng::PropertyList::writeXml(*value);
    auto again = eng::PropertyList::parseXml(first, "rewritten fuzz input");
    if (!again) {
        std::fprintf(stderr, "written XML does not read back:\n%s\n", first.c_str());
        std::abort();
    }
    const std::string second = eng::PropertyList::writeXml(*again);
    auto third = eng::PropertyList::parseXml(second, "rewritten fuzz input");
    if (!third || eng::PropertyList::writeXml(*third) != second) {
        std::fprintf(stderr, "writing what was read changes the document:\n%s\n", second.c_str());
        std::abort();
    }
    return 0;
}
