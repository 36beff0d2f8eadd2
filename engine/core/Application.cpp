/*
 * Passes platform reports on to the one delegate and drops background or foreground reports that
 * match the current state, so a repeated one has no effect.
 */
#include "engine/core/Application.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

namespace eng {

Application& Application::getInstance()
{
    static Application app;
    return app;
}

bool Application::didFinishLaunching()
{
    if (!m_delegate) {
        log("Application: launched without a delegate");
        return false;
    }
    // Set before the delegate is called, so hasLaunched() is already true inside the call and
    // stays true even if the delegate answers false.
    m_launched = true;
    m_inBackground = false;
    return m_delegate->applicationDidFinishLaunching();
}

void Application::didEnterBackground()
{
    if (!m_delegate || m_inBackground)
        return;
    m_inBackground = true;
    // The platform cancels the fingers that are down: nothing stays pressed
    // while the app is away.
    Director::getInstance()->getTouchDispatcher()->cancelAllTouches();
    // Told last, when the touches are already cancelled.
    m_delegate->applicationDidEnterBackground();
}

void Application::willEnterForeground()
{
    if (!m_delegate || !m_inBackground)
        return;
    m_inBackground = false;
    m_delegate->applicationWillEnterForeground();
}

void Application::reset()
{
    m_delegate = nullptr;
    m_inBackground = false;
    m_launched = false;
}

} // namespace eng
