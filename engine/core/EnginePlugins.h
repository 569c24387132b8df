#pragma once

#include "engine/core/Plugin.h"
#include "engine/core/Str.h"

#include <vector>

namespace kvn
{
    /** The engine's plug-ins: shared libraries that export "CreatePlugin" and "ReleasePlugin",
        loaded by name (the directory part and base name of the name, plus ".so") and called in
        load order at the engine's fixed points.

        Only libraries whose resolved path lies inside the application's folder are loaded, so a
        name taken from a start option or a script cannot pull in code from elsewhere. A failed
        load keeps its entry: the same name is refused as already loaded afterwards, and the
        hooks skip entries without a plug-in object. Libraries are not unloaded.
    */
    class EnginePlugins
    {
    public:
        /** Plug-ins may come from applicationPath (absolute, ending in "/") and below it. */
        explicit EnginePlugins (const char* applicationPath);

        /** Releases every plug-in object in load order. */
        virtual ~EnginePlugins();

        EnginePlugins (const EnginePlugins&) = delete;
        EnginePlugins& operator= (const EnginePlugins&) = delete;

        /** Loads a plug-in (and initialises it when asked); 1 on success. */
        int addPlugin (const char* name, bool initialise);

        /** Initialises every plug-in; one that fails is released. */
        void init();

        /** Shuts every plug-in down; one that fails stays. */
        void shutdown();

        void videoRestart();
        void update();
        void postUpdate();
        void render();
        void flush();
        void swap();

        /** Number of entries, loaded or not. */
        int getNumPlugins() const noexcept                  { return (int) plugins.size(); }

        /** The object of entry index, or null when its load or initialisation failed. */
        Plugin* getPlugin (int index) const noexcept        { return plugins[(std::size_t) index].plugin; }

    private:
        struct Entry
        {
            Str name;
            Plugin* plugin = nullptr;
            void* library = nullptr;
            PluginCreateFunc create = nullptr;
            PluginReleaseFunc release = nullptr;
        };

        bool isInsideApplication (const char* file, int& errorCode) const;

        Str applicationPath;
        std::vector<Entry> plugins;
    };
}
