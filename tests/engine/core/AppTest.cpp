#include "FakeApp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvn
{
    TEST (EngineApp, FrameTimingOnAFakeClock)
    {
        test::FakeApp app;
        EXPECT_EQ (App::get(), &app);

        // The first update only starts the clock.
        app.now = 5000000;
        app.updateFps();
        EXPECT_FLOAT_EQ (app.getFps(), 60.0f);
        EXPECT_FLOAT_EQ (app.getFTime(), 1.0f / 60.0f);

        // A two-second frame counts as one second.
        app.now += 2000000;
        app.updateFps();
        EXPECT_FLOAT_EQ (app.getFTime(), 1.0f);
        EXPECT_FLOAT_EQ (app.getIFps(), 0.1f + 0.9f / 60.0f);
        EXPECT_FLOAT_EQ (app.getFps(), 1.0f / (0.1f + 0.9f / 60.0f));

        // Two stops need two starts; the stopped time is left out of the next frame.
        app.now += 10000;
        app.stopFps();
        app.stopFps();
        app.now += 3000000;
        app.startFps();
        const float ifps = app.getIFps();
        app.updateFps();
        EXPECT_EQ (app.getIFps(), ifps);
        EXPECT_EQ (app.isFpsRunning(), 0);
        app.startFps();
        EXPECT_EQ (app.isFpsRunning(), 1);
        app.now += 20000;
        app.updateFps();
        EXPECT_FLOAT_EQ (app.getFTime(), 0.03f);

        // A start without a stop keeps the clock stopped until a stop balances it.
        app.startFps();
        app.now += 40000;
        app.updateFps();
        EXPECT_FLOAT_EQ (app.getFTime(), 0.03f);
        app.stopFps();
        EXPECT_EQ (app.isFpsRunning(), 1);

        // A clock that runs backwards gives a zero frame.
        app.now -= 100000;
        app.updateFps();
        EXPECT_EQ (app.getFTime(), 0.0f);
    }

    TEST (EngineApp, NamesModesClipboardAndCallbacks)
    {
        test::FakeApp app;

        struct KeyCase { int key; const char* name; };
        for (const KeyCase& c : { KeyCase { 97, "a" }, { 32, "SPACE" }, { 256, "ESC" }, { 277, "F1" }, { 288, "F12" }, { '/', "/" } })
            EXPECT_STREQ (App::getKeyName (c.key), c.name);

        EXPECT_STREQ (App::getMouseButtonName (APP_BUTTON_DCLICK), "DOUBLE CLICK");
        EXPECT_STREQ (App::getMouseButtonName (3), "Unknown");

        app.setVideoMode (1280, 720, APP_RENDERABLE | APP_MULTISAMPLE_4 | APP_FULLWINDOW, 60);
        EXPECT_STREQ (app.getVideoModeName(), "1280x720 4 AA fullwindow");
        app.setVideoMode (800, 600, APP_REQUESTED, 60);
        EXPECT_STREQ (app.getVideoModeName(), "800x600  0 AA windowed");
        app.setVideoMode (800, 600, APP_MULTISAMPLE_4 | APP_MULTISAMPLE_16 | APP_FULLSCREEN, 60);
        EXPECT_EQ (app.getMultisample(), 4);
        EXPECT_STREQ (app.getVideoModeName(), "800x600  4 AA fullscreen");

        EXPECT_STREQ (app.getClipboard(), "");
        app.setClipboard ("a longer text");
        app.setClipboard ("short");
        EXPECT_STREQ (app.getClipboard(), "short");

        app.invokeUpdate();
        app.invokeKeyPress (5);

        static int updates = 0;
        static std::uint32_t lastKey = 0;
        App::setUpdateFunc ([] { ++updates; });
        App::setKeyPressFunc ([] (std::uint32_t key) { lastKey = key; });
        app.invokeUpdate();
        app.invokeKeyPress (300);
        EXPECT_EQ (updates, 1);
        EXPECT_EQ (lastKey, 300u);
    }
}
