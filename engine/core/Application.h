// The app's life cycle as the platform reports it, and the device language.
#pragma once

namespace eng {

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Builds the first scene; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

class Application {
public:
    static Application& getInstance();

    // Not retained.
    void setDelegate(ApplicationDelegate* delegate) { m_delegate = delegate; }
    ApplicationDelegate* getDelegate() const { return m_delegate; }

    // The engine's language code of the device (0 until set).
    void setCurrentLanguage(int code) { m_language = code; }
    int getCurrentLanguage() const { return m_language; }

    // Entry points called by the platform layer (the desktop program, the harness).
    // didFinishLaunching returns the delegate's answer (false without a delegate).
    bool didFinishLaunching();
    void didEnterBackground();
    void willEnterForeground();
    bool isInBackground() const { return m_inBackground; }
    bool hasLaunched() const { return m_launched; }

    // Forgets the delegate and the launch state (tests).
    void reset();

private:
    Application() = default;
    ApplicationDelegate* m_delegate = nullptr;
    int m_language = 0;
    bool m_inBackground = false;
    bool m_launched = false;
};

} // namespace eng
