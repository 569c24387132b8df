#include "engine/bindings/EngineInterpreter.h"

#include "engine/bindings/EngineInterpreterBase.h"
#include "engine/bindings/ExternFunction.h"
#include "engine/bindings/ExternVariable.h"
#include "engine/bindings/GuiInterpreter.h"
#include "engine/core/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/script/ExternClassBase.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/ExternVariableBase.h"
#include "engine/script/InterpreterFormatFunction.h"
#include "engine/script/ScriptError.h"

#include <algorithm>
#include <cstring>

namespace kvn
{
    namespace
    {
        struct Registries
        {
            Vector<Str> libraries;
            Vector<Interpreter::ExternVariableEntry> variables;
            Vector<Interpreter::ExternFunctionEntry> functions;
            Vector<Interpreter::ExternClassEntry> classes;
        };

        Registries& registries()
        {
            static Registries r;
            return r;
        }

        EngineInterpreter* firstEngineInterpreter = nullptr;
    }

    EngineInterpreter::EngineInterpreter() : interpreter (std::make_unique<Interpreter>())
    {
        Interpreter::Scope scope (*interpreter);
        registerExterns (*interpreter);
        addSet (new GuiInterpreter (this));

        auto& r = registries();

        for (auto& name : r.libraries)
            interpreter->addExternLibrary (name.get());

        for (auto& e : r.variables)
            interpreter->addExternVariable (e.name.get(), e.variable->clone());

        for (auto& e : r.functions)
            interpreter->addExternFunction (e.name.get(), e.function->clone());

        for (auto& e : r.classes)
            interpreter->addExternClass (e.name.get(), e.externClass->clone());

        next = firstEngineInterpreter;

        if (next != nullptr)
            next->previous = this;

        firstEngineInterpreter = this;
    }

    EngineInterpreter::~EngineInterpreter()
    {
        clear();

        for (int i = sets.size() - 1; i >= 0; --i)
            delete sets[i];

        sets.destroy();
        interpreter.reset();

        if (previous != nullptr)
            previous->next = next;
        else
            firstEngineInterpreter = next;

        if (next != nullptr)
            next->previous = previous;
    }

    void EngineInterpreter::addSet (EngineInterpreterBase* set)
    {
        sets.append (set);
    }

    EngineInterpreter::Bracket::Bracket (EngineInterpreter& o) : owner (o), scope (*o.interpreter)
    {
        try
        {
            for (auto* s : owner.sets)
            {
                s->begin();
                ++begun;
            }
        }
        catch (...)
        {
            // The sets that began end again; the destructor of a half-built bracket never runs.
            for (int i = 0; i < begun; ++i)
                owner.sets[i]->end();

            throw;
        }
    }

    EngineInterpreter::Bracket::~Bracket()
    {
        for (int i = 0; i < begun; ++i)
            owner.sets[i]->end();
    }

    void EngineInterpreter::reportError (const char* message)
    {
        Log::error ("%s", message);
    }

    void EngineInterpreter::callLoad (EngineInterpreterBase* set)
    {
        set->load();
    }

    int EngineInterpreter::clear()
    {
        return run ([this] (Interpreter& i)
        {
            for (auto* s : sets)
                s->clear();

            i.clear();
        });
    }

    int EngineInterpreter::saveSets (Stream_t& stream)
    {
        for (auto* s : sets)
            if (s->saveState (stream) == 0)
                return 0;

        return 1;
    }

    int EngineInterpreter::restoreSets (Stream_t& stream)
    {
        for (auto* s : sets)
            if (s->restoreState (stream) == 0)
                return 0;

        return 1;
    }

    int EngineInterpreter::hooksFor (bool stream, Stream_t* s)
    {
        int result = 1;

        for (auto* set : sets)
            if ((stream ? set->streamCall (*s) : set->functionCall()) == 0)
                result = 0;

        return result;
    }

    void EngineInterpreter::destroyObject (void* object)
    {
        for (auto* e = firstEngineInterpreter; e != nullptr; e = e->next)
            for (auto* s : e->sets)
                s->destroyObject (object);

        ExternClassBase::forgetObject (object);
    }

    //==============================================================================
    namespace
    {
        // The engine object's functions; without an engine they give 0 and empty texts.
        Engine* engine() noexcept                   { return Engine::get(); }

        int getNumArgs()                            { return engine() != nullptr ? engine()->getNumArgs() : 0; }
        const char* getArg (int index)              { return engine() != nullptr ? engine()->getArg (index) : ""; }
        const char* getAppPath()                    { return engine() != nullptr ? engine()->getAppPath() : ""; }
        const char* getDataPath()                   { return engine() != nullptr ? engine()->getDataPath() : ""; }
        const char* getHomePath()                   { return engine() != nullptr ? engine()->getHomePath() : ""; }
        const char* getSavePath()                   { return engine() != nullptr ? engine()->getSavePath() : ""; }
        const char* getCachePath()                  { return engine() != nullptr ? engine()->getCachePath() : ""; }

        // message and error take a format and the values after it: the text is formatted (which
        // takes the values off the stack) even without an engine, then handed on as one text.
        void message (const char* format)
        {
            const StrStack<256> text = InterpreterFormatFunction (format);

            if (engine() != nullptr)
                engine()->message ("%s", text.get());
        }

        void error (const char* format)
        {
            const StrStack<256> text = InterpreterFormatFunction (format);

            if (engine() != nullptr)
                engine()->error ("%s", text.get());
        }

        const char* getMessage()                    { return engine() != nullptr ? engine()->getMessage() : ""; }
        Str getError()                              { return engine() != nullptr ? engine()->getError() : Str(); }
        void dialogMessage (const char* text)       { if (engine() != nullptr) engine()->dialogMessage (text); }
        void dialogError (const char* text)         { if (engine() != nullptr) engine()->dialogError (text); }

        // The application functions act on the engine's App.
        App* app() noexcept                         { return Engine::getServices().app; }

        int setUpdate (int mode)                    { return app() != nullptr ? app()->setUpdate (mode) : 0; }
        int setTitle (const char* title)            { return app() != nullptr ? app()->setTitle (title) : 0; }
        int getWidth()                              { return app() != nullptr ? app()->getWidth() : 0; }
        int getHeight()                             { return app() != nullptr ? app()->getHeight() : 0; }
        int getUpdate()                             { return app() != nullptr ? app()->getUpdate() : 0; }
        void setMouse (int x, int y)                { if (app() != nullptr) app()->setMouse (x, y); }
        int setMouseGrab (int grab)                 { return app() != nullptr ? app()->setMouseGrab (grab) : 0; }
        void setMouseShow (int show)                { if (app() != nullptr) app()->setMouseShow (show); }
        int getMouseX()                             { return app() != nullptr ? app()->getMouseX() : 0; }
        int getMouseY()                             { return app() != nullptr ? app()->getMouseY() : 0; }
        int getMouseGrab()                          { return app() != nullptr ? app()->getMouseGrab() : 0; }
        int getMouseShow()                          { return app() != nullptr ? app()->getMouseShow() : 0; }
        void setMouseButton (int buttons)           { if (app() != nullptr) app()->setMouseButton (buttons); }
        int getMouseButton()                        { return app() != nullptr ? app()->getMouseButton() : 0; }
        int getMouseButtonState (int button)        { return app() != nullptr ? app()->getMouseButtonState (button) : 0; }
        int clearMouseButtonState (int button)      { return app() != nullptr ? app()->clearMouseButtonState (button) : 0; }
        const char* getMouseButtonName (int button) { return App::getMouseButtonName (button); }
        int setKeyState (int key, int state)        { return app() != nullptr ? app()->setKeyState (key, state) : 0; }
        int getKeyState (int key)                   { return app() != nullptr ? app()->getKeyState (key) : 0; }
        int clearKeyState (int key)                 { return app() != nullptr ? app()->clearKeyState (key) : 0; }
        const char* getKeyName (int key)            { return App::getKeyName (key); }
        void stopFps()                              { if (app() != nullptr) app()->stopFps(); }
        void startFps()                             { if (app() != nullptr) app()->startFps(); }
        float getFps()                              { return app() != nullptr ? app()->getFps() : 0.0f; }
        float getIFps()                             { return app() != nullptr ? app()->getIFps() : 0.0f; }
        float getFTime()                            { return app() != nullptr ? app()->getFTime() : 0.0f; }
        void setClipboard (const char* text)        { if (app() != nullptr) app()->setClipboard (text); }
        const char* getClipboard()                  { return app() != nullptr ? app()->getClipboard() : ""; }

        /** The pixels of a loaded, square RGBA8 image's first level and its side; a script
            error names the function otherwise. */
        const unsigned char* squarePixels (const char* function, const Image& image, int& side)
        {
            if (image.isLoaded() == 0)
                throwScriptError ("%s(): image is not loaded\n", function);

            if (image.getFormat() != IMAGE_FORMAT_RGBA8)
                throwScriptError ("%s(): bad image format %s\n", function, image.getFormatName());

            const int width = std::max (1, image.getWidth());
            const int height = std::max (1, image.getHeight());

            if (width != height)
                throwScriptError ("%s(): bad image size %dx%d\n", function, width, height);

            side = width;
            return image.getPixels (0);
        }

        int setIcon (Image* image)
        {
            int side = 0;
            const unsigned char* pixels = image != nullptr ? squarePixels ("app_set_icon", *image, side) : nullptr;
            return app() != nullptr ? app()->setIcon (pixels, side) : 0;
        }

        int setMouseCursor (Image* image, int x, int y)
        {
            int side = 0;
            const unsigned char* pixels = image != nullptr ? squarePixels ("app_set_mouse_cursor", *image, side) : nullptr;

            if (pixels == nullptr)
                x = y = 0;

            return app() != nullptr ? app()->setMouseCursor (pixels, side, x, y) : 0;
        }
    }

    void EngineInterpreter::registerExterns (Interpreter& interpreter)
    {
        const Interpreter::Scope scope (interpreter);
        auto function = [&interpreter] (const char* name, ExternFunctionBase* f) { interpreter.addExternFunction (name, f); };

        interpreter.addExternLibrary ("engine");
        function ("engine.getNumArgs", makeExternFunction (&getNumArgs));
        function ("engine.getArg", makeExternFunction (&getArg));
        function ("engine.getAppPath", makeExternFunction (&getAppPath));
        function ("engine.getDataPath", makeExternFunction (&getDataPath));
        function ("engine.getHomePath", makeExternFunction (&getHomePath));
        function ("engine.getSavePath", makeExternFunction (&getSavePath));
        function ("engine.getCachePath", makeExternFunction (&getCachePath));
        function ("engine.message", makeExternFunction (&message, ",..."));
        function ("engine.error", makeExternFunction (&error, ",..."));
        function ("engine.getMessage", makeExternFunction (&getMessage));
        function ("engine.getError", makeExternFunction (&getError));
        function ("engine.dialogMessage", makeExternFunction (&dialogMessage));
        function ("engine.dialogError", makeExternFunction (&dialogError));

        interpreter.addExternLibrary ("engine.app");
        function ("engine.app.setUpdate", makeExternFunction (&setUpdate));
        function ("engine.app.setTitle", makeExternFunction (&setTitle));
        function ("engine.app.setIcon", makeExternFunction (&setIcon));
        function ("engine.app.getWidth", makeExternFunction (&getWidth));
        function ("engine.app.getHeight", makeExternFunction (&getHeight));
        function ("engine.app.getUpdate", makeExternFunction (&getUpdate));
        function ("engine.app.setMouse", makeExternFunction (&setMouse));
        function ("engine.app.setMouseGrab", makeExternFunction (&setMouseGrab));
        function ("engine.app.setMouseShow", makeExternFunction (&setMouseShow));
        function ("engine.app.setMouseCursor", makeExternFunction (&setMouseCursor));
        function ("engine.app.getMouseX", makeExternFunction (&getMouseX));
        function ("engine.app.getMouseY", makeExternFunction (&getMouseY));
        function ("engine.app.getMouseGrab", makeExternFunction (&getMouseGrab));
        function ("engine.app.getMouseShow", makeExternFunction (&getMouseShow));
        function ("engine.app.setMouseButton", makeExternFunction (&setMouseButton));
        function ("engine.app.getMouseButton", makeExternFunction (&getMouseButton));
        function ("engine.app.getMouseButtonState", makeExternFunction (&getMouseButtonState));
        function ("engine.app.clearMouseButtonState", makeExternFunction (&clearMouseButtonState));
        function ("engine.app.getMouseButtonName", makeExternFunction (&getMouseButtonName));
        function ("engine.app.setKeyState", makeExternFunction (&setKeyState));
        function ("engine.app.getKeyState", makeExternFunction (&getKeyState));
        function ("engine.app.clearKeyState", makeExternFunction (&clearKeyState));
        function ("engine.app.getKeyName", makeExternFunction (&getKeyName));
        function ("engine.app.stopFps", makeExternFunction (&stopFps));
        function ("engine.app.startFps", makeExternFunction (&startFps));
        function ("engine.app.getFps", makeExternFunction (&getFps));
        function ("engine.app.getIFps", makeExternFunction (&getIFps));
        function ("engine.app.getFTime", makeExternFunction (&getFTime));
        function ("engine.app.setClipboard", makeExternFunction (&setClipboard));
        function ("engine.app.getClipboard", makeExternFunction (&getClipboard));

        struct Constant { const char* name; int value; };
        static const Constant constants[] =
        {
            { "APP_BUTTON_LEFT", APP_BUTTON_LEFT }, { "APP_BUTTON_MIDDLE", APP_BUTTON_MIDDLE }, { "APP_BUTTON_RIGHT", APP_BUTTON_RIGHT },
            { "APP_BUTTON_UP", APP_BUTTON_UP }, { "APP_BUTTON_DOWN", APP_BUTTON_DOWN }, { "APP_BUTTON_DCLICK", APP_BUTTON_DCLICK },
            { "APP_BUTTON_AUX_0", APP_BUTTON_AUX_0 }, { "APP_BUTTON_AUX_1", APP_BUTTON_AUX_1 }, { "APP_BUTTON_AUX_2", APP_BUTTON_AUX_2 },
            { "APP_BUTTON_AUX_3", APP_BUTTON_AUX_3 },
            { "APP_KEY_ESC", APP_KEY_ESC }, { "APP_KEY_TAB", APP_KEY_TAB }, { "APP_KEY_BACKSPACE", APP_KEY_BACKSPACE },
            { "APP_KEY_RETURN", APP_KEY_RETURN }, { "APP_KEY_DELETE", APP_KEY_DELETE }, { "APP_KEY_INSERT", APP_KEY_INSERT },
            { "APP_KEY_HOME", APP_KEY_HOME }, { "APP_KEY_END", APP_KEY_END }, { "APP_KEY_PGUP", APP_KEY_PGUP },
            { "APP_KEY_PGDOWN", APP_KEY_PGDOWN }, { "APP_KEY_LEFT", APP_KEY_LEFT }, { "APP_KEY_RIGHT", APP_KEY_RIGHT },
            { "APP_KEY_UP", APP_KEY_UP }, { "APP_KEY_DOWN", APP_KEY_DOWN }, { "APP_KEY_SHIFT", APP_KEY_SHIFT },
            { "APP_KEY_CTRL", APP_KEY_CTRL }, { "APP_KEY_ALT", APP_KEY_ALT }, { "APP_KEY_CMD", APP_KEY_CMD },
            { "APP_KEY_SCROLL", APP_KEY_SCROLL }, { "APP_KEY_CAPS", APP_KEY_CAPS }, { "APP_KEY_NUM", APP_KEY_NUM },
            { "APP_KEY_F1", APP_KEY_F1 }, { "APP_KEY_F2", APP_KEY_F2 }, { "APP_KEY_F3", APP_KEY_F3 }, { "APP_KEY_F4", APP_KEY_F4 },
            { "APP_KEY_F5", APP_KEY_F5 }, { "APP_KEY_F6", APP_KEY_F6 }, { "APP_KEY_F7", APP_KEY_F7 }, { "APP_KEY_F8", APP_KEY_F8 },
            { "APP_KEY_F9", APP_KEY_F9 }, { "APP_KEY_F10", APP_KEY_F10 }, { "APP_KEY_F11", APP_KEY_F11 }, { "APP_KEY_F12", APP_KEY_F12 },
            { "APP_NUM_KEYS", APP_NUM_KEYS },
        };

        for (const Constant& c : constants)
            interpreter.addExternVariable (c.name, new ExternConstant<int> (c.value));
    }

    //==============================================================================
    void EngineInterpreter::addExternLibrary (const char* name)
    {
        registries().libraries.append (Str (name));
    }

    void EngineInterpreter::addExternVariable (const char* name, ExternVariableBase* variable)
    {
        registries().variables.append ({ variable, Str (name) });
    }

    void EngineInterpreter::addExternFunction (const char* name, ExternFunctionBase* function)
    {
        registries().functions.append ({ function, Str (name) });
    }

    void EngineInterpreter::addExternClass (const char* name, ExternClassBase* externClass)
    {
        registries().classes.append ({ externClass, Str (name) });
    }

    void EngineInterpreter::removeExternLibrary (const char* name)
    {
        auto& v = registries().libraries;

        for (int i = 0; i < v.size(); ++i)
            if (std::strcmp (v[i].get(), name) == 0)
            {
                v.remove (i);
                return;
            }
    }

    void EngineInterpreter::removeExternVariable (ExternVariableBase* variable)
    {
        auto& v = registries().variables;

        for (int i = 0; i < v.size(); ++i)
            if (v[i].variable == variable)
            {
                v.remove (i);
                return;
            }
    }

    void EngineInterpreter::removeExternFunction (ExternFunctionBase* function)
    {
        auto& v = registries().functions;

        for (int i = 0; i < v.size(); ++i)
            if (v[i].function == function)
            {
                v.remove (i);
                return;
            }
    }

    void EngineInterpreter::removeExternClass (ExternClassBase* externClass)
    {
        auto& v = registries().classes;

        for (int i = 0; i < v.size(); ++i)
            if (v[i].externClass == externClass)
            {
                v.remove (i);
                return;
            }
    }
}
