/*
 * Calls go out to one Java class by method name, and two answers come back through exported native
 * functions. Opening a page first stores the title screen in a static pointer; the answer is
 * posted to the main thread and reads that pointer only when the posted function runs. The pointer
 * may have changed or become null in between, so both handlers test it before use.
 */
#include "game/app/CMOXVantorBridge.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/app/CMOXPlatformCall.h"

#if MUNGO_JAVA_BRIDGE
#include "engine/platform/JniHelper.h"
#endif

namespace {
// The JNI form of the class name, with slashes. The exported functions at the end spell the same
// package and class with underscores, so a rename has to change both.
constexpr const char* kWrapperClass = "com/quillstone/google/zurizaVazurareda/vantor/MungoVantorWrapper";
// How much of a tag goes into a log line.
constexpr std::size_t kTagShown = 64;
} // namespace

CMOXGameMenuTitleDelegate* CMOXVantorBridge::gameMenuTitleDelegate = nullptr;

CMOXGameMenuTitleDelegate::~CMOXGameMenuTitleDelegate()
{
    // A newer screen may have stored itself before the old one is destroyed, and it must keep its
    // place.
    if (CMOXVantorBridge::gameMenuTitleDelegate == this)
        CMOXVantorBridge::gameMenuTitleDelegate = nullptr;
}

void CMOXVantorBridge::showBannerAds()
{
    mox::platform::callStaticVoid(kWrapperClass, "showBannerAds");
}

void CMOXVantorBridge::showFullScreenAds()
{
    mox::platform::callStaticVoid(kWrapperClass, "showFullScreenAds");
}

void CMOXVantorBridge::showContactUsWebPage(CMOXGameMenuTitleDelegate* titleScene)
{
    gameMenuTitleDelegate = titleScene;
    mox::platform::callStaticVoid(kWrapperClass, "showContactUsWebPage");
    // Without a Java side there is no page to wait for: it "closes" at once.
    if (!mox::platform::hasJavaBridge())
        postEnableOperation();
}

void CMOXVantorBridge::showMoreAppsWebPage(CMOXGameMenuTitleDelegate* titleScene)
{
    gameMenuTitleDelegate = titleScene;
    mox::platform::callStaticVoid(kWrapperClass, "showMoreAppsWebPage");
    if (!mox::platform::hasJavaBridge())
        postEnableOperation();
}

void CMOXVantorBridge::reportTapjoyEvent(const char* name)
{
    mox::platform::callStaticVoidString(kWrapperClass, "reportTapjoyEvent", name);
}

void CMOXVantorBridge::postEnableOperation()
{
    eng::Director::getInstance()->performFunctionInMainThread([] { enableOperation(); });
}

void CMOXVantorBridge::postNoNetworkCallback(std::string tag)
{
    // The lambda owns the tag, because it runs after this function has returned.
    eng::Director::getInstance()->performFunctionInMainThread([tag = std::move(tag)] { noNetworkCallback(tag); });
}

void CMOXVantorBridge::enableOperation()
{
    // The screen is looked up now, not when the call-back arrived: one that
    // went in between has already been forgotten.
    if (!gameMenuTitleDelegate) {
        eng::log("vantor: enableOperation with no title screen waiting (ignored)");
        return;
    }
    gameMenuTitleDelegate->EnableOperations();
}

void CMOXVantorBridge::noNetworkCallback(const std::string& tag)
{
    if (tag != kTitleMenuTag) {
        std::string shown;
        // A newline in the tag must not split the log line. The cast matters where char is signed:
        // a UTF-8 byte such as 0xC3 would be negative, hence below 0x20, and be replaced too.
        for (char c : tag.substr(0, kTagShown))
            shown += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
        eng::log("vantor: noNetworkCallback for tag \"%s\"%s (%zu bytes): not the title menu's, ignored", shown.c_str(),
                 tag.size() > kTagShown ? "..." : "", tag.size());
        return;
    }
    if (!gameMenuTitleDelegate) {
        eng::log("vantor: noNetworkCallback with no title screen waiting (ignored)");
        return;
    }
    gameMenuTitleDelegate->noNetworkCallback();
}

#if MUNGO_JAVA_BRIDGE

// The native methods of the Java wrapper class, under the names the Java
// Native Interface derives from it.
extern "C" JNIEXPORT void JNICALL
Java_com_quillstone_google_zurizaVazurareda_vantor_MungoVantorWrapper_enableOperation(JNIEnv*, jclass)
{
    CMOXVantorBridge::postEnableOperation();
}

extern "C" JNIEXPORT void JNICALL
Java_com_quillstone_google_zurizaVazurareda_vantor_MungoVantorWrapper_noNetworkCallback(JNIEnv* env, jclass,
                                                                                        jstring tag)
{
    // Converted here, since the JNIEnv and the local jstring reference belong to the calling
    // thread and this call.
    CMOXVantorBridge::postNoNetworkCallback(eng::jni::toUtf8(env, tag));
}

#endif
