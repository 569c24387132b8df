#include "engine/bindings/GuiInterpreter.h"

#include "engine/bindings/EngineInterpreter.h"
#include "engine/bindings/ExternFunction.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"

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
        void run (const char* text)                         { if (console() != nullptr) console()->run (text); }
        void print (const char* text)                       { if (console() != nullptr) console()->printText (4, text); }
        void flush()                                        { if (console() != nullptr) console()->flush(); }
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
        interpreter.addExternFunction ("engine.console.run", makeExternFunction (&run));
        interpreter.addExternFunction ("engine.console.print", makeExternFunction (&print));
        interpreter.addExternFunction ("engine.console.flush", makeExternFunction (&flush));
    }
}
