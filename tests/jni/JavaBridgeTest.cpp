// The platform services against a real Java machine, started inside this test
// program, with small Java classes of the app's class names that record every
// call. The program links the game's shared library, the form an app loads,
// and the Java side binds the library's native methods by their names.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/JniHelper.h"
#include "game/app/CMOXAchievements.h"
#include "game/app/CMOXAndroidInfo.h"
#include "game/app/CMOXLeaderboard.h"
#include "game/app/CMOXPlatformCall.h"
#include "game/app/CMOXVantorBridge.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// Belongs to the thread that starts the machine, since a JNIEnv is valid on its own thread alone.
// The helpers below use it, so they must be called from the main test thread, not from a
// std::thread.
JNIEnv* g_env = nullptr;

// A global environment, so one machine starts before the first test and all the tests share it.
// Nothing shuts it down; it lives until the process ends. Recorded calls therefore carry over from
// test to test unless they are taken.
class JavaMachine : public ::testing::Environment {
public:
    void SetUp() override
    {
        // options[0] points into this string's buffer, so the string must stay alive and unchanged
        // until JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + MUNGO_JNI_TEST_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        // The machine's own checks of every JNI call: a pending exception or a
        // leaked local reference is reported.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // A misspelt option makes the start fail instead of being dropped silently, which would
        // lose the JNI checks unnoticed.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        // A fatal failure during global set-up keeps GoogleTest from running the tests, so none of
        // them meets a null g_env.
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
        // As an app does: the Java side loads the library, which keeps the machine.
        jclass probe = g_env->FindClass("com/mungo/jnitest/Probe");
        ASSERT_NE(probe, nullptr);
        jmethodID load = g_env->GetStaticMethodID(probe, "load", "(Ljava/lang/String;)V");
        jstring path = g_env->NewStringUTF(MUNGO_NATIVE_LIBRARY);
        g_env->CallStaticVoidMethod(probe, load, path);
        // Checked right after the call: with an exception pending, most JNI functions may not be
        // called, and the steps below would hide the real cause.
        ASSERT_FALSE(g_env->ExceptionCheck());
        g_env->DeleteLocalRef(path);
        g_env->DeleteLocalRef(probe);
        ASSERT_EQ(eng::jni::getJavaVM(), vm) << "JNI_OnLoad did not keep the machine";
    }
};

// The variable exists to get the registration done during static initialisation, before the tests
// are run. GoogleTest takes ownership of the environment, so it must not be deleted here.
const auto* const g_machine = ::testing::AddGlobalTestEnvironment(new JavaMachine);

// Calls a static String method of the probe (or of the call recorder).
std::string callString(const char* cls, const char* name, const char* sig, jstring arg = nullptr, bool withArg = false)
{
    jclass c = g_env->FindClass(cls);
    jmethodID m = g_env->GetStaticMethodID(c, name, sig);
    // withArg picks the form of the call, not a null check of arg, so that a null string can still
    // be passed as a real argument. sig must agree with the choice.
    auto result =
        static_cast<jstring>(withArg ? g_env->CallStaticObjectMethod(c, m, arg) : g_env->CallStaticObjectMethod(c, m));
    EXPECT_FALSE(g_env->ExceptionCheck()) << name;
    std::string out = eng::jni::toUtf8(g_env, result);
    // The main thread never returns into Java, so its local references are not released by
    // themselves. Without these deletes they would pile up from call to call.
    if (result)
        g_env->DeleteLocalRef(result);
    g_env->DeleteLocalRef(c);
    return out;
}

// Returns the recorded Java calls, one per line, and empties the record. Tests also call it with
// the result ignored, to drop what came before.
std::string takeCalls()
{
    return callString("com/mungo/jnitest/Calls", "take", "()Ljava/lang/String;");
}

// Has Java make its call-backs from a thread of its own. The tests step a frame straight
// afterwards, so the Java method has to return only when those calls have been made. The assertion
// leaves this helper alone; the calling test goes on.
void fireFromThread(jstring tag)
{
    jclass c = g_env->FindClass("com/mungo/jnitest/Probe");
    jmethodID m = g_env->GetStaticMethodID(c, "fireFromThread", "(Ljava/lang/String;)V");
    g_env->CallStaticVoidMethod(c, m, tag);
    ASSERT_FALSE(g_env->ExceptionCheck());
    g_env->DeleteLocalRef(c);
}

// Runs one director frame on the calling thread, which is where call-backs queued by other threads
// are carried out.
void nextFrame()
{
    eng::Director::getInstance()->mainLoop(1.0f / 60);
}

// Stands in for the title menu: it counts each call-back and remembers which thread delivered the
// last EnableOperations, so a test can tell the main thread from the Java one.
struct TitleScreen : CMOXGameMenuTitleDelegate {
    int enabled = 0;
    int noNetwork = 0;
    std::thread::id thread;
    void EnableOperations() override
    {
        ++enabled;
        thread = std::this_thread::get_id();
    }
    void noNetworkCallback() override { ++noNetwork; }
};

} // namespace

TEST(JavaBridge, DeviceInformationComesFromTheJavaSide)
{
    takeCalls();
    EXPECT_TRUE(mox::platform::hasJavaBridge());
    EXPECT_EQ(CMOXAndroidInfo::calculateDPI(), 480);
    EXPECT_EQ(CMOXAndroidInfo::screenSize(), 3);
    EXPECT_EQ(CMOXAndroidInfo::screenSizeInches(), 6.0) << "a 6.9 inch diagonal is reported as 6";
    EXPECT_EQ(CMOXAndroidInfo::getScreenHeight(), 1920.0);
    EXPECT_EQ(CMOXAndroidInfo::getScreenWidth(), 1080.0);
    // One line per getter, in the order called above, so a repeated or skipped Java call would
    // show. The Java names differ from the C++ ones: screenSize, for example, arrives as
    // calculateScreenLayout.
    EXPECT_EQ(takeCalls(), "calculateDPIValue\ncalculateScreenLayout\ncalculateScreenSizeInInches\n"
                           "getScreenHeight\ngetScreenWidth");
}

TEST(JavaBridge, EveryServiceCallsItsJavaMethodWithItsArguments)
{
    // Pairs a service call with the exact line Java must record: the method name, then a space and
    // the argument if there is one.
    struct Case {
        std::function<void()> call;
        std::string recorded;
    };
    // The arguments include a negative score, zero, the largest 32-bit int and a non-ASCII
    // address, so a narrowed number or badly converted text would change the recorded line.
    const Case cases[] = {
        {[] { CMOXAndroidInfo::openURL("https://example.org/ทดสอบ"); }, "openURL https://example.org/ทดสอบ"},
        {[] { CMOXLeaderboard::submitScoreEndless(12440); }, "submitScoreEndless 12440"},
        {[] { CMOXLeaderboard::submitScorePirateShip(9999); }, "submitScorePirateShip 9999"},
        {[] { CMOXLeaderboard::submitScoreStoneAge(1); }, "submitScoreStoneAge 1"},
        {[] { CMOXLeaderboard::submitScoreEgyptianDesert(-5); }, "submitScoreEgyptianDesert -5"},
        {[] { CMOXLeaderboard::submitScoreFoodFactory(2147483647); }, "submitScoreFoodFactory 2147483647"},
        {[] { CMOXLeaderboard::submitScoreFuturisticCity(0); }, "submitScoreFuturisticCity 0"},
        {[] { CMOXLeaderboard::showLeaderBoard(); }, "showLeaderBoard"},
        {[] { CMOXAchievements::showAchievements(); }, "showAchievements"},
        {[] { CMOXVantorBridge::showBannerAds(); }, "showBannerAds"},
        {[] { CMOXVantorBridge::showFullScreenAds(); }, "showFullScreenAds"},
        {[] { CMOXVantorBridge::reportTapjoyEvent("PlayanEndlessGame"); }, "reportTapjoyEvent PlayanEndlessGame"},
    };
    takeCalls();
    // The record is taken after each call, so a wrong, extra or missing Java call is reported
    // against its own case.
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(takeCalls(), c.recorded);
    }

// Builds the call and the expected line from one name, so the two cannot drift apart.
// MOX_UNLOCK(1000Cookies) calls unlockAchievement1000Cookies() and expects
// "unlockAchievement1000Cookies".
#define MOX_UNLOCK(n)                                                                                                  \
    {                                                                                                                  \
        [] { CMOXAchievements::unlockAchievement##n(); }, "unlockAchievement" #n                                       \
    }
    const Case unlocks[] = {
        MOX_UNLOCK(PlayArcade),      MOX_UNLOCK(PlayEndless),      MOX_UNLOCK(1000Cookies),
        MOX_UNLOCK(1000Lasagnas),    MOX_UNLOCK(10000Cookies),     MOX_UNLOCK(10000Lasagnas),
        MOX_UNLOCK(50000Cookies),    MOX_UNLOCK(50000Lasagnas),    MOX_UNLOCK(100000Cookies),
        MOX_UNLOCK(100000Lasagnas),  MOX_UNLOCK(AllCharacters),    MOX_UNLOCK(Run1000Meter),
        MOX_UNLOCK(Run2000Meter),    MOX_UNLOCK(Run5000Meter),     MOX_UNLOCK(Over10000Points),
        MOX_UNLOCK(Over50000Points), MOX_UNLOCK(Over100000Points), MOX_UNLOCK(StoneAge),
        MOX_UNLOCK(EgyptianDesert),  MOX_UNLOCK(FoodFactory),      MOX_UNLOCK(FuturisticCity),
    };
#undef MOX_UNLOCK
// The value is turned into text as written, so it must be a plain decimal literal:
// MOX_UPDATE(1000Cookies, 17) expects "updateAchievement1000Cookies 17", while an expression would
// be recorded as its result and not match.
#define MOX_UPDATE(n, v)                                                                                               \
    {                                                                                                                  \
        [] { CMOXAchievements::updateAchievement##n(v); }, "updateAchievement" #n " " #v                               \
    }
    const Case updates[] = {
        MOX_UPDATE(1000Cookies, 17),   MOX_UPDATE(1000Lasagnas, 18),   MOX_UPDATE(10000Cookies, 19),
        MOX_UPDATE(10000Lasagnas, 20), MOX_UPDATE(50000Cookies, 21),   MOX_UPDATE(50000Lasagnas, 22),
        MOX_UPDATE(100000Cookies, 23), MOX_UPDATE(100000Lasagnas, 24),
    };
#undef MOX_UPDATE
    for (const Case& c : unlocks) {
        c.call();
        EXPECT_EQ(takeCalls(), c.recorded);
    }
    for (const Case& c : updates) {
        c.call();
        EXPECT_EQ(takeCalls(), c.recorded);
    }
}

TEST(JavaBridge, AMissingClassOrMethodDoesNothingAndLeavesNoExceptionPending)
{
    eng::LogCapture log;
    // A failed lookup gives 0, not the 7 passed in.
    EXPECT_EQ(mox::platform::callStaticInt("com/mungo/jnitest/NoSuchClass", "calculateDPIValue", 7), 0);
    EXPECT_EQ(
        mox::platform::callStaticDouble("com/quillstone/google/zurizaVazurareda/MungoAndroidInfo", "noSuchMethod", 7),
        0);
    mox::platform::callStaticVoid("com/quillstone/google/zurizaVazurareda/gameservices/MungoLeaderboard",
                                  "submitScoreEndless"); // the right name, the wrong signature
    // FindClass and GetStaticMethodID leave a Java exception pending when they fail, so the bridge
    // has to clear it each time or the next JNI call would be illegal.
    EXPECT_FALSE(g_env->ExceptionCheck());
    // A Java method that throws: cleared, logged, and the next call still works.
    mox::platform::callStaticVoid("com/mungo/jnitest/Probe", "fail");
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_TRUE(log.contains("NoSuchClass"));
    EXPECT_TRUE(log.contains("noSuchMethod"));
    EXPECT_TRUE(log.contains("threw"));
    takeCalls();
    CMOXLeaderboard::submitScoreEndless(3);
    EXPECT_EQ(takeCalls(), "submitScoreEndless 3");
}

TEST(JavaBridge, TextOutsideTheBasicPlaneAndEmbeddedNulsCrossBothWays)
{
    using namespace std::string_literals;
    // The s suffix keeps the full length of the literal; a string built from a plain char pointer
    // would stop at the NUL and lose the final b.
    const std::string text = "สวัสดี 漢字 😀 a\0b"s;
    // Listed by code point: U+1F600 is one entry here, although Java stores it as two UTF-16
    // units. JNI's own modified UTF-8 encodes both that character and NUL differently from
    // standard UTF-8.
    const char* codePoints = "U+0E2A U+0E27 U+0E31 U+0E2A U+0E14 U+0E35 U+0020 U+6F22 U+5B57 U+0020 U+1F600 "
                             "U+0020 U+0061 U+0000 U+0062";

    jstring s = eng::jni::newString(g_env, text);
    ASSERT_NE(s, nullptr);
    // describe checks the way into Java alone, echo the round trip, and sample the way out alone.
    // Together they catch two conversion errors that would cancel each other in the echo.
    EXPECT_EQ(callString("com/mungo/jnitest/Probe", "describe", "(Ljava/lang/String;)Ljava/lang/String;", s, true),
              codePoints);
    EXPECT_EQ(callString("com/mungo/jnitest/Probe", "echo", "(Ljava/lang/String;)Ljava/lang/String;", s, true), text);
    g_env->DeleteLocalRef(s);
    EXPECT_EQ(callString("com/mungo/jnitest/Probe", "sample", "()Ljava/lang/String;"), text);

    // Bytes that are not UTF-8 arrive as replacement characters, never as a broken string.
    EXPECT_EQ(eng::jni::utf16ToUtf8(eng::jni::utf8ToUtf16("a\xC0\xAF"
                                                          "b\xED\xA0\x80")),
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // 0xD83D is the first half of the pair for U+1F600. Alone it becomes one U+FFFD, the three
    // bytes EF BF BD.
    EXPECT_EQ(eng::jni::utf16ToUtf8(u"\xD83D"), "\xEF\xBF\xBD") << "an unpaired surrogate";
}

TEST(JavaBridge, CallBacksFromAJavaThreadRunOnTheMainThreadAtTheNextFrame)
{
    TitleScreen title;
    takeCalls();
    CMOXVantorBridge::showContactUsWebPage(&title);
    EXPECT_EQ(takeCalls(), "showContactUsWebPage");
    EXPECT_EQ(CMOXVantorBridge::getGameMenuTitleDelegate(), &title);

    jstring tag = eng::jni::newString(g_env, CMOXVantorBridge::kTitleMenuTag);
    fireFromThread(tag);
    g_env->DeleteLocalRef(tag);
    // The Java thread has already made its calls, so a count above zero here would mean the
    // delegate ran on that thread.
    EXPECT_EQ(title.enabled, 0) << "not before the next frame";
    EXPECT_EQ(title.noNetwork, 0);
    nextFrame();
    EXPECT_EQ(title.enabled, 1);
    EXPECT_EQ(title.noNetwork, 1);
    EXPECT_EQ(title.thread, std::this_thread::get_id());

    CMOXVantorBridge::showMoreAppsWebPage(&title);
    EXPECT_EQ(takeCalls(), "showMoreAppsWebPage");
    // title is a local variable, so the bridge must let go of it before the test returns.
    CMOXVantorBridge::setGameMenuTitleDelegate(nullptr);
}

TEST(JavaBridge, ABadOrLateCallBackTouchesNothing)
{
    eng::LogCapture log;
    auto title = std::make_unique<TitleScreen>();
    CMOXVantorBridge::showMoreAppsWebPage(title.get());
    takeCalls();

    // Null, empty, a megabyte and a tag with a NUL after the right name: not the title menu's.
    fireFromThread(nullptr);
    jstring empty = eng::jni::newString(g_env, "");
    fireFromThread(empty);
    g_env->DeleteLocalRef(empty);
    jclass probe = g_env->FindClass("com/mungo/jnitest/Probe");
    // 1 << 20 asks for a tag of 1,048,576 characters.
    auto big = static_cast<jstring>(g_env->CallStaticObjectMethod(
        probe, g_env->GetStaticMethodID(probe, "bigTag", "(I)Ljava/lang/String;"), 1 << 20));
    ASSERT_FALSE(g_env->ExceptionCheck());
    g_env->DeleteLocalRef(probe);
    fireFromThread(big);
    g_env->DeleteLocalRef(big);
    using namespace std::string_literals;
    // Thirteen letters, a NUL and an x, 15 characters in all. A comparison that stopped at the NUL
    // would take it for the right tag.
    jstring withNul = eng::jni::newString(g_env, "GameTitleMenu\0x"s);
    fireFromThread(withNul);
    g_env->DeleteLocalRef(withNul);
    nextFrame();
    EXPECT_EQ(title->noNetwork, 0);
    // Four firings, with null, empty, huge and NUL-bearing tags, give four enables. The tag
    // decides only the no-network call, which is refused and logged four times.
    EXPECT_EQ(title->enabled, 4) << "each enableOperation still reaches the waiting screen";
    EXPECT_EQ(log.count("not the title menu's"), 4u);

    // The screen goes while call-backs are on their way: they find nobody.
    jstring tag = eng::jni::newString(g_env, CMOXVantorBridge::kTitleMenuTag);
    fireFromThread(tag);
    // Destroyed between the firing and the frame that delivers it. The test does not clear the
    // delegate itself: the end of the screen must be enough.
    title.reset();
    EXPECT_EQ(CMOXVantorBridge::getGameMenuTitleDelegate(), nullptr);
    nextFrame();
    // One firing queues two call-backs, and each logs that it found no screen.
    EXPECT_EQ(log.count("no title screen waiting"), 2u);

    // And with no screen ever registered.
    fireFromThread(tag);
    g_env->DeleteLocalRef(tag);
    nextFrame();
    // The log has been counting since the test began: two lines from the first firing plus two
    // from this one.
    EXPECT_EQ(log.count("no title screen waiting"), 4u);
}
