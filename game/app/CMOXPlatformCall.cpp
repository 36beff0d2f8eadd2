#include "game/app/CMOXPlatformCall.h"

#include "engine/base/Log.h"

#if MUNGO_JAVA_BRIDGE
#include "engine/platform/JniHelper.h"
#endif

#include <string>

namespace mox::platform {

#if MUNGO_JAVA_BRIDGE

bool hasJavaBridge()
{
    return true;
}

void callStaticVoid(const char* className, const char* method)
{
    eng::jni::StaticMethod m;
    // The signature must match the Java method exactly: "()V" takes nothing and returns void,
    // "(I)V" takes an int.
    if (!eng::jni::getStaticMethodInfo(m, className, method, "()V"))
        return;
    m.env->CallStaticVoidMethod(m.classID, m.methodID);
    // An exception left pending would make most later JNI calls on this thread invalid.
    eng::jni::clearPendingException(m.env, method);
}

void callStaticVoidInt(const char* className, const char* method, int value)
{
    eng::jni::StaticMethod m;
    if (!eng::jni::getStaticMethodInfo(m, className, method, "(I)V"))
        return;
    m.env->CallStaticVoidMethod(m.classID, m.methodID, static_cast<jint>(value));
    eng::jni::clearPendingException(m.env, method);
}

void callStaticVoidString(const char* className, const char* method, const char* text)
{
    eng::jni::StaticMethod m;
    if (!eng::jni::getStaticMethodInfo(m, className, method, "(Ljava/lang/String;)V"))
        return;
    // Null text is sent as an empty Java string, so the Java method does not receive null from
    // here.
    jstring s = eng::jni::newString(m.env, text ? text : "");
    if (!s)
        return;
    m.env->CallStaticVoidMethod(m.classID, m.methodID, s);
    eng::jni::clearPendingException(m.env, method);
    // Local references are otherwise held until control returns to Java, so repeated calls from a
    // native loop would pile them up.
    m.env->DeleteLocalRef(s);
}

int callStaticInt(const char* className, const char* method, int)
{
    eng::jni::StaticMethod m;
    if (!eng::jni::getStaticMethodInfo(m, className, method, "()I"))
        return 0;
    jint value = m.env->CallStaticIntMethod(m.classID, m.methodID);
    if (eng::jni::clearPendingException(m.env, method))
        return 0;
    return static_cast<int>(value);
}

double callStaticDouble(const char* className, const char* method, double)
{
    eng::jni::StaticMethod m;
    if (!eng::jni::getStaticMethodInfo(m, className, method, "()D"))
        return 0;
    jdouble value = m.env->CallStaticDoubleMethod(m.classID, m.methodID);
    if (eng::jni::clearPendingException(m.env, method))
        return 0;
    return static_cast<double>(value);
}

#else

namespace {

// Text from a caller goes into one log line: long texts are cut and bytes
// that are not printable are escaped.
std::string printable(const char* text, std::size_t limit = 200)
{
    if (!text)
        return "(none)";
    std::string out;
    const char* p = text;
    // The limit counts bytes of input, not of output: a newline becomes the four characters \x0a
    // but uses up one of the 200.
    for (; *p && static_cast<std::size_t>(p - text) < limit; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    // Still on a character only when the limit ended the loop, so a text of exactly 200 bytes gets
    // no dots.
    if (*p)
        out += "...";
    return out;
}

} // namespace

bool hasJavaBridge()
{
    return false;
}

void callStaticVoid(const char*, const char* method)
{
    eng::log("platform: %s", method);
}

void callStaticVoidInt(const char*, const char* method, int value)
{
    eng::log("platform: %s %d", method, value);
}

void callStaticVoidString(const char*, const char* method, const char* text)
{
    eng::log("platform: %s %s", method, printable(text).c_str());
}

// Answers without a log line, unlike the void calls.
int callStaticInt(const char*, const char*, int standIn)
{
    return standIn;
}

double callStaticDouble(const char*, const char*, double standIn)
{
    return standIn;
}

#endif

} // namespace mox::platform
