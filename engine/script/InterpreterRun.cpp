// Running a loaded program: functions by id or name, waits and threads, object construction
// and operator methods.

#include "engine/script/Interpreter.h"

#include "engine/core/Log.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/Machine.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/UserClass.h"
#include "engine/script/machine/UserThread.h"

#include <cstring>
#include <utility>

namespace kvn
{
    namespace
    {
        bool isBlankChar (char c) noexcept     { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

        /** Reads the next comma-separated token of a type string; false at its end. */
        bool nextToken (const char*& text, Str& token)
        {
            token = Str();

            if (text == nullptr)
                return false;

            while (isBlankChar (*text))
                ++text;

            if (*text == 0)
                return false;

            const char* start = text;

            while (*text != 0 && *text != ',')
                ++text;

            const char* end = text;

            while (end > start && isBlankChar (end[-1]))
                --end;

            token.append (start, (int) (end - start));

            if (*text == ',')
                ++text;

            return true;
        }

        bool onlyBlanks (const char* text)
        {
            if (text != nullptr)
                for (; *text != 0; ++text)
                    if (! isBlankChar (*text))
                        return false;

            return true;
        }
    }

    /** Converts the next host argument by its type token. */
    static void convertArgument (Interpreter& in, Variable& v, const Str& token, int index, va_list* args)
    {
        void* p = va_arg (*args, void*);
        const char* t = token.get();

        if (std::strcmp (t, "*") == 0)
        {
            if (p == nullptr) v.setInt (0); else v = *static_cast<const Variable*> (p);
            return;
        }

        if (in.isBuiltinType (t))
        {
            if (p == nullptr)
            {
                const bool refused = std::strcmp (t, "long") == 0 || std::strcmp (t, "double") == 0 || std::strcmp (t, "dvec3") == 0
                                      || std::strcmp (t, "dvec4") == 0 || std::strcmp (t, "ivec3") == 0 || std::strcmp (t, "ivec4") == 0;

                if (refused)
                    throwScriptError ("Interpreter::runFunction(): unknown type of %d argument\n", index);

                v.setInt (0);
                return;
            }

            if (std::strcmp (t, "int") == 0)            v.setInt (*static_cast<const int*> (p));
            else if (std::strcmp (t, "float") == 0)     v.setFloat (*static_cast<const float*> (p));
            else if (std::strcmp (t, "vec3") == 0)      v.setVec3 (*static_cast<const vec3*> (p));
            else if (std::strcmp (t, "vec4") == 0)      v.setVec4 (*static_cast<const vec4*> (p));
            else if (std::strcmp (t, "mat4") == 0)      v.setMat4 (*static_cast<const mat4*> (p));
            else if (std::strcmp (t, "dmat4") == 0)     v.setDMat4 (*static_cast<const dmat4*> (p));
            else if (std::strcmp (t, "quat") == 0)      v.setQuat (*static_cast<const quat*> (p));
            else if (std::strcmp (t, "string") == 0)    v.setString (static_cast<const char*> (p));
            else throwScriptError ("Interpreter::runFunction(): unknown type of %d argument\n", index);

            return;
        }

        const char* name = std::strncmp (t, "::", 2) == 0 ? t + 2 : t;

        if (in.isExternClass (name))
        {
            if (p == nullptr) v.setInt (0); else v.setExternClassObject (name, p);
            return;
        }

        throwScriptError ("Interpreter::runFunction(): unknown type of %d argument\n", index);
    }

    //==============================================================================
    Variable& Interpreter::runFunction (Variable& result, int id, int numArgs, const char* types, ...)
    {
        va_list args;
        va_start (args, types);
        runFunctionArgs (result, id, numArgs, types, args);
        va_end (args);
        return result;
    }

    Variable& Interpreter::runFunction (Variable& result, const char* name, int numArgs, const char* types, ...)
    {
        const int id = getFunction (name, numArgs);
        va_list args;
        va_start (args, types);
        runFunctionArgs (result, id, numArgs, types, args);
        va_end (args);
        return result;
    }

    Variable& Interpreter::runFunction (Variable& result, int id)
    {
        Scope scope (*this);
        result.setInt (0);

        try
        {
            if (root == nullptr)
                throwScriptError ("Interpreter::runFunction(): global namespace is NULL\n");

            if (id == 0)
                throwScriptError ("Interpreter::runFunction(): bad function id %d\n", id);

            return id > 0 ? runScriptFunction (result, id, nullptr, nullptr) : runExternFunction (result, id, 0, nullptr, nullptr);
        }
        catch (const char* error)
        {
            Log::error ("%s", error != nullptr ? error : "");
            stack.depth = 0;
        }

        return result;
    }

    Variable& Interpreter::runFunctionArgs (Variable& result, int id, int numArgs, const char* types, va_list args)
    {
        Scope scope (*this);
        result.setInt (0);
        va_list copy;
        va_copy (copy, args);

        try
        {
            if (root == nullptr)
                throwScriptError ("Interpreter::runFunction(): global namespace is NULL\n");

            if (id == 0)
                throwScriptError ("Interpreter::runFunction(): bad function id %d\n", id);

            if (id > 0)
                runScriptFunction (result, id, types != nullptr ? types : "", &copy);
            else
                runExternFunction (result, id, numArgs, types != nullptr ? types : "", &copy);
        }
        catch (const char* error)
        {
            Log::error ("%s", error != nullptr ? error : "");
            stack.depth = 0;
        }

        va_end (copy);
        return result;
    }

    Variable& Interpreter::runScriptFunction (Variable& result, int id, const char* types, va_list* args)
    {
        const int function = id - 1;
        auto& f = getFunctionEntry (function);
        const int depth = stack.depth;
        const int instances = instanceDepth;
        const int count = f.arguments.size();
        Vector<Variable> values;

        if (types != nullptr)
        {
            const char* t = types;
            Str token;
            values.resize (count);

            for (int i = 0; i < count; ++i)
            {
                if (! nextToken (t, token))
                    throwScriptError ("Interpreter::runFunction(): bad %d argument type \"%s\"\n", i, "");

                if (! (token == "*") && ! (token == f.arguments[i].type))
                    throwScriptError ("Interpreter::runFunction(): bad %d argument type \"%s\"\n", i, token.get());

                convertArgument (*this, values[i], token, i, args);
            }

            if (! onlyBlanks (t))
                throwScriptError ("Interpreter::runFunction(): too many arguments\n");
        }

        stack.reserve (values.size());

        for (int i = values.size() - 1; i >= 0; --i)
            stack.push() = values[i];

        getRunContext().wait = 0;
        machine->enterFunction (f, values.size());
        machine->run (machine->getEntryAddress (function), function);

        if (getRunContext().wait != 0)
            waitList.append (-1);

        result = popStack();
        runThreads();

        if (stack.depth != depth)
            throwScriptError ("Interpreter::runFunction(): depth of stack is not zero\n");

        if (instanceDepth != instances)
            throwScriptError ("Interpreter::runFunction(): depth of instances is not zero\n");

        destroyReleased();
        return result;
    }

    Variable& Interpreter::runExternFunction (Variable& result, int id, int numArgs, const char* types, va_list* args)
    {
        const int index = -(id + 1);

        if (index >= externFunctions.size())
            throwScriptError ("Interpreter::runFunction(): bad function id %d\n", id);

        const int depth = stack.depth;
        const int instances = instanceDepth;
        Vector<Variable> values;

        if (types != nullptr)
        {
            const char* t = types;
            Str token;
            values.resize (numArgs > 0 ? numArgs : 0);

            for (int i = 0; i < values.size(); ++i)
            {
                if (! nextToken (t, token))
                    throwScriptError ("Interpreter::runFunction(): unknown type of %d argument\n", i);

                convertArgument (*this, values[i], token, i, args);
            }
        }

        stack.reserve (values.size() + 8);

        for (int i = values.size() - 1; i >= 0; --i)
            stack.push() = values[i];

        getRunContext().wait = 0;
        externFunctions[index].function->run (stack);

        if (getRunContext().wait != 0)
            waitList.append (-1);

        result = popStack();

        if (stack.depth != depth)
            throwScriptError ("Interpreter::runFunction(): depth of stack is not zero\n");

        if (instanceDepth != instances)
            throwScriptError ("Interpreter::runFunction(): depth of instances is not zero\n");

        return result;
    }

    int Interpreter::getFunction (const char* name, int numArgs)
    {
        Scope scope (*this);

        try
        {
            if (root == nullptr)
                throwScriptError ("Interpreter::getFunction(): global namespace is NULL\n");

            const char* n = name != nullptr ? name : "";
            Str key;
            key.printf ("%s:%d", n, numArgs);

            if (auto* node = functionCache.find (key))
                return node->value;

            int id = 0;

            if (root->isFunction (n, numArgs))
            {
                id = root->getFunctionID (n, numArgs) + 1;
            }
            else
            {
                const char* plain = std::strncmp (n, "::", 2) == 0 ? n + 2 : n;

                if (! isExternFunction (plain))
                    throwScriptError ("Interpreter::getFunction(): can't find \"%s\" function\n", n);

                id = -(get_extern_function (plain, numArgs, 0) + 1);
            }

            functionCache[key] = id;
            return id;
        }
        catch (const char* error)
        {
            Log::error ("%s", error != nullptr ? error : "");
        }

        return 0;
    }

    //==============================================================================
    int Interpreter::runWaits()
    {
        Scope scope (*this);

        try
        {
            Vector<int> list;
            std::swap (list, waitList);
            const int depth = stack.depth;
            const int instances = instanceDepth;
            int i = 0;

            while (i < list.size())
            {
                bool requeued = false, ran = false;

                while (i < list.size() && list[i] != -1)
                {
                    const int address = list[i];
                    const int threadId = i + 1 < list.size() ? list[i + 1] : -1;
                    i += 2;

                    UserThread* thread = threadId != -1 ? getThread (threadId) : nullptr;

                    // The thread is gone: its chain goes with it.
                    if (threadId != -1 && thread == nullptr)
                    {
                        while (i < list.size() && list[i] != -1)
                            i += 2;

                        break;
                    }

                    auto& context = getRunContext();
                    context.thread = threadId;
                    context.wait = 0;

                    if (thread != nullptr)
                        thread->restoreLocals();

                    machine->run (address);
                    ran = true;

                    if (thread != nullptr)
                        thread->saveLocals();

                    auto& after = getRunContext();
                    after.thread = -1;

                    if (after.wait != 0)
                    {
                        // The chain waits again: its outer frames follow the new inner ones.
                        while (i < list.size() && list[i] != -1)
                            waitList.append (list[i++]);

                        waitList.append (-1);
                        requeued = true;
                        break;
                    }

                    if (threadId != -1 && (i >= list.size() || list[i] == -1))
                        removeThread (threadId);
                }

                ++i;

                if (ran)
                    popStack();

                (void) requeued;
            }

            runThreads();

            if (stack.depth != depth)
                throwScriptError ("Interpreter::runWaits(): depth of stack is not zero\n");

            if (instanceDepth != instances)
                throwScriptError ("Interpreter::runWaits(): depth of instances is not zero\n");

            destroyReleased();
            return 1;
        }
        catch (const char* error)
        {
            Log::error ("%s", error != nullptr ? error : "");
            stack.depth = 0;
        }

        return 0;
    }

    void Interpreter::runThreads()
    {
        const Vector<UserThread*> copy (threads);

        for (int id = 0; id < copy.size(); ++id)
        {
            UserThread* t = copy[id];

            // A thread removed during the pass (and any thread put in its slot) waits.
            if (t == nullptr || getThread (id) != t || t->getStartAddress() == -1)
                continue;

            try
            {
                t->run (id);
            }
            catch (const char*)
            {
                getRunContext().thread = -1;
                dropWaits (id);
                removeThread (id);
                throw;
            }
        }
    }

    void Interpreter::dropWaits (int threadId)
    {
        Vector<int> kept;
        int i = 0;

        while (i < waitList.size())
        {
            int end = i;
            bool mine = false;

            while (end < waitList.size() && waitList[end] != -1)
            {
                mine = mine || (end + 1 < waitList.size() && waitList[end + 1] == threadId);
                end += 2;
            }

            if (! mine)
            {
                for (int k = i; k < end && k < waitList.size(); ++k)
                    kept.append (waitList[k]);

                if (end < waitList.size())
                    kept.append (-1);
            }

            i = end + 1;
        }

        std::swap (kept, waitList);
    }

    void Interpreter::destroyReleased()
    {
        for (int i = classes.size() - 1; i >= 0; --i)
            if (classes[i] != nullptr)
                classes[i]->destroyPending();
    }

    void Interpreter::completeClasses()
    {
        for (auto* c : classes)
            if (c != nullptr)
                c->updateLayout();
    }

    void Interpreter::runTopLevel()
    {
        const int depth = stack.depth;
        const int instances = instanceDepth;
        getRunContext().wait = 0;
        machine->run (0);

        if (getRunContext().wait != 0)
            waitList.append (-1);

        popStack();

        if (stack.depth != depth)
            throwScriptError ("Interpreter::load(): depth of stack is not zero\n%s\n", dump_stack().get());

        if (instanceDepth != instances)
            throwScriptError ("Interpreter::load(): depth of instances is not zero\n");
    }

    //==============================================================================
    void Interpreter::user_class_constructor (int classId, int numArgs)
    {
        UserClass* c = getUserClass (classId);

        if (c == nullptr)
            throwScriptError ("Interpreter::user_class_constructor(): bad class %d\n", classId);

        if (numArgs < 0 || numArgs > stack.depth)
            throwScriptError ("Interpreter::user_class_constructor(): bad number of arguments\n");

        auto& entry = getClassEntry (classId);
        const Str className (entry.name);

        // Bases, root first.
        Vector<UserClass*> chain;

        for (UserClass* b = c; b != nullptr; b = getUserClass (b->getBaseClass()))
        {
            if (chain.size() > NameSpace::maxLookupDepth)
                throwScriptError ("Interpreter::user_class_constructor(): class \"%s\" derives from itself\n", className.get());

            chain.append (b);

            if (b->getBaseClass() == -1)
                break;
        }

        for (int i = 0, j = chain.size() - 1; i < j; ++i, --j)
            std::swap (chain[i], chain[j]);

        auto ownConstructor = [this] (int id, int n) -> int
        {
            auto& e = getClassEntry (id);
            Str name ("__");
            name.append (e.name);
            name.append ("__");
            const int slot = e.nameSpace != nullptr ? e.nameSpace->findOwnFunctionSlot (name.get(), n) : -1;
            return slot >= 0 ? slot * 65536 + e.nameSpace->getIndex() : -1;
        };

        const int constructor = ownConstructor (classId, numArgs);

        if (constructor == -1 && numArgs > 0)
            throwScriptError ("Interpreter::user_class_constructor(): can't find \"%s\" constructor with %d arguments\n", className.get(), numArgs);

        const int argBase = stack.depth - numArgs;
        NameSpace::FunctionEntry* record = constructor != -1 ? &getFunctionEntry (constructor) : nullptr;
        bool saved = false;

        if (record != nullptr && record->active++ > 0 && record->body != nullptr)
        {
            record->body->pushVariables();
            record->body->pushArrays();
            saved = true;
        }

        int objectId = -1, instance = -1;
        c->createObject (objectId, instance);
        c->enter (objectId, instance);

        Variable result;
        result.setUserClass (classId, objectId, instance);

        for (auto* k : chain)
        {
            const int start = getClassEntry (k->getClassId()).start;

            if (start >= 0)
                machine->run (start);
        }

        for (int i = 0; i < chain.size() - 1; ++i)
        {
            const int base = ownConstructor (chain[i]->getClassId(), 0);

            if (base == -1)
                continue;

            auto& f = getFunctionEntry (base);
            machine->enterFunction (f, 0);
            machine->run (machine->getEntryAddress (base), base);
            popStack();
        }

        if (record != nullptr)
        {
            stack.reserve (numArgs);

            for (int i = 0; i < numArgs; ++i)
                stack.push() = stack.values[argBase + i];

            machine->run (machine->getEntryAddress (constructor));
            popStack();
        }

        c->get_object (objectId, instance);

        if (record != nullptr)
        {
            --record->active;

            if (saved)
            {
                record->body->popArrays();
                record->body->popVariables();
            }
        }

        stack.depth = argBase;
        stack.pushChecked() = result;
    }

    Variable Interpreter::user_class_operator (int classId, int op, const Variable& a, const Variable& b, const Variable* c)
    {
        UserClass* record = getUserClass (classId);
        const int address = record != nullptr ? record->getOperator (op) : -1;

        if (address < 0)
        {
            const Str name = getUserClassName (classId);
            throwScriptError ("Interpreter::user_class_operator(): can't find operator \"%s\" in \"%s\" class\n",
                              UserClass::getOperatorName (op), name.get());
        }

        const Variable left (a), right (b);
        stack.reserve (3);

        if (c != nullptr)
            stack.push() = *c;

        stack.push() = right;
        stack.push() = left;
        machine->run (address);
        return popStack();
    }
}
