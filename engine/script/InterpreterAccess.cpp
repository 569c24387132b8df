// The host's reach into a loaded program: globals by name and compiled expressions.

#include "engine/script/Interpreter.h"

#include "engine/core/Log.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/Machine.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Opcodes.h"
#include "engine/script/machine/Optimizer.h"
#include "engine/script/machine/UserArray.h"
#include "engine/script/machine/UserClass.h"

#include <cstdio>
#include <cstring>

namespace kvn
{
    Variable* Interpreter::findGlobal (const char* name, const char* op, bool logUnknown)
    {
        if (root == nullptr)
        {
            Log::error ("Interpreter::%s(): interpreter is not loaded\n", op);
            return nullptr;
        }

        const char* n = name != nullptr ? name : "";

        if (root->isVariable (n))
        {
            const int id = root->getVariableID (n);
            return &variableBases[id & 0xffff][(unsigned) id >> 16];
        }

        const char* bracket = std::strchr (n, '[');
        int index = 0;

        if (bracket != nullptr && std::sscanf (bracket, "[%d]", &index) == 1)
        {
            Str arrayName;
            arrayName.append (n, (int) (bracket - n));

            if (root->isArray (arrayName.get()))
            {
                const int id = root->getArrayID (arrayName.get());
                const int arrayId = arrayHandles[id & 0xffff][(unsigned) id >> 16];
                Vector<Variable>& elements = getUserArrayVector (arrayId);

                if (index < 0 || index >= elements.size())
                {
                    if (logUnknown)
                        Log::error ("Interpreter::%s(): bad array index \"%d\" for \"%s\" variable\n", op, index, arrayName.get());

                    return nullptr;
                }

                return &elements[index];
            }

            if (logUnknown)
                Log::error ("Interpreter::%s(): unknown variable \"%s\"\n", op, arrayName.get());

            return nullptr;
        }

        if (logUnknown)
            Log::error ("Interpreter::%s(): unknown variable \"%s\"\n", op, n);

        return nullptr;
    }

    int Interpreter::isVariable (const char* name)
    {
        Scope scope (*this);
        return findGlobal (name, "isVariable", false) != nullptr ? 1 : 0;
    }

    Variable Interpreter::getVariable (const char* name)
    {
        Scope scope (*this);
        Variable* v = findGlobal (name, "getVariable", true);
        return v != nullptr ? *v : Variable (0);
    }

    void Interpreter::setVariable (const char* name, const Variable& value)
    {
        Scope scope (*this);

        if (Variable* v = findGlobal (name, "setVariable", true))
            *v = value;
    }

    int Interpreter::isFunction (const char* name, int numArgs)
    {
        Scope scope (*this);

        try
        {
            if (root == nullptr)
                throwScriptError ("Interpreter::isFunction(): global namespace is NULL\n");

            const char* n = name != nullptr ? name : "";
            Str key;
            key.printf ("%s:%d", n, numArgs);

            if (functionCache.contains (key))
                return 1;

            if (root->isFunction (n, numArgs))
                return 1;

            const char* plain = std::strncmp (n, "::", 2) == 0 ? n + 2 : n;

            if (isExternFunction (plain))
                for (auto& e : externFunctions)
                    if (e.name == plain && e.function->getNumArgs() == numArgs)
                        return 1;
        }
        catch (const char* error)
        {
            Log::error ("%s", error != nullptr ? error : "");
        }

        return 0;
    }

    Variable Interpreter::runFunction (const char* name)
    {
        Variable result;
        runFunction (result, getFunction (name, 0));
        return result;
    }

    Variable Interpreter::runFunction (const char* name, int numArgs, const char* types, ...)
    {
        Variable result;
        const int id = getFunction (name, numArgs);
        va_list args;
        va_start (args, types);
        runFunctionArgs (result, id, numArgs, types, args);
        va_end (args);
        return result;
    }

    //==============================================================================
    int Interpreter::addExpression (const char* text)
    {
        const Parser savedParser = parser;
        const Map<Str, int> savedLabels = labels;
        Scope scope (*this);
        parsePosition = -1;
        const int start = code.size();
        const int firstNameSpace = nameSpaces.size();
        const int firstClass = classes.size();
        int index = -1;

        try
        {
            std::unique_ptr<char[]> source = parser.preprocessor (text != nullptr ? text : "", "memory");

            if (source == nullptr)
                throwScriptError ("Interpreter::addExpression(): can't parse expression\n");

            if (root == nullptr)
                root = new NameSpace (nullptr, nullptr);

            const char* t = source.get();

            while (*t == ' ' || *t == '\t' || *t == '\n' || *t == '\r')
                ++t;

            int nameSpace = -1;

            if (*t == '{')
            {
                nameSpace = nameSpaces.size();
                parse (source.get(), root);
                code.append (op::PUSH_CONST);
                code.append (root->addConstant (Variable (0)));
                code.append (op::RETURN);
            }
            else
            {
                parse_expression (source.get(), root);
                code.append (op::RETURN);
            }

            parsePosition = -1;

            for (auto& e : unresolvedLabels)
                if (! labels.contains (e.value))
                    throwScriptError ("Interpreter::addExpression(): can't find \"%s\" label\n", e.value.get());

            resolveLabels();

            for (int i = firstNameSpace; i < nameSpaces.size(); ++i)
                if (nameSpaces[i] != nullptr)
                    nameSpaces[i]->check();

            if (! parser.isDefine ("no_optimize"))
                optimizer->optimize (start);

            for (int i = firstClass; i < classes.size(); ++i)
                classes[i]->updateLayout();

            ExpressionEntry e;
            e.start = start;
            e.end = code.size();
            e.nameSpace = nameSpace;
            expressions.append (e);
            index = expressions.size() - 1;
        }
        catch (const char* error)
        {
            Log::error ("%s", error != nullptr ? error : "");
            waitList.clear();
            unresolvedLabels.clear();
            index = -1;
        }

        resetCompilerState();
        labels = savedLabels;
        parser = savedParser;
        return index;
    }

    Variable& Interpreter::runExpression (Variable& result, int index, int makeCurrent)
    {
        // Without the flag the current interpreter stays current: only a context entry is pushed.
        std::unique_ptr<Scope> scope;
        Interpreter* previous = getCurrent();

        if (makeCurrent != 0 || previous == nullptr)
            scope = std::make_unique<Scope> (*this);

        result.setInt (0);

        try
        {
            if (index < 0 || index >= expressions.size())
                throwScriptError ("Interpreter::runExpression(): bad expression %d\n", index);

            if (expressions[index].removed != 0)
                throwScriptError ("Interpreter::runExpression(): expression is removed\n");

            const int depth = stack.depth;
            const int instances = instanceDepth;
            machine->run (expressions[index].start);

            if (stack.depth != depth + 1 || instanceDepth != instances)
                throwScriptError ("Interpreter::runExpression(): bad expression %d\n", index);

            result = stack.pop();
        }
        catch (const char* error)
        {
            Log::error ("%s", error != nullptr ? error : "");
            stack.depth = 0;
        }

        return result;
    }

    void Interpreter::removeExpression (int index)
    {
        if (index < 0 || index >= expressions.size())
            return;

        if (expressions[index].removed != 0)
        {
            Log::error ("Interpreter::removeExpression(): expression is already removed\n");
            return;
        }

        expressions[index].removed = 1;
        functionCache.clear();
    }

    NameSpace* Interpreter::expressionNameSpace (int index, const char* op)
    {
        if (index < 0 || index >= expressions.size())
            throwScriptError ("Interpreter::%s(): bad expression %d\n", op, index);

        if (expressions[index].removed != 0)
            throwScriptError ("Interpreter::%s(): expression is removed\n", op);

        const int ns = expressions[index].nameSpace;

        // A plain expression has no namespace of its own: nothing is found in it.
        return ns >= 0 && ns < nameSpaces.size() ? nameSpaces[ns] : nullptr;
    }

    namespace
    {
        /** Cuts a namespace's parent link for a lookup, so only it and its children are searched. */
        class DetachedLookup
        {
        public:
            explicit DetachedLookup (NameSpace* ns) : nameSpace (ns), parent (ns != nullptr ? ns->detachParent() : nullptr) {}
            ~DetachedLookup()                   { if (nameSpace != nullptr) nameSpace->attachParent (parent); }

        private:
            NameSpace* nameSpace;
            NameSpace* parent;
        };
    }

    Variable& Interpreter::getExpressionVariable (Variable& result, int index, const char* name)
    {
        NameSpace* ns = expressionNameSpace (index, "getExpressionVariable");
        DetachedLookup detached (ns);

        if (ns != nullptr && ns->isVariable (name))
        {
            const int id = ns->getVariableID (name);
            result = variableBases[id & 0xffff][(unsigned) id >> 16];
            return result;
        }

        Log::error ("Interpreter::getExpressionVariable(): unknown variable \"%s\"\n", name != nullptr ? name : "");
        result.setInt (0);
        return result;
    }

    void Interpreter::setExpressionVariable (int index, const char* name, const Variable& value)
    {
        NameSpace* ns = expressionNameSpace (index, "setExpressionVariable");
        DetachedLookup detached (ns);

        if (ns != nullptr && ns->isVariable (name))
        {
            const int id = ns->getVariableID (name);
            variableBases[id & 0xffff][(unsigned) id >> 16] = value;
            return;
        }

        Log::error ("Interpreter::setExpressionVariable(): unknown variable \"%s\"\n", name != nullptr ? name : "");
    }

    int Interpreter::isExpressionVariable (int index, const char* name)
    {
        NameSpace* ns = expressionNameSpace (index, "isExpressionVariable");
        DetachedLookup detached (ns);
        return ns != nullptr && ns->isVariable (name) ? 1 : 0;
    }

    int Interpreter::getExpressionFunction (int index, const char* name, int numArgs)
    {
        NameSpace* ns = expressionNameSpace (index, "getExpressionFunction");
        DetachedLookup detached (ns);

        if (ns == nullptr || ! ns->isFunction (name, numArgs))
            throwScriptError ("Interpreter::getExpressionFunction(): can't find \"%s\" function with %d arguments\n", name != nullptr ? name : "", numArgs);

        return ns->getFunctionID (name, numArgs) + 1;
    }

    int Interpreter::isExpressionFunction (int index, const char* name, int numArgs)
    {
        NameSpace* ns = expressionNameSpace (index, "isExpressionFunction");
        DetachedLookup detached (ns);
        return ns != nullptr && ns->isFunction (name, numArgs) ? 1 : 0;
    }

    const char* Interpreter::getExpressionName (int index)
    {
        NameSpace* ns = expressionNameSpace (index, "getExpressionName");
        return ns != nullptr ? ns->getName() : "";
    }

    void Interpreter::setExpressionName (int index, const char* name)
    {
        if (NameSpace* ns = expressionNameSpace (index, "setExpressionName"))
            ns->setName (name);
    }
}
