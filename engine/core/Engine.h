#pragma once

#include "engine/core/Str.h"
#include "engine/core/StrStack.h"

#include <atomic>
#include <memory>
#include <vector>

namespace kvn
{
    class App;
    class Config;
    class Console;
    class Engine;
    class EngineThreads;
    class EnginePlugins;
    class FileSystem;
    class Gui;
    class Sound;
    class WidgetDialogMessage;
    class WidgetSprite;

    /** The process-wide pointers to the engine and its services, filled by the engine's start
        in this order and emptied by its shutdown. Lower layers reach the services through
        these forward-declared pointers; services that are not built yet stay null. */
    struct EngineServices
    {
        Engine* engine = nullptr;
        EngineThreads* threads = nullptr;
        EnginePlugins* plugins = nullptr;
        void* analyzer = nullptr;
        FileSystem* fileSystem = nullptr;
        Config* config = nullptr;
        Console* console = nullptr;
        void* worldManager = nullptr;
        void* soundManager = nullptr;
        void* renderManager = nullptr;
        void* materialManager = nullptr;
        void* propertyManager = nullptr;
        App* app = nullptr;
        Gui* gui = nullptr;
        void* splash = nullptr;
        void* profiler = nullptr;
        void* controls = nullptr;
        Sound* sound = nullptr;
        void* render = nullptr;
        void* visualizer = nullptr;
        void* game = nullptr;
        void* physics = nullptr;
        void* pathFind = nullptr;
        void* world = nullptr;
        void* editor = nullptr;
        void* expression = nullptr;
        void* interpreter = nullptr;
    };

    /** The engine object: at most one per process, created, driven and deleted on the host's
        render thread. It owns the engine's services (through the service table), its paths,
        the on-screen message list (at most 33 entries) and the error text that scripts read.

        The log appends to the message list and the error text from any thread that logs,
        holding the log's lock; everything else is used on the render thread.
    */
    class Engine
    {
    public:
        /** Most entries of the message list. */
        static constexpr int maxMessages = 33;

        /** Creates the engine with the App it will use; a second engine is fatal. */
        explicit Engine (App* app);

        /** Empties the service table. */
        virtual ~Engine();

        Engine (const Engine&) = delete;
        Engine& operator= (const Engine&) = delete;

        /** The engine, or null. */
        static Engine* get() noexcept;

        /** The service table. */
        static EngineServices& getServices() noexcept;

        /** Frame values written at the start of each frame update. */
        static std::atomic<int> frame;

        /** Pushes a text (without its trailing line feed) onto the message list. */
        void message (const char* format, ...) KVN_PRINTF_FORMAT (2, 3);

        /** Appends a text to the error text. */
        void error (const char* format, ...) KVN_PRINTF_FORMAT (2, 3);

        /** The newest message, or "". */
        const char* getMessage() const;

        /** Takes the error text: returns it and leaves it empty. */
        Str getError();

        /** The messages, oldest first. */
        int getNumMessages() const noexcept                 { return (int) messages.size(); }
        const char* getMessage (int index) const            { return messages[(std::size_t) index].text.get(); }

        /** Shows the text with the newest message (or the taken error text) as second text:
            in the engine's own message dialog when it has one (unless the console is open),
            else through the App. */
        void dialogMessage (const char* text);
        void dialogError (const char* text);

        /** Makes the engine's own message dialog on gui; both its buttons close it. */
        void createDialog (Gui* gui);

        /** Makes a background sprite showing image on gui, added behind the other widgets'
            layout with the overlap flag. */
        void createBackground (Gui* gui, const char* image);

        /** Places the background sprite at the bottom left of a window of the given height. */
        void placeBackground (int windowHeight);

        /** Deletes the message dialog and the background sprite. */
        void deleteWidgets();

        WidgetDialogMessage* getDialog() const noexcept     { return dialog.get(); }
        WidgetSprite* getBackground() const noexcept        { return background.get(); }

        const char* getAppPath() const noexcept             { return appPath.get(); }
        const char* getDataPath() const noexcept            { return dataPath.get(); }
        const char* getHomePath() const noexcept            { return homePath.get(); }
        const char* getSavePath() const noexcept            { return savePath.get(); }
        const char* getCachePath() const noexcept           { return cachePath.get(); }
        int getNumArgs() const noexcept                     { return (int) args.size(); }
        const char* getArg (int index) const                { return index >= 0 && index < getNumArgs() ? args[(std::size_t) index].get() : ""; }

        /** Sets the five engine paths (the engine's start does this). */
        void setPaths (const char* app, const char* data, const char* home, const char* save, const char* cache);

        /** The frame number of the last append to the error text. */
        int getErrorFrame() const noexcept                  { return errorFrame; }

    private:
        void showDialog (const char* text, const char* second);

        struct Message
        {
            StrStack<256> text;
            float time = 0.0f;
        };

        std::vector<Str> args;
        std::unique_ptr<WidgetSprite> background;
        std::unique_ptr<WidgetDialogMessage> dialog;
        StrStack<256> appPath, dataPath, homePath, savePath, cachePath;
        std::vector<Message> messages;
        int errorFrame = 0;
        StrStack<256> errorText;
    };
}
