#include "engine/core/Engine.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

#include <cstdarg>

namespace kvn
{
    namespace
    {
        EngineServices engineServices;
    }

    std::atomic<int> Engine::frame { 0 };

    Engine::Engine (App* app)
    {
        if (engineServices.engine != nullptr)
            Log::fatal ("Engine::Engine(): engine is already created\n");

        engineServices = EngineServices();
        engineServices.engine = this;
        engineServices.app = app;
    }

    Engine::~Engine()
    {
        if (engineServices.engine == this)
            engineServices = EngineServices();
    }

    Engine* Engine::get() noexcept
    {
        return engineServices.engine;
    }

    EngineServices& Engine::getServices() noexcept
    {
        return engineServices;
    }

    void Engine::message (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        const StrStack<256> formatted (format, args);
        va_end (args);

        const bool endsInLineFeed = formatted.size() > 0 && formatted[formatted.size() - 1] == '\n';
        StrStack<256> text;
        text.copy (formatted.get(), endsInLineFeed ? formatted.size() - 1 : formatted.size());

        if ((int) messages.size() >= maxMessages)
            messages.erase (messages.begin());

        messages.push_back ({ text, 1.0f });
    }

    void Engine::error (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        const StrStack<256> text (format, args);
        va_end (args);
        errorText += text;
        errorFrame = frame.load();
    }

    const char* Engine::getMessage() const
    {
        return messages.empty() ? "" : messages.back().text.get();
    }

    Str Engine::getError()
    {
        Str taken (errorText);
        errorText.clear();
        return taken;
    }

    void Engine::dialogMessage (const char* text)
    {
        if (App* app = engineServices.app)
            app->showDialog (text, getMessage());
    }

    void Engine::dialogError (const char* text)
    {
        const Str taken = getError();

        if (App* app = engineServices.app)
            app->showDialog (text, taken.get());
    }

    void Engine::setPaths (const char* app, const char* data, const char* home, const char* save, const char* cache)
    {
        appPath = app;
        dataPath = data;
        homePath = home;
        savePath = save;
        cachePath = cache;
    }
}
