// One call of a static method on the app's Java side, in the few shapes the
// platform services use. With the Java bridge built in, the method is looked
// up by class, name and signature and called; a method the Java side lacks
// does nothing and answers 0. The desktop stand-in writes each call to the log
// instead ("submitScoreEndless 12440"), so a tester sees what the game asked for.
#pragma once

namespace mox::platform {

// True when this build calls a real Java side.
bool hasJavaBridge();

void callStaticVoid(const char* className, const char* method);
void callStaticVoidInt(const char* className, const char* method, int value);
void callStaticVoidString(const char* className, const char* method, const char* text);
int callStaticInt(const char* className, const char* method, int standIn);
double callStaticDouble(const char* className, const char* method, double standIn);

} // namespace mox::platform
