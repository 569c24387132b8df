#include "engine/script/machine/UserArray.h"

#include "engine/core/Stream.h"
#include "engine/core/math/MatrixOps.h"
#include "engine/script/ExternClassBase.h"
#include "engine/script/Interpreter.h"
#include "engine/script/ScriptError.h"

#include <cstring>

namespace kvn
{
    namespace
    {
        struct FunctionInfo
        {
            const char* name;
            int numArgs;
            const char* args;
            const char* op;     // the name in its messages
        };

        const FunctionInfo functions[UserArray::numFunctions] = {
            { "size", 0, "", "size" },
            { "resize", 1, "", "resize" },
            { "clear", 0, "", "clear" },
            { "delete", 0, "", "delete" },
            { "append", 1, "", "append_1" },
            { "append", 2, "", "append_2" },
            { "remove", 1, "", "remove_1" },
            { "remove", 0, "", "remove_0" },
            { "set", 2, "", "set" },
            { "get", 1, "", "get" },
            { "find", 1, "", "find_1" },
            { "find", 2, "", "find_2" },
            { "check", 1, "", "check_1" },
            { "check", 2, "", "check_2" },
            { "left", 1, "", "left" },
            { "right", 1, "", "right" },
            { "compare", 1, "[]", "compare" },
            { "merge", 1, "[]", "copy" },
            { "copy", 1, "[]", "copy" },
            { "swap", 1, "[]", "swap" },
            { "sort", 0, "", "sort_0" },
            { "sort", 1, "[]", "sort_1" },
            { "lerp", 3, "[],[]", "lerp" },
        };

        ValueStack& stackOf (Interpreter* interpreter)
        {
            if (interpreter == nullptr)
                throwScriptError ("UserArray::stack(): interpreter is NULL");

            return interpreter->getStack();
        }

        int floorLog2 (int n) noexcept
        {
            int r = 0;

            while (n > 1)
            {
                n >>= 1;
                ++r;
            }

            return r;
        }

        /** Sets a vector's count; slots that already existed past the old count keep their values
            (the engine vector's resize would reset them). */
        void setCount (Vector<Variable>& e, int n)
        {
            const int old = e.size();
            const int kept = (n < e.getCapacity() ? n : e.getCapacity()) - old;

            if (kept <= 0)
            {
                e.resize (n);
                return;
            }

            Vector<Variable> aside;
            aside.resize (kept);

            for (int i = 0; i < kept; ++i)
                aside[i].swap (e.get()[old + i]);

            e.resize (n);

            for (int i = 0; i < kept; ++i)
                aside[i].swap (e[old + i]);
        }

        /** 16.16 fixed-point interpolation of one component, wrapping like the 32-bit original. */
        int lerpFixed (int a, int b, int k) noexcept
        {
            const auto d = (std::uint32_t) b - (std::uint32_t) a;
            const auto p = (std::int32_t) ((std::uint32_t) k * d);
            return (int) ((std::uint32_t) a + (std::uint32_t) (p >> 16));
        }
    }

    UserArray::UserArray() : interpreter (Interpreter::getCurrent()) {}

    UserArray::~UserArray() = default;

    //==============================================================================
    void UserArray::requireKind (const char* op) const
    {
        if (kind == UNDEFINED)
        {
            if (std::strcmp (op, "swap") == 0)
                throwScriptError ("UserArraykvn::swap(): unknown array type");

            throwScriptError ("UserArray::%s(): unknown array type", op);
        }
    }

    void UserArray::requireVector (const char* op) const
    {
        if (kind != VECTOR)
            throwScriptError ("UserArray::%s(): unknown array type", op);
    }

    Vector<Variable>& UserArray::getVector()
    {
        if (kind != VECTOR)
            throwScriptError ("UserArray::getVector(): is not a vector array");

        return elements;
    }

    UserArray::VariableMap& UserArray::getMap()
    {
        if (kind != MAP)
            throwScriptError ("UserArray::getMap(): is not a map array");

        return entries;
    }

    UserArray& UserArray::arrayArgument (const Variable& id) const
    {
        const int index = id.getIntSafe();
        auto* a = interpreter != nullptr ? interpreter->getArray (index) : nullptr;

        if (a == nullptr)
            throwScriptError ("UserArray::runFunction(): bad array id %d", index);

        return *a;
    }

    UserArray::Node* UserArray::findKey (const Variable& key) const
    {
        for (Node* n = entries.getRoot(); n != nullptr;)
        {
            if (n->key == key)
                return n;

            n = key < n->key ? n->left : n->right;
        }

        return nullptr;
    }

    UserArray::Node* UserArray::nodeAt (int position) const
    {
        if (position < 0 || position >= entries.size())
            return nullptr;

        auto it = entries.begin();

        for (int i = 0; i < position; ++i)
            ++it;

        return &*it;
    }

    Variable& UserArray::vectorElement (const Variable& index, const char* op)
    {
        const int i = index.getIntSafe();

        if ((unsigned) i >= (unsigned) elements.size())
            throwScriptError ("UserArray::%s(): bad array index %d", op, i);

        return elements[i];
    }

    Variable& UserArray::mapValue (const Variable& key, const char* op)
    {
        Node* n = findKey (key);

        if (n == nullptr)
            throwScriptError ("UserArray::%s(): uninitialized key", op);

        return n->value;
    }

    //==============================================================================
    void UserArray::push()
    {
        requireKind ("push");
        Variable& top = stackOf (interpreter).top();
        Variable& element = kind == VECTOR ? vectorElement (top, "push") : mapValue (top, "push");
        top = element;
    }

    void UserArray::push (const Variable& index)
    {
        requireKind ("push");
        Variable& element = kind == VECTOR ? vectorElement (index, "push") : mapValue (index, "push");
        stackOf (interpreter).push() = element;
    }

    void UserArray::pushElement()
    {
        requireKind ("pushElement");
        ValueStack& stack = stackOf (interpreter);
        Variable& index = stack.below (1);
        Variable& element = kind == VECTOR ? vectorElement (index, "pushElement") : mapValue (index, "pushElement");
        element.getElement (index, stack.top());
        stack.pop();
    }

    void UserArray::pushSwizzle (int code)
    {
        requireKind ("pushSwizzle");
        Variable& index = stackOf (interpreter).top();
        Variable& element = kind == VECTOR ? vectorElement (index, "pushSwizzle") : mapValue (index, "pushSwizzle");
        element.getSwizzle (index, code);
    }

    void UserArray::pop()
    {
        requireKind ("pop");
        ValueStack& stack = stackOf (interpreter);
        Variable& index = stack.top();
        Variable& value = stack.below (1);

        if (kind == VECTOR)
            vectorElement (index, "pop") = value;
        else
            entries.insert (index)->value = value;

        stack.depth -= 2;
    }

    void UserArray::pop (const Variable& index)
    {
        requireKind ("pop");
        ValueStack& stack = stackOf (interpreter);

        if (kind == VECTOR)
            vectorElement (index, "pop") = stack.top();
        else
            entries.insert (index)->value = stack.top();

        stack.pop();
    }

    void UserArray::popElement()
    {
        requireKind ("popElement");
        ValueStack& stack = stackOf (interpreter);
        Variable& index = stack.below (1);
        Variable& element = kind == VECTOR ? vectorElement (index, "popElement") : mapValue (index, "popElement");
        element.setElement (stack.top(), stack.below (2));
        stack.depth -= 3;
    }

    void UserArray::popSwizzle (int code)
    {
        requireKind ("popSwizzle");
        ValueStack& stack = stackOf (interpreter);
        Variable& index = stack.top();
        Variable& element = kind == VECTOR ? vectorElement (index, "popSwizzle") : mapValue (index, "popSwizzle");
        element.setSwizzle (code, stack.below (1));
        stack.depth -= 2;
    }

    void UserArray::constructor()
    {
        const int n = stackOf (interpreter).pop().getIntSafe();

        if (n == -1)
        {
            kind = MAP;
            entries.clear();
            mapPosition = nullptr;
            return;
        }

        // A size past the cap would ask for gigabytes at once: refused like a negative one.
        if (n < 0 || n > maxSize)
            throwScriptError ("UserArray::constructor(): bad array size %d", n);

        kind = VECTOR;

        if (elements.size() != n)
            elements.resize (n);

        for (auto& e : elements)
        {
            e.setType (elementType);

            if (elementType == Variable::USER_CLASS || elementType == Variable::EXTERN_CLASS)
                e.resetReference (elementClass);
        }
    }

    //==============================================================================
    int UserArray::getFunction (const char* name, int numArgs)
    {
        for (int i = 0; i < numFunctions; ++i)
            if (name != nullptr && functions[i].numArgs == numArgs && std::strcmp (functions[i].name, name) == 0)
                return i;

        throwScriptError ("UserArray::getFunction(): can't find \"%s\" function with %d arguments", name != nullptr ? name : "", numArgs);
    }

    int UserArray::getFunctionNumArgs (int index) noexcept
    {
        return index >= 0 && index < numFunctions ? functions[index].numArgs : -1;
    }

    const char* UserArray::getFunctionArgs (int index) noexcept
    {
        return index >= 0 && index < numFunctions ? functions[index].args : "";
    }

    void UserArray::runFunction (int index)
    {
        ValueStack& stack = stackOf (interpreter);

        switch (index)
        {
            case 0:     { const int n = size(); stack.push().setInt (n); return; }
            case 1:     resize (stack.top().getIntSafe()); return;
            case 2:     clear(); ++stack.depth; return;
            case 3:     destroyObjects(); ++stack.depth; return;
            case 4:     append (stack.top()); return;
            case 5:     append (stack.top(), stack.below (1)); stack.pop(); return;
            case 6:     remove (stack.top()); return;
            case 7:     remove(); ++stack.depth; return;
            case 8:     set (stack.top(), stack.below (1)); stack.pop(); return;
            case 9:     get (stack.top(), stack.top()); return;
            case 10:    find (stack.top(), stack.top()); return;
            case 11:    { const Variable v = stack.top(); stack.pop(); find (stack.top(), v, stack.top()); return; }
            case 12:    { const int r = check (stack.top()); stack.top().setInt (r); return; }
            case 13:    { const Variable i = stack.top(); stack.pop(); check (stack.top(), i, stack.top()); return; }
            case 14:    { const int r = left (stack.top()); stack.top().setInt (r); return; }
            case 15:    { const int r = right (stack.top()); stack.top().setInt (r); return; }
            case 16:    { const int r = compare (arrayArgument (stack.top())); stack.top().setInt (r); return; }
            case 17:    merge (arrayArgument (stack.top())); return;
            case 18:    copy (arrayArgument (stack.top())); return;
            case 19:    swap (arrayArgument (stack.top())); return;
            case 20:    sort(); ++stack.depth; return;
            case 21:    sort (arrayArgument (stack.top())); return;
            case 22:
            {
                UserArray& a = arrayArgument (stack.top());
                UserArray& b = arrayArgument (stack.below (1));
                lerp (a, b, stack.below (2));
                stack.depth -= 2;
                return;
            }
            default:
                throwScriptError ("UserArray::runFunction(): unknown function");
        }
    }

    //==============================================================================
    int UserArray::forEachInit (Variable& v)
    {
        requireKind ("forEachInit");

        if (kind == VECTOR)
        {
            vectorPosition = 0;

            if (elements.isEmpty())
                return 0;

            v = elements[0];
            return 1;
        }

        mapPosition = entries.isEmpty() ? nullptr : &*entries.begin();

        if (mapPosition == nullptr)
            return 0;

        v = mapPosition->value;
        return 1;
    }

    int UserArray::forEachStep (Variable& v)
    {
        requireKind ("forEachStep");

        if (kind == VECTOR)
        {
            if (vectorPosition < 0 || vectorPosition >= elements.size())
                throwScriptError ("UserArray::forEachStep(): bad vector iterator");

            elements[vectorPosition].assign (v);

            if (++vectorPosition >= elements.size())
                return 0;

            v.assign (elements[vectorPosition]);
            return 1;
        }

        if (mapPosition == nullptr)
            throwScriptError ("UserArray::forEachStep(): bad map iterator");

        mapPosition->value = v;
        mapPosition = VariableMap::next (mapPosition);

        if (mapPosition == nullptr)
            return 0;

        v = mapPosition->value;
        return 1;
    }

    int UserArray::forEachKeyInit (Variable& v)
    {
        requireKind ("forEachKeyInit");

        if (kind == VECTOR)
        {
            vectorPosition = 0;

            if (elements.isEmpty())
                return 0;

            v.setInt (0);
            return 1;
        }

        mapPosition = entries.isEmpty() ? nullptr : &*entries.begin();

        if (mapPosition == nullptr)
            return 0;

        v = mapPosition->key;
        return 1;
    }

    int UserArray::forEachKeyStep (Variable& v)
    {
        requireKind ("forEachKeyStep");

        if (kind == VECTOR)
        {
            if (vectorPosition < 0 || vectorPosition >= elements.size())
                throwScriptError ("UserArray::forEachKeyStep(): bad vector iterator");

            if (++vectorPosition >= elements.size())
                return 0;

            v.setInt (vectorPosition);
            return 1;
        }

        if (mapPosition == nullptr)
            throwScriptError ("UserArray::forEachKeyStep(): bad map iterator");

        mapPosition = VariableMap::next (mapPosition);

        if (mapPosition == nullptr)
            return 0;

        v = mapPosition->key;
        return 1;
    }

    //==============================================================================
    int UserArray::size()
    {
        requireKind ("size");
        return kind == VECTOR ? elements.size() : entries.size();
    }

    void UserArray::resize (int n)
    {
        requireVector ("resize");

        if (n < 0 || n > maxSize)
            throwScriptError ("UserArray::resize(): bad array size %d", n);

        setCount (elements, n);
    }

    void UserArray::clear()
    {
        requireKind ("clear");

        if (kind == VECTOR)
        {
            elements.clear();
            vectorPosition = 0;
        }
        else
        {
            entries.clear();
            mapPosition = nullptr;
        }
    }

    void UserArray::destroyObjects()
    {
        requireKind ("delete");

        auto destroy = [this] (const Variable& v)
        {
            if (v.getType() != Variable::EXTERN_CLASS || v.getObjectPointer() == nullptr || interpreter == nullptr)
                return;

            if (auto* c = interpreter->getExternClass (v.getClassLane()))
                c->destructor (v.getObjectLane(), v.getInstanceLane(), interpreter);
        };

        if (kind == VECTOR)
        {
            for (int i = 0; i < elements.size(); ++i)
                destroy (elements[i]);
        }
        else
        {
            for (auto& n : entries)
                destroy (n.value);
        }

        clear();
    }

    void UserArray::append (const Variable& v)
    {
        requireKind ("append_1");

        if (kind == VECTOR)
        {
            elements.append (v);
            return;
        }

        entries.insert (v)->value.setInt (0);
        mapPosition = nullptr;
    }

    void UserArray::append (const Variable& index, const Variable& v)
    {
        requireKind ("append_2");

        if (kind == MAP)
        {
            entries.insert (index)->value = v;
            mapPosition = nullptr;
            return;
        }

        const int i = index.getIntSafe();
        const int n = elements.size();

        if (i < 0 || i > n)
            throwScriptError ("UserArray::append_2(): bad array index %d", i);

        const Variable value (v);   // v may be an element of this array

        if (n + 1 > elements.getCapacity())
            elements.reserve (2 * n + 1);

        elements.resize (n + 1);

        for (int k = n; k > i; --k)
            elements[k].swap (elements[k - 1]);

        elements[i] = value;
    }

    void UserArray::remove (const Variable& index)
    {
        requireKind ("remove_1");

        if (kind == MAP)
        {
            if (findKey (index) != nullptr)
                entries.remove (index);

            mapPosition = nullptr;
            return;
        }

        const int i = index.getIntSafe();
        const int n = elements.size();

        if ((unsigned) i >= (unsigned) n)
            throwScriptError ("UserArray::remove_1(): bad array index %d", i);

        for (int k = i; k < n - 1; ++k)
            elements[k] = elements[k + 1];

        elements.resize (n - 1);
    }

    void UserArray::remove()
    {
        requireVector ("remove_0");

        if (elements.isEmpty())
            throwScriptError ("UserArray::remove_0(): bad array length %d", 0);

        elements.resize (elements.size() - 1);
    }

    void UserArray::set (const Variable& index, const Variable& v)
    {
        requireKind ("set");

        if (kind == VECTOR)
        {
            vectorElement (index, "set") = v;
            return;
        }

        const int i = index.getIntSafe();
        Node* n = nodeAt (i);

        if (n == nullptr)
            throwScriptError ("UserArray::set(): bad array index %d", i);

        n->value = v;
    }

    void UserArray::get (Variable& result, const Variable& index)
    {
        requireKind ("get");

        if (kind == VECTOR)
        {
            Variable& e = vectorElement (index, "get");
            result = e;
            return;
        }

        const int i = index.getIntSafe();
        Node* n = nodeAt (i);

        if (n == nullptr)
            throwScriptError ("UserArray::get(): bad array index %d", i);

        result = n->value;
    }

    void UserArray::find (Variable& result, const Variable& v)
    {
        requireKind ("find_1");
        const Variable fallback (-1);
        find (result, v, fallback);
    }

    void UserArray::find (Variable& result, const Variable& v, const Variable& fallback)
    {
        requireKind (&result == &v ? "find_1" : "find_2");

        if (kind == VECTOR)
        {
            for (int i = 0; i < elements.size(); ++i)
                if (elements[i] == v)
                {
                    result.setInt (i);
                    return;
                }
        }
        else
        {
            for (auto& n : entries)
                if (n.value == v)
                {
                    const Variable key (n.key);
                    result = key;
                    return;
                }
        }

        if (&result != &fallback)
            result = fallback;
    }

    int UserArray::check (const Variable& index)
    {
        requireKind ("check_1");

        if (kind == VECTOR)
        {
            const int i = index.getIntSafe();
            return i >= 0 && i < elements.size() ? 1 : 0;
        }

        return findKey (index) != nullptr ? 1 : 0;
    }

    void UserArray::check (Variable& result, const Variable& index, const Variable& fallback)
    {
        requireKind ("check_2");

        if (kind == VECTOR)
        {
            const int i = index.getIntSafe();

            if (i >= 0 && i < elements.size())
            {
                result = elements[i];
                return;
            }
        }
        else if (Node* n = findKey (index))
        {
            result = n->value;
            return;
        }

        if (&result != &fallback)
            result = fallback;
    }

    int UserArray::right (const Variable& x)
    {
        requireVector ("right");
        const int n = elements.size();

        if (n == 0 || elements[n - 1] < x)
            return -1;

        if (x < elements[0])
            return 0;

        int lo = 0, hi = n - 1;

        while (lo <= hi)
        {
            const int mid = (lo + hi) >> 1;

            if (elements[mid] < x)
                lo = mid + 1;
            else if (x < elements[mid])
                hi = mid - 1;
            else
                return mid;
        }

        return lo;
    }

    int UserArray::left (const Variable& x)
    {
        requireVector ("left");
        const int n = elements.size();

        if (n == 0 || x < elements[0])
            return -1;

        if (elements[n - 1] < x)
            return n - 1;

        int lo = 0, hi = n - 1;

        while (lo <= hi)
        {
            const int mid = (lo + hi) >> 1;

            if (elements[mid] < x)
                lo = mid + 1;
            else if (x < elements[mid])
                hi = mid - 1;
            else
                return mid - 1;
        }

        return lo - 1;
    }

    int UserArray::compare (UserArray& a)
    {
        requireKind ("compare");

        if (kind == VECTOR)
        {
            auto& other = a.getVector();

            if (other.size() != elements.size())
                return 0;

            for (int i = 0; i < elements.size(); ++i)
                if (elements[i] != other[i])
                    return 0;

            return 1;
        }

        auto& other = a.getMap();

        if (other.size() != entries.size())
            return 0;

        for (auto i = entries.begin(), j = other.begin(); i != entries.end(); ++i, ++j)
            if ((*i).key != (*j).key || (*i).value != (*j).value)
                return 0;

        return 1;
    }

    void UserArray::merge (UserArray& a)
    {
        requireKind ("copy");

        if (kind == VECTOR)
        {
            auto& other = a.getVector();

            // The count is taken once, so merging a vector into itself doubles it.
            const int count = other.size();
            const int total = elements.size() + count;

            if (total > elements.getCapacity())
                elements.reserve (2 * total);

            for (int i = 0; i < count; ++i)
                elements.append (other[i]);

            vectorPosition = elements.size();
            return;
        }

        auto& other = a.getMap();

        if (&other != &entries)
            for (auto& n : other)
                entries.insert (n.key)->value = n.value;

        mapPosition = nullptr;
    }

    void UserArray::copy (UserArray& a)
    {
        requireKind ("copy");

        if (kind == VECTOR)
        {
            auto& other = a.getVector();

            if (&other != &elements)
            {
                elements.reserve (other.size());
                elements.resize (other.size());

                for (int i = 0; i < other.size(); ++i)
                    elements[i] = other[i];
            }

            vectorPosition = elements.size();
            return;
        }

        auto& other = a.getMap();

        if (&other != &entries)
            entries = other;

        mapPosition = nullptr;
    }

    void UserArray::swap (UserArray& a)
    {
        requireKind ("swap");

        if (kind == VECTOR)
        {
            auto& other = a.getVector();

            if (&other != &elements)
            {
                Vector<Variable> t (std::move (elements));
                elements = std::move (other);
                other = std::move (t);
            }

            vectorPosition = elements.size();
        }
        else
        {
            auto& other = a.getMap();

            if (&other != &entries)
            {
                VariableMap t (std::move (entries));
                entries = std::move (other);
                other = std::move (t);
            }
        }

        // Both positions go: a position left in the other array would walk this one's tree.
        mapPosition = nullptr;
        a.mapPosition = nullptr;

        if (a.kind == VECTOR)
            a.vectorPosition = a.elements.size();
    }

    //==============================================================================
    template <typename Exchange>
    int UserArray::quickSort (Exchange&& exchange)
    {
        auto& e = elements;
        const int n = e.size();

        if (n < 2)
            return 0;

        // Pending ranges, the smaller part of every split on top: the stack never holds more
        // than log2 (n) + 1 ranges. A range split more than 2 log2 (n) times goes to heapsort,
        // so no input order makes the sort quadratic.
        int lows[sortStackSize], highs[sortStackSize], depths[sortStackSize];
        const int depthLimit = 2 * floorLog2 (n);
        int top = 0, peak = 1;

        lows[0] = 0;
        highs[0] = n - 1;
        depths[0] = 0;
        top = 1;

        auto insertionSort = [&] (int lo, int hi)
        {
            for (int k = lo + 1; k <= hi; ++k)
                for (int m = k; m > lo && e[m] < e[m - 1]; --m)
                    exchange (m, m - 1);
        };

        auto siftDown = [&] (int base, int root, int count)
        {
            for (;;)
            {
                int child = 2 * root + 1;

                if (child >= count)
                    return;

                if (child + 1 < count && e[base + child] < e[base + child + 1])
                    ++child;

                if (! (e[base + root] < e[base + child]))
                    return;

                exchange (base + root, base + child);
                root = child;
            }
        };

        auto heapSort = [&] (int lo, int hi)
        {
            const int count = hi - lo + 1;

            for (int i = count / 2 - 1; i >= 0; --i)
                siftDown (lo, i, count);

            for (int last = count - 1; last > 0; --last)
            {
                exchange (lo, lo + last);
                siftDown (lo, 0, last);
            }
        };

        auto inOrder = [&] (int lo, int hi)
        {
            for (int k = lo + 1; k <= hi; ++k)
                if (e[k] < e[k - 1])
                    return false;

            return true;
        };

        while (top > 0)
        {
            --top;
            const int L = lows[top], R = highs[top], depth = depths[top];

            if (R - L < 12)
            {
                insertionSort (L, R);
                continue;
            }

            if (depth > depthLimit)
            {
                heapSort (L, R);
                continue;
            }

            // The pivot is the median of the middle and the two quarter points, so that the
            // usual ordered shapes (organ pipes, runs) still split near the middle.
            int p = (L + R) >> 1;
            {
                const int q1 = L + ((R - L) >> 2), q3 = R - ((R - L) >> 2);

                if (e[q1] < e[p])
                {
                    if (e[q3] < e[p])
                        p = e[q1] < e[q3] ? q3 : q1;
                }
                else if (e[p] < e[q3])
                {
                    p = e[q1] < e[q3] ? q1 : q3;
                }
            }

            int i = L, j = R;
            bool exchanged = false;

            while (i <= j)
            {
                while (i < R && e[i] < e[p])
                    ++i;

                while (j > L && e[p] < e[j])
                    --j;

                if (i < j)
                {
                    exchange (i, j);
                    exchanged = true;

                    if (p == i)
                        p = j;
                    else if (p == j)
                        p = i;

                    ++i;
                    --j;
                }
                else if (i == j)
                {
                    ++i;
                    --j;
                }
                else
                {
                    break;
                }
            }

            if (! exchanged && inOrder (L, R))
                continue;

            const bool hasLeft = L < j, hasRight = i < R;
            const bool leftSmaller = (j - L) < (R - i);

            auto pushRange = [&] (int lo, int hi)
            {
                lows[top] = lo;
                highs[top] = hi;
                depths[top] = depth + 1;
                ++top;
            };

            if (hasLeft && hasRight)
            {
                if (leftSmaller)
                {
                    pushRange (i, R);
                    pushRange (L, j);
                }
                else
                {
                    pushRange (L, j);
                    pushRange (i, R);
                }
            }
            else if (hasLeft)
            {
                pushRange (L, j);
            }
            else if (hasRight)
            {
                pushRange (i, R);
            }

            if (top > peak)
                peak = top;
        }

        return peak;
    }

    int UserArray::sort()
    {
        requireVector ("sort_0");
        auto& e = elements;
        return quickSort ([&e] (int a, int b) { e[a].swap (e[b]); });
    }

    int UserArray::sort (UserArray& a)
    {
        requireVector ("sort_1");
        auto& other = a.getVector();

        if (other.size() != elements.size())
            throwScriptError ("UserArray::sort_1(): bad array size %d", other.size());

        auto& e = elements;

        if (&other == &e)
            return quickSort ([&e] (int x, int y) { e[x].swap (e[y]); });

        return quickSort ([&e, &other] (int x, int y) { e[x].swap (e[y]); other[x].swap (other[y]); });
    }

    void UserArray::lerp (UserArray& a, UserArray& b, const Variable& k)
    {
        requireVector ("lerp");
        auto& va = a.getVector();
        auto& vb = b.getVector();

        if (va.size() != vb.size())
            throwScriptError ("UserArray::lerp(): bad array size %d", va.size());

        const int n = va.size();

        if (n == 0)
            return;

        if (elements.size() < n)
            elements.resize (n);

        const int type = va[0].getType();

        for (int i = 0; i < n; ++i)
        {
            const Variable& x = va[i];
            const Variable& y = vb[i];
            Variable& r = elements[i];

            switch (type)
            {
                case Variable::INT: case Variable::LONG: case Variable::FLOAT:
                {
                    const float f = k.getFloatSafe(), p = x.getFloatSafe(), q = y.getFloatSafe();
                    r.setFloat (p + (q - p) * f);
                    break;
                }
                case Variable::DOUBLE:
                {
                    const double f = k.getDoubleSafe(), p = x.getDoubleSafe(), q = y.getDoubleSafe();
                    r.setDouble (p + (q - p) * f);
                    break;
                }
                case Variable::VEC3:
                {
                    const float f = k.getFloatSafe();
                    const vec3 p = x.getVec3Safe(), q = y.getVec3Safe();
                    r.setVec3 (vec3 (p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f));
                    break;
                }
                case Variable::VEC4:
                {
                    const float f = k.getFloatSafe();
                    const vec4 p = x.getVec4Safe(), q = y.getVec4Safe();
                    r.setVec4 (vec4 (p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f, p.w + (q.w - p.w) * f));
                    break;
                }
                case Variable::DVEC3:
                {
                    const double f = k.getDoubleSafe();
                    const dvec3 p = x.getDVec3Safe(), q = y.getDVec3Safe();
                    r.setDVec3 (dvec3 (p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f));
                    break;
                }
                case Variable::DVEC4:
                {
                    const double f = k.getDoubleSafe();
                    const dvec4 p = x.getDVec4Safe(), q = y.getDVec4Safe();
                    r.setDVec4 (dvec4 (p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f, p.w + (q.w - p.w) * f));
                    break;
                }
                case Variable::IVEC3:
                {
                    const int f = k.getIntSafe();
                    const ivec3 p = x.getIVec3Safe(), q = y.getIVec3Safe();
                    r.setIVec3 (ivec3 (lerpFixed (p.x, q.x, f), lerpFixed (p.y, q.y, f), lerpFixed (p.z, q.z, f)));
                    break;
                }
                case Variable::IVEC4:
                {
                    const int f = k.getIntSafe();
                    const ivec4 p = x.getIVec4Safe(), q = y.getIVec4Safe();
                    r.setIVec4 (ivec4 (lerpFixed (p.x, q.x, f), lerpFixed (p.y, q.y, f), lerpFixed (p.z, q.z, f), lerpFixed (p.w, q.w, f)));
                    break;
                }
                case Variable::MAT4:
                {
                    mat4 m;
                    kvn::lerp (m, x.getMat4Safe(), y.getMat4Safe(), k.getFloatSafe());
                    r.setMat4 (m);
                    break;
                }
                case Variable::DMAT4:
                {
                    dmat4 m;
                    kvn::lerp (m, x.getDMat4Safe(), y.getDMat4Safe(), k.getDoubleSafe());
                    r.setDMat4 (m);
                    break;
                }
                case Variable::QUAT:
                {
                    quat q;
                    kvn::slerp (q, x.getQuatSafe(), y.getQuatSafe(), k.getFloatSafe());
                    r.setQuat (q);
                    break;
                }
                default:
                    throwScriptError ("UserArray::lerp(): unknown type of argument (%s)", Variable::getTypeName (type));
            }
        }
    }

    //==============================================================================
    void UserArray::saveState (Stream_t& stream)
    {
        stream.writeChar (kind);
        stream.writeChar (elementType);
        stream.writeInt (elementClass);

        if (kind == VECTOR)
        {
            stream.writeInt (elements.size());

            for (int i = 0; i < elements.size(); ++i)
                elements[i].saveState (stream);
        }
        else if (kind == MAP)
        {
            stream.writeInt (entries.size());

            for (auto& n : entries)
            {
                n.key.saveState (stream);
                n.value.saveState (stream);
            }
        }

        stream.writeInt (vectorPosition);

        int ordinal = 0;

        for (auto it = entries.begin(); it != entries.end() && &*it != mapPosition; ++it)
            ++ordinal;

        stream.writeInt (ordinal);
    }

    void UserArray::restoreState (Stream_t& stream)
    {
        auto readInt = [&stream]
        {
            std::int32_t v = 0;

            if (stream.read (&v, 4, 1) != 1)
                throwScriptError ("UserArray::restoreState(): can't read state");

            return v;
        };

        auto readByte = [&stream]
        {
            std::int8_t v = 0;

            if (stream.read (&v, 1, 1) != 1)
                throwScriptError ("UserArray::restoreState(): can't read state");

            return v;
        };

        const int newKind = readByte();
        const int newType = readByte();
        const int newClass = readInt();

        if (newKind < UNDEFINED || newKind > MAP || newType < 0 || newType >= Variable::NUM_TYPES)
            throwScriptError ("UserArray::restoreState(): bad array type %d %d", newKind, newType);

        kind = (std::int8_t) newKind;
        elementType = (std::int8_t) newType;
        elementClass = newClass;
        mapPosition = nullptr;

        if (kind == VECTOR)
        {
            const int count = readInt();

            if (count < 0 || count > maxSavedCount)
                throwScriptError ("UserArray::restoreState(): bad array size %d", count);

            // Grown as values arrive, so a count larger than the data allocates nothing.
            elements.clear();

            for (int i = 0; i < count; ++i)
            {
                Variable v;
                v.restoreState (stream);
                elements.append (v);
            }
        }
        else if (kind == MAP)
        {
            const int count = readInt();

            if (count < 0 || count > maxSavedCount)
                throwScriptError ("UserArray::restoreState(): bad array size %d", count);

            for (int i = 0; i < count; ++i)
            {
                Variable key, value;
                key.restoreState (stream);
                value.restoreState (stream);
                entries.insert (key)->value = value;
            }
        }

        vectorPosition = readInt();

        const int ordinal = readInt();
        Node* n = nodeAt (ordinal);

        if (n != nullptr)
            mapPosition = n;
    }
}
