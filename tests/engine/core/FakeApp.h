#pragma once

#include "engine/core/App.h"

#include <map>
#include <string>
#include <vector>

namespace kvn::test
{
    /** An App without a window: a settable clock, key states and fixed video flags. */
    class FakeApp final : public App
    {
    public:
        void setConsole (Console*) override                             {}
        int setVideoMode (int w, int h, int f, int) override            { width = w; height = h; flags = f; return 1; }
        int releaseVideoMode() override                                 { return 1; }
        int setUpdate (int) override                                    { return 1; }
        int setGamma (float) override                                   { return 1; }
        int setTitle (const char*) override                             { return 1; }
        int setIcon (const unsigned char* p, int size) override         { icons.push_back ({ p, size, 0, 0 }); return 1; }
        int getWidth() override                                         { return width; }
        int getHeight() override                                        { return height; }
        int getFlags() override                                         { return flags; }
        int getUpdate() override                                        { return 0; }
        void setMouse (int, int) override                               {}
        int setMouseGrab (int) override                                 { return 0; }
        void setMouseShow (int) override                                {}
        int setMouseCursor (const unsigned char* p, int size, int x, int y) override { cursors.push_back ({ p, size, x, y }); return 0; }
        int getMouseX() override                                        { return 0; }
        int getMouseY() override                                        { return 0; }
        int getMouseGrab() override                                     { return 0; }
        int getMouseShow() override                                     { return 1; }
        void setMouseButton (int) override                              {}
        int getMouseButton() override                                   { return 0; }
        int getMouseButtonState (int) override                          { return 0; }
        int clearMouseButtonState (int) override                        { return 0; }
        int setKeyState (int key, int state) override                   { keys[key] = state; return 1; }
        int getKeyState (int key) override                              { return keys[key]; }
        int clearKeyState (int key) override                            { const int was = keys[key]; keys[key] = 0; return was; }
        int isQuitRequested() override                                  { return 0; }
        void update() override                                          {}
        void render() override                                          {}
        void swap (bool) override                                       {}
        void exit() override                                            {}
        int showDialog (const char* title, const char* text) override   { dialogs.push_back (std::string (title) + "|" + text); return 1; }

        std::int64_t now = 0;
        int width = 800, height = 600, flags = 1;
        std::map<int, int> keys;
        std::vector<std::string> dialogs;

        /** What setIcon and setMouseCursor were given, in order. */
        struct Picture { const unsigned char* pixels; int size, x, y; };
        std::vector<Picture> icons, cursors;

    protected:
        std::int64_t getTime() override                                 { return now; }
    };
}
