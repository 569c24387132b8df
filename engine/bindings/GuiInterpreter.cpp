#include "engine/bindings/GuiInterpreter.h"

#include "engine/bindings/EngineInterpreter.h"
#include "engine/bindings/ExternFunction.h"
#include "engine/bindings/GuiConsoleCommand.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/script/Interpreter.h"
#include "engine/script/InterpreterFormatFunction.h"

#include <cstring>
#include <memory>

namespace kvn
{
    namespace
    {
        Console* console() noexcept         { return Engine::getServices().console; }

        int isVariable (const char* name)                   { return console() != nullptr ? console()->isVariable (name) : 0; }
        int isCommand (const char* name)                    { return console() != nullptr ? console()->isCommand (name) : 0; }
        int getInt (const char* name)                       { return console() != nullptr ? console()->getInt (name) : 0; }
        float getFloat (const char* name)                   { return console() != nullptr ? console()->getFloat (name) : 0.0f; }
        const char* getString (const char* name)            { return console() != nullptr ? console()->getString (name) : ""; }
        void setInt (const char* name, int value)           { if (console() != nullptr) console()->setInt (name, value); }
        void setFloat (const char* name, float value)       { if (console() != nullptr) console()->setFloat (name, value); }
        void setString (const char* name, const char* v)    { if (console() != nullptr) console()->setString (name, v); }
        void flush()                                        { if (console() != nullptr) console()->flush(); }

        // run and print take a format and the values after it; the values leave the stack
        // whether or not there is a console.
        void run (const char* format)
        {
            const StrStack<256> text = InterpreterFormatFunction (format);

            if (console() != nullptr)
                console()->run (text.get());
        }

        void print (const char* format)
        {
            const StrStack<256> text = InterpreterFormatFunction (format);

            if (console() != nullptr)
                console()->printText (4, text.get());
        }
    }

    GuiInterpreter::GuiInterpreter (EngineInterpreter* o) : EngineInterpreterBase (o)
    {
        Interpreter& interpreter = o->getInterpreter();
        const Interpreter::Scope scope (interpreter);

        interpreter.addExternLibrary ("engine.console");
        interpreter.addExternFunction ("engine.console.isVariable", makeExternFunction (&isVariable));
        interpreter.addExternFunction ("engine.console.isCommand", makeExternFunction (&isCommand));
        interpreter.addExternFunction ("engine.console.getInt", makeExternFunction (&getInt));
        interpreter.addExternFunction ("engine.console.setInt", makeExternFunction (&setInt));
        interpreter.addExternFunction ("engine.console.getFloat", makeExternFunction (&getFloat));
        interpreter.addExternFunction ("engine.console.setFloat", makeExternFunction (&setFloat));
        interpreter.addExternFunction ("engine.console.getString", makeExternFunction (&getString));
        interpreter.addExternFunction ("engine.console.setString", makeExternFunction (&setString));
        interpreter.addExternFunction ("engine.console.run", makeExternFunction (&run, ",..."));
        interpreter.addExternFunction ("engine.console.print", makeExternFunction (&print, ",..."));
        interpreter.addExternFunction ("engine.console.flush", makeExternFunction (&flush));
        interpreter.addExternFunction ("engine.console.addCommand", makeExternObjectFunction (this, &GuiInterpreter::addCommand));
        interpreter.addExternFunction ("engine.console.removeCommand", makeExternObjectFunction (this, &GuiInterpreter::removeCommand));
    }

    GuiInterpreter::~GuiInterpreter()
    {
        // The commands call into this set's interpreter, which goes with it.
        clear();
    }

    void GuiInterpreter::clear()
    {
        while (consoleCommands.size() > 0)
        {
            const Str name = consoleCommands[consoleCommands.size() - 1];
            consoleCommands.remove (consoleCommands.size() - 1);

            if (console() != nullptr)
                console()->removeCommand (name.get());
        }
    }

    int GuiInterpreter::addCommand (const char* name, const char* help, const char* function)
    {
        auto command = std::make_unique<GuiConsoleCommand> (function, getOwner()->getInterpreter());

        if (name == nullptr || console() == nullptr || console()->addCommand (name, help != nullptr ? help : "", command.get()) == 0)
        {
            Log::error ("GuiInterpreter::add_command(): can't add \"%s\" console command\n", name != nullptr ? name : "");
            return 0;
        }

        command.release();
        consoleCommands.append (Str (name));
        return 1;
    }

    int GuiInterpreter::removeCommand (const char* name)
    {
        for (int i = 0; name != nullptr && i < consoleCommands.size(); ++i)
        {
            if (std::strcmp (consoleCommands[i].get(), name) == 0)
            {
                consoleCommands.remove (i);

                if (console() != nullptr)
                    console()->removeCommand (name);

                return 1;
            }
        }

        Log::error ("GuiInterpreter::remove_command(): can't remove \"%s\" console command\n", name != nullptr ? name : "");
        return 0;
    }
}
