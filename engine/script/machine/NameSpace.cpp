#include "engine/script/machine/NameSpace.h"

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/StrTemp.h"
#include "engine/script/ExternClassBase.h"
#include "engine/script/Interpreter.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/UserArray.h"
#include "engine/script/machine/UserClass.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace kvn
{
    namespace
    {
        /** Qualified names are handled in a buffer of this size (1023 characters count). */
        constexpr int nameBufferSize = 1024;

        /** The first "::" in a name, or null; names are short, so a plain scan beats strstr. */
        inline const char* findScope (const char* s) noexcept
        {
            for (; *s != 0; ++s)
                if (s[0] == ':' && s[1] == ':')
                    return s;

            return nullptr;
        }

        /** Copies a string record read from a stream. */
        void assignString (Str& out, const StrTemp& in)
        {
            out.copy (in.get(), in.size());
        }

        bool equal (const Str& a, const char* b) noexcept     { return std::strcmp (a.get(), b) == 0; }

        /** Literal interning: floats and doubles compare exactly (NaN never, 0.0 equals -0.0),
            other types with the value operators. */
        bool sameConstant (const Variable& a, const Variable& b)
        {
            if (a.getType() != b.getType())
                return false;

            switch (a.getType())
            {
                case Variable::INT:     return a.getInt() == b.getInt();
                case Variable::LONG:    return a.getLong() == b.getLong();
                case Variable::FLOAT:   return a.getFloat() == b.getFloat();
                case Variable::DOUBLE:  return a.getDouble() == b.getDouble();
                default:                return (a == b) != 0;
            }
        }

        std::uint64_t mix (std::uint64_t h, std::uint64_t v) noexcept
        {
            return (h ^ v) * 0x100000001b3ull + (v >> 29);
        }

        constexpr std::uint64_t constantSeed = 0xcbf29ce484222325ull;

        /** constantHash of an int. */
        std::uint64_t intHash (int value) noexcept
        {
            return mix (constantSeed ^ (std::uint64_t) Variable::INT, (std::uint32_t) value);
        }

        /** A hash that equal constants (sameConstant) share; false for a value equal to nothing. */
        bool constantHash (const Variable& v, std::uint64_t& hash)
        {
            std::uint64_t h = constantSeed ^ (std::uint64_t) v.getType();

            switch (v.getType())
            {
                case Variable::INT:
                    h = intHash (v.getInt());
                    break;

                case Variable::LONG:
                    h = mix (h, (std::uint64_t) v.getLong());
                    break;

                case Variable::FLOAT:
                {
                    const float f = v.getFloat();

                    if (f != f)
                        return false;

                    std::uint32_t bits = 0;
                    const float g = f == 0.0f ? 0.0f : f;
                    std::memcpy (&bits, &g, sizeof (bits));
                    h = mix (h, bits);
                    break;
                }

                case Variable::DOUBLE:
                {
                    const double d = v.getDouble();

                    if (d != d)
                        return false;

                    std::uint64_t bits = 0;
                    const double g = d == 0.0 ? 0.0 : d;
                    std::memcpy (&bits, &g, sizeof (bits));
                    h = mix (h, bits);
                    break;
                }

                case Variable::STRING:
                    h = mix (h, std::hash<std::string_view>() (std::string_view (v.getString(), (size_t) v.getStringLength())));
                    break;

                default:
                    // Other types share one bucket per type; the comparison decides.
                    break;
            }

            hash = h;
            return true;
        }
    }

    //==============================================================================
    void NameSpace::NameIndex::placeInTable (size_t entry)
    {
        const size_t mask = table.size() - 1;
        size_t i = entries[entry].hash & mask;

        while (table[i] >= 0)
            i = (i + 1) & mask;

        table[i] = (std::int32_t) entry;
    }

    void NameSpace::NameIndex::add (int kind, const char* n, int slot)
    {
        if (n != nullptr && *n != 0)
            add (kind, Key (n), slot);
    }

    void NameSpace::NameIndex::add (int kind, const Key& key, int slot)
    {
        const char* n = key.text;
        std::int32_t* firsts = const_cast<std::int32_t*> (find (key));

        if (firsts == nullptr)
        {
            // Most scopes hold a few names: room for them comes in one allocation.
            if (entries.capacity() == 0)
                entries.reserve (maxScanned);

            entries.push_back ({ key.hash, std::string (n, key.length), Firsts() });

            if (entries.size() > maxScanned)
            {
                if (entries.size() * 2 > table.size())
                {
                    table.assign (table.empty() ? 32 : table.size() * 2, -1);

                    for (size_t e = 0; e < entries.size(); ++e)
                        placeInTable (e);
                }
                else
                {
                    placeInTable (entries.size() - 1);
                }
            }

            firsts = entries.back().firsts.slot;
        }

        int last = firsts[kind];

        if (last < 0)
        {
            firsts[kind] = slot;
            return;
        }

        for (int following = next (kind, last); following >= 0; following = next (kind, last))
            last = following;

        auto& c = chain[kind];

        if (c.size() <= (size_t) last)
            c.resize ((size_t) last + 1, -1);

        c[(size_t) last] = slot;
    }

    void NameSpace::ConstantIndex::insert (std::uint64_t hash, std::int32_t index)
    {
        if ((size_t) (used + 1) * 2 > slots.size())
        {
            std::vector<Slot> old (slots.empty() ? 64 : slots.size() * 2, Slot { 0, -1 });
            old.swap (slots);
            const size_t mask = slots.size() - 1;

            for (auto& e : old)
                if (e.index >= 0)
                {
                    size_t i = (size_t) e.hash & mask;

                    while (slots[i].index >= 0)
                        i = (i + 1) & mask;

                    slots[i] = e;
                }
        }

        const size_t mask = slots.size() - 1;
        size_t i = (size_t) hash & mask;

        while (slots[i].index >= 0)
            i = (i + 1) & mask;

        slots[i] = { hash, index };
        ++used;
    }

    void NameSpace::ConstantIndex::update (const Vector<Variable>& pool)
    {
        if (pool.size() < count)
            reset();

        for (; count < pool.size(); ++count)
        {
            std::uint64_t h = 0;

            if (constantHash (pool[count], h))
                insert (h, count);
        }
    }

    int NameSpace::ConstantIndex::findInt (const Vector<Variable>& pool, int value)
    {
        if (count != pool.size())
            update (pool);

        if (slots.empty())
            return -1;

        const std::uint64_t h = intHash (value);
        int best = -1;
        const size_t mask = slots.size() - 1;

        for (size_t i = (size_t) h & mask; slots[i].index >= 0; i = (i + 1) & mask)
        {
            const int index = slots[i].index;

            if (slots[i].hash == h && (best == -1 || index < best) && index < pool.size()
                    && pool[index].getType() == Variable::INT && pool[index].getInt() == value)
                best = index;
        }

        return best;
    }

    int NameSpace::ConstantIndex::find (const Vector<Variable>& pool, const Variable& value)
    {
        update (pool);
        std::uint64_t h = 0;

        if (slots.empty() || ! constantHash (value, h))
            return -1;

        // Every candidate of the hash is confirmed; the lowest equal index wins.
        int best = -1;
        const size_t mask = slots.size() - 1;

        for (size_t i = (size_t) h & mask; slots[i].index >= 0; i = (i + 1) & mask)
        {
            const int index = slots[i].index;

            if (slots[i].hash == h && (best == -1 || index < best) && index < pool.size() && sameConstant (pool[index], value))
                best = index;
        }

        return best;
    }

    void NameSpace::syncAllNames() const
    {
        names.sync (CONSTANT, constants);
        names.sync (VARIABLE, variables);
        names.sync (ARRAY, arrays);
        names.sync (FUNCTION, functions);
        names.sync (CLASS, classes);
    }

    bool NameSpace::hasOwnName (const char* n) const
    {
        syncNames();
        return declaresName (names.find (n));
    }

    //==============================================================================
    NameSpace::NameSpace (NameSpace* parentSpace, const char* newName)
        : interpreter (Interpreter::getCurrent()), parent (parentSpace)
    {
        if (interpreter == nullptr)
            throwScriptError ("NameSpace::NameSpace(): interpreter is NULL");

        if (newName != nullptr && std::strchr (newName, ':') != nullptr)
            throwScriptError ("NameSpace::NameSpace(): bad namespace name \"%s\"", newName);

        auto& table = interpreter->getNameSpaces();

        if (table.size() >= maxNameSpaces)
            throwScriptError ("NameSpace::NameSpace(): maximum namespace is %d", maxNameSpaces);

        if (parent != nullptr && parent->children.size() >= maxEntries)
            throwScriptError ("NameSpace::NameSpace(): maximum namespace is %d", maxNameSpaces);

        if (newName != nullptr)
            name = newName;

        index = table.size();
        table.append (this);
        interpreter->getVariableBases().append (nullptr);
        interpreter->getArrayHandles().append (nullptr);

        if (parent != nullptr)
            parent->children.append (this);

        layoutChanged();
    }

    NameSpace::NameSpace() : interpreter (Interpreter::getCurrent()) {}

    NameSpace::~NameSpace()
    {
        layoutChanged();

        for (auto* c : children)
            delete c;

        // Values release their references through the current interpreter.
        std::unique_ptr<Interpreter::Scope> scope;

        if (interpreter != nullptr && Interpreter::getCurrent() != interpreter)
            scope = std::make_unique<Interpreter::Scope> (*interpreter);

        values.destroy();
        functions.destroy();
        constants.destroy();
    }

    void NameSpace::updateTables() noexcept
    {
        addressView = addresses.get();

        if (interpreter == nullptr || index < 0 || index >= interpreter->getNameSpaces().size())
            return;

        interpreter->getVariableBases()[index] = values.get();
        interpreter->getArrayHandles()[index] = handles.get();
    }

    void NameSpace::installStorage (Variable* members, std::int32_t* arrayIds, std::int32_t* functionAddresses) noexcept
    {
        addressView = functionAddresses;

        if (interpreter == nullptr || index < 0 || index >= interpreter->getNameSpaces().size())
            return;

        interpreter->getVariableBases()[index] = members;
        interpreter->getArrayHandles()[index] = arrayIds;
    }

    //==============================================================================
    int NameSpace::checkName (const NameIndex::Key& key) const
    {
        if (findScope (key.text) != nullptr)
            throwScriptError ("NameSpace::checkName(): bad name \"%s\"", key.text);

        if (interpreter != nullptr && interpreter->isReservedWord (key.text, key.length))
            return 1;

        syncNames();
        return declaresName (names.find (key)) ? 1 : 0;
    }

    int NameSpace::checkName (const char* n) const
    {
        if (n == nullptr)
            return 0;

        if (findScope (n) != nullptr)
            throwScriptError ("NameSpace::checkName(): bad name \"%s\"", n);

        if (interpreter != nullptr && interpreter->isReservedWord (n))
            return 1;

        if (*n == 0)
        {
            // Empty names are not indexed.
            for (auto& e : variables) if (e.name.isEmpty()) return 1;
            for (auto& e : arrays) if (e.name.isEmpty()) return 1;
            for (auto& e : functions) if (e.name.isEmpty()) return 1;
            for (auto& e : classes) if (e.name.isEmpty()) return 1;

            return 0;
        }

        return hasOwnName (n) ? 1 : 0;
    }

    StrStack<256> NameSpace::getPrefix() const
    {
        // Outermost first: collect the chain, then write it backwards.
        const NameSpace* chain[maxLookupDepth];
        int count = 0;

        for (auto* ns = this; ns != nullptr && count < maxLookupDepth; ns = ns->parent)
            chain[count++] = ns;

        StrStack<256> prefix;

        while (count > 0)
        {
            const NameSpace* ns = chain[--count];

            if (! ns->name.isEmpty())
            {
                prefix.append (ns->name);
                prefix.append ("::");
            }
        }

        return prefix;
    }

    //==============================================================================
    int NameSpace::addVariable (int type, int classWord, const char* n)
    {
        if (n != nullptr && *n != 0)
        {
            // The name's key serves the check and the index entry.
            const NameIndex::Key key (n);

            if (checkName (key))
                throwScriptError ("NameSpace::addVariable(): name \"%s\" is already defined", n);

            const int slot = addVariableEntry (type, classWord, n);
            names.addLast (VARIABLE, key, variables.size());
            return slot;
        }

        if (checkName (n))
            throwScriptError ("NameSpace::addVariable(): name \"%s\" is already defined", n);

        return addVariableEntry (type, classWord, n);
    }

    int NameSpace::addVariableEntry (int type, int classWord, const char* n)
    {
        if (variables.size() >= maxEntries)
            throwScriptError ("NameSpace::addVariable(): maximum variable count per namespace is %d", maxEntries);

        VariableEntry e;
        e.name = n != nullptr ? n : "";
        e.access = access;
        variables.append (std::move (e));

        Variable v;
        v.setType (type);

        if (type == Variable::USER_CLASS || type == Variable::EXTERN_CLASS)
            v.resetReference (classWord);

        values.append (std::move (v));
        updateTables();
        layoutChanged();
        return id (variables.size() - 1);
    }

    int NameSpace::addArray (int elementType, int elementClass, const char* n)
    {
        if (checkName (n))
            throwScriptError ("NameSpace::addArray(): name \"%s\" is already defined", n);

        if (arrays.size() >= maxEntries)
            throwScriptError ("NameSpace::addArray(): maximum array count per namespace is %d", maxEntries);

        ArrayEntry e;
        e.name = n != nullptr ? n : "";
        e.access = access;
        arrays.append (std::move (e));

        auto* array = new UserArray();
        array->setElementType (elementType, elementClass);

        auto& table = interpreter->getArrays();
        handles.append (table.size());
        table.append (array);
        updateTables();
        layoutChanged();
        return id (arrays.size() - 1);
    }

    int NameSpace::addConstant (const char* n, const Variable& value)
    {
        if (n != nullptr && checkName (n))
            throwScriptError ("NameSpace::addConstant(): name \"%s\" is already defined", n);

        if (constants.size() >= maxEntries)
            throwScriptError ("NameSpace::addConstant(): maximum constant count per namespace is %d", maxEntries);

        auto& pool = interpreter->getConstants();
        ConstantEntry e;
        e.name = n != nullptr ? n : "";
        e.index = pool.size();
        constants.append (std::move (e));
        pool.append (value);
        interpreter->noteDeclaredName (n);
        return e.index;
    }

    int NameSpace::addConstant (const Variable& value)
    {
        if (constants.size() >= maxEntries)
            throwScriptError ("NameSpace::addConstant(): maximum constants count per namespace is %d", maxEntries);

        auto& pool = interpreter->getConstants();
        const int existing = interpreter->getConstantIndex().find (pool, value);

        if (existing >= 0)
            return existing;

        ConstantEntry e;
        e.index = pool.size();
        constants.append (std::move (e));
        pool.append (value);
        return e.index;
    }

    int NameSpace::addIntConstant (int value)
    {
        if (constants.size() >= maxEntries)
            throwScriptError ("NameSpace::addConstant(): maximum constants count per namespace is %d", maxEntries);

        const int existing = interpreter->getConstantIndex().findInt (interpreter->getConstants(), value);

        if (existing >= 0)
            return existing;

        Variable v;
        v.setInt (value);
        return addConstant (v);
    }

    int NameSpace::addFunction (const char* n, int numArgs)
    {
        if (checkName (n))
        {
            bool sameName = false;

            syncNames();

            for (int i = n != nullptr && *n != 0 ? names.first (FUNCTION, n) : -1; i >= 0; i = names.next (FUNCTION, i))
            {
                auto& f = functions[i];
                sameName = true;

                if (f.arguments.size() == numArgs)
                    throwScriptError ("NameSpace::addFunction(): \"%s\" function with %d arguments is already defined", n, numArgs);
            }

            if (! sameName)
                throwScriptError ("NameSpace::addFunction(): name \"%s\" is already defined", n);
        }

        if (functions.size() >= maxEntries)
            throwScriptError ("NameSpace::addFunction(): maximum function count per namespace is %d", maxEntries);

        if (numArgs < 0 || numArgs > maxArguments)
            throwScriptError ("NameSpace::addFunction(): bad argument count %d", numArgs);

        FunctionEntry e;
        e.name = n != nullptr ? n : "";
        e.access = access;
        functions.append (std::move (e));
        addresses.append (-1);
        updateTables();
        return id (functions.size() - 1);
    }

    int NameSpace::addClass (const char* n)
    {
        if (checkName (n))
            throwScriptError ("NameSpace::addClass(): name \"%s\" is already defined", n);

        if (classes.size() >= maxEntries)
            throwScriptError ("NameSpace::addClass(): maximum class count per namespace is %d", maxEntries);

        auto& table = interpreter->getClasses();
        ClassEntry e;
        e.name = n != nullptr ? n : "";
        e.userClass = table.size();
        classes.append (std::move (e));
        interpreter->noteDeclaredName (n);
        table.append (new UserClass());
        table.last()->setClassId (id (classes.size() - 1));
        return id (classes.size() - 1);
    }

    int NameSpace::renameVariable (const char* oldName, const char* newName)
    {
        if (checkName (newName))
            throwScriptError ("NameSpace::renameVariable(): name \"%s\" is already defined", newName);

        for (auto& e : variables)
            if (oldName != nullptr && equal (e.name, oldName))
            {
                e.name = newName != nullptr ? newName : "";
                names.reset (VARIABLE);
                return 1;
            }

        throwScriptError ("NameSpace::renameVariable(): can't find \"%s\" variable", oldName != nullptr ? oldName : "");
    }

    int NameSpace::renameArray (const char* oldName, const char* newName)
    {
        if (checkName (newName))
            throwScriptError ("NameSpace::renameArray(): name \"%s\" is already defined", newName);

        for (auto& e : arrays)
            if (oldName != nullptr && equal (e.name, oldName))
            {
                e.name = newName != nullptr ? newName : "";
                names.reset (ARRAY);
                return 1;
            }

        throwScriptError ("NameSpace::renameArray(): can't find \"%s\" array", oldName != nullptr ? oldName : "");
    }

    void NameSpace::addUsing (NameSpace* ns)
    {
        if (ns != nullptr && used.find (ns) == nullptr)
            used.append (ns);
    }

    //==============================================================================
    NameSpace* NameSpace::getBaseClassNameSpace() const
    {
        if (owningClass == -1 || interpreter == nullptr)
            return nullptr;

        auto* c = interpreter->getUserClass (owningClass);
        const int base = c != nullptr ? c->getBaseClass() : -1;

        if (base < 0)
            return nullptr;

        auto& table = interpreter->getNameSpaces();
        const int nsIndex = base & 0xffff, slot = (base >> 16) & 0xffff;

        if (nsIndex >= table.size() || table[nsIndex] == nullptr || slot >= table[nsIndex]->classes.size())
            return nullptr;

        return table[nsIndex]->classes[slot].nameSpace;
    }

    NameSpace* NameSpace::findFirstComponent (const char* component)
    {
        for (NameSpace* s = this; s != nullptr; s = s->parent)
        {
            for (auto* c : s->children)
                if (equal (c->name, component))
                    return c;

            s->syncNames();

            for (int i = *component != 0 ? s->names.first (CLASS, component) : -1; i >= 0; i = s->names.next (CLASS, i))
                if (s->classes[i].nameSpace != nullptr)
                    return s->classes[i].nameSpace;

            if (equal (s->name, component))
                return s;
        }

        return nullptr;
    }

    NameSpace::Found NameSpace::findOwn (const Query& q, const NameIndex::Key& key, const std::int32_t*& own)
    {
        const char* n = key.text;
        own = nullptr;

        // Empty names are never found (the tables' unnamed entries are internal).
        if (*n == 0 && q.kind == CONSTANT)
            return { 0, -1 };

        if (*n == 0)
            return findOwnEmpty (q);

        syncNames();
        own = names.find (key);
        return own != nullptr ? findIn (q, own) : Found { 0, -1 };
    }

    NameSpace::Found NameSpace::findIn (const Query& q, const std::int32_t* own)
    {
        switch (q.kind)
        {
            case VARIABLE:
            {
                const int i = own[VARIABLE];

                if (i >= 0)
                {
                    if (! q.get)
                        variables[i].used = 1;

                    return { 1, id (i) };
                }
                break;
            }

            case ARRAY:
            {
                const int i = own[ARRAY];

                if (i >= 0)
                {
                    if (! q.get)
                        arrays[i].used = 1;

                    return { 1, id (i) };
                }
                break;
            }

            case CONSTANT:
            {
                const int i = own[CONSTANT];

                if (i >= 0)
                    return { 1, constants[i].index };
                break;
            }

            case CLASS:
            {
                const int i = own[CLASS];

                if (i >= 0)
                    return { 1, id (i) };
                break;
            }

            case FUNCTION:
            {
                const int first = own[FUNCTION];

                for (int i = first; i >= 0; i = names.next (FUNCTION, i))
                    if (q.numArgs < 0 || functions[i].arguments.size() == q.numArgs)
                        return { 1, id (i) };

                // get: a function with more arguments whose missing ones all have defaults.
                if (q.get && q.numArgs >= 0)
                {
                    for (int i = first; i >= 0; i = names.next (FUNCTION, i))
                    {
                        auto& f = functions[i];

                        if (f.arguments.size() <= q.numArgs)
                            continue;

                        bool defaults = true;

                        for (int a = q.numArgs; a < f.arguments.size() && defaults; ++a)
                            defaults = ! f.arguments[a].defaultText.isEmpty();

                        if (defaults)
                            return { 1, id (i) };
                    }
                }
                break;
            }
        }

        return { 0, -1 };
    }

    NameSpace::Found NameSpace::findOwnEmpty (const Query& q)
    {
        switch (q.kind)
        {
            case VARIABLE:
                for (int i = 0; i < variables.size(); ++i)
                    if (variables[i].name.isEmpty())
                    {
                        if (! q.get)
                            variables[i].used = 1;

                        return { 1, id (i) };
                    }
                break;

            case ARRAY:
                for (int i = 0; i < arrays.size(); ++i)
                    if (arrays[i].name.isEmpty())
                    {
                        if (! q.get)
                            arrays[i].used = 1;

                        return { 1, id (i) };
                    }
                break;

            case CLASS:
                for (int i = 0; i < classes.size(); ++i)
                    if (classes[i].name.isEmpty())
                        return { 1, id (i) };
                break;

            case FUNCTION:
                for (int i = 0; i < functions.size(); ++i)
                    if (functions[i].name.isEmpty() && (q.numArgs < 0 || functions[i].arguments.size() == q.numArgs))
                        return { 1, id (i) };
                break;

            case CONSTANT:
                break;
        }

        return { 0, -1 };
    }

    NameSpace::Found NameSpace::lookup (const Query& q, const char* n, int depth, bool hideAncestors)
    {
        if (depth > maxLookupDepth)
            return { 0, -1 };

        // Qualified names.
        if (const char* sep = findScope (n))
        {
            char buffer[nameBufferSize];
            std::strncpy (buffer, n, nameBufferSize - 1);
            buffer[nameBufferSize - 1] = 0;

            const int split = (int) (sep - n);

            if (split >= nameBufferSize - 1)
                return { 2, -1 };

            if (split == 0)
            {
                NameSpace* top = this;

                while (top->parent != nullptr)
                    top = top->parent;

                return top->lookup (q, buffer + 2, depth, true);
            }

            buffer[split] = 0;
            NameSpace* target = findFirstComponent (buffer);

            if (target == nullptr)
                return { 2, -1 };

            return target->lookup (q, buffer + split + 2, depth, true);
        }

        return lookupPlain (q, NameIndex::Key (n), depth, hideAncestors);
    }

    NameSpace::Found NameSpace::lookupPlain (const Query& q, const NameIndex::Key& key, int depth, bool hideAncestors)
    {
        const char* n = key.text;

        // The scopes outward, one step each, as long as none is a class body with a base; such
        // a scope looks in its base, its parents and its base again, and ends the walk.
        NameSpace* s = this;
        int d = depth;
        bool hide = hideAncestors;

        for (;;)
        {
            if (d > maxLookupDepth)
                break;

            // A scope whose index lacks the name is passed over without a call.
            const std::int32_t* own = nullptr;
            Found f { 0, -1 };

            if (*n == 0)
            {
                f = s->findOwn (q, key, own);
            }
            else
            {
                s->syncNames();
                own = s->names.find (key);

                if (own != nullptr)
                    f = s->findIn (q, own);
            }

            if (f.status == 1)
                return f;

            // Names this scope declares as another kind, and reserved words, stop is-queries.
            if (! q.get && (q.reserved || (*n == 0 ? s->checkName (n) != 0 : declaresName (own))))
                break;

            NameSpace* base = s->owningClass != -1 ? s->getBaseClassNameSpace() : nullptr;

            if (base != nullptr && base != s)
            {
                f = base->lookupPlain (q, key, d + 1, true);

                if (f.status == 1)
                    return f;

                if (s->parent != nullptr && ! hide)
                {
                    f = s->parent->lookupPlain (q, key, d + 1, false);

                    if (f.status == 1)
                        return f;
                }

                f = base->lookupPlain (q, key, d + 1, false);

                if (f.status == 1)
                    return f;

                break;
            }

            if (s->parent == nullptr || hide)
                break;

            s = s->parent;
            ++d;
            hide = false;
        }

        if (depth == 0)
        {
            for (NameSpace* scope = this; scope != nullptr; scope = hideAncestors ? nullptr : scope->parent)
                for (auto* u : scope->used)
                    if (u != this)
                    {
                        const Found f = u->lookupPlain (q, key, depth + 1, true);

                        if (f.status == 1)
                            return f;
                    }
        }

        return { 0, -1 };
    }

    int NameSpace::runLookup (Kind kind, const char* n, int numArgs, bool get, const char* message, bool wantId)
    {
        if (n == nullptr)
            return get || wantId ? -1 : 0;

        // One pass over the name finds the part after the last "::", the length and the index
        // hash an unqualified name is looked up with.
        const char* last = n;
        const char* s = n;
        std::uint64_t h = NameIndex::Hash::seed;

        while (*s != 0)
        {
            if (s[0] == ':' && s[1] == ':')
            {
                s += 2;
                last = s;
                continue;
            }

            h = NameIndex::Hash::mix (h, *s);
            ++s;
        }

        const size_t length = (size_t) (s - n);
        const Query q { kind, numArgs, get, ! get && interpreter != nullptr && interpreter->isReservedWord (last, (size_t) (s - last)) };

        // An unqualified name goes straight to the scope walk.
        const Found f = last != n ? lookup (q, n, 0, false) : lookupPlain (q, NameIndex::Key (n, length, (size_t) h), 0, false);

        if (wantId)
            return f.status == 1 ? f.id : -1;

        if (f.status == 1)
            return get ? f.id : 1;

        if (f.status == 2 || ! get)
            return get ? -1 : 0;

        // The message names the part after the last namespace component.
        throwScriptError (message, last);
    }

    int NameSpace::isVariable (const char* n)               { return runLookup (VARIABLE, n, -1, false, nullptr); }
    int NameSpace::isArray (const char* n)                  { return runLookup (ARRAY, n, -1, false, nullptr); }
    bool NameSpace::cannotBeDeclared (const char* n) const
    {
        if (n == nullptr || *n == 0 || interpreter == nullptr)
            return false;

        const char* last = n;
        const char* s = n;

        while (*s != 0)
        {
            if (s[0] == ':' && s[1] == ':')
            {
                s += 2;
                last = s;
            }
            else
            {
                ++s;
            }
        }

        return *last != 0 && ! interpreter->isDeclaredName (std::string_view (last, (size_t) (s - last)));
    }

    int NameSpace::isConstant (const char* n)               { return cannotBeDeclared (n) ? 0 : runLookup (CONSTANT, n, -1, false, nullptr); }
    int NameSpace::isClass (const char* n)                  { return cannotBeDeclared (n) ? 0 : runLookup (CLASS, n, -1, false, nullptr); }
    int NameSpace::isFunction (const char* n)               { return runLookup (FUNCTION, n, -1, false, nullptr); }
    int NameSpace::isFunction (const char* n, int numArgs)  { return runLookup (FUNCTION, n, numArgs, false, nullptr); }

    int NameSpace::getVariableID (const char* n)
    {
        return runLookup (VARIABLE, n, -1, true, "NameSpace::getVariableID(): can't find \"%s\" variable");
    }

    int NameSpace::getArrayID (const char* n)
    {
        return runLookup (ARRAY, n, -1, true, "NameSpace::getArrayID(): can't find \"%s\" array");
    }

    int NameSpace::getClassID (const char* n)
    {
        return runLookup (CLASS, n, -1, true, "NameSpace::getClassID(): can't find \"%s\" class");
    }

    int NameSpace::getFunctionID (const char* n, int numArgs)
    {
        return runLookup (FUNCTION, n, numArgs, true, "NameSpace::getFunctionID(): can't find \"%s\" function");
    }

    int NameSpace::getConstant (const char* n)
    {
        return runLookup (CONSTANT, n, -1, true, "NameSpace::getConstant(): can't find \"%s\" constant");
    }

    int NameSpace::getAccess (const char* n) const
    {
        if (n == nullptr)
            return 0;

        if (*n == 0)
        {
            for (auto& e : variables) if (e.name.isEmpty()) return e.access;
            for (auto& e : arrays) if (e.name.isEmpty()) return e.access;
            for (auto& e : functions) if (e.name.isEmpty()) return e.access;

            return 0;
        }

        syncNames();

        if (const std::int32_t* f = names.find (n))
        {
            if (f[VARIABLE] >= 0) return variables[f[VARIABLE]].access;
            if (f[ARRAY] >= 0) return arrays[f[ARRAY]].access;
            if (f[FUNCTION] >= 0) return functions[f[FUNCTION]].access;
        }

        return 0;
    }

    int NameSpace::findOwnClassSlot (const char* n) const
    {
        if (n == nullptr || *n == 0)
        {
            int slot = -1;

            for (int i = 0; i < classes.size(); ++i)
                if (n != nullptr && classes[i].name.isEmpty())
                    slot = i;

            return slot;
        }

        syncNames();
        int slot = -1;

        for (int i = names.first (CLASS, n); i >= 0; i = names.next (CLASS, i))
            slot = i;

        return slot;
    }

    int NameSpace::findOwnFunctionSlot (const char* n, int numArgs) const
    {
        int slot = -1;

        if (n == nullptr || *n == 0)
        {
            for (int i = 0; i < functions.size(); ++i)
                if (n != nullptr && functions[i].name.isEmpty() && functions[i].arguments.size() == numArgs)
                    slot = i;

            return slot;
        }

        syncNames();

        for (int i = names.first (FUNCTION, n); i >= 0; i = names.next (FUNCTION, i))
            if (functions[i].arguments.size() == numArgs)
                slot = i;

        return slot;
    }

    NameSpace* NameSpace::findNameSpace (const char* path) const
    {
        if (path == nullptr)
            return nullptr;

        const NameSpace* ns = this;
        const char* s = path;

        while (ns != nullptr && *s != 0)
        {
            const char* sep = findScope (s);
            const int n = sep != nullptr ? (int) (sep - s) : (int) std::strlen (s);
            const NameSpace* next = nullptr;

            for (auto* c : ns->children)
                if (c->name.size() == n && std::strncmp (c->name.get(), s, (size_t) n) == 0)
                {
                    next = c;
                    break;
                }

            ns = next;
            s = sep != nullptr ? sep + 2 : s + n;
        }

        return const_cast<NameSpace*> (ns);
    }

    int NameSpace::getScopeClassID() const
    {
        for (auto* ns = this; ns != nullptr; ns = ns->parent)
            if (ns->owningClass != -1)
                return ns->owningClass;

        return -1;
    }

    int NameSpace::getScopeFunctionID() const
    {
        for (auto* ns = this; ns != nullptr; ns = ns->parent)
            if (ns->owningFunction != -1)
                return ns->owningFunction;

        return -1;
    }

    NameSpace* NameSpace::getSwitch()
    {
        for (auto* ns = this; ns != nullptr; ns = ns->parent)
            if (ns->switchMark)
                return ns;

        return nullptr;
    }

    NameSpace* NameSpace::getLoop()
    {
        for (auto* ns = this; ns != nullptr; ns = ns->parent)
            if (ns->loop)
                return ns;

        return nullptr;
    }

    int NameSpace::isLoopBreak() const
    {
        for (auto* ns = this; ns != nullptr; ns = ns->parent)
        {
            if (ns->loop)
                return 1;

            if (ns->switchMark)
                return 0;
        }

        return 0;
    }

    int NameSpace::isSwitchBreak() const
    {
        for (auto* ns = this; ns != nullptr; ns = ns->parent)
        {
            if (ns->loop)
                return 0;

            if (ns->switchMark)
                return 1;
        }

        return 0;
    }

    const char* NameSpace::getClassName (int slot) const noexcept
    {
        return slot >= 0 && slot < classes.size() ? classes[slot].name.get() : "";
    }

    //==============================================================================
    void NameSpace::check()
    {
        const int function = getScopeFunctionID();
        Str functionName;
        StrStack<256> prefix;

        if (function != -1 && interpreter != nullptr)
        {
            auto& table = interpreter->getNameSpaces();
            const int nsIndex = function & 0xffff, slot = (function >> 16) & 0xffff;

            if (nsIndex < table.size() && table[nsIndex] != nullptr && slot < table[nsIndex]->functions.size())
            {
                functionName = table[nsIndex]->getPrefix();
                functionName.append (table[nsIndex]->functions[slot].name);
            }
        }
        else
        {
            prefix = getPrefix();
        }

        for (auto& v : variables)
        {
            if (v.used || v.name.isEmpty())
                continue;

            if (function != -1)
                Log::warning ("NameSpace::check(): unused variable \"%s%s\" in \"%s\" function", prefix.get(), v.name.get(), functionName.get());
            else
                Log::warning ("NameSpace::check(): unused variable \"%s%s\"", prefix.get(), v.name.get());
        }

        for (auto& a : arrays)
        {
            if (a.used || a.name.isEmpty())
                continue;

            if (function != -1)
                Log::warning ("NameSpace::check(): unused array \"%s%s\" in \"%s\" function", prefix.get(), a.name.get(), functionName.get());
            else
                Log::warning ("NameSpace::check(): unused array \"%s%s\"", prefix.get(), a.name.get());
        }

        const StrStack<256> own = getPrefix();

        for (auto& f : functions)
            if (f.start == -1)
                throwScriptError ("NameSpace::check(): function \"%s%s\" with %d arguments is not defined", own.get(), f.name.get(), (int) f.arguments.size());

        for (auto& c : classes)
            if (c.start == -1)
                throwScriptError ("NameSpace::check(): class \"%s%s\" is not defined", own.get(), c.name.get());
    }

    void NameSpace::clear()
    {
        auto reset = [this] (Variable& v)
        {
            if (v.getType() == Variable::EXTERN_CLASS && interpreter->getExternClass (v.getClassLane()) == nullptr)
            {
                // A bad class index: nothing is released.
                v.resetReference (-1);
            }

            v.setInt (0);
        };

        for (auto& v : values)
            reset (v);

        for (auto& f : functions)
            for (auto& a : f.arguments)
                reset (a.scratch);

        for (auto* c : children)
            c->clear();
    }

    void NameSpace::pushVariables()
    {
        ValueStack& stack = interpreter->getStack();

        if (stack.depth + values.size() > ValueStack::capacity)
            throwScriptError ("NameSpace::pushVariables(): stack overflow");

        for (auto& v : values)
            stack.push().assign (v);

        for (auto* c : children)
            c->pushVariables();
    }

    void NameSpace::pushArrays()
    {
        ValueStack& stack = interpreter->getStack();

        if (stack.depth + handles.size() > ValueStack::capacity)
            throwScriptError ("NameSpace::pushArrays(): stack overflow");

        for (auto h : handles)
            stack.push().assignInt (h);

        for (auto* c : children)
            c->pushArrays();
    }

    void NameSpace::popArrays()
    {
        for (int i = children.size() - 1; i >= 0; --i)
            children[i]->popArrays();

        ValueStack& stack = interpreter->getStack();

        if (stack.depth < handles.size())
            throwScriptError ("NameSpace::popArrays(): stack underflow");

        for (int i = handles.size() - 1; i >= 0; --i)
        {
            const Variable& saved = stack.pop();
            handles[i] = saved.isInt() ? saved.getInt() : saved.getIntSafe();
        }
    }

    void NameSpace::popVariables()
    {
        for (int i = children.size() - 1; i >= 0; --i)
            children[i]->popVariables();

        ValueStack& stack = interpreter->getStack();

        if (stack.depth < values.size())
            throwScriptError ("NameSpace::popVariables(): stack underflow");

        for (int i = values.size() - 1; i >= 0; --i)
            values[i].assign (stack.pop());
    }

    std::atomic<unsigned> NameSpace::layoutStamp { 1 };

    void NameSpace::collectLocals (Vector<NameSpace*>& order, int& count)
    {
        if (! values.isEmpty() || ! handles.isEmpty())
        {
            order.append (this);
            count += values.size() + handles.size();
        }

        for (auto* c : children)
            if (! c->holdsNoLocals())
                c->collectLocals (order, count);
    }

    void NameSpace::refreshLocalsOrder()
    {
        localsOrder.clear();
        localsCount = 0;
        collectLocals (localsOrder, localsCount);
        localsStamp = layoutStamp.load (std::memory_order_relaxed);
    }

    void NameSpace::writeLocals (Variable* slot) const
    {
        for (auto* ns : localsOrder)
        {
            for (auto& v : ns->values)
                (slot++)->assign (v);

            for (auto h : ns->handles)
                (slot++)->assignInt (h);
        }
    }

    void NameSpace::readLocals (const Variable* slot)
    {
        for (auto* ns : localsOrder)
        {
            for (auto& v : ns->values)
                v.assign (*slot++);

            for (auto& h : ns->handles)
            {
                h = slot->isInt() ? slot->getInt() : slot->getIntSafe();
                ++slot;
            }
        }
    }

    void NameSpace::saveLocals (ValueStack& stack)
    {
        const int n = getSavedLocalCount();

        if (n > ValueStack::capacity - stack.depth)
            throwScriptError ("NameSpace::pushVariables(): stack overflow");

        writeLocals (stack.values + stack.depth);
        stack.depth += n;
    }

    void NameSpace::restoreLocals (ValueStack& stack)
    {
        const int n = getSavedLocalCount();

        if (stack.depth < n)
            throwScriptError ("NameSpace::popVariables(): stack underflow");

        stack.depth -= n;
        readLocals (stack.values + stack.depth);
    }

    //==============================================================================
    void NameSpace::saveState (Stream_t& stream) const
    {
        auto byte = [&stream] (int v) { stream.writeChar ((std::int8_t) v); };
        auto integer = [&stream] (int v) { stream.writeInt (v); };

        integer (index);
        integer (parent != nullptr ? parent->index : -1);
        integer (children.size());

        for (auto* c : children)
            integer (c->index);

        stream.writeString (name.get());
        integer (owningFunction);
        integer (owningClass);
        byte (access);

        integer (constants.size());

        for (auto& c : constants)
        {
            stream.writeString (c.name.get());
            integer (c.index);
        }

        integer (variables.size());

        for (auto& v : variables)
        {
            stream.writeString (v.name.get());
            byte (v.access);
            integer (v.flag);
        }

        integer (arrays.size());

        for (auto& a : arrays)
        {
            stream.writeString (a.name.get());
            byte (a.access);
        }

        integer (functions.size());

        for (auto& f : functions)
        {
            stream.writeString (f.name.get());
            byte (f.access);
            integer (f.start);
            integer (f.end);
            integer (f.active);
            byte (f.arguments.size());

            for (auto& a : f.arguments)
            {
                stream.writeString (a.name.get());
                stream.writeString (a.type.get());
                stream.writeString (a.defaultText.get());
                byte (a.reference);
                byte (a.array);
                integer (a.binding);
            }

            integer (f.body != nullptr ? f.body->index : -1);
        }

        integer (classes.size());

        for (auto& c : classes)
        {
            stream.writeString (c.name.get());
            integer (c.start);
            integer (c.end);
            integer (c.userClass);
            integer (c.nameSpace != nullptr ? c.nameSpace->index : -1);
        }

        integer (cases.size());

        for (auto& c : cases)
        {
            integer (c.key);
            integer (c.value);
        }

        integer (values.size());

        for (auto& v : values)
            v.saveState (stream);

        integer (handles.size());

        for (auto h : handles)
            integer (h);

        integer (addresses.size());

        for (auto a : addresses)
            integer (a);
    }

    void NameSpace::restoreState (Stream_t& stream)
    {
        layoutChanged();
        auto& table = interpreter->getNameSpaces();

        names.reset();

        auto fail = [] (const char* what) -> void
        {
            throwScriptError ("NameSpace::restoreState(): bad %s", what);
        };

        auto readInt = [&stream, &fail]
        {
            std::int32_t v = 0;

            if (stream.read (&v, 4, 1) != 1)
                fail ("record");

            return v;
        };

        auto readByte = [&stream, &fail]
        {
            std::uint8_t v = 0;

            if (stream.read (&v, 1, 1) != 1)
                fail ("record");

            return v;
        };

        auto readCount = [&] (int limit)
        {
            const int n = readInt();

            if (n < 0 || n > limit)
                fail ("count");

            return n;
        };

        auto spaceAt = [&] (int i) -> NameSpace*
        {
            if (i == -1)
                return nullptr;

            if (i < 0 || i >= table.size())
                fail ("namespace index");

            return table[i];
        };

        if (readInt() != index)
            fail ("namespace index");

        parent = spaceAt (readInt());

        if (parent == this)
            fail ("namespace index");

        const int numChildren = readCount (maxEntries);
        children.clear();

        for (int i = 0; i < numChildren; ++i)
        {
            NameSpace* c = spaceAt (readInt());

            if (c == nullptr || c == this)
                fail ("namespace index");

            children.append (c);
        }

        assignString (name, stream.readString());
        owningFunction = readInt();
        owningClass = readInt();
        access = readByte();

        const int numConstants = readCount (maxEntries);
        constants.clear();

        for (int i = 0; i < numConstants; ++i)
        {
            ConstantEntry e;
            assignString (e.name, stream.readString());
            e.index = readInt();
            constants.append (e);
            interpreter->noteDeclaredName (e.name.get());
        }

        const int numVariables = readCount (maxEntries);
        variables.clear();

        for (int i = 0; i < numVariables; ++i)
        {
            VariableEntry e;
            assignString (e.name, stream.readString());
            e.access = readByte();
            e.flag = (std::uint8_t) readInt();
            variables.append (e);
        }

        const int numArrays = readCount (maxEntries);
        arrays.clear();

        for (int i = 0; i < numArrays; ++i)
        {
            ArrayEntry e;
            assignString (e.name, stream.readString());
            e.access = readByte();
            arrays.append (e);
        }

        const int numFunctions = readCount (maxEntries);
        functions.clear();

        for (int i = 0; i < numFunctions; ++i)
        {
            FunctionEntry f;
            assignString (f.name, stream.readString());
            f.access = readByte();
            f.start = readInt();
            f.end = readInt();
            f.active = readInt();

            const int numArgs = readByte();

            if (numArgs > maxArguments)
                fail ("count");

            for (int a = 0; a < numArgs; ++a)
            {
                Argument arg;
                assignString (arg.name, stream.readString());
                assignString (arg.type, stream.readString());
                assignString (arg.defaultText, stream.readString());
                arg.reference = readByte();
                arg.array = readByte();
                arg.binding = readInt();
                f.arguments.append (arg);
            }

            f.body = spaceAt (readInt());
            functions.append (f);
        }

        const int numClasses = readCount (maxEntries);
        classes.clear();

        for (int i = 0; i < numClasses; ++i)
        {
            ClassEntry c;
            assignString (c.name, stream.readString());
            c.start = readInt();
            c.end = readInt();
            c.userClass = readInt();
            c.nameSpace = spaceAt (readInt());
            classes.append (c);
            interpreter->noteDeclaredName (c.name.get());
        }

        const int numCases = readCount (1 << 24);
        cases.clear();

        for (int i = 0; i < numCases; ++i)
        {
            const int key = readInt();
            cases[key] = readInt();
        }

        const int numValues = readCount (maxEntries);

        if (numValues != numVariables)
            fail ("count");

        values.clear();

        for (int i = 0; i < numValues; ++i)
        {
            Variable v;
            v.restoreState (stream);
            values.append (v);
        }

        const int numHandles = readCount (maxEntries);

        if (numHandles != numArrays)
            fail ("count");

        handles.clear();

        for (int i = 0; i < numHandles; ++i)
            handles.append (readInt());

        const int numAddresses = readCount (maxEntries);

        if (numAddresses != numFunctions)
            fail ("count");

        addresses.clear();

        for (int i = 0; i < numAddresses; ++i)
            addresses.append (readInt());

        updateTables();
    }

    void NameSpace::saveAll (Stream_t& stream)
    {
        auto* interpreter = Interpreter::getCurrent();
        auto& table = interpreter->getNameSpaces();
        stream.writeInt (table.size());

        for (auto* ns : table)
            ns->saveState (stream);
    }

    void NameSpace::restoreAll (Stream_t& stream)
    {
        auto* interpreter = Interpreter::getCurrent();

        if (interpreter == nullptr)
            throwScriptError ("NameSpace::restoreState(): interpreter is NULL");

        auto& table = interpreter->getNameSpaces();

        if (! table.isEmpty() || interpreter->getRoot() != nullptr)
            throwScriptError ("NameSpace::restoreState(): interpreter is loaded");

        std::int32_t count = 0;

        if (stream.read (&count, 4, 1) != 1 || count < 1 || count > maxNameSpaces)
            throwScriptError ("NameSpace::restoreState(): bad count");

        // Empty namespaces first, so that indexes resolve; each is grown as its record arrives.
        for (int i = 0; i < count; ++i)
        {
            auto* ns = new NameSpace();
            ns->index = i;
            table.append (ns);
            interpreter->getVariableBases().append (nullptr);
            interpreter->getArrayHandles().append (nullptr);
        }

        auto discard = [&]
        {
            // The links may be unsound: drop them before deleting each namespace on its own.
            for (auto* ns : table)
                ns->children.clear();

            for (auto* ns : table)
                delete ns;

            table.destroy();
            interpreter->getVariableBases().destroy();
            interpreter->getArrayHandles().destroy();
        };

        try
        {
            for (auto* ns : table)
                ns->restoreState (stream);

            // A tree: namespace 0 is the only one without a parent, every other one is listed
            // exactly once among its parent's children, and walking up always reaches the root.
            if (table[0]->parent != nullptr)
                throwScriptError ("NameSpace::restoreState(): bad tree");

            Vector<int> listed;
            listed.resize (count);

            for (auto& l : listed)
                l = 0;

            for (auto* ns : table)
                for (auto* c : ns->children)
                {
                    if (c->parent != ns || ++listed[c->index] > 1)
                        throwScriptError ("NameSpace::restoreState(): bad tree");
                }

            for (int i = 1; i < count; ++i)
            {
                if (table[i]->parent == nullptr || listed[i] != 1)
                    throwScriptError ("NameSpace::restoreState(): bad tree");

                int steps = 0;

                for (auto* ns = table[i]; ns->parent != nullptr; ns = ns->parent)
                    if (++steps > count)
                        throwScriptError ("NameSpace::restoreState(): bad tree");
            }
        }
        catch (...)
        {
            discard();
            throw;
        }

        layoutChanged();
        interpreter->setRoot (table[0]);
    }
}
