// An engine plug-in for the tests, built in several variants from this one source (see
// tests/CMakeLists.txt): each hook appends its name to a journal that the test reads through
// the library's "PluginJournal" export.

#include "engine/core/Plugin.h"

#include <string>

namespace
{
    std::string journal;

    class TestPlugin final : public kvn::Plugin
    {
    public:
        ~TestPlugin() override                      { journal += "released;"; }
        const char* getName() const override        { return "test plugin"; }

        int init() override
        {
            journal += "init;";
           #ifdef TEST_PLUGIN_INIT_FAILS
            return 0;
           #else
            return 1;
           #endif
        }

        int shutdown() override                     { journal += "shutdown;"; return 1; }
        void videoRestart() override                { journal += "video-restart;"; }
        void update() override                      { journal += "update;"; }
        void postUpdate() override                  { journal += "post-update;"; }
        void render() override                      { journal += "render;"; }
        void flush() override                       { journal += "flush;"; }
        void swap() override                        { journal += "swap;"; }
    };
}

extern "C"
{
    __attribute__ ((visibility ("default"))) const char* PluginJournal()
    {
        return journal.c_str();
    }

   #ifndef TEST_PLUGIN_NO_CREATE
    __attribute__ ((visibility ("default"))) kvn::Plugin* CreatePlugin()
    {
        journal += "created;";
       #ifdef TEST_PLUGIN_CREATE_NULL
        return nullptr;
       #else
        return new TestPlugin();
       #endif
    }
   #endif

   #ifndef TEST_PLUGIN_NO_RELEASE
    __attribute__ ((visibility ("default"))) void ReleasePlugin (kvn::Plugin* plugin)
    {
        delete plugin;
    }
   #endif
}
