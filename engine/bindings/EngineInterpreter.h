#pragma once

#include "engine/core/Str.h"
#include "engine/core/Vector.h"
#include "engine/script/Interpreter.h"

#include <memory>

namespace kvn
{
    class EngineInterpreterBase;
    class ExternClassBase;
    class ExternFunctionBase;
    class ExternVariableBase;
    class Stream_t;

    /** One engine interpreter: a script interpreter and the binding sets that registered into it.

        Every use of the interpreter is bracketed: begin on every set in creation order, the
        operation, end on every set that began, even when the operation raises. The process-wide
        registries hold bindings of the host application; each engine interpreter takes clones
        of what they hold when it is constructed.

        One thread (the engine's) creates, uses and destroys engine interpreters.
    */
    class EngineInterpreter
    {
    public:
        EngineInterpreter();
        virtual ~EngineInterpreter();

        EngineInterpreter (const EngineInterpreter&) = delete;
        EngineInterpreter& operator= (const EngineInterpreter&) = delete;

        Interpreter& getInterpreter() noexcept          { return *interpreter; }

        /** Appends a set, which this engine interpreter owns; the order fixes every hook call. */
        void addSet (EngineInterpreterBase* set);
        int getNumSets() const noexcept                 { return sets.size(); }
        EngineInterpreterBase* getSet (int i) const noexcept    { return sets[i]; }

        /** begin on every set for its lifetime, end on those that began after. */
        class Bracket
        {
        public:
            explicit Bracket (EngineInterpreter& owner);
            ~Bracket();

            Bracket (const Bracket&) = delete;
            Bracket& operator= (const Bracket&) = delete;

        private:
            EngineInterpreter& owner;
            Interpreter::Scope scope;
            int begun = 0;
        };

        /** Runs an operation on the interpreter inside the bracket; a script error is logged and
            gives 0, otherwise 1. */
        template <typename F>
        int run (F&& operation)
        {
            try
            {
                Bracket bracket (*this);
                operation (*interpreter);
                return 1;
            }
            catch (const char* message)
            {
                reportError (message);
                return 0;
            }
        }

        /** load on every set, then the compile step inside the bracket. */
        template <typename F>
        int load (F&& compile)
        {
            for (auto* s : sets)
                callLoad (s);

            return run (std::forward<F> (compile));
        }

        /** clear on every set inside the bracket, then the interpreter is cleared. */
        int clear();

        /** The interpreter's state (written by save), then each set's until one refuses. */
        template <typename F>
        int saveState (Stream_t& stream, F&& save)
        {
            int result = 0;
            run ([&] (Interpreter& i) { result = save (i, stream) ? saveSets (stream) : 0; });
            return result;
        }

        template <typename F>
        int restoreState (Stream_t& stream, F&& restore)
        {
            int result = 0;
            run ([&] (Interpreter& i) { result = restore (i, stream) ? restoreSets (stream) : 0; });
            return result;
        }

        /** A named script call with a stream: streamCall on every set before and after; the result
            starts at -1, an int result of the call replaces it, a hook's 0 makes it 0. */
        template <typename F>
        int streamCall (Stream_t& stream, F&& call)
        {
            return hookedCall (true, &stream, std::forward<F> (call));
        }

        /** A named call without arguments, hooked with functionCall when asked. */
        template <typename F>
        int functionCall (bool hooked, F&& call)
        {
            return hookedCall (hooked, nullptr, std::forward<F> (call));
        }

        /** Registers the engine's own library into an interpreter: the "engine" functions of the
            engine object and "engine.app" with the App's key and button constants. Every engine
            interpreter runs it first. */
        static void registerExterns (Interpreter& interpreter);

        /** Tells every set of every engine interpreter that an engine object goes away, and drops
            its records from every descriptor of every interpreter. */
        static void destroyObject (void* object);

        //==============================================================================
        // Process-wide registries of the host application's bindings. The caller keeps the
        // objects (and removes them before deleting them); engine interpreters take clones.
        static void addExternLibrary (const char* name);
        static void addExternVariable (const char* name, ExternVariableBase* variable);
        static void addExternFunction (const char* name, ExternFunctionBase* function);
        static void addExternClass (const char* name, ExternClassBase* externClass);
        static void removeExternLibrary (const char* name);
        static void removeExternVariable (ExternVariableBase* variable);
        static void removeExternFunction (ExternFunctionBase* function);
        static void removeExternClass (ExternClassBase* externClass);

    private:
        std::unique_ptr<Interpreter> interpreter;
        Vector<EngineInterpreterBase*> sets;
        EngineInterpreter* next = nullptr;
        EngineInterpreter* previous = nullptr;

        static void reportError (const char* message);
        static void callLoad (EngineInterpreterBase* set);
        int saveSets (Stream_t& stream);
        int restoreSets (Stream_t& stream);
        int hooksFor (bool stream, Stream_t* s);

        template <typename F>
        int hookedCall (bool hooked, Stream_t* stream, F&& call)
        {
            int result = -1;

            run ([&] (Interpreter& i)
            {
                if (hooked && hooksFor (stream != nullptr, stream) == 0)
                    result = 0;

                Variable value;

                if (call (i, value) && value.getType() == Variable::INT)
                    result = value.getInt();

                if (hooked && hooksFor (stream != nullptr, stream) == 0)
                    result = 0;
            });

            return result;
        }
    };
}
