#include "engine/script/Interpreter.h"

#include "engine/core/Log.h"
#include "engine/core/StrStack.h"
#include "engine/script/ExpressionCompiler.h"
#include "engine/script/ExternClassBase.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/ExternVariableBase.h"
#include "engine/script/ScriptError.h"
#include "engine/script/ReReplaceFunction.h"
#include "engine/script/machine/Machine.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Optimizer.h"
#include "engine/script/machine/UserArray.h"
#include "engine/script/machine/UserThread.h"
#include "engine/script/machine/UserClass.h"

#include <cstring>

namespace kvn
{
    namespace
    {
        thread_local Interpreter* current = nullptr;

        const char* const reservedWordList[] = {
            "void", "int", "long", "float", "double", "vec3", "vec4", "dvec3", "dvec4", "mat4", "quat", "string",
            "class", "namespace", "using", "enum", "this", "new", "delete", "goto", "if", "else", "forloop",
            "foreach", "foreachkey", "for", "while", "do", "switch", "break", "continue", "case", "yield", "wait",
            "return", "throw", "typeid", "typeof", "typeinfo", "class_cast", "class_append", "class_remove",
            "class_manage", "call", "thread", "kill_thread", "as_int", "as_float", "is_int", "is_long", "is_float",
            "is_double", "is_vec3", "is_vec4", "is_dvec3", "is_dvec4", "is_ivec3", "is_ivec4", "is_mat4", "is_quat",
            "is_string", "is_variable", "set_variable", "get_variable", "is_function", "get_function",
            "is_base_class", "is_user_class", "is_extern_class", "extern_info", "stack_dump", "call_stack",
            "disassemble", "breakpoint"
        };

        struct BuiltinType
        {
            const char* name;
            int tag;
        };

        const BuiltinType builtinTypes[] = {
            { "void", 0 }, { "int", 0 }, { "long", 1 }, { "float", 2 }, { "double", 3 }, { "vec3", 4 }, { "vec4", 5 },
            { "dvec3", 6 }, { "dvec4", 7 }, { "ivec3", 8 }, { "ivec4", 9 }, { "mat4", 10 }, { "dmat4", 11 },
            { "quat", 12 }, { "string", 13 }
        };

        const char* skipGlobal (const char* name) noexcept
        {
            return name != nullptr && name[0] == ':' && name[1] == ':' ? name + 2 : name;
        }

        bool isWordCharacter (char c) noexcept
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        }
    }

    Interpreter* Interpreter::first = nullptr;

    //==============================================================================
    Interpreter::Interpreter()
    {
        stackValues.reset (new Variable[ValueStack::capacity]);
        stack.values = stackValues.get();
        stack.depth = 0;
        instances.reset (new InstanceEntry[maxInstanceDepth] {});
        contexts.reset (new ContextEntry[maxContextDepth] {});

        for (const char* word : reservedWordList)
        {
            const auto length = std::strlen (word);
            reservedShapes[(unsigned char) word[0] & 127] |= 1u << length;
            reservedEnds[(unsigned char) word[0] & 127] |= std::uint64_t (1) << ((unsigned char) word[length - 1] & 63);
            reservedByFirst[(unsigned char) word[0] & 127].push_back (std::string_view (word));
        }

        for (const char* name : { "HAS_BUFFER", "HAS_XML", "HAS_IMAGE", "HAS_REGEXP" })
            parser.setDefine (name);

        optimizer = std::make_unique<Optimizer> (this);
        machine = std::make_unique<Machine> (this);

        next = first;

        if (first != nullptr)
            first->previous = this;

        first = this;
    }

    Interpreter::~Interpreter()
    {
        {
            Scope scope (*this);
            clear();

            optimizer.reset();
            machine.reset();

            for (auto& e : externVariables)
                delete e.variable;

            for (auto& e : externFunctions)
                delete e.function;

            // Descriptors first forget their objects, so that no value that outlives them is
            // asked to release into a freed table.
            for (auto& e : externClasses)
                delete e.externClass;

            externVariables.destroy();
            externFunctions.destroy();
            externClasses.destroy();
            stackValues.reset();
        }

        if (previous != nullptr)
            previous->next = next;
        else
            first = next;

        if (next != nullptr)
            next->previous = previous;
    }

    void Interpreter::addBuiltins()
    {
        addExternFunction ("re_replace", new ReReplaceFunction());
    }

    Interpreter* Interpreter::getCurrent() noexcept
    {
        return current;
    }

    Interpreter::Scope::Scope (Interpreter& interpreter) : owner (interpreter)
    {
        if (owner.contextDepth >= maxContextDepth)
            throwScriptError ("Interpreter::Scope(): context stack overflow\n");

        owner.contexts[owner.contextDepth++] = { current, -1, 0 };
        current = &owner;
    }

    Interpreter::Scope::~Scope()
    {
        current = owner.contexts[--owner.contextDepth].previous;
    }

    //==============================================================================
    void Interpreter::addExternLibrary (const char* name)
    {
        if (libraries.contains (Str (name)))
        {
            Log::error ("Interpreter::addExternLibrary(): \"%s\" library is already defined\n", name);
            return;
        }

        libraries.insert (Str (name));
    }

    void Interpreter::addExternFunction (const char* name, ExternFunctionBase* function)
    {
        const int numArgs = function->getNumArgs();

        for (auto& e : externFunctions)
        {
            if (std::strcmp (e.name.get(), name) == 0 && e.function->getNumArgs() == numArgs)
            {
                Log::error ("Interpreter::addExternFunction(): \"%s\" function with %d arguments is already defined\n", name, numArgs);
                return;
            }
        }

        externFunctions.append ({ function, Str (name) });

        if (! externFunctionNames.contains (Str (name)))
            externFunctionNames[Str (name)] = externFunctions.size() - 1;
    }

    void Interpreter::addExternVariable (const char* name, ExternVariableBase* variable)
    {
        if (externVariableNames.contains (Str (name)))
        {
            Log::error ("Interpreter::addExternVariable(): \"%s\" variable is already defined\n", name);
            return;
        }

        externVariables.append ({ variable, Str (name) });
        externVariableNames[Str (name)] = externVariables.size() - 1;
    }

    void Interpreter::addExternClass (const char* name, ExternClassBase* externClass)
    {
        if (externClassNames.contains (Str (name)) || externClassTypes.contains (externClass->get_type()->id))
        {
            Log::error ("Interpreter::addExternClass(): \"%s\" class is already defined\n", name);
            return;
        }

        externClasses.append ({ externClass, Str (name) });
        externClassNames[Str (name)] = externClasses.size() - 1;
        externClassTypes[externClass->get_type()->id] = externClasses.size() - 1;
    }

    int Interpreter::get_extern_class (const char* name) const
    {
        name = skipGlobal (name);

        if (auto* n = externClassNames.find (name != nullptr ? name : ""); n != nullptr && n->value != -1)
            return n->value;

        throwScriptError ("Interpreter::get_extern_class(): can't find \"%s\" class\n", name != nullptr ? name : "");
    }

    int Interpreter::get_extern_variable (const char* name) const
    {
        name = skipGlobal (name);

        if (auto* n = externVariableNames.find (name != nullptr ? name : ""))
            return n->value;

        throwScriptError ("Interpreter::get_extern_variable(): can't find \"%s\" variable\n", name != nullptr ? name : "");
    }

    int Interpreter::get_extern_function (const char* name, int numArgs, int allowDefaults) const
    {
        name = skipGlobal (name);
        auto* n = externFunctionNames.find (name != nullptr ? name : "");

        if (n == nullptr)
            throwScriptError ("Interpreter::get_extern_function(): can't find \"%s\" function\n", name != nullptr ? name : "");

        for (int i = n->value; i < externFunctions.size(); ++i)
            if (std::strcmp (externFunctions[i].name.get(), name) == 0 && externFunctions[i].function->getNumArgs() == numArgs)
                return i;

        if (allowDefaults != 0)
            for (int i = n->value; i < externFunctions.size(); ++i)
                if (std::strcmp (externFunctions[i].name.get(), name) == 0 && ! externFunctions[i].function->getDefaultArgs().isEmpty())
                    return i;

        throwScriptError ("Interpreter::get_extern_function(): can't find \"%s\" function with %d arguments\n", name, numArgs);
    }

    int Interpreter::isExternClass (const char* name) const
    {
        name = skipGlobal (name);
        auto* n = externClassNames.find (name != nullptr ? name : "");
        return n != nullptr && n->value != -1 ? 1 : 0;
    }

    int Interpreter::isExternVariable (const char* name) const
    {
        name = skipGlobal (name);
        return externVariableNames.contains (name != nullptr ? name : "") ? 1 : 0;
    }

    int Interpreter::isExternFunction (const char* name) const
    {
        name = skipGlobal (name);
        return externFunctionNames.contains (name != nullptr ? name : "") ? 1 : 0;
    }

    int Interpreter::isExternLibrary (const char* name) const
    {
        name = skipGlobal (name);
        return libraries.contains (name != nullptr ? name : "") ? 1 : 0;
    }

    ExternClassBase* Interpreter::getExternClass (int index) const
    {
        if (index < 0 || index >= externClasses.size())
        {
            Log::error ("Interpreter::getExternClass(): bad type %d\n", index);
            return nullptr;
        }

        return externClasses[index].externClass;
    }

    ExternClassBase* Interpreter::getExternClass (const char* name) const
    {
        const int index = findExternClass (name);

        if (index == -1)
        {
            Log::error ("Interpreter::getExternClass(): can't find \"%s\" extern class\n", name != nullptr ? name : "");
            return nullptr;
        }

        return externClasses[index].externClass;
    }

    const char* Interpreter::getExternClassName (int index) const
    {
        if (index < 0 || index >= externClasses.size())
        {
            Log::error ("Interpreter::getExternClassName(): bad type %d\n", index);
            return nullptr;
        }

        return externClasses[index].name.get();
    }

    int Interpreter::findExternClass (const char* name) const
    {
        auto* n = externClassNames.find (name != nullptr ? name : "");
        return n != nullptr ? n->value : -1;
    }

    int Interpreter::findExternClassByType (const ExternTypeInfo* type) const
    {
        if (type == nullptr)
            return -1;

        auto* n = externClassTypes.find (type->id);
        return n != nullptr ? n->value : -1;
    }

    Str Interpreter::getExternInfo() const
    {
        return Str ("this binary is built without extern info\n");
    }

    //==============================================================================
    int Interpreter::get_builtin_type (const char* name) const
    {
        if (name != nullptr)
            for (auto& t : builtinTypes)
                if (t.name[0] == name[0] && t.name[1] == name[1] && std::strcmp (t.name, name) == 0)
                    return t.tag;

        throwScriptError ("Interpreter::get_builtin_type(): unknown type of Variable\n");
    }

    int Interpreter::isBuiltinType (const char* word) const
    {
        if (word == nullptr)
            return 0;

        // The first two letters rule out all but one or two of the types.
        for (auto& t : builtinTypes)
            if (t.name[0] == word[0] && t.name[1] == word[1] && std::strcmp (t.name, word) == 0)
                return 1;

        return 0;
    }

    int Interpreter::isReservedWord (const char* word) const
    {
        if (word == nullptr || (unsigned char) word[0] > 127)
            return 0;

        return isReservedWord (word, std::strlen (word));
    }

    int Interpreter::matchesReservedWord (const char* word, size_t length) const
    {
        // The few words of that letter and length are compared directly.
        for (const auto& w : reservedByFirst[(unsigned char) word[0]])
            if (w.size() == length && std::memcmp (w.data(), word, length) == 0)
                return 1;

        return 0;
    }

    void Interpreter::noteDeclaredName (const char* name)
    {
        if (name == nullptr || *name == 0)
            return;

        const std::string_view n (name);
        declaredShapes[(unsigned char) n[0] & 127] |= 1ull << (n.size() & 63);

        if (declaredNames.find (n) == declaredNames.end())
            declaredNames.emplace (n);
    }

    int Interpreter::get_swizzle (const char* text) const
    {
        int components[4] = { 0, 0, 0, 0 };
        int count = 0;
        bool bad = text == nullptr || *text == 0;
        const char* s = text;

        auto digit = [] (char c) { return c >= '0' && c <= '3' ? c - '0' : -1; };

        auto add = [&] (int c)
        {
            if (count >= 4)
                bad = true;
            else
                components[count++] = c;
        };

        while (! bad && *s != 0)
        {
            if (count > 3)
            {
                bad = true;
                break;
            }

            if (*s == '_')
                ++s;

            if (*s == 'm')
            {
                const int r = digit (s[1]), c = r >= 0 ? digit (s[2]) : -1;

                if (r < 0 || c < 0)
                {
                    bad = true;
                    break;
                }

                add (r + 4 * c);
                s += 3;
            }
            else if (std::strncmp (s, "col", 3) == 0 || std::strncmp (s, "row", 3) == 0)
            {
                const bool column = s[0] == 'c';
                const int k = digit (s[3]);

                if (k < 0)
                {
                    bad = true;
                    break;
                }

                if (s[4] == '3')
                {
                    for (int i = 0; i < 3; ++i)
                        add (column ? 4 * k + i : k + 4 * i);

                    s += 5;
                }
                else
                {
                    for (int i = 0; i < 4; ++i)
                        add (column ? 4 * k + i : k + 4 * i);

                    s += 4;
                }
            }
            else
            {
                switch (*s)
                {
                    case 'x': case 'r': add (0); break;
                    case 'y': case 'g': add (1); break;
                    case 'z': case 'b': add (2); break;
                    case 'w': case 'a': add (3); break;
                    case '0': add (16); break;
                    case '1': add (32); break;
                    default: bad = true; break;
                }

                if (! bad)
                    ++s;
            }
        }

        if (bad || count < 1 || count > 4)
            throwScriptError ("Interpreter::get_swizzle(): unknown component \"%s\"\n", text != nullptr ? text : "");

        int code = count;

        for (int i = 0; i < count; ++i)
            code |= components[i] << (6 + 6 * i);

        return code;
    }

    int Interpreter::isLabel (const char* token) const
    {
        if (token == nullptr || std::strcmp (token, "public:") == 0 || std::strcmp (token, "private:") == 0
            || std::strcmp (token, "default:") == 0)
            return 0;

        const int n = (int) std::strlen (token);

        if (n < 2 || token[n - 1] != ':')
            return 0;

        for (int i = 0; i < n - 1; ++i)
            if (! isWordCharacter (token[i]))
                return 0;

        return 1;
    }

    int Interpreter::isName (const char* text) const
    {
        if (text == nullptr)
            return 0;

        const char c = text[0];
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c == '~' ? 1 : 0;
    }

    int Interpreter::getNumArgs (const char* text) const
    {
        if (text == nullptr)
            return 0;

        int count = 0;
        const char* s = text;
        StrStack<256> item;

        while (s[Parser::skipSpaces (s)] != 0)
        {
            const int n = Parser::readBlock (s, item, 0, ',');

            if (n <= 0)
                break;

            s += n;
            ++count;
        }

        return count;
    }

    int Interpreter::getOperatorClass (int kind) const
    {
        if (kind >= 32 && kind <= 39)
            return 0;

        if (kind >= 40 && kind <= 57)
            return -1;

        return 1;
    }

    int Interpreter::getOperatorPriority (int kind) const
    {
        if (kind >= 11 && kind <= 31) return 14;
        if (kind >= 32 && kind <= 35) return 13;
        if (kind >= 36 && kind <= 39) return 12;
        if (kind >= 40 && kind <= 42) return 11;
        if (kind == 43 || kind == 44) return 10;
        if (kind == 45 || kind == 46) return 9;
        if (kind >= 52 && kind <= 55) return 8;
        if (kind == 50 || kind == 51) return 7;

        switch (kind)
        {
            case 47: return 6;
            case 48: return 5;
            case 49: return 4;
            case 56: return 3;
            case 57: return 2;
            case 58: return 1;
            default: return 0;
        }
    }

    int Interpreter::readString (const char* text, Str& out) const
    {
        out.setEmpty();
        int pos = 0;
        StrStack<64> literal;

        Parser::expectSymbol (text, '"');
        pos += Parser::readBlock (text, literal, '"', '"');
        out.append (literal);

        while (Parser::nextSymbol (text + pos) == '"')
        {
            pos += Parser::readBlock (text + pos, literal, '"', '"');
            out.append (literal);
        }

        return pos;
    }

    int Interpreter::readQualifiedName (const char* text, Str& out) const
    {
        int pos = Parser::skipSpaces (text);
        out.setEmpty();

        while (isWordCharacter (text[pos]) || text[pos] == ':' || text[pos] == '~')
            out.append (text[pos++]);

        return pos;
    }

    int Interpreter::readWord (const char* text, Str& out) const
    {
        int pos = Parser::skipSpaces (text);
        out.setEmpty();

        while (text[pos] != 0 && ! Parser::isBlank (text[pos]))
        {
            if (text[pos] == ':')
            {
                if (text[pos + 1] != ':')
                    break;

                out.append ("::");
                pos += 2;
                continue;
            }

            out.append (text[pos++]);
        }

        return pos;
    }

    int Interpreter::expectWhile (const char* text) const
    {
        StrStack<64> name;
        const int n = Parser::readName (text, name);

        if (std::strcmp (name.get(), "while") != 0)
            Parser::throwError ("Parser::expectName(): expecting \"%s\" but have \"%s\" name\n", "while", name.get());

        return n;
    }

    char Interpreter::getNextChar (const char* text) const      { return Parser::nextSymbol (text); }
    int Interpreter::skipSpaces (const char* text) const        { return Parser::skipSpaces (text); }

    //==============================================================================
    Interpreter::NestingGuard::NestingGuard (Interpreter& interpreter) : owner (interpreter)
    {
        if (owner.nestingDepth >= maxNestingDepth)
            throwScriptError ("Interpreter::parse(): nesting is deeper than %d levels\n", maxNestingDepth);

        ++owner.nestingDepth;
    }

    void Interpreter::parse_expression (const char* text, NameSpace* ns)
    {
        NestingGuard guard (*this);

        // Messages name the expression without the blanks around it.
        text = text != nullptr ? text + Parser::skipSpaces (text) : "";
        const int length = (int) std::strlen (text);

        if (length > 0 && Parser::isBlank (text[length - 1]))
        {
            StrStack<256> trimmed;
            int end = length;

            while (end > 0 && Parser::isBlank (text[end - 1]))
                --end;

            trimmed.append (text, end);
            ExpressionCompiler (*this, ns != nullptr ? ns : root).compile (trimmed.get());
            return;
        }

        ExpressionCompiler (*this, ns != nullptr ? ns : root).compile (text);
    }

    Variable& Interpreter::parse_expression_constant (Variable& result, const char* text)
    {
        return ExpressionCompiler::readConstant (*this, result, text);
    }

    //==============================================================================
    Variable Interpreter::popStack()
    {
        if (stack.depth == 0)
            throwScriptError ("Interpreter::popStack(): stack underflow\n");

        return stack.pop();
    }

    namespace
    {
        /** The id-table rule of arrays and threads: the first freed id is reused and the last
            freed id moves into its place on the freed list; else the table grows. */
        template <typename T>
        int addToTable (Vector<T*>& table, Vector<int>& freed, T* item)
        {
            while (! freed.isEmpty())
            {
                const int id = freed[0];
                freed[0] = freed.last();
                freed.remove (freed.size() - 1);

                if (id >= 0 && id < table.size() && table[id] == nullptr)
                {
                    table[id] = item;
                    return id;
                }
            }

            table.append (item);
            return table.size() - 1;
        }

        template <typename T>
        void removeFromTable (Vector<T*>& table, Vector<int>& freed, int id)
        {
            if (id < 0 || id >= table.size() || table[id] == nullptr)
                return;

            freed.append (id);
            delete table[id];
            table[id] = nullptr;
        }
    }

    int Interpreter::addUserArray (UserArray* array)    { return addToTable (arrays, freeArrays, array); }
    void Interpreter::removeUserArray (int id)          { removeFromTable (arrays, freeArrays, id); }
    int Interpreter::addThread (UserThread* thread)     { return addToTable (threads, freeThreads, thread); }
    void Interpreter::removeThread (int id)             { removeFromTable (threads, freeThreads, id); }

    void Interpreter::killThread (int id)
    {
        if (id < 0 || id >= threads.size())
            throwScriptError ("Interpreter::killThread(): bad thread id %d\n", id);

        // Its suspended chains would resume whatever thread takes the id next.
        dropWaits (id);
        removeThread (id);
    }

    Vector<Variable>& Interpreter::getUserArrayVector (int id)
    {
        UserArray* array = getArray (id);

        if (array == nullptr)
            throwScriptError ("UserArray::getVector(): is not a vector array\n");

        return array->getVector();
    }

    void Interpreter::clear()
    {
        Scope scope (*this);

        // Destructors of the objects still alive run first; the first error ends them all.
        try
        {
            for (int i = classes.size() - 1; i >= 0; --i)
                if (classes[i] != nullptr)
                    classes[i]->destroyObjects();
        }
        catch (const char* error)
        {
            Log::error ("%s", error != nullptr ? error : "");
        }

        instanceDepth = 0;

        for (int i = 0; i < ValueStack::capacity; ++i)
            stack.values[i].setInt (0);

        stack.depth = 0;

        // Name spaces hold values and array handles; the root owns the whole tree.
        delete root;
        root = nullptr;
        nameSpaces.destroy();
        declaredNames.clear();

        for (auto& shape : declaredShapes)
            shape = 0;
        variableBases.destroy();
        arrayHandles.destroy();

        for (auto* a : arrays)
            delete a;

        for (auto* c : classes)
            delete c;

        for (auto* t : threads)
            delete t;

        threads.destroy();
        freeThreads.destroy();
        arrays.destroy();
        freeArrays.destroy();
        classes.destroy();
        constants.destroy();
        constantIndex.reset();
        code.destroy();
        labels.clear();
        functionCache.clear();
        unresolvedLabels.clear();
        waitList.destroy();
        machineWords.destroy();
        expressions.destroy();
        instanceDepth = 0;

        for (auto& e : externClasses)
            e.externClass->clear();
    }

    //==============================================================================
    Interpreter::InstanceEntry& Interpreter::pushInstance()
    {
        if (instanceDepth >= maxInstanceDepth)
            throwScriptError ("Interpreter::pushInstance(): object context stack is full (%d entries)\n", maxInstanceDepth);

        return instances[instanceDepth++];
    }

    Interpreter::InstanceEntry Interpreter::popInstance()
    {
        if (instanceDepth <= 0)
            throwScriptError ("Interpreter::popInstance(): object context stack is empty\n");

        return instances[--instanceDepth];
    }

    //==============================================================================
    UserClass* Interpreter::getUserClass (int classId) const
    {
        const int index = classId & 0xffff, slot = (classId >> 16) & 0xffff;

        if (classId < 0 || index >= nameSpaces.size() || nameSpaces[index] == nullptr)
            return nullptr;

        const int userIndex = nameSpaces[index]->getUserClassIndex (slot);
        return userIndex >= 0 && userIndex < classes.size() ? classes[userIndex] : nullptr;
    }

    Str Interpreter::getUserClassName (int classId) const
    {
        const int index = classId & 0xffff, slot = (classId >> 16) & 0xffff;

        if (classId < 0 || index >= nameSpaces.size() || nameSpaces[index] == nullptr)
            return Str();

        auto* ns = nameSpaces[index];
        Str name (ns->getPrefix());
        name.append (ns->getClassName (slot));
        return name;
    }

    void* Interpreter::getUserObject (int classId, int objectId, int instance) const
    {
        if (objectId == -1)
            return nullptr;

        auto* c = getUserClass (classId);
        return c != nullptr ? c->getObjectPointer (objectId, instance) : nullptr;
    }

    int Interpreter::hasUserClassOperator (int classId, int op) const
    {
        auto* c = getUserClass (classId);
        return c != nullptr && c->getOperator (op) != -1 ? 1 : 0;
    }
}
