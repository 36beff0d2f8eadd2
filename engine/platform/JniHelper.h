// The bridge to the app's Java side through the Java Native Interface.
//
// The Java virtual machine is kept from JNI_OnLoad (or set by whoever created
// it). Any thread may ask for its environment: a thread the machine does not
// know yet is attached on first use and detached again when it ends. Method
// lookups report "not found" instead of leaving a Java exception pending, and
// strings cross in both directions as real UTF-16, so text outside the Basic
// Multilingual Plane and embedded NULs arrive intact (the machine's "modified
// UTF-8" functions would mangle both).
#pragma once

#include <jni.h>
#include <string>
#include <string_view>

namespace eng::jni {

void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();

// The calling thread's environment, attaching the thread when needed; null
// when there is no machine or attaching failed.
JNIEnv* getEnv();

// A static method found by class, name and signature. The class reference is
// a local one, released when the lookup goes out of scope.
class StaticMethod {
public:
    StaticMethod() = default;
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;
    ~StaticMethod();

    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// Finds `className` ("a/b/C") and its static method. False, with a log line
// and no exception left pending, when either is missing.
bool getStaticMethodInfo(StaticMethod& out, const char* className, const char* methodName, const char* signature);

// After a call into Java: clears (and logs) an exception the method threw, so
// the next call starts clean. True when there was one.
bool clearPendingException(JNIEnv* env, const char* what);

// A new local Java string holding `utf8` (invalid sequences become U+FFFD).
// The caller deletes the local reference.
jstring newString(JNIEnv* env, std::string_view utf8);
// The text of a Java string as UTF-8 (an unpaired surrogate becomes U+FFFD);
// empty for null.
std::string toUtf8(JNIEnv* env, jstring text);

// The conversions themselves, for callers and tests without a machine.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

} // namespace eng::jni
