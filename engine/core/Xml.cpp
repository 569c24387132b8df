#include "engine/core/Xml.h"
#include "engine/core/Log.h"
#include "engine/core/StrUtils.h"
#include "engine/core/XmlAllocator.h"

#include <cstring>
#include <new>

/*  Path search.

    A path is a run of elements separated by "/"; a leading "/" anchors the first element to
    the direct children. An element is a wildcard pattern for the name ('*', '?', alternatives
    split by '|'), optionally followed by argument filters written as in a start tag:
    "item name=\"speed\"" selects a child named item whose first argument called name has the
    value speed. An unanchored first element matches at any depth: the direct children are
    tried before their subtrees, and the node searched from never matches itself.
*/

namespace kvn
{
    namespace
    {
        // Filters of one path element; paths rarely carry more than a couple.
        constexpr int inlineFilters = 8;
    }

    Xml::Xml() noexcept = default;

    Xml::Xml (const char* nodeName, const char* nodeArgs)
        : name (nodeName)
    {
        if (nodeArgs != nullptr)
            readArgsLogged (nodeArgs, args);
    }

    Xml::~Xml()
    {
        clear();
    }

    void* Xml::operator new (std::size_t size)
    {
        if (size > sizeof (Xml))
            throw std::bad_alloc();

        return XmlAllocator::allocate();
    }

    void Xml::operator delete (void* block) noexcept
    {
        XmlAllocator::free (block);
    }

    void Xml::clear()
    {
        name.setEmpty();
        data.setEmpty();
        args.clear();
        flags = 0;

        if (parent != nullptr)
        {
            parent->data.setEmpty();
            parent->removeChild (this);
        }

        for (Xml* child : childs)
        {
            child->parent = nullptr;
            delete child;
        }

        childs.clear();
    }

    //==============================================================================
    void Xml::setName (const char* newName)
    {
        name = newName;
    }

    Xml* Xml::getChild (const char* childName) const
    {
        if (childName != nullptr)
            for (Xml* child : childs)
                if (child->name == childName)
                    return child;

        Log::error ("Xml::getChild(): can't find \"%s\" child\n", childName);
        return nullptr;
    }

    int Xml::isChild (const char* childName) const
    {
        if (childName != nullptr)
            for (Xml* child : childs)
                if (child->name == childName)
                    return 1;

        return 0;
    }

    Xml* Xml::addChild (Xml* child)
    {
        // A node belongs to one tree at a time.
        if (child->parent != nullptr)
            child->parent->removeChild (child);

        child->parent = this;
        childs.append (child);
        return child;
    }

    Xml* Xml::addChild (const char* childName, const char* childArgs)
    {
        return addChild (new Xml (childName, childArgs));
    }

    Xml* Xml::removeChild (Xml* node)
    {
        for (int i = 0; i < childs.size(); ++i)
        {
            if (childs[i] == node)
            {
                node->parent = nullptr;
                childs.remove (i);
                return node;
            }
        }

        for (Xml* child : childs)
            if (child->removeChild (node) != nullptr)
                return node;

        return nullptr;
    }

    //==============================================================================
    Xml* Xml::find (const char* path) const
    {
        try
        {
            return findPath (path);
        }
        catch (const ParseError& e)
        {
            Log::error ("%s", e.text.get());
            return nullptr;
        }
    }

    Xml* Xml::findPath (const char* path) const
    {
        if (path == nullptr)
            return nullptr;

        if (*path == 0)
            return const_cast<Xml*> (this);

        bool anchored = false;

        if (Xml* found = findHere (path, anchored))
            return found;

        if (anchored)
            return nullptr;

        for (Xml* child : childs)
            if (Xml* found = child->findPath (path))
                return found;

        return nullptr;
    }

    // The first element of the path against the direct children. Kept apart from findPath so
    // that its pattern and filters are off the stack while the search descends the tree.
    Xml* Xml::findHere (const char* path, bool& anchored) const
    {
        const char* p = path;
        anchored = *p == '/';

        if (anchored)
            ++p;

        StrStack<256> pattern;
        p += read_string (p, pattern);

        VectorStack<Arg, inlineFilters, std::int16_t> filters;

        if (*p != 0 && *p != '/')
            p += read_args (p, filters);

        const char* rest = p;

        for (Xml* child : childs)
        {
            if (match (pattern.get(), child->name.get()) == 0)
                continue;

            bool accepted = true;

            for (const Arg& filter : filters)
            {
                const Arg* arg = child->findArg (filter.name.get());

                if (arg == nullptr)
                {
                    accepted = false;
                    break;
                }

                arg->used |= 1;

                if (arg->value != filter.value)
                {
                    accepted = false;
                    break;
                }
            }

            if (accepted)
                if (Xml* found = child->findPath (rest))
                    return found;
        }

        return nullptr;
    }
}
