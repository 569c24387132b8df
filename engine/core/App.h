#pragma once

#include <cstdint>

namespace kvn
{
    class Console;
    class App;

    /** Key codes shared by the App, the console's key bindings, the controls and scripts:
        0 to 255 are characters as typed (letters in lower case), the named keys follow. */
    enum
    {
        APP_KEY_ESC = 256,
        APP_KEY_TAB,
        APP_KEY_BACKSPACE,
        APP_KEY_RETURN,
        APP_KEY_DELETE,
        APP_KEY_INSERT,
        APP_KEY_HOME,
        APP_KEY_END,
        APP_KEY_PGUP,
        APP_KEY_PGDOWN,
        APP_KEY_LEFT,
        APP_KEY_RIGHT,
        APP_KEY_UP,
        APP_KEY_DOWN,
        APP_KEY_SHIFT,
        APP_KEY_CTRL,
        APP_KEY_ALT,
        APP_KEY_CMD,
        APP_KEY_SCROLL,
        APP_KEY_CAPS,
        APP_KEY_NUM,
        APP_KEY_F1,
        APP_KEY_F2,
        APP_KEY_F3,
        APP_KEY_F4,
        APP_KEY_F5,
        APP_KEY_F6,
        APP_KEY_F7,
        APP_KEY_F8,
        APP_KEY_F9,
        APP_KEY_F10,
        APP_KEY_F11,
        APP_KEY_F12,
        APP_NUM_KEYS
    };

    /** Mouse button bits. */
    enum
    {
        APP_BUTTON_LEFT = 1 << 0,
        APP_BUTTON_MIDDLE = 1 << 1,
        APP_BUTTON_RIGHT = 1 << 2,
        APP_BUTTON_UP = 1 << 3,
        APP_BUTTON_DOWN = 1 << 4,
        APP_BUTTON_DCLICK = 1 << 5,
        APP_BUTTON_AUX_0 = 1 << 6,
        APP_BUTTON_AUX_1 = 1 << 7,
        APP_BUTTON_AUX_2 = 1 << 8,
        APP_BUTTON_AUX_3 = 1 << 9
    };

    /** Video mode flag bits. */
    enum
    {
        APP_REQUESTED = 1 << 0,
        APP_RESIZABLE = 1 << 1,
        APP_FULLSCREEN = 1 << 2,
        APP_FULLWINDOW = 1 << 3,
        APP_RENDERABLE = 1 << 4,
        APP_MULTISAMPLE_2 = 1 << 5,
        APP_MULTISAMPLE_4 = 1 << 6,
        APP_MULTISAMPLE_8 = 1 << 7,
        APP_MULTISAMPLE_16 = 1 << 8,
        APP_VSYNC = 1 << 9
    };

    /** The process-wide App record: frame timing, the clipboard and the engine's nine
        callbacks. Used from the render thread only. */
    struct AppRecord
    {
        using Func = void (*)();
        using ArgFunc = void (*) (std::uint32_t);

        App* owner = nullptr;
        std::int32_t timingStarted = 0;
        std::int32_t stopCount = 0;
        std::int64_t lastFrameTime = 0;
        std::int64_t elapsedAtStop = 0;
        float fps = 60.0f;
        float ifps = 1.0f / 60.0f;
        float ftime = 1.0f / 60.0f;
        char* clipboard = nullptr;
        std::int32_t clipboardCapacity = 0;

        Func videoReset = nullptr;
        Func update = nullptr;
        Func render = nullptr;
        Func swap = nullptr;
        ArgFunc buttonPress = nullptr;
        ArgFunc buttonRelease = nullptr;
        ArgFunc keyPress = nullptr;
        ArgFunc keyRelease = nullptr;
        ArgFunc text = nullptr;
    };

    /** The engine's view of the window it runs in: video mode, pointer, key and button states,
        frame timing, the clipboard and the doorway through which the host drives the engine.

        The engine calls only this class; the host implements the window and input operations
        and calls back into the engine through the record's callbacks. One App per process:
        the constructor creates the record, the destructor frees it. Render thread only.
    */
    class App
    {
    public:
        App();
        virtual ~App();

        App (const App&) = delete;
        App& operator= (const App&) = delete;

        //==============================================================================
        // The host's window, video and input operations.
        virtual void setConsole (Console* console) = 0;
        virtual int setVideoMode (int width, int height, int flags, int refresh) = 0;
        virtual int releaseVideoMode() = 0;
        virtual int setUpdate (int mode) = 0;
        virtual int setGamma (float gamma) = 0;
        virtual int setTitle (const char* title) = 0;
        virtual int setIcon (const unsigned char* pixels, int size) = 0;
        virtual int getWidth() = 0;
        virtual int getHeight() = 0;
        virtual int getFlags() = 0;
        virtual int getUpdate() = 0;
        virtual void setMouse (int x, int y) = 0;
        virtual int setMouseGrab (int grab) = 0;
        virtual void setMouseShow (int show) = 0;
        virtual int setMouseCursor (const unsigned char* pixels, int size, int x, int y) = 0;
        virtual int getMouseX() = 0;
        virtual int getMouseY() = 0;
        virtual int getMouseGrab() = 0;
        virtual int getMouseShow() = 0;
        virtual void setMouseButton (int buttons) = 0;
        virtual int getMouseButton() = 0;
        virtual int getMouseButtonState (int button) = 0;
        virtual int clearMouseButtonState (int button) = 0;
        virtual int setKeyState (int key, int state) = 0;
        virtual int getKeyState (int key) = 0;
        virtual int clearKeyState (int key) = 0;
        virtual int isQuitRequested() = 0;
        virtual void update() = 0;
        virtual void render() = 0;
        virtual void swap (bool present) = 0;
        virtual void exit() = 0;

        //==============================================================================
        /** Frame timing: paused while stopFps() calls outnumber startFps() calls, so that a
            loading pause does not count as a long frame. */
        virtual int isFpsRunning();
        virtual void stopFps();
        virtual void startFps();
        virtual void updateFps();
        virtual float getFps();
        virtual float getIFps();
        virtual float getFTime();

        virtual void setClipboard (const char* text);
        virtual const char* getClipboard();

        /** Writes the title and text to the standard error stream; returns 0. */
        virtual int showDialog (const char* title, const char* text);

        //==============================================================================
        // Calls of the engine's callbacks; each does nothing while its callback is unset.
        virtual void invokeVideoReset();
        virtual void invokeUpdate();
        virtual void invokeRender();
        virtual void invokeSwap();
        virtual void invokeButtonPress (std::uint32_t button);
        virtual void invokeButtonRelease (std::uint32_t button);
        virtual void invokeKeyPress (std::uint32_t key);
        virtual void invokeKeyRelease (std::uint32_t key);
        virtual void invokeText (std::uint32_t code);

        // Hooks the engine and the world call at their milestones.
        virtual void engineInitialised()    {}
        virtual void engineShutdown()       {}
        virtual void worldInitialised()     {}
        virtual void worldUpdated()         {}
        virtual void worldRendered()        {}
        virtual void worldFlushed()         {}
        virtual void worldShutdown()        {}
        virtual void worldSaved()           {}
        virtual void worldRestored()        {}
        virtual void worldQuit()            {}

        //==============================================================================
        /** The App of the process, or null. */
        static App* get() noexcept;

        static void setVideoResetFunc (AppRecord::Func f) noexcept;
        static void setUpdateFunc (AppRecord::Func f) noexcept;
        static void setRenderFunc (AppRecord::Func f) noexcept;
        static void setSwapFunc (AppRecord::Func f) noexcept;
        static void setButtonPressFunc (AppRecord::ArgFunc f) noexcept;
        static void setButtonReleaseFunc (AppRecord::ArgFunc f) noexcept;
        static void setKeyPressFunc (AppRecord::ArgFunc f) noexcept;
        static void setKeyReleaseFunc (AppRecord::ArgFunc f) noexcept;
        static void setKeyPressUnicodeFunc (AppRecord::ArgFunc f) noexcept;

        /** "SPACE", "ESC" ... "F12", or the code as one character. */
        static const char* getKeyName (int key);

        /** "LEFT" ... "AUX 3", or "Unknown" for anything but one listed bit. */
        static const char* getMouseButtonName (int button);

        /** The sample count of the current flags (the lowest multisample bit wins), or 0. */
        int getMultisample();

        /** Size, samples and window kind of the current mode, e.g. "1280x720 4 AA fullwindow". */
        const char* getVideoModeName();

        bool keyboardEnabled = true;
        bool mouseEnabled = true;

    protected:
        /** The clock of the frame timing, in microseconds (the engine timer). */
        virtual std::int64_t getTime();

    private:
        AppRecord* record;
    };
}
