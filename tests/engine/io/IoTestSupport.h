// Small helpers of the io tests: a temporary directory that cleans up after
// itself, whole-file reads and writes, and the committed fixtures.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace iotest {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mungo-io-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data()))
            m_path = made;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// MUNGO_TEST_DATA names tests/data; without it the fixtures are found from
// this file's own place in the tree.
inline std::string fixture(const std::string& name)
{
    const char* root = std::getenv("MUNGO_TEST_DATA");
    const std::string data =
        root && *root ? std::string(root) : (std::filesystem::path(__FILE__).parent_path() / "../../data").string();
    return data + "/io/" + name;
}

} // namespace iotest
