/*
 * Formats each message into a line and hands it to the process-wide sink, or to standard error
 * when none is set. LogCapture installs itself as that sink and restores the previous one when
 * destroyed, so nested captures must end in reverse order.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace eng {

namespace {
// Built on first use, so logging works even from another file's static initializers.
LogSink& sink()
{
    static LogSink s;
    return s;
}
} // namespace

void log(const char* fmt, ...)
{
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    // Longer messages are cut to 2047 characters plus the terminator.
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    std::string line(buf);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (sink())
        sink()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

LogSink setLogSink(LogSink s)
{
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

LogCapture::LogCapture()
{
    m_previous = setLogSink([this](const std::string& l) { m_lines.push_back(l); });
}

LogCapture::~LogCapture() { setLogSink(std::move(m_previous)); }

bool LogCapture::contains(const std::string& fragment) const { return count(fragment) > 0; }

std::size_t LogCapture::count(const std::string& fragment) const
{
    std::size_t n = 0;
    for (const auto& l : m_lines)
        if (l.find(fragment) != std::string::npos)
            ++n;
    return n;
}

} // namespace eng
