#include "engine/core/Engine.h"
#include "engine/core/App.h"
#include "engine/core/Console.h"
#include "engine/core/Gui.h"
#include "engine/core/Log.h"
#include "engine/core/WidgetConsole.h"
#include "engine/core/WidgetDialogMessage.h"
#include "engine/core/WidgetSprite.h"

#include <algorithm>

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
        deleteWidgets();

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
        showDialog (text, getMessage());
    }

    void Engine::dialogError (const char* text)
    {
        const Str taken = getError();
        showDialog (text, taken.get());
    }

    void Engine::showDialog (const char* text, const char* second)
    {
        if (dialog != nullptr)
        {
            // While the console is open it holds the keyboard: the dialog would be hidden.
            if (Console* console = engineServices.console)
                if (WidgetConsole* widget = console->getWidget(); widget != nullptr && widget->isOpened())
                    return;

            dialog->setText (text);
            dialog->setTitle (second);

            if (dialog->needsArrange())
                dialog->arrange();

            if (Gui* gui = dialog->getGui())
                gui->addChild (dialog.get(), Gui::modalWindowFlags);

            dialog->setFocus();
            return;
        }

        if (App* app = engineServices.app)
            app->showDialog (text, second);
    }

    void Engine::createDialog (Gui* gui)
    {
        dialog = std::make_unique<WidgetDialogMessage> (gui);

        auto close = [this]
        {
            dialog->removeFocus();

            if (Gui* g = dialog->getGui())
                g->removeChild (dialog.get());
        };

        dialog->setClicked (WidgetDialogMessage::ok, close);
        dialog->setClicked (WidgetDialogMessage::cancel, close);
    }

    void Engine::createBackground (Gui* gui, const char* image)
    {
        background = std::make_unique<WidgetSprite> (gui, image);

        if (gui != nullptr)
            gui->addChild (background.get(), Gui::alignOverlap);
    }

    void Engine::placeBackground (int windowHeight)
    {
        if (background != nullptr)
            background->setPosition (0, windowHeight - std::max (background->getHeight(), background->getMinHeight()));
    }

    void Engine::deleteWidgets()
    {
        dialog.reset();
        background.reset();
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
