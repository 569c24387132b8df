#pragma once

#include "engine/core/Map.h"
#include "engine/core/Vector.h"
#include "engine/script/ObjectPool.h"
#include "engine/script/machine/Variable.h"

namespace kvn
{
    class Interpreter;
    class Stream_t;

    namespace detail
    {
        /** Map keys that are script values: their comparison raises a script error for keys of
            incomparable types, which must reach the script rather than end the process. */
        template <>
        struct KeyOrder<Variable>
        {
            static int compare (const Variable& a, const Variable& b)
            {
                return a < b ? -1 : (b < a ? 1 : 0);
            }
        };
    }

    /** A script array: a vector of values indexed from 0, or a map from values to values ordered
        by the values' < operator (an AVL tree). It starts undeclared (kind 0) and becomes one or
        the other when its declaration runs (constructor: size -1 makes a map).

        The machine reads and writes elements through it on the interpreter's value stack and runs
        its built-in methods by index (getFunction gives the index of a method name). Vector
        storage is kept across clears and shrinks, so slots past the count keep their last values.

        Errors are script errors; what an operation changed before one stays changed. One thread
        at a time; arrays belong to their interpreter's array table.
    */
    class UserArray : public PooledObject<UserArray>
    {
    public:
        enum Kind
        {
            UNDEFINED = 0,
            VECTOR = 1,
            MAP = 2
        };

        using VariableMap = Map<Variable, Variable>;
        using Node = VariableMap::Node;

        /** Number of built-in methods. */
        static constexpr int numFunctions = 23;

        /** Bound of the sort's pending-range tables. */
        static constexpr int sortStackSize = 1024;

        UserArray();
        virtual ~UserArray();

        int getKind() const noexcept                    { return kind; }
        int getElementType() const noexcept             { return elementType; }
        int getElementClass() const noexcept            { return elementClass; }
        void setElementType (int type, int classIndex) noexcept     { elementType = (std::int8_t) type; elementClass = classIndex; }

        /** The vector or map storage; raises when the array is of the other kind. */
        Vector<Variable>& getVector();
        VariableMap& getMap();

        //==============================================================================
        // The machine's element access, on the current interpreter's value stack.
        void push();
        void push (const Variable& index);
        void pushElement();
        void pushSwizzle (int code);
        void pop();
        void pop (const Variable& index);
        void popElement();
        void popSwizzle (int code);
        void constructor();

        /** Runs a method by index with the stack protocol of the machine. */
        void runFunction (int index);

        int forEachInit (Variable& v);
        int forEachStep (Variable& v);

        /** forEachStep for a vector, inline for the machine: 1 or 0 as forEachStep gives them,
            or -1 (nothing changed) when forEachStep must do the step. */
        int forEachVectorStep (Variable& v)
        {
            // The loop variable goes back into its element; an unchanged one is not written again.
            if (kind != VECTOR || vectorPosition < 0 || vectorPosition >= elements.size()
                 || ! (elements[vectorPosition].holdsPayloadOf (v) || elements[vectorPosition].assignPayload (v)))
                return -1;

            if (++vectorPosition >= elements.size())
                return 0;

            const Variable& next = elements[vectorPosition];

            if (! v.assignPayload (next))
                v = next;

            return 1;
        }

        /** append (v) for a vector with room for one more, inline for the machine; false
            (nothing changed) when append must do it. */
        bool appendToVector (const Variable& v)
        {
            if (kind != VECTOR || elements.size() >= elements.getCapacity())
                return false;

            // Payload-only values are copied inline into the next slot of the storage.
            if (! elements.get()[elements.size()].assignPayload (v))
                return false;

            elements.appendSlot();
            return true;
        }
        int forEachKeyInit (Variable& v);
        int forEachKeyStep (Variable& v);

        /** The method index of a name and argument count; raises when none. */
        static int getFunction (const char* name, int numArgs);

        /** The argument count of a method; -1 for an index that names none. */
        static int getFunctionNumArgs (int index) noexcept;

        /** The argument kinds of a method ("[]" marks an array argument). */
        static const char* getFunctionArgs (int index) noexcept;

        //==============================================================================
        // Methods.
        int size();
        void resize (int n);
        void clear();
        void destroyObjects();
        void append (const Variable& v);
        void append (const Variable& index, const Variable& v);
        void remove (const Variable& index);
        void remove();
        void set (const Variable& index, const Variable& v);
        void get (Variable& result, const Variable& index);
        void find (Variable& result, const Variable& v);
        void find (Variable& result, const Variable& v, const Variable& fallback);
        int check (const Variable& index);
        void check (Variable& result, const Variable& index, const Variable& fallback);
        int left (const Variable& x);
        int right (const Variable& x);
        int compare (UserArray& a);
        void merge (UserArray& a);
        void copy (UserArray& a);
        void swap (UserArray& a);

        /** Sorts ascending by <; returns the most pending ranges the sort held at once. */
        int sort();

        /** Sorts ascending and applies every exchange to a as well. */
        int sort (UserArray& a);
        void lerp (UserArray& a, UserArray& b, const Variable& k);

        //==============================================================================
        void saveState (Stream_t& stream);
        void restoreState (Stream_t& stream);

        /** Largest size a script may give a vector array (constructor, resize). */
        static constexpr int maxSize = 1 << 24;

        /** Largest element or entry count a saved array may give. */
        static constexpr int maxSavedCount = 1 << 24;

    private:
        Interpreter* interpreter;
        std::int8_t kind = UNDEFINED;
        std::int8_t elementType = 0;
        std::int32_t elementClass = -1;
        Vector<Variable> elements;
        VariableMap entries;
        std::int32_t vectorPosition = 0;
        Node* mapPosition = nullptr;

        Node* findKey (const Variable& key) const;
        Node* nodeAt (int position) const;
        Variable& vectorElement (const Variable& index, const char* op);
        Variable& mapValue (const Variable& key, const char* op);
        UserArray& arrayArgument (const Variable& id) const;
        void requireKind (const char* op) const;
        void requireVector (const char* op) const;

        template <typename Exchange>
        int quickSort (Exchange&& exchange);
    };
}
