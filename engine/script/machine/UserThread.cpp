#include "engine/script/machine/UserThread.h"

#include "engine/core/Stream.h"
#include "engine/script/Interpreter.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/Machine.h"
#include "engine/script/machine/NameSpace.h"

namespace kvn
{
    UserThread::UserThread (int functionId) : interpreter (Interpreter::getCurrent()), function (functionId)
    {
        if (functionId == -1 || interpreter == nullptr)
            return;

        // An id that names no function gives a bare record (nothing to run).
        auto& spaces = interpreter->getNameSpaces();
        const int index = functionId & 0xffff, slot = (functionId >> 16) & 0xffff;

        if (functionId < 0 || index >= spaces.size() || spaces[index] == nullptr || slot >= spaces[index]->getFunctions().size())
            return;

        auto& record = interpreter->getFunctionEntry (functionId);
        startAddress = record.start;
        ValueStack& stack = interpreter->getStack();
        const int count = record.arguments.size();

        if (count > stack.depth)
            throwScriptError ("Machine::do_callft(): stack underflow\n");

        arguments.resize (count);

        for (int i = count - 1; i >= 0; --i)
            arguments[i] = stack.pop();

        if (record.body != nullptr)
        {
            const int depth = stack.depth;
            record.body->pushVariables();
            const int n = stack.depth - depth;
            locals.resize (n);

            for (int i = n - 1; i >= 0; --i)
                locals[i] = stack.pop();
        }
    }

    NameSpace* UserThread::getBody() const
    {
        return function != -1 && interpreter != nullptr ? interpreter->getFunctionEntry (function).body : nullptr;
    }

    void UserThread::restoreLocals()
    {
        NameSpace* body = getBody();

        if (body == nullptr)
            return;

        ValueStack& stack = interpreter->getStack();
        const int depth = stack.depth;
        body->pushVariables();

        // A thread whose function gained locals since it was made keeps the new ones' values.
        if (stack.depth - depth != locals.size())
            return;

        stack.reserve (locals.size());

        for (auto& v : locals)
            stack.push() = v;

        body->popVariables();
    }

    void UserThread::saveLocals()
    {
        NameSpace* body = getBody();

        if (body == nullptr)
            return;

        ValueStack& stack = interpreter->getStack();
        const int depth = stack.depth;
        body->pushVariables();
        const int n = stack.depth - depth;
        locals.resize (n);

        for (int i = n - 1; i >= 0; --i)
            locals[i] = stack.pop();

        // Under them lie the values other code had left in the variables.
        if (stack.depth >= n)
            body->popVariables();
    }

    void UserThread::run (int threadId)
    {
        if (startAddress == -1)
            return;

        ValueStack& stack = interpreter->getStack();
        restoreLocals();
        stack.reserve (arguments.size());

        for (auto& a : arguments)
            stack.push() = a;

        arguments.destroy();

        // A failed first run is never started again without its arguments.
        const int start = startAddress;
        startAddress = -1;

        auto& context = interpreter->getRunContext();
        context.thread = threadId;
        context.wait = 0;
        interpreter->getMachine()->run (start);

        auto& after = interpreter->getRunContext();
        after.thread = -1;

        if (after.wait != 0)
            interpreter->getWaitList().append (-1);

        stack.pop();
        saveLocals();
    }

    //==============================================================================
    void UserThread::saveState (Stream_t& stream) const
    {
        stream.writeInt (function);
        stream.writeInt (startAddress);
        stream.writeInt (arguments.size());

        for (auto& a : arguments)
            a.saveState (stream);

        stream.writeInt (locals.size());

        for (auto& l : locals)
            l.saveState (stream);
    }

    void UserThread::restoreState (Stream_t& stream)
    {
        auto count = [&stream] (const char* what)
        {
            std::int32_t n = 0;

            if (stream.read (&n, sizeof (n), 1) != 1)
                throwScriptError ("UserThread::restoreState(): can't read %s\n", what);

            if (n < 0 || n > maxSavedCount)
                throwScriptError ("UserThread::restoreState(): bad %s count %d\n", what, n);

            return (int) n;
        };

        std::int32_t header[2] = {};

        if (stream.read (header, sizeof (header[0]), 2) != 2)
            throwScriptError ("UserThread::restoreState(): can't read thread\n");

        function = header[0];
        startAddress = header[1];
        arguments.destroy();
        locals.destroy();

        const int a = count ("argument");

        for (int i = 0; i < a; ++i)
        {
            Variable v;
            v.restoreState (stream);
            arguments.append (v);
        }

        const int l = count ("local");

        for (int i = 0; i < l; ++i)
        {
            Variable v;
            v.restoreState (stream);
            locals.append (v);
        }
    }
}
