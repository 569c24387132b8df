#pragma once

#include "engine/core/StrStack.h"
#include "engine/core/Vector.h"

#include <cstdint>

namespace kvn
{
    class Buffer;
    class Stream_t;
    struct XmlDictionary;

    /** The engine's XML document model: one class serves as document root and as element.

        A node has a name, an ordered list of arguments (attributes, duplicates kept, lookups
        take the first), a data text and an ordered list of children that it owns. Every child
        is a block of the shared node pool (XmlAllocator); a root may live anywhere.

        Loaders read what they understand through the typed accessors, which set read marks,
        and then call printUnusedData() so that misspelt or stale arguments show up as warnings.
        The marks change also on const nodes (reading, writing out and searching set them).

        A tree is used by one thread at a time; only the node pool is shared.
    */
    class Xml
    {
    public:
        /** One argument of a start tag. */
        struct Arg
        {
            Str name;
            Str value;
            mutable std::uint8_t used = 0;   // bit 0: the value has been read
        };

        using ArgList = VectorShort<Arg>;

        //==============================================================================
        /** Creates an empty node. */
        Xml() noexcept;

        /** Creates a node with a name (null: empty) and the arguments of a start tag text
            such as name="a" size="2" (null: none). */
        Xml (const char* name, const char* args = nullptr);

        /** Destroys the subtree; a node still attached is detached from its parent first. */
        ~Xml();

        Xml (const Xml&) = delete;
        Xml& operator= (const Xml&) = delete;

        /** Nodes come from the shared node pool. */
        static void* operator new (std::size_t size);
        static void operator delete (void* block) noexcept;

        /** Empties the node, detaches it from its parent (whose data text is emptied) and
            destroys its children. */
        void clear();

        //==============================================================================
        // Tree. Indexes are not range-tested.
        const Str& getName() const noexcept         { return name; }
        void setName (const char* newName);

        int getNumChilds() const noexcept           { return childs.size(); }
        Xml* getChild (int index) const noexcept    { return childs[index]; }

        /** The parent, or null for a root or a detached node. */
        Xml* getParent() const noexcept             { return parent; }

        /** The first child named exactly name; logs an error and gives null when there is none. */
        Xml* getChild (const char* childName) const;

        /** 1 when a child is named exactly name; logs nothing. */
        int isChild (const char* childName) const;

        /** Appends a detached node (a pool block) as the last child; returns it. */
        Xml* addChild (Xml* child);

        /** Appends a new child made as the two-argument constructor makes a node; returns it. */
        Xml* addChild (const char* childName, const char* childArgs = nullptr);

        /** Detaches node from this node or any descendant without destroying it; returns it,
            or null when it is nowhere below this node. */
        Xml* removeChild (Xml* node);

        /** The first node that a path such as "a/b", "/a/b" or "item name=\"speed\"" reaches
            (see the class notes in Xml.cpp); an empty path gives this node, null gives null. */
        Xml* find (const char* path) const;

        //==============================================================================
        // Text form.
        /** Reads the first element of text into this node; logs the parse error and gives 0 on
            failure. The node is not emptied first. */
        int parse (const char* text);

        /** Empties the node and reads a file in the text or the packed form; 1 on success. */
        int load (const char* path);

        /** Writes the node and its subtree as text, or in the packed form; 1 on success. */
        int save (const char* path, int packed = 0) const;

        /** Compact text of the node, or of the inner content of the node that path reaches. */
        StrStack<256> getSubTree (const char* path = nullptr) const;

        /** As getSubTree, indented one tab per level with a newline after each tag. */
        StrStack<256> getFormattedSubTree (const char* path = nullptr) const;

        //==============================================================================
        // Arguments. Lookups by name take the first argument of that name.
        int getNumArgs() const noexcept                 { return args.size(); }
        const Str& getArgName (int index) const noexcept { return args[index].name; }

        /** The value at index; marks it read. */
        const Str& getArgValue (int index) const noexcept;

        /** 1 when an argument of that name exists; sets no mark. */
        int isArg (const char* argName) const noexcept;

        /** The value, marked read; logs an error and gives an empty string when missing. */
        const Str& getArg (const char* argName) const;

        /** Replaces the value of the first argument of that name, or appends one; the new
            value is unread. */
        int setArg (const char* argName, const char* value);

        int getBoolArg (const char* argName) const;
        int setBoolArg (const char* argName, int value);
        int getIntArg (const char* argName) const;
        int setIntArg (const char* argName, int value);
        float getFloatArg (const char* argName) const;
        int setFloatArg (const char* argName, float value);
        double getDoubleArg (const char* argName) const;
        int setDoubleArg (const char* argName, double value);

        /** Every token of the value into the vector; 1 when there was at least one. */
        int getIntArrayArg (const char* argName, Vector<int>& values) const;
        int getFloatArrayArg (const char* argName, Vector<float>& values) const;
        int getDoubleArrayArg (const char* argName, Vector<double>& values) const;
        int getStringArrayArg (const char* argName, Vector<Str>& values) const;

        /** Exactly size tokens into values; logs and gives 0 on too few or too many. */
        int getIntArrayArg (const char* argName, int* values, int size) const;
        int getFloatArrayArg (const char* argName, float* values, int size) const;
        int getDoubleArrayArg (const char* argName, double* values, int size) const;

        int setIntArrayArg (const char* argName, const Vector<int>& values);
        int setFloatArrayArg (const char* argName, const Vector<float>& values);
        int setDoubleArrayArg (const char* argName, const Vector<double>& values);
        int setIntArrayArg (const char* argName, const int* values, int size);
        int setFloatArrayArg (const char* argName, const float* values, int size);
        int setDoubleArrayArg (const char* argName, const double* values, int size);
        int setStringArrayArg (const char* argName, const Vector<Str>& values);

        //==============================================================================
        // Data. Setters refuse a node with children.
        /** The data text; marks it read. */
        const Str& getData() const noexcept;

        int setData (const char* text);

        /** Stores data that is written as a CDATA section; refuses texts holding "]]>". */
        int setRawData (const char* text);

        /** True when the data is written as a CDATA section. */
        bool isRawData() const noexcept             { return (flags & rawDataFlag) != 0; }

        int getBoolData() const;
        int setBoolData (int value);
        int getIntData() const;
        int setIntData (int value);
        float getFloatData() const;
        int setFloatData (float value);
        double getDoubleData() const;
        int setDoubleData (double value);

        int getIntArrayData (Vector<int>& values) const;
        int getFloatArrayData (Vector<float>& values) const;
        int getDoubleArrayData (Vector<double>& values) const;
        int getStringArrayData (Vector<Str>& values) const;
        int getIntArrayData (int* values, int size) const;
        int getFloatArrayData (float* values, int size) const;
        int getDoubleArrayData (double* values, int size) const;

        int setIntArrayData (const Vector<int>& values);
        int setFloatArrayData (const Vector<float>& values);
        int setDoubleArrayData (const Vector<double>& values);
        int setIntArrayData (const int* values, int size);
        int setFloatArrayData (const float* values, int size);
        int setDoubleArrayData (const double* values, int size);
        int setStringArrayData (const Vector<Str>& values);

        /** Logs a warning for every argument and data text of the subtree that nothing read;
            file only names the file in the messages. */
        void printUnusedData (const char* file) const;

        //==============================================================================
        /** Deepest nesting that the readers accept (the root is level 1). */
        static constexpr int maxDepth = 256;

        /** Most arguments a node holds. */
        static constexpr int maxArgs = ArgList::maxCapacity;

        /** Most children a node of a packed file holds. */
        static constexpr int maxPackedChilds = 65535;

    private:
        static constexpr std::uint8_t dataReadFlag = 1;
        static constexpr std::uint8_t rawDataFlag = 2;

        class Parser;
        class PackedReader;
        friend class Parser;

        /** What throw_error raises: the formatted message, caught and logged by the entry points. */
        struct ParseError
        {
            StrStack<1024> text;
        };

        // Text form (XmlText.cpp). Each reader gives the number of characters it consumed.
        static int read_args (const char* text, ArgList& list);
        static int read_string (const char* text, Str& out);
        static int skip_comments (const char* text);
        int do_parse (const char* text, int depth);
        void write_formatted (Str& out, int depth) const;
        void write_compact (Str& out) const;

        /** "<name" and the arguments, quoted as needed (the element counts as read). */
        void writeOpenTag (Str& out) const;
        [[noreturn]] static void throw_error (const char* format, ...) KVN_PRINTF_FORMAT (1, 2);
        StrStack<256> getInnerText (const char* path, bool formatted) const;
        static int readArgsLogged (const char* text, ArgList& list);

        // Path search (Xml.cpp).
        Xml* findPath (const char* path) const;
        Xml* findHere (const char* path, bool& anchored) const;

        // Packed form (XmlPacked.cpp).
        int build_dictionary (XmlDictionary& dictionary) const;
        int save_dictionary (Buffer& stream, const XmlDictionary& dictionary) const;
        int save_node (Buffer& stream, const XmlDictionary& dictionary) const;
        int load_dictionary (PackedReader& stream, XmlDictionary& dictionary);
        int load_node (PackedReader& stream, const XmlDictionary& dictionary, int depth);
        int loadPacked (const unsigned char* bytes, std::int64_t size);
        int savePacked (Buffer& stream) const;

        // Typed data (XmlData.cpp).
        int storeData (const Str& text, bool raw, const char* method);
        const Arg* findArg (const char* argName) const noexcept;

        Str name;
        ArgList args;
        Str data;
        mutable std::uint8_t flags = 0;
        Xml* parent = nullptr;
        Vector<Xml*> childs;
    };
}
