#include "engine/core/App.h"
#include "engine/core/Timer.h"

#include <cstdio>
#include <cstring>

namespace kvn
{
    namespace
    {
        AppRecord* appRecord = nullptr;

        // One buffer for the returned names; the render thread is the only caller.
        char appNameBuffer[128];
        char appKeyBuffer[8];

        const char* const namedKeys[] =
        {
            "ESC", "TAB", "BACKSPACE", "RETURN", "DELETE", "INSERT", "HOME", "END", "PGUP", "PGDOWN",
            "LEFT", "RIGHT", "UP", "DOWN", "SHIFT", "CTRL", "ALT", "CMD", "SCROLL", "CAPS", "NUM",
            "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        };

        static_assert (sizeof (namedKeys) / sizeof (namedKeys[0]) == APP_NUM_KEYS - APP_KEY_ESC);
    }

    App::App()
        : record (new AppRecord())
    {
        record->owner = this;
        appRecord = record;
    }

    App::~App()
    {
        delete[] record->clipboard;

        if (appRecord == record)
            appRecord = nullptr;

        delete record;
    }

    App* App::get() noexcept
    {
        return appRecord != nullptr ? appRecord->owner : nullptr;
    }

    std::int64_t App::getTime()
    {
        return Timer::getTime();
    }

    //==============================================================================
    int App::isFpsRunning()
    {
        return record->stopCount == 0 ? 1 : 0;
    }

    void App::stopFps()
    {
        const std::int64_t now = getTime();

        if (! record->timingStarted)
        {
            record->timingStarted = 1;
            record->lastFrameTime = now;
        }

        if (record->stopCount++ == 0)
            record->elapsedAtStop = now - record->lastFrameTime;
    }

    void App::startFps()
    {
        if (--record->stopCount == 0)
            record->lastFrameTime = getTime() - record->elapsedAtStop;
    }

    void App::updateFps()
    {
        const std::int64_t now = getTime();

        // The first call only starts the clock: there is no frame to measure yet.
        if (! record->timingStarted)
        {
            record->timingStarted = 1;
            record->lastFrameTime = now;
            return;
        }

        if (record->stopCount != 0)
            return;

        std::int64_t difference = now - record->lastFrameTime;
        difference = difference < 0 ? 0 : (difference > 1000000 ? 1000000 : difference);
        record->lastFrameTime = now;
        record->ftime = (float) difference / 1000000.0f;
        record->ifps = 0.1f * record->ftime + 0.9f * record->ifps;
        record->fps = 1.0f / record->ifps;
    }

    float App::getFps()     { return record->fps; }
    float App::getIFps()    { return record->ifps; }
    float App::getFTime()   { return record->ftime; }

    void App::setClipboard (const char* text)
    {
        const int length = (int) std::strlen (text != nullptr ? text : "");

        if (record->clipboardCapacity < length + 1)
        {
            delete[] record->clipboard;
            record->clipboard = new char[(std::size_t) length + 1];
            record->clipboardCapacity = length + 1;
        }

        std::memcpy (record->clipboard, text != nullptr ? text : "", (std::size_t) length + 1);
    }

    const char* App::getClipboard()
    {
        return record->clipboard != nullptr ? record->clipboard : "";
    }

    int App::showDialog (const char* title, const char* text)
    {
        std::fprintf (stderr, "\n%s\n%s\n", title, text);
        std::fflush (stderr);
        return 0;
    }

    //==============================================================================
    void App::invokeVideoReset()                            { if (record->videoReset != nullptr) record->videoReset(); }
    void App::invokeUpdate()                                { if (record->update != nullptr) record->update(); }
    void App::invokeRender()                                { if (record->render != nullptr) record->render(); }
    void App::invokeSwap()                                  { if (record->swap != nullptr) record->swap(); }
    void App::invokeButtonPress (std::uint32_t button)      { if (record->buttonPress != nullptr) record->buttonPress (button); }
    void App::invokeButtonRelease (std::uint32_t button)    { if (record->buttonRelease != nullptr) record->buttonRelease (button); }
    void App::invokeKeyPress (std::uint32_t key)            { if (record->keyPress != nullptr) record->keyPress (key); }
    void App::invokeKeyRelease (std::uint32_t key)          { if (record->keyRelease != nullptr) record->keyRelease (key); }
    void App::invokeText (std::uint32_t code)               { if (record->text != nullptr) record->text (code); }

    void App::setVideoResetFunc (AppRecord::Func f) noexcept        { if (appRecord != nullptr) appRecord->videoReset = f; }
    void App::setUpdateFunc (AppRecord::Func f) noexcept            { if (appRecord != nullptr) appRecord->update = f; }
    void App::setRenderFunc (AppRecord::Func f) noexcept            { if (appRecord != nullptr) appRecord->render = f; }
    void App::setSwapFunc (AppRecord::Func f) noexcept              { if (appRecord != nullptr) appRecord->swap = f; }
    void App::setButtonPressFunc (AppRecord::ArgFunc f) noexcept    { if (appRecord != nullptr) appRecord->buttonPress = f; }
    void App::setButtonReleaseFunc (AppRecord::ArgFunc f) noexcept  { if (appRecord != nullptr) appRecord->buttonRelease = f; }
    void App::setKeyPressFunc (AppRecord::ArgFunc f) noexcept       { if (appRecord != nullptr) appRecord->keyPress = f; }
    void App::setKeyReleaseFunc (AppRecord::ArgFunc f) noexcept     { if (appRecord != nullptr) appRecord->keyRelease = f; }
    void App::setKeyPressUnicodeFunc (AppRecord::ArgFunc f) noexcept { if (appRecord != nullptr) appRecord->text = f; }

    //==============================================================================
    const char* App::getKeyName (int key)
    {
        if (key == ' ')
            return "SPACE";

        if (key >= APP_KEY_ESC && key < APP_NUM_KEYS)
            return namedKeys[key - APP_KEY_ESC];

        std::snprintf (appKeyBuffer, sizeof (appKeyBuffer), "%c", key);
        return appKeyBuffer;
    }

    const char* App::getMouseButtonName (int button)
    {
        switch (button)
        {
            case APP_BUTTON_LEFT:   return "LEFT";
            case APP_BUTTON_MIDDLE: return "MIDDLE";
            case APP_BUTTON_RIGHT:  return "RIGHT";
            case APP_BUTTON_UP:     return "WHEEL UP";
            case APP_BUTTON_DOWN:   return "WHEEL DOWN";
            case APP_BUTTON_DCLICK: return "DOUBLE CLICK";
            case APP_BUTTON_AUX_0:  return "AUX 0";
            case APP_BUTTON_AUX_1:  return "AUX 1";
            case APP_BUTTON_AUX_2:  return "AUX 2";
            case APP_BUTTON_AUX_3:  return "AUX 3";
            default:                return "Unknown";
        }
    }

    int App::getMultisample()
    {
        const int flags = getFlags();

        if (flags & APP_MULTISAMPLE_2)  return 2;
        if (flags & APP_MULTISAMPLE_4)  return 4;
        if (flags & APP_MULTISAMPLE_8)  return 8;
        if (flags & APP_MULTISAMPLE_16) return 16;
        return 0;
    }

    const char* App::getVideoModeName()
    {
        const int flags = getFlags();
        const int samples = getMultisample();
        const char* format = (flags & APP_RENDERABLE) != 0 && samples != 0 ? "%dx%d %d AA%s" : "%dx%d  %d AA%s";
        const char* kind = (flags & APP_FULLSCREEN) != 0 ? " fullscreen" : ((flags & APP_FULLWINDOW) != 0 ? " fullwindow" : " windowed");
        std::snprintf (appNameBuffer, sizeof (appNameBuffer), format, getWidth(), getHeight(), samples, kind);
        return appNameBuffer;
    }
}
