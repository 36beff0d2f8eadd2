// The entry the Java machine calls when it loads the game's shared library:
// the machine is kept for every later call into Java.
#include "engine/platform/JniHelper.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    eng::jni::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
