/*
 * Gives native threads access to the Java machine and converts text between UTF-8 and Java's
 * UTF-16. The machine pointer has to be set first; everything else starts from the environment
 * looked up for the calling thread, which attaches that thread if necessary. Method lookups and
 * string calls clear the Java exceptions they cause, because hardly any JNI function may be called
 * while one is pending. The two text conversions need no machine and put U+FFFD in place of
 * malformed input.
 */
#include "engine/platform/JniHelper.h"

#include "engine/base/Log.h"

#include <atomic>
#include <vector>

namespace eng::jni {

namespace {

// Atomic because any thread may read it while another sets it.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches the thread from the machine when the thread ends, if this library
// attached it (a thread the machine started itself stays as it was).
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment()
    {
        if (vm)
            vm->DetachCurrentThread();
    }
};
// One per thread. `vm` stays null unless getEnv attached this thread, so the destructor leaves
// threads alone that the machine knew already.
thread_local ThreadAttachment t_attachment;

// Expects a code point up to U+10FFFF that is no surrogate; utf16ToUtf8 sees to that. For example
// U+20AC becomes the bytes E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

void setJavaVM(JavaVM* vm)
{
    g_vm.store(vm);
}

JavaVM* getJavaVM()
{
    return g_vm.load();
}

// The result belongs to the calling thread and must not be handed to another one.
JNIEnv* getEnv()
{
    JavaVM* vm = g_vm.load();
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK)
        return env;
    if (status != JNI_EDETACHED) {
        log("jni: the Java machine refused an environment (%d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("jni: could not attach this thread to the Java machine");
        return nullptr;
    }
    // Set only after a successful attach, so the thread's end detaches exactly what was attached
    // here. Later calls on this thread find it attached and return early.
    t_attachment.vm = vm;
    return env;
}

// A local reference is valid only on the thread that made it, so the object must be destroyed on
// the thread that did the lookup.
StaticMethod::~StaticMethod()
{
    if (env && classID)
        env->DeleteLocalRef(classID);
}

bool clearPendingException(JNIEnv* env, const char* what)
{
    if (!env || !env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    log("jni: %s threw a Java exception (cleared)", what);
    return true;
}

bool getStaticMethodInfo(StaticMethod& out, const char* className, const char* methodName, const char* signature)
{
    if (!className || !methodName || !signature)
        return false;
    JNIEnv* env = getEnv();
    if (!env) {
        log("jni: no Java machine for %s.%s", className, methodName);
        return false;
    }
    jclass cls = env->FindClass(className);
    if (!cls) {
        env->ExceptionClear();
        log("jni: class %s not found", className);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        // The failed lookup left an exception pending; it is cleared before anything else is done
        // with the environment.
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        log("jni: static method %s.%s%s not found", className, methodName, signature);
        return false;
    }
    // A reused `out` gives up its old class only now that both lookups have succeeded, so a failed
    // call leaves the earlier result usable.
    if (out.env && out.classID)
        out.env->DeleteLocalRef(out.classID);
    out.env = env;
    out.classID = cls;
    out.methodID = method;
    return true;
}

std::u16string utf8ToUtf16(std::string_view in)
{
    std::u16string out;
    // Enough for any input: no byte yields more than one unit, since four bytes make at most two
    // and a bad byte makes one.
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        unsigned char b = static_cast<unsigned char>(in[i]);
        char32_t c;
        std::size_t len;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = i + len <= in.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            unsigned char cont = static_cast<unsigned char>(in[i + k]);
            if ((cont & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // `kMin` is indexed by the sequence length. C0 80 decodes to 0, below the 0x80 that two
        // bytes must reach, and is refused.
        if (ok && (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(kReplacement);
            // Steps over one byte, not `len`, so valid text after a broken sequence is kept: E2 82
            // 41 gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, whose upper and
            // lower ten bits give D83D and DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view in)
{
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        // Only a high surrogate directly followed by a low one forms a pair and uses up two units.
        // Any other surrogate falls to the next branch and is replaced alone.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring newString(JNIEnv* env, std::string_view utf8)
{
    if (!env)
        return nullptr;
    std::u16string units = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The length is passed explicitly, so a NUL inside the text does not end the string. The
    // result is null when Java could not create it.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s)
        clearPendingException(env, "NewString");
    return s;
}

std::string toUtf8(JNIEnv* env, jstring text)
{
    if (!env || !text)
        return {};
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    // Copies the units into our own buffer, so there is nothing to release afterwards on any path.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (clearPendingException(env, "GetStringRegion"))
        return {};
    return utf16ToUtf8(units);
}

} // namespace eng::jni
