// The program image: writing and reading it, verifying what was read before anything runs,
// and the compiled-script cache file built on it.

#include "engine/script/Interpreter.h"

#include "engine/core/Buffer.h"
#include "engine/core/Crc32.h"
#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/script/ExternClassBase.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Opcodes.h"
#include "engine/script/machine/UserArray.h"
#include "engine/script/machine/UserClass.h"
#include "engine/script/machine/UserThread.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace kvn
{
    namespace
    {
        constexpr char imageMagic[4] = { 'c', 'a', 'c', 'h' };

        /** Versions of what the image depends on besides the opcode list: the compiler's code
            shapes, the optimizer's rewrites and the record layouts. Any change gives a new stamp. */
        constexpr const char* imageVersions = "compiler 1; optimizer 2; records 1";

        /** Largest count of constants, arrays, classes, threads, labels, words or list entries. */
        constexpr int maxImageCount = 1 << 24;

        /** Operand kinds per opcode, one letter per operand word:
            v var, V var or -1, k constant, a array, e extern variable, f extern function,
            x extern class, m its function, c its constructor, C user class, T user class or -1,
            F script function, n namespace, N argument count, t code address, s swizzle, i array
            method, _ anything. */
        constexpr const char* operandKinds[op::NUM_OPCODES] = {
            "", "vv", "vk", "ve", "v", "", "", "", "v", "k",                          //   0
            "v", "vs", "e", "e", "es", "a", "a", "av", "ak", "a",                     //  10
            "as", "C", "Cv", "Cv", "Cvs", "Ca", "T", "", "", "",                      //  20
            "", "v", "v", "vs", "a", "a", "av", "ak", "a", "as",                      //  30
            "C", "C", "C", "t", "F", "nN", "nN", "f", "f", "a",                       //  40
            "ai", "ai", "CN", "CFN", "CFN", "TF", "CF", "xc", "xm", "xm",             //  50
            "nN", "N", "", "", "", "", "", "", "v", "v",                              //  60
            "", "", "", "", "", "v", "v", "v", "v", "v",                              //  70
            "k", "k", "k", "k", "k", "", "", "v", "v", "k",                           //  80
            "k", "", "", "", "v", "v", "v", "k", "k", "k",                            //  90
            "", "", "", "", "", "", "v", "v", "v", "v",                               // 100
            "v", "v", "k", "k", "k", "k", "k", "k", "t", "t",                         // 110
            "t", "t", "t", "t", "t", "t", "t", "vt", "vt", "vt",                      // 120
            "vt", "vt", "vt", "kt", "kt", "kt", "kt", "kt", "kt", "vvt",              // 130
            "vvt", "vvt", "vvt", "vvt", "vvt", "vkt", "vkt", "vkt", "vkt", "vkt",     // 140
            "vkt", "", "F", "", "", "nvt", "vvVt", "vkVt", "avt", "avt",              // 150
            "avt", "avt", "_", "vk", "vk", "vk", "vk", "vk", "vk", "vk",              // 160
            "vk", "vk", "vk", "vk", "vk", "vk", "vk", "vk", "kv", "kv",               // 170
            "kv", "kv", "kv", "vkt", "vkt", "vkt", "vkt", "vkt", "vkt", "vvt",        // 180
            "vvt", "vvt", "vvt", "vvt", "vvt", "vv", "vv", "vv", "vv", "vv"           // 190
        };

        /** Reads exactly; a short read is an error, never zeros. */
        struct Reader
        {
            Stream_t& stream;

            int readInt()
            {
                std::int32_t v = 0;

                if (stream.read (&v, 4, 1) != 1)
                    throwScriptError ("Interpreter::restore_state(): unexpected end of image\n");

                return v;
            }

            int readShort()
            {
                std::uint16_t v = 0;

                if (stream.read (&v, 2, 1) != 1)
                    throwScriptError ("Interpreter::restore_state(): unexpected end of image\n");

                return v;
            }

            int readByte()
            {
                std::uint8_t v = 0;

                if (stream.read (&v, 1, 1) != 1)
                    throwScriptError ("Interpreter::restore_state(): unexpected end of image\n");

                return v;
            }

            int readCount (const char* what, int cap = maxImageCount)
            {
                const int n = readInt();

                if (n < 0 || n > cap)
                    throwScriptError ("Interpreter::restore_state(): bad %s count %d\n", what, n);

                return n;
            }
        };
    }

    std::uint32_t Interpreter::getFormatStamp() noexcept
    {
        Crc32 crc;
        crc.begin();
        crc.update (op::operandCounts, (int) sizeof (op::operandCounts));

        for (const char* kinds : operandKinds)
            crc.update (kinds, (int) std::strlen (kinds) + 1);

        crc.update (imageVersions, (int) std::strlen (imageVersions));
        return (std::uint32_t) crc.end();
    }

    //==============================================================================
    int Interpreter::save_state (Stream_t& stream)
    {
        Scope scope (*this);

        try
        {
            stream.write (imageMagic, 1, 4);
            stream.writeInt ((std::int32_t) getFormatStamp());

            stream.writeInt (libraries.size());

            for (auto& name : libraries)
                stream.writeString (name.key.get());

            stream.writeInt (externVariables.size());

            for (auto& e : externVariables)
                stream.writeShort ((std::int16_t) e.name.size());

            stream.writeInt (externFunctions.size());

            for (auto& e : externFunctions)
            {
                stream.writeShort ((std::int16_t) e.name.size());
                stream.writeChar ((std::int8_t) e.function->getNumArgs());
            }

            stream.writeInt (externClasses.size());

            for (auto& e : externClasses)
            {
                ExternClassBase* c = e.externClass;
                stream.writeShort ((std::int16_t) e.name.size());
                stream.writeInt (c->get_num_constructors());

                for (int i = 0; i < c->get_num_constructors(); ++i)
                    stream.writeChar ((std::int8_t) c->get_constructor_num_args (i));

                stream.writeInt (c->get_num_functions());

                for (int i = 0; i < c->get_num_functions(); ++i)
                {
                    stream.writeShort ((std::int16_t) c->get_function_name (i).size());
                    stream.writeChar ((std::int8_t) c->get_function_num_args (i));
                }
            }

            for (int i = 0; i < externClasses.size(); ++i)
            {
                externClasses[i].externClass->save_constructed_objects (stream);
                stream.writeInt (i);
            }

            for (int i = 0; i < externClasses.size(); ++i)
            {
                externClasses[i].externClass->save_objects (stream, this);
                stream.writeInt (i);
            }

            stream.writeInt (constants.size());

            for (auto& c : constants)
                c.saveState (stream);

            stream.writeInt (arrays.size());

            for (auto* a : arrays)
            {
                stream.writeChar (a != nullptr ? 1 : 0);

                if (a != nullptr)
                    a->saveState (stream);
            }

            stream.writeInt (classes.size());

            for (auto* c : classes)
                c->saveState (stream);

            stream.writeInt (threads.size());

            for (auto* t : threads)
            {
                stream.writeChar (t != nullptr ? 1 : 0);

                if (t != nullptr)
                    t->saveState (stream);
            }

            stream.writeInt (freeArrays.size());

            for (auto id : freeArrays)
                stream.writeInt (id);

            stream.writeInt (freeThreads.size());

            for (auto id : freeThreads)
                stream.writeInt (id);

            NameSpace::saveAll (stream);

            stream.writeInt (labels.size());

            for (auto& e : labels)
            {
                stream.writeString (e.key.get());
                stream.writeInt (e.value);
            }

            stream.writeInt (functionCache.size());

            for (auto& e : functionCache)
            {
                stream.writeString (e.key.get());
                stream.writeInt (e.value);
            }

            stream.writeInt (waitList.size());

            for (auto w : waitList)
                stream.writeInt (w);

            stream.writeInt (code.size());

            if (! code.isEmpty())
                stream.writeIntArray (code.get(), code.size());

            stream.writeInt (expressions.size());

            for (auto& e : expressions)
            {
                stream.writeChar ((std::int8_t) e.removed);
                stream.writeInt (e.start);
                stream.writeInt (e.end);
                stream.writeInt (e.nameSpace);
            }
            return 1;
        }
        catch (const char* error)
        {
            Log::error ("%s", error != nullptr ? error : "");
        }

        return 0;
    }

    int Interpreter::restore_state (Stream_t& stream)
    {
        Scope scope (*this);

        try
        {
            clear();
            readImage (stream);
            verifyImage();
            return 1;
        }
        catch (const char* error)
        {
            const Str message (error != nullptr ? error : "");
            Log::error ("%s", message.get());
            clearTables();
        }

        return 0;
    }

    namespace
    {
        /** Runs a class hook on every live object: the Stream form, else the plain one. */
        void runClassHook (UserClass& c, int streamForm, int plainForm, Stream_t& stream)
        {
            if (c.getOperator (streamForm) != -1)
                c.runSpecialMethodStream (streamForm, stream);
            else if (c.getOperator (plainForm) != -1)
                c.runSpecialMethod (plainForm);
        }
    }

    void Interpreter::runGlobalHook (const char* name, Stream_t& stream)
    {
        if (root == nullptr)
            return;

        Variable result;

        if (root->isFunction (name, 1))
            runFunction (result, root->getFunctionID (name, 1) + 1, 1, "Stream", &stream);
        else if (root->isFunction (name, 0))
            runFunction (result, root->getFunctionID (name, 0) + 1);
    }

    int Interpreter::saveState (Stream_t& stream)
    {
        Scope scope (*this);

        try
        {
            if (! save_state (stream))
                throwScriptError ("Interpreter::saveState(): can't save state\n");

            for (int i = 0; i < classes.size(); ++i)
                runClassHook (*classes[i], UserClass::SPECIAL_SAVE_STREAM, UserClass::SPECIAL_SAVE, stream);

            runGlobalHook ("__save__", stream);
            return 1;
        }
        catch (const char* error)
        {
            Log::error ("%s", error != nullptr ? error : "");
            stack.depth = 0;
        }

        return 0;
    }

    int Interpreter::restoreState (Stream_t& stream)
    {
        Scope scope (*this);

        try
        {
            if (! restore_state (stream))
                throwScriptError ("can't restore state\n");

            for (int i = 0; i < classes.size(); ++i)
                runClassHook (*classes[i], UserClass::SPECIAL_RESTORE_STREAM, UserClass::SPECIAL_RESTORE, stream);

            runGlobalHook ("__restore__", stream);
            return 1;
        }
        catch (const char* error)
        {
            const Str message (error != nullptr ? error : "");
            Log::error ("Interpreter::restoreState(): %s", message.get());
            stack.depth = 0;
            clearTables();
        }

        return 0;
    }

    void Interpreter::clearTables()
    {
        // A refused image may hold unsound links: no script code runs while it goes.
        for (auto* c : classes)
            for (int i = 0; i < c->getNumObjects(); ++i)
                if (auto* o = c->getObject (i))
                    for (auto& m : o->members)
                        m.setInt (0);

        for (auto* c : classes)
            delete c;

        classes.destroy();
        clear();
    }

    void Interpreter::readImage (Stream_t& stream)
    {
        Reader in { stream };

        char magic[4] = {};

        if (stream.read (magic, 1, 4) != 4 || std::memcmp (magic, imageMagic, 4) != 0)
            throwScriptError ("Interpreter::restore_state(): bad magic\n");

        if ((std::uint32_t) in.readInt() != getFormatStamp())
            throwScriptError ("Interpreter::restore_state(): image of another format\n");

        if (in.readInt() != libraries.size())
            throwScriptError ("Interpreter::restore_state(): different number of libraries\n");

        for (auto& name : libraries)
        {
            const StrTemp read = stream.readString();

            if (std::strcmp (read.get(), name.key.get()) != 0)
                throwScriptError ("Interpreter::restore_state(): different library name\n");
        }

        if (in.readInt() != externVariables.size())
            throwScriptError ("Interpreter::restore_state(): different number of variables\n");

        for (auto& e : externVariables)
            if (in.readShort() != (e.name.size() & 0xffff))
                throwScriptError ("Interpreter::restore_state(): different variable length\n");

        if (in.readInt() != externFunctions.size())
            throwScriptError ("Interpreter::restore_state(): different number of functions\n");

        for (auto& e : externFunctions)
        {
            if (in.readShort() != (e.name.size() & 0xffff))
                throwScriptError ("Interpreter::restore_state(): different function length\n");

            if (in.readByte() != (e.function->getNumArgs() & 0xff))
                throwScriptError ("Interpreter::restore_state(): different function arguments\n");
        }

        if (in.readInt() != externClasses.size())
            throwScriptError ("Interpreter::restore_state(): different number of classes\n");

        for (auto& e : externClasses)
        {
            ExternClassBase* c = e.externClass;

            if (in.readShort() != (e.name.size() & 0xffff))
                throwScriptError ("Interpreter::restore_state(): different class length\n");

            if (in.readInt() != c->get_num_constructors())
                throwScriptError ("Interpreter::restore_state(): different class constructors\n");

            for (int i = 0; i < c->get_num_constructors(); ++i)
                if (in.readByte() != (c->get_constructor_num_args (i) & 0xff))
                    throwScriptError ("Interpreter::restore_state(): different number of class constructor arguments\n");

            if (in.readInt() != c->get_num_functions())
                throwScriptError ("Interpreter::restore_state(): different number of class functions\n");

            for (int i = 0; i < c->get_num_functions(); ++i)
            {
                if (in.readShort() != (c->get_function_name (i).size() & 0xffff))
                    throwScriptError ("Interpreter::restore_state(): different class function length\n");

                if (in.readByte() != (c->get_function_num_args (i) & 0xff))
                    throwScriptError ("Interpreter::restore_state(): different number of class function arguments\n");
            }
        }

        for (int i = 0; i < externClasses.size(); ++i)
        {
            externClasses[i].externClass->restore_constructed_objects (stream);

            if (in.readInt() != i)
                throwScriptError ("Interpreter::restore_state(): can't restore constructed objects in \"%s\" class\n", externClasses[i].name.get());
        }

        for (int i = 0; i < externClasses.size(); ++i)
        {
            externClasses[i].externClass->restore_objects (stream, this);

            if (in.readInt() != i)
                throwScriptError ("Interpreter::restore_state(): can't restore object in \"%s\" class\n", externClasses[i].name.get());
        }

        for (int i = in.readCount ("constant"); i > 0; --i)
        {
            constants.append (Variable());
            constants.last().restoreState (stream);
        }

        for (int i = in.readCount ("array"); i > 0; --i)
        {
            const int present = in.readByte();

            if (present > 1)
                throwScriptError ("Interpreter::restore_state(): bad array flag %d\n", present);

            arrays.append (present != 0 ? new UserArray() : nullptr);

            if (present != 0)
                arrays.last()->restoreState (stream);
        }

        for (int i = in.readCount ("class", NameSpace::maxEntries * 16); i > 0; --i)
        {
            classes.append (new UserClass());
            classes.last()->restoreState (stream);
        }

        for (int i = in.readCount ("thread"); i > 0; --i)
        {
            const int present = in.readByte();

            if (present > 1)
                throwScriptError ("Interpreter::restore_state(): bad thread flag %d\n", present);

            threads.append (present != 0 ? new UserThread() : nullptr);

            if (present != 0)
                threads.last()->restoreState (stream);
        }

        auto readFree = [&in] (Vector<int>& list, const auto& table, const char* what)
        {
            for (int i = in.readCount (what); i > 0; --i)
            {
                const int id = in.readInt();

                if (id < 0 || id >= table.size() || table[id] != nullptr || list.find (id) != nullptr)
                    throwScriptError ("Interpreter::restore_state(): bad %s id %d\n", what, id);

                list.append (id);
            }
        };

        readFree (freeArrays, arrays, "free array");
        readFree (freeThreads, threads, "free thread");

        NameSpace::restoreAll (stream);

        for (int i = in.readCount ("label"); i > 0; --i)
        {
            const Str name (stream.readString().get());
            labels[name] = in.readInt();
        }

        for (int i = in.readCount ("function cache"); i > 0; --i)
        {
            const Str key (stream.readString().get());
            functionCache[key] = in.readInt();
        }

        for (int i = in.readCount ("wait list"); i > 0; --i)
            waitList.append (in.readInt());

        const int words = in.readCount ("code");
        code.resize (words);

        if (words > 0 && ! stream.readIntArray (code.get(), words))
            throwScriptError ("Interpreter::restore_state(): unexpected end of image\n");

        for (int i = in.readCount ("expression"); i > 0; --i)
        {
            ExpressionEntry e;
            const int removed = in.readByte();

            if (removed > 1)
                throwScriptError ("Interpreter::restore_state(): bad expression flag\n");

            e.removed = (std::uint8_t) removed;
            e.start = in.readInt();
            e.end = in.readInt();
            e.nameSpace = in.readInt();
            expressions.append (e);
        }

        for (auto* c : classes)
            c->setBaseClass (c->getBaseClass());
    }

    //==============================================================================
    void Interpreter::verifyImage()
    {
        auto fail = [] (const char* what, int value) -> void
        {
            throwScriptError ("Interpreter::restore_state(): bad %s %d\n", what, value);
        };

        const int size = code.size();
        std::vector<std::uint8_t> starts ((size_t) size, 0);

        for (int pc = 0; pc < size;)
        {
            const int opcode = code[pc];
            const int n = op::getOperandCount (opcode);

            if (n < 0)
                fail ("opcode at", pc);

            if (pc + 1 + n > size)
                fail ("instruction at", pc);

            starts[(size_t) pc] = 1;
            pc += 1 + n;
        }

        auto isAddress = [&] (int a)   { return a >= 0 && a < size && starts[(size_t) a] != 0; };
        auto nameSpaceAt = [&] (int i) -> NameSpace* { return i >= 0 && i < nameSpaces.size() ? nameSpaces[i] : nullptr; };

        auto isVariable = [&] (int id)
        {
            NameSpace* ns = nameSpaceAt (id & 0xffff);
            return ns != nullptr && ((unsigned) id >> 16) < (unsigned) ns->getValues().size();
        };

        auto isArray = [&] (int id)
        {
            NameSpace* ns = nameSpaceAt (id & 0xffff);
            return ns != nullptr && ((unsigned) id >> 16) < (unsigned) ns->getArrayHandles().size();
        };

        auto isFunction = [&] (int id)
        {
            NameSpace* ns = nameSpaceAt (id & 0xffff);
            return id >= 0 && ns != nullptr && ((unsigned) id >> 16) < (unsigned) ns->getFunctions().size()
                    && ns->getFunctions().size() == ns->getFunctionAddresses().size();
        };

        auto isClass = [&] (int id)    { return id >= 0 && getUserClass (id) != nullptr; };

        // Every instruction's operands against their tables.
        for (int pc = 0; pc < size; pc += 1 + op::operandCounts[code[pc]])
        {
            const int opcode = code[pc];
            const char* kinds = operandKinds[opcode];
            ExternClassBase* externClass = nullptr;

            for (int i = 0; kinds[i] != 0; ++i)
            {
                const int w = code[pc + 1 + i];
                bool ok = true;

                switch (kinds[i])
                {
                    case 'v':   ok = isVariable (w); break;
                    case 'V':   ok = w == -1 || isVariable (w); break;
                    case 'k':   ok = w >= 0 && w < constants.size(); break;
                    case 'a':   ok = isArray (w); break;
                    case 'e':   ok = w >= 0 && w < externVariables.size(); break;
                    case 'f':   ok = w >= 0 && w < externFunctions.size(); break;
                    case 'x':   externClass = getExternClass (w); ok = w >= 0 && externClass != nullptr; break;
                    case 'm':   ok = externClass != nullptr && w >= 0 && w < externClass->get_num_functions(); break;
                    case 'c':   ok = externClass != nullptr && w >= 0 && w < externClass->get_num_constructors(); break;
                    case 'C':   ok = isClass (w); break;
                    case 'T':   ok = w == -1 || isClass (w); break;
                    case 'F':   ok = isFunction (w); break;
                    case 'n':   ok = nameSpaceAt (w) != nullptr; break;
                    case 'N':   ok = w >= -1 && w <= NameSpace::maxArguments; break;
                    case 't':   ok = isAddress (w); break;
                    case 'i':   ok = w >= 0 && w < UserArray::numFunctions; break;
                    default:    break;
                }

                if (! ok)
                    fail ("operand at", pc + 1 + i);
            }
        }

        // Every id, index and address the tables hold.
        for (auto* ns : nameSpaces)
        {
            if (ns == nullptr)
                fail ("namespace", -1);

            if (ns->getFunctions().size() != ns->getFunctionAddresses().size())
                fail ("function table of namespace", ns->getIndex());

            for (auto a : ns->getFunctionAddresses())
                if (a != -1 && ! isAddress (a))
                    fail ("function address", a);

            for (auto& f : ns->getFunctions())
                if (f.start != -1 && ! isAddress (f.start))
                    fail ("function start", f.start);

            for (auto& c : ns->getClasses())
                if (c.userClass < 0 || c.userClass >= classes.size() || (c.start != -1 && ! isAddress (c.start)))
                    fail ("class record", c.userClass);

            for (auto& e : ns->getCases())
                if (! isAddress (e.value))
                    fail ("case address", e.value);
        }

        for (int i = 0; i < classes.size(); ++i)
        {
            UserClass* c = classes[i];

            if (getUserClass (c->getClassId()) != c)
                fail ("class id", c->getClassId());

            NameSpace* ns = getClassEntry (c->getClassId()).nameSpace;

            // Objects made later take the layout, and their storage stands in for the namespace's.
            if (ns == nullptr || ns->getFunctionAddresses().size() != c->getFunctionAddresses().size()
                 || ns->getValues().size() != c->getNumMemberLayouts() || ns->getArrayHandles().size() != c->getNumArrayLayouts())
                fail ("class layout", c->getClassId());

            for (int s = 0; s < UserClass::NUM_SPECIALS; ++s)
                if (c->getOperator (s) != -1 && ! isAddress (c->getOperator (s)))
                    fail ("special method address", c->getOperator (s));

            for (auto a : c->getFunctionAddresses())
                if (a != -1 && ! isAddress (a))
                    fail ("method address", a);

            for (int o = 0; o < c->getNumObjects(); ++o)
            {
                UserClass::Object* record = c->getObject (o);

                if (record == nullptr)
                    continue;

                if (record->members.size() != ns->getValues().size() || record->arrays.size() != ns->getArrayHandles().size())
                    fail ("object layout", o);

                for (auto a : record->addresses)
                    if (a != -1 && ! isAddress (a))
                        fail ("method address", a);
            }
        }

        for (auto* t : threads)
        {
            if (t == nullptr)
                continue;

            if (t->getFunction() != -1 && ! isFunction (t->getFunction()))
                fail ("thread function", t->getFunction());

            if (t->getStartAddress() != -1 && (t->getFunction() == -1 || ! isAddress (t->getStartAddress())))
                fail ("thread address", t->getStartAddress());
        }

        for (auto& e : labels)
            if (! isAddress (e.value))
                fail ("label address", e.value);

        for (auto& e : functionCache)
            if (e.value == 0 || (e.value > 0 && ! isFunction (e.value - 1)) || (e.value < 0 && -(e.value + 1) >= externFunctions.size()))
                fail ("function id", e.value);

        for (int i = 0; i < waitList.size();)
        {
            if (waitList[i] == -1)
            {
                ++i;
                continue;
            }

            if (i + 1 >= waitList.size() || ! isAddress (waitList[i]) || waitList[i + 1] < -1 || waitList[i + 1] >= threads.size())
                fail ("wait entry", i);

            i += 2;
        }

        if (! waitList.isEmpty() && waitList.last() != -1)
            fail ("wait entry", waitList.size());

        for (auto& e : expressions)
            if (! isAddress (e.start) || e.end < e.start || e.end > size || (e.nameSpace != -1 && nameSpaceAt (e.nameSpace) == nullptr))
                fail ("expression", e.start);

        // A program image always has its top-level code.
        if (root == nullptr || size == 0)
            fail ("program", size);
    }

    //==============================================================================
    namespace
    {
        /** Writes the bytes to a sibling temporary file and renames it over the path. */
        bool writeFileSafely (const char* path, const void* data, int size)
        {
            const std::string target (path);
            const std::string temporary = target + ".tmp" + std::to_string ((long) ::getpid());
            const int fd = ::open (temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);

            if (fd < 0)
                return false;

            const auto* bytes = static_cast<const char*> (data);
            int written = 0;

            while (written < size)
            {
                const ssize_t n = ::write (fd, bytes + written, (size_t) (size - written));

                if (n < 0 && errno == EINTR)
                    continue;

                if (n <= 0)
                    break;

                written += (int) n;
            }

            const bool ok = written == size && ::fsync (fd) == 0;
            ::close (fd);

            if (! ok || std::rename (temporary.c_str(), target.c_str()) != 0)
            {
                std::remove (temporary.c_str());
                return false;
            }

            return true;
        }

        /** The whole file, or false when it does not open. */
        bool readWholeFile (const char* path, Buffer& out)
        {
            File_t file;

            if (path == nullptr || ! file.open (path, "rb"))
                return false;

            char chunk[65536];

            for (;;)
            {
                const std::size_t n = file.read (chunk, 1, sizeof (chunk));

                if (n == 0)
                    break;

                out.write (chunk, 1, n);
            }

            out.seekSet (0);
            return true;
        }

        bool fileExists (const char* path)
        {
            File_t file;
            return path != nullptr && file.open (path, "rb") != 0;
        }
    }

    bool Interpreter::readCache (const char* cachePath, const char* text)
    {
        Buffer cache;

        if (! readWholeFile (cachePath, cache))
            return false;

        std::int32_t header[2] = {};

        if (cache.read (header, 4, 2) != 2)
            return false;

        if (text != nullptr)
        {
            const int length = (int) std::strlen (text);

            if (header[0] != length || header[1] != crc32 (text, length))
                return false;
        }

        // A refused image has been logged and left the interpreter empty.
        return restore_state (cache) != 0;
    }

    void Interpreter::writeCache (const char* cachePath, const char* text)
    {
        Buffer image;
        const int length = (int) std::strlen (text);
        image.writeInt (length);
        image.writeInt (crc32 (text, length));

        if (save_state (image))
            writeFileSafely (cachePath, image.getData(), image.getSize());
    }

    bool Interpreter::scriptFileExists (const char* path)
    {
        return fileExists (path);
    }
}
