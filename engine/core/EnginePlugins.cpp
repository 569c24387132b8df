#include "engine/core/EnginePlugins.h"
#include "engine/core/Log.h"
#include "engine/core/StrUtils.h"

#include <dlfcn.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kvn
{
    EnginePlugins::EnginePlugins (const char* appPath)
        : applicationPath (appPath != nullptr ? appPath : "")
    {
    }

    EnginePlugins::~EnginePlugins()
    {
        for (Entry& e : plugins)
        {
            if (e.plugin != nullptr && e.release != nullptr)
                e.release (e.plugin);

            e.plugin = nullptr;
        }
    }

    bool EnginePlugins::isInsideApplication (const char* file, int& errorCode) const
    {
        char resolvedFile[PATH_MAX];
        char resolvedFolder[PATH_MAX];

        if (applicationPath.size() == 0 || realpath (file, resolvedFile) == nullptr
             || realpath (applicationPath.get(), resolvedFolder) == nullptr)
        {
            errorCode = errno;
            return false;
        }

        const std::size_t length = std::strlen (resolvedFolder);
        errorCode = EACCES;
        return std::strncmp (resolvedFile, resolvedFolder, length) == 0
            && (resolvedFolder[length - 1] == '/' || resolvedFile[length] == '/');
    }

    int EnginePlugins::addPlugin (const char* name, bool initialise)
    {
        if (name == nullptr)
            return 0;

        for (const Entry& e : plugins)
        {
            if (e.name == name)
            {
                Log::error ("EnginePlugins::addPlugin(): \"%s\" plugin is already loaded\n", name);
                return 0;
            }
        }

        plugins.push_back ({});
        const std::size_t index = plugins.size() - 1;
        plugins[index].name = name;

        Str file (pathname (name));
        file += basename (name);
        file += ".so";

        // Relative names are found below the application's folder, never on the library path.
        Str path (file);

        if (file[0] != '/')
        {
            path = applicationPath;
            path += file;
        }

        Log::message ("Loading \"%s\"...\n", file.get());

        int errorCode = 0;

        if (! isInsideApplication (path.get(), errorCode))
        {
            Log::error ("EnginePlugins::addPlugin(): can't load \"%s\" library %d\n", file.get(), errorCode);
            return 0;
        }

        void* library = dlopen (path.get(), RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
        {
            Log::error ("EnginePlugins::addPlugin(): can't load \"%s\" library %d\n", file.get(), ENOEXEC);
            return 0;
        }

        Entry& entry = plugins[index];
        entry.library = library;
        entry.create = reinterpret_cast<PluginCreateFunc> (dlsym (library, "CreatePlugin"));
        entry.release = reinterpret_cast<PluginReleaseFunc> (dlsym (library, "ReleasePlugin"));

        if (entry.create == nullptr)
        {
            Log::error ("EnginePlugins::addPlugin(): can't find CreatePlugin() function in \"%s\" library\n", file.get());
            return 0;
        }

        if (entry.release == nullptr)
        {
            Log::error ("EnginePlugins::addPlugin(): can't find ReleasePlugin() function in \"%s\" library\n", file.get());
            return 0;
        }

        entry.plugin = entry.create();

        if (entry.plugin == nullptr)
        {
            Log::error ("EnginePlugins::addPlugin(): can't create \"%s\" plugin\n", name);
            return 0;
        }

        if (initialise && entry.plugin->init() == 0)
        {
            Log::error ("EnginePlugins::addPlugin(): can't initialize \"%s\" plugin\n", name);
            entry.release (entry.plugin);
            entry.plugin = nullptr;
            return 0;
        }

        return 1;
    }

    void EnginePlugins::init()
    {
        for (Entry& e : plugins)
        {
            if (e.plugin != nullptr && e.plugin->init() == 0)
            {
                Log::error ("EnginePlugins::init(): can't initialize \"%s\" plugin\n", e.name.get());
                e.release (e.plugin);
                e.plugin = nullptr;
            }
        }
    }

    void EnginePlugins::shutdown()
    {
        for (Entry& e : plugins)
            if (e.plugin != nullptr && e.plugin->shutdown() == 0)
                Log::error ("EnginePlugins::shutdown(): can't shutdown \"%s\" plugin\n", e.name.get());
    }

    void EnginePlugins::videoRestart()  { for (Entry& e : plugins) if (e.plugin != nullptr) e.plugin->videoRestart(); }
    void EnginePlugins::update()        { for (Entry& e : plugins) if (e.plugin != nullptr) e.plugin->update(); }
    void EnginePlugins::postUpdate()    { for (Entry& e : plugins) if (e.plugin != nullptr) e.plugin->postUpdate(); }
    void EnginePlugins::render()        { for (Entry& e : plugins) if (e.plugin != nullptr) e.plugin->render(); }
    void EnginePlugins::flush()         { for (Entry& e : plugins) if (e.plugin != nullptr) e.plugin->flush(); }
    void EnginePlugins::swap()          { for (Entry& e : plugins) if (e.plugin != nullptr) e.plugin->swap(); }
}
