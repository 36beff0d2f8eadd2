#include "game/progression/CMOXProfileKeys.h"

#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

#include <cmath>
#include <cstring>

namespace ProfileKeys {

namespace {

// One line per bad value, not one per read: some readers ask every frame.
template <typename T> void logOnce(const char* key, T value, T& lastLogged, bool& logged, const char* as)
{
    if (logged && std::memcmp(&value, &lastLogged, sizeof(T)) == 0)
        return;
    logged = true;
    lastLogged = value;
    eng::log("profile: \"%s\" holds %s, outside what it can be; read as %s", key, std::to_string(value).c_str(), as);
}

} // namespace

float ReadSensitivity(float defaultValue)
{
    // The key is built once: the run reads it on every press.
    static const std::string key = KeyOfAccelerometer;
    const float s = eng::UserDefault::getInstance().getFloatForKey(key, defaultValue);
    if (std::isfinite(s) && s >= SensitivityMin && s <= SensitivityMax)
        return s;
    static float last;
    static bool logged = false;
    logOnce(KeyOfAccelerometer, s, last, logged, std::to_string(defaultValue).c_str());
    return defaultValue;
}

int ReadCharacterSelected()
{
    const int c = eng::UserDefault::getInstance().getIntegerForKey(KeyOfCharacterSelected, 0);
    if (c >= 0 && c <= 7)
        return c;
    static int last;
    static bool logged = false;
    logOnce(KeyOfCharacterSelected, c, last, logged, "0 (Mungo)");
    return 0;
}

} // namespace ProfileKeys
