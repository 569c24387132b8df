#include "engine/bindings/EngineInterpreter.h"

#include "engine/bindings/EngineInterpreterBase.h"
#include "engine/core/Log.h"
#include "engine/script/ExternClassBase.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/ExternVariableBase.h"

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
