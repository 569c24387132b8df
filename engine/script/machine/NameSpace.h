#pragma once

#include "engine/core/Map.h"
#include "engine/core/Str.h"
#include "engine/core/StrStack.h"
#include "engine/core/Vector.h"
#include "engine/script/ObjectPool.h"
#include "engine/script/machine/Variable.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvn
{
    class Interpreter;
    class Stream_t;
    struct ValueStack;

    /** The symbol table of one scope of a script: the root, a namespace block, a class body, a
        function body or a statement block. It owns the names declared in it and the storage of
        its variables, the handles of its arrays and the code addresses of its functions, and it
        keeps the interpreter's per-namespace tables (variable bases, array handles) in step, so
        that the machine reaches a value by id with two indexings and never by name.

        Ids are slot x 65536 + namespace index; -1 is none. At most maxEntries entries of each
        kind per namespace and maxNameSpaces namespaces per interpreter. Lookups climb from the
        scope outward (see the search order in the source); declarations check before they change
        anything, so a refused declaration leaves the namespace as it was.

        Namespaces of one interpreter are used by one thread at a time. Children are owned and die
        with their parent; the interpreter destroys the root.
    */
    class NameSpace : public PooledObject<NameSpace>
    {
    public:
        /** A hash index over the names of a namespace's ordered tables (one per kind: variables,
            arrays, constants, classes, functions): per name the first slot of every kind and, per
            slot, the next slot of its kind with the same name, so that a walk gives the slots of
            a name in table order. It follows each table lazily: entries appended since the last
            sync are indexed on the next one, a shorter table or reset() rebuilds it. Empty names
            are not indexed. */
        class NameIndex
        {
        public:
            static constexpr int numKinds = 5;

            template <typename Entries>
            void sync (int kind, const Entries& entries)
            {
                if (entries.size() < count[kind])
                    reset (kind);

                for (; count[kind] < entries.size(); ++count[kind])
                    add (kind, entries[count[kind]].name.get(), count[kind]);
            }

            /** A name with its length and hash, worked out once for a lookup through many scopes. */
            struct Key
            {
                explicit Key (const char* n) noexcept : text (n), length (std::strlen (n)), hash (Hash() (std::string_view (n, length))) {}
                Key (const char* n, size_t size, size_t h) noexcept : text (n), length (size), hash (h) {}

                const char* text;
                size_t length;
                size_t hash;
            };

            /** The first slot of the name per kind (-1 where none), or nullptr for an unknown name. */
            const std::int32_t* find (const char* name) const
            {
                return entries.empty() ? nullptr : find (Key (name));
            }

            const std::int32_t* find (const Key& key) const noexcept
            {
                if (entries.empty())
                    return nullptr;

                // A scope of a few names has no table: its entries are compared by hash first.
                if (table.empty())
                {
                    for (auto& entry : entries)
                        if (entry.hash == key.hash && entry.name.size() == key.length
                                && std::memcmp (entry.name.data(), key.text, key.length) == 0)
                            return entry.firsts.slot;

                    return nullptr;
                }

                const size_t mask = table.size() - 1;

                for (size_t i = key.hash & mask;; i = (i + 1) & mask)
                {
                    const std::int32_t e = table[i];

                    if (e < 0)
                        return nullptr;

                    auto& entry = entries[(size_t) e];

                    if (entry.hash == key.hash && entry.name.size() == key.length
                            && std::memcmp (entry.name.data(), key.text, key.length) == 0)
                        return entry.firsts.slot;
                }
            }

            int first (int kind, const char* name) const
            {
                const std::int32_t* f = find (name);
                return f != nullptr ? f[kind] : -1;
            }

            /** Indexes the entry just appended to a kind's table, whose name's key is known, when
                the index held every entry before it (else the next sync does). */
            void addLast (int kind, const Key& key, int size)
            {
                if (count[kind] == size - 1)
                {
                    add (kind, key, size - 1);
                    ++count[kind];
                }
            }

            /** True when the index holds exactly the first size entries of the kind's table. */
            bool isSynced (int kind, int size) const noexcept    { return count[kind] == size; }

            int next (int kind, int slot) const noexcept
            {
                auto& c = chain[kind];
                return slot >= 0 && slot < (int) c.size() ? c[(size_t) slot] : -1;
            }

            void reset (int kind) noexcept
            {
                for (auto& e : entries)
                    e.firsts.slot[kind] = -1;

                chain[kind].clear();
                count[kind] = 0;
            }

            void reset() noexcept
            {
                entries.clear();
                table.clear();

                for (int k = 0; k < numKinds; ++k)
                {
                    chain[k].clear();
                    count[k] = 0;
                }
            }

            /** The hash of script names: FNV-1a, cheaper than the library's for names this short. */
            struct Hash
            {
                using is_transparent = void;

                static constexpr std::uint64_t seed = 14695981039346656037ull;

                static constexpr std::uint64_t mix (std::uint64_t h, char c) noexcept
                {
                    return (h ^ (unsigned char) c) * 1099511628211ull;
                }

                size_t operator() (std::string_view s) const noexcept
                {
                    std::uint64_t h = seed;

                    for (const char c : s)
                        h = mix (h, c);

                    return (size_t) h;
                }
            };

        private:

            struct Firsts
            {
                std::int32_t slot[numKinds] = { -1, -1, -1, -1, -1 };
            };

            struct Entry
            {
                size_t hash;
                std::string name;
                Firsts firsts;
            };

            // The names in the order they came, and, beyond maxScanned names, an open-addressed
            // table of their indexes (-1 empty; a power of two, at most half full). A kind's chain
            // holds its links up to the last slot that has one (slots past it have none).
            static constexpr size_t maxScanned = 8;
            std::vector<Entry> entries;
            std::vector<std::int32_t> table;
            std::vector<std::int32_t> chain[numKinds];
            int count[numKinds] = {};

            void add (int kind, const char* name, int slot);
            void add (int kind, const Key& key, int slot);
            void placeInTable (size_t entry);
        };

        /** A hash index over the interpreter's constant pool for literal interning: an
            open-addressed table of (hash of type and value, pool index); every candidate is
            confirmed by the interning comparison, so the answer is the first equal constant, as a
            walk of the pool would give. NaNs are never equal and never indexed. */
        class ConstantIndex
        {
        public:
            /** The first pool index equal to the value under the interning rules, or -1. */
            int find (const Vector<Variable>& pool, const Variable& value);

            /** find() for an int value, without making a Variable of it. */
            int findInt (const Vector<Variable>& pool, int value);

            void reset() noexcept
            {
                slots.clear();
                used = 0;
                count = 0;
            }

        private:
            struct Slot
            {
                std::uint64_t hash;
                std::int32_t index;     // -1: empty
            };

            // A power of two of slots, at most half of them used.
            std::vector<Slot> slots;
            int used = 0;
            int count = 0;

            void insert (std::uint64_t hash, std::int32_t index);
            void update (const Vector<Variable>& pool);
        };

        static constexpr int maxEntries = 32767;
        static constexpr int maxNameSpaces = 65535;
        static constexpr int maxArguments = 127;

        /** Nesting bound of lookups through class bases (a restored cache may hold a cycle). */
        static constexpr int maxLookupDepth = 256;

        struct ConstantEntry
        {
            Str name;
            std::int32_t index = 0;
        };

        struct VariableEntry
        {
            Str name;
            std::uint8_t access = 0;
            std::uint8_t flag = 0;
            std::uint8_t used = 0;
        };

        struct ArrayEntry
        {
            Str name;
            std::uint8_t access = 0;
            std::uint8_t used = 0;
        };

        struct Argument
        {
            Variable scratch;
            Str name;
            Str type;
            Str defaultText;
            std::uint8_t reference = 0;
            std::uint8_t array = 0;
            std::int32_t binding = -1;
        };

        struct FunctionEntry
        {
            Str name;
            std::uint8_t access = 0;
            std::int32_t start = -1;
            std::int32_t end = -1;
            std::int32_t active = 0;
            std::int64_t runtime = 0;
            Vector<Argument, std::int8_t> arguments;
            NameSpace* body = nullptr;
        };

        struct ClassEntry
        {
            Str name;
            std::int32_t start = -1;
            std::int32_t end = -1;
            std::int32_t userClass = -1;
            NameSpace* nameSpace = nullptr;
        };

        //==============================================================================
        /** A namespace of the current interpreter, registered in its tables and in the parent's
            children; raises for a name with ':' or when the interpreter has maxNameSpaces. */
        NameSpace (NameSpace* parent, const char* name);

        /** An empty namespace registered nowhere, for the cache reader. */
        NameSpace();

        virtual ~NameSpace();

        int getIndex() const noexcept                   { return index; }
        NameSpace* getParent() const noexcept           { return parent; }
        const char* getName() const noexcept            { return name.get(); }
        Interpreter* getInterpreter() const noexcept    { return interpreter; }
        const VectorShort<NameSpace*>& getChildren() const noexcept     { return children; }

        /** Cuts the parent link for a lookup confined to this namespace and its children; and
            puts it back. */
        NameSpace* detachParent() noexcept              { NameSpace* p = parent; parent = nullptr; return p; }
        void attachParent (NameSpace* p) noexcept       { parent = p; }
        void setName (const char* newName)              { name = newName != nullptr ? newName : ""; }

        int checkName (const char* name) const;
        StrStack<256> getPrefix() const;

        //==============================================================================
        int addVariable (int type, int classWord, const char* name);
        int addArray (int elementType, int elementClass, const char* name);
        int addConstant (const char* name, const Variable& value);
        int addConstant (const Variable& value);

        /** addConstant of an int value. */
        int addIntConstant (int value);
        int addFunction (const char* name, int numArgs);
        int addClass (const char* name);
        int renameVariable (const char* oldName, const char* newName);
        int renameArray (const char* oldName, const char* newName);
        void addUsing (NameSpace* ns);

        //==============================================================================
        int isVariable (const char* name);
        int isArray (const char* name);
        int isConstant (const char* name);
        int isClass (const char* name);
        int isFunction (const char* name);
        int isFunction (const char* name, int numArgs);

        /** The id that the is-query of the name finds (with its effects), or -1 where it finds
            none: isX followed by getXID in one lookup. */
        int findVariable (const char* name)             { return runLookup (VARIABLE, name, -1, false, nullptr, true); }
        int findArray (const char* name)                { return runLookup (ARRAY, name, -1, false, nullptr, true); }
        int findConstant (const char* name)             { return cannotBeDeclared (name) ? -1 : runLookup (CONSTANT, name, -1, false, nullptr, true); }

        int getVariableID (const char* name);
        int getArrayID (const char* name);
        int getClassID (const char* name);
        int getFunctionID (const char* name, int numArgs);
        int getConstant (const char* name);

        int getAccess (const char* name) const;

        /** This namespace's own last class slot of the name, or -1 (bases and parents aside). */
        int findOwnClassSlot (const char* name) const;

        /** This namespace's own last function slot of the name and argument count, or -1. */
        int findOwnFunctionSlot (const char* name, int numArgs) const;
        NameSpace* findNameSpace (const char* path) const;
        int getScopeClassID() const;
        int getScopeFunctionID() const;
        NameSpace* getSwitch();
        NameSpace* getLoop();
        int isLoopBreak() const;
        int isSwitchBreak() const;

        //==============================================================================
        // Compiler state.
        void setAccess (int mode) noexcept              { access = (std::uint8_t) mode; }
        int getAccessMode() const noexcept              { return access; }
        void setLoop (int on) noexcept                  { loop = (std::uint8_t) on; }
        void setSwitchMark (int on) noexcept            { switchMark = (std::uint8_t) on; }
        void setOwningFunction (int id) noexcept        { owningFunction = id; }
        void setOwningClass (int id) noexcept           { owningClass = id; }
        int getOwningFunction() const noexcept          { return owningFunction; }
        int getOwningClass() const noexcept             { return owningClass; }
        VectorShort<std::int32_t>& getBreaks() noexcept         { return breaks; }
        VectorShort<std::int32_t>& getContinues() noexcept      { return continues; }
        Map<std::int32_t, std::int32_t>& getCases() noexcept    { return cases; }
        int getDefaultAddress() const noexcept          { return defaultAddress; }
        void setDefaultAddress (int address) noexcept   { defaultAddress = address; }

        //==============================================================================
        // Tables.
        VectorShort<ConstantEntry>& getConstants() noexcept     { return constants; }
        VectorShort<VariableEntry>& getVariables() noexcept     { return variables; }
        VectorShort<ArrayEntry>& getArrays() noexcept           { return arrays; }
        VectorShort<FunctionEntry>& getFunctions() noexcept     { return functions; }
        VectorShort<ClassEntry>& getClasses() noexcept          { return classes; }
        VectorShort<Variable>& getValues() noexcept             { return values; }
        VectorShort<std::int32_t>& getArrayHandles() noexcept   { return handles; }
        VectorShort<std::int32_t>& getFunctionAddresses() noexcept  { return addresses; }
        const std::int32_t* getFunctionAddressView() const noexcept { return addressView; }

        /** The function address table the machine calls through: the namespace's own, or an
            entered object's copy. Yield moves one entry of it. */
        std::int32_t* getFunctionAddressTable() noexcept        { return addressView; }

        /** Installs an object's member storage, array ids and function addresses as this
            namespace's tables (entering an object); updateTables puts the own tables back. */
        void installStorage (Variable* members, std::int32_t* arrayIds, std::int32_t* functionAddresses) noexcept;

        /** The class's record index and name for a class slot (empty and -1 outside the table). */
        int getUserClassIndex (int slot) const noexcept     { return slot >= 0 && slot < classes.size() ? classes[slot].userClass : -1; }
        const char* getClassName (int slot) const noexcept;

        /** Refreshes the interpreter's variable-base and array-handle entries and the address view. */
        void updateTables() noexcept;

        //==============================================================================
        void check();
        void clear();
        void pushVariables();
        void pushArrays();
        void popArrays();
        void popVariables();

        /** The machine's save of a recursively called function body's locals, from the list of
            the tree's namespaces that hold any, in tree order: each namespace's values, then its
            array handles, above the stack's depth. restoreLocals takes them back; the two only
            pair with each other. */
        void saveLocals (ValueStack& stack);
        void restoreLocals (ValueStack& stack);

        /** The number of values saveLocals writes for this namespace's tree. */
        [[gnu::always_inline]] int getSavedLocalCount()
        {
            if (localsStamp != layoutStamp.load (std::memory_order_relaxed))
                refreshLocalsOrder();

            return localsCount;
        }

        /** The one namespace of the tree that holds all of its saved locals, when that namespace
            holds values only (no arrays): the common function body, whose save is a plain copy of
            its values. Null otherwise; call getSavedLocalCount() first. */
        NameSpace* getPlainLocalsSpace() const noexcept     { return plainLocals; }

        /** Changes whenever a namespace is made or deleted, a variable or array is added or a
            state is read; never 0. What is looked up from the namespace tables can be kept while
            it stays the same. */
        static unsigned getLayoutStamp() noexcept   { return layoutStamp.load (std::memory_order_relaxed); }

        /** saveLocals and restoreLocals on given slots, getSavedLocalCount() of them, without
            moving the stack's depth; call getSavedLocalCount() first. */
        void writeLocals (Variable* slots) const;
        void readLocals (const Variable* slots);

        /** True for a leaf with no values and no arrays: the locals save skips it. */
        bool holdsNoLocals() const noexcept     { return values.isEmpty() && handles.isEmpty() && children.isEmpty(); }

        void saveState (Stream_t& stream) const;
        void restoreState (Stream_t& stream);

        /** The namespace section of a compiled-script cache for the current interpreter: the count,
            then every namespace in index order. */
        static void saveAll (Stream_t& stream);

        /** Reads that section into the current interpreter, which must hold no namespaces: every
            index is checked against the table and the tree must be sound, else the reader raises
            and nothing is kept. The root is namespace 0. */
        static void restoreAll (Stream_t& stream);

    private:
        enum Kind
        {
            VARIABLE,
            ARRAY,
            CONSTANT,
            CLASS,
            FUNCTION
        };

        struct Query
        {
            Kind kind;
            int numArgs;        // -1: any count
            bool get;           // get operations: defaults pass and the can't-find error
            bool reserved;      // the unqualified name is a reserved word
        };

        struct Found
        {
            int status;         // 0 not found, 1 found, 2 qualified namespace missing
            int id;
        };

        Interpreter* interpreter;
        std::int32_t index = 0;
        NameSpace* parent = nullptr;
        VectorShort<NameSpace*> children;
        Vector<NameSpace*> used;
        Str name;
        std::int32_t owningFunction = -1;
        std::int32_t owningClass = -1;
        std::uint8_t access = 0;
        std::uint8_t loop = 0;
        std::uint8_t switchMark = 0;
        VectorShort<std::int32_t> breaks;
        VectorShort<std::int32_t> continues;
        Map<std::int32_t, std::int32_t> cases;
        std::int32_t defaultAddress = 0;
        VectorShort<ConstantEntry> constants;
        VectorShort<VariableEntry> variables;
        VectorShort<ArrayEntry> arrays;
        VectorShort<FunctionEntry> functions;
        VectorShort<ClassEntry> classes;
        VectorShort<Variable> values;
        VectorShort<std::int32_t> handles;
        VectorShort<std::int32_t> addresses;
        std::int32_t* addressView = nullptr;
        mutable NameIndex names;

        // The namespaces of this one's tree that hold values or arrays, in the order the locals
        // save visits them, and their count of values; rebuilt when any namespace's layout has
        // changed since (a namespace made or deleted, a variable or array added, a state read).
        Vector<NameSpace*> localsOrder;
        unsigned localsStamp = 0;
        int localsCount = 0;
        NameSpace* plainLocals = nullptr;
        static std::atomic<unsigned> layoutStamp;

        static void layoutChanged() noexcept
        {
            // 0 stays the stamp of a namespace that never built its order.
            if (layoutStamp.fetch_add (1, std::memory_order_relaxed) + 1 == 0)
                layoutStamp.fetch_add (1, std::memory_order_relaxed);
        }
        void refreshLocalsOrder();
        void collectLocals (Vector<NameSpace*>& order, int& count);

        /** Brings the name indexes up to the tables. */
        void syncNames() const
        {
            if (names.isSynced (CONSTANT, constants.size()) && names.isSynced (VARIABLE, variables.size())
                    && names.isSynced (ARRAY, arrays.size()) && names.isSynced (FUNCTION, functions.size())
                    && names.isSynced (CLASS, classes.size()))
                return;

            syncAllNames();
        }

        void syncAllNames() const;

        /** True when no class or constant of this program was declared with the name's last
            component, so that a class or constant lookup of it can only fail. */
        bool cannotBeDeclared (const char* name) const;
        bool hasOwnName (const char* name) const;

        /** checkName of a non-empty name whose key is known. */
        int checkName (const NameIndex::Key& key) const;

        /** addVariable after the name's check. */
        int addVariableEntry (int type, int classWord, const char* name);

        /** True when an index entry names a variable, array, function or class of this scope. */
        static bool declaresName (const std::int32_t* f) noexcept
        {
            return f != nullptr && (f[VARIABLE] >= 0 || f[ARRAY] >= 0 || f[FUNCTION] >= 0 || f[CLASS] >= 0);
        }

        Found lookup (const Query& q, const char* name, int depth, bool hideAncestors);
        Found findOwn (const Query& q, const NameIndex::Key& key, const std::int32_t*& own);

        /** findOwn's answer from the name's index entry in this scope. */
        Found findIn (const Query& q, const std::int32_t* own);

        /** The lookup of an unqualified name from this scope outward. */
        Found lookupPlain (const Query& q, const NameIndex::Key& key, int depth, bool hideAncestors);
        Found findOwnEmpty (const Query& q);
        NameSpace* findFirstComponent (const char* component);
        NameSpace* getBaseClassNameSpace() const;
        int id (int slot) const noexcept                { return slot * 65536 + index; }
        int runLookup (Kind kind, const char* name, int numArgs, bool get, const char* message, bool wantId = false);
    };
}
