#pragma once

#include "engine/core/Map.h"
#include "engine/core/Parser.h"
#include "engine/core/Set.h"
#include "engine/core/Str.h"
#include "engine/core/Vector.h"
#include "engine/script/ExternTypeInfo.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/ValueStack.h"
#include "engine/script/machine/Variable.h"

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kvn
{
    class UserThread;
    class ExternClassBase;
    class Stream_t;
    class ExternFunctionBase;
    class ExternVariableBase;
    class Machine;
    class NameSpace;
    class Optimizer;
    class UserArray;
    class UserClass;

    /** One script program with everything needed to compile and run it: the extern registry
        (native functions, variables and classes that scripts use without declaring them), the
        tokenizer, the name spaces, constants, arrays and classes of the loaded script, the
        machine's fixed stacks, and the optimizer and machine objects.

        The interpreter owns every extern object it accepted and deletes them when it is
        destroyed. Registration refusals are logged; compile-time lookups raise the script error.

        An interpreter belongs to the thread that uses it. While one of its entry points runs
        (see Scope), it is the process-wide current interpreter, which values use for every
        registry lookup and for counting extern references.
    */
    class Interpreter
    {
    public:
        struct ExternVariableEntry
        {
            ExternVariableBase* variable;
            Str name;
        };

        struct ExternFunctionEntry
        {
            ExternFunctionBase* function;
            Str name;
        };

        struct ExternClassEntry
        {
            ExternClassBase* externClass;
            Str name;
        };

        /** An entry of the instance stack. */
        struct InstanceEntry
        {
            int changed, objectId, serial, derived;
        };

        /** An entry of the interpreter context stack. */
        struct ContextEntry
        {
            Interpreter* previous;
            int thread;
            int wait;
        };

        static constexpr int maxInstanceDepth = 128;
        static constexpr int maxContextDepth = 128;

        //==============================================================================
        Interpreter();
        virtual ~Interpreter();

        /** The interpreter whose entry point is running on this process; null when none. */
        static Interpreter* getCurrent() noexcept;

        /** Makes this interpreter current for its lifetime, the previous one current again after:
            the bracket of every entry point. Nests up to maxContextDepth. */
        class Scope
        {
        public:
            explicit Scope (Interpreter& interpreter);
            ~Scope();

            Scope (const Scope&) = delete;
            Scope& operator= (const Scope&) = delete;

        private:
            Interpreter& owner;
        };

        /** Registers the core library's functions built here ("re_replace"); the core library's
            registration calls it with the rest of the built-ins. */
        void addBuiltins();

        //==============================================================================
        // Extern registry.
        void addExternLibrary (const char* name);
        void addExternFunction (const char* name, ExternFunctionBase* function);
        void addExternVariable (const char* name, ExternVariableBase* variable);
        void addExternClass (const char* name, ExternClassBase* externClass);

        int get_extern_class (const char* name) const;
        int get_extern_variable (const char* name) const;
        int get_extern_function (const char* name, int numArgs, int allowDefaults = 1) const;
        int isExternClass (const char* name) const;
        int isExternVariable (const char* name) const;
        int isExternFunction (const char* name) const;
        int isExternLibrary (const char* name) const;

        ExternClassBase* getExternClass (int index) const;
        ExternClassBase* getExternClass (const char* name) const;
        const char* getExternClassName (int index) const;
        int findExternClass (const char* name) const;
        int findExternClassByType (const ExternTypeInfo* type) const;
        Str getExternInfo() const;

        int getNumExternClasses() const noexcept            { return externClasses.size(); }
        int getNumExternFunctions() const noexcept          { return externFunctions.size(); }
        int getNumExternVariables() const noexcept          { return externVariables.size(); }
        const ExternClassEntry& getExternClassEntry (int i) const noexcept         { return externClasses[i]; }
        const ExternFunctionEntry& getExternFunctionEntry (int i) const noexcept   { return externFunctions[i]; }
        const ExternVariableEntry& getExternVariableEntry (int i) const noexcept   { return externVariables[i]; }

        //==============================================================================
        // Built-in types, swizzles and the small readers the compilers share.
        int get_builtin_type (const char* name) const;
        int isBuiltinType (const char* word) const;
        int get_swizzle (const char* text) const;
        int isLabel (const char* token) const;
        int isName (const char* text) const;
        int getNumArgs (const char* text) const;
        int getOperatorClass (int kind) const;
        int getOperatorPriority (int kind) const;
        int readString (const char* text, Str& out) const;
        int readQualifiedName (const char* text, Str& out) const;
        int readWord (const char* text, Str& out) const;
        int expectWhile (const char* text) const;
        char getNextChar (const char* text) const;
        int skipSpaces (const char* text) const;
        /** Parser::readBlock, taking the extent of a parenthesis or brace block of the text
            being compiled from the mark an earlier scan left instead of scanning it again. */
        int readBlock (const char* text, Str& out, char open, char close) const;

        /** Parser::scanBlock, the same way. */
        int scanBlock (const char* text, char open, char close, int& begin, int& end) const;

        /** Parser::scanArea, the same way. */
        int scanArea (const char* text, int& begin) const;

        /** The length a scan marked for the block opening at at, a character of the text
            being compiled; 0 when no mark holds there. */
        int markedLength (const char* at) const noexcept;

        int readArea (const char* text, Str& out) const                             { return Parser::readArea (text, out); }
        int readConstant (const char* text, Str& out) const                         { return Parser::readConstant (text, out); }
        int readName (const char* text, Str& out) const                             { return Parser::readName (text, out); }
        int expectSymbol (const char* text, char c) const                           { return Parser::expectSymbol (text, c); }
        void setDefines (const char* list)                                          { parser.setDefines (list); }
        void setDefine (const char* name, const char* value = nullptr)              { parser.setDefine (name, value); }
        void clearDefines()                                                         { parser.clearDefines(); }
        int isPragma (const char* name) const                                       { return parser.isPragma (name); }
        Parser& getParser() noexcept                                                { return parser; }

        int isLoaded() const noexcept                       { return root != nullptr ? 1 : 0; }
        const char* getVersion() const noexcept             { return "1.00"; }

        /** 1 when the word is one of the language's reserved words. */
        int isReservedWord (const char* word) const;
        int isReservedWord (const char* word, size_t length) const
        {
            // Most names fail the first letter and length, or the first and last letters, of
            // every reserved word.
            if (word == nullptr || (unsigned char) word[0] > 127 || length == 0 || length > 31
                    || (reservedShapes[(unsigned char) word[0]] & (1u << length)) == 0
                    || ((reservedEnds[(unsigned char) word[0]] >> ((unsigned char) word[length - 1] & 63)) & 1) == 0)
                return 0;

            return matchesReservedWord (word, length);
        }

        /** Names that class and constant entries of this program's namespaces were declared
            with (since the last clear): a lookup of a class or constant whose name is not among
            them can only fail, and is answered without climbing the scopes. */
        void noteDeclaredName (const char* name);
        bool isDeclaredName (std::string_view name) const
        {
            return ! name.empty() && (declaredShapes[(unsigned char) name[0] & 127] & (1ull << (name.size() & 63))) != 0
                && declaredNames.find (name) != declaredNames.end();
        }

        //==============================================================================
        // Compiler.

        /** Deepest nesting of blocks, parentheses, branches, calls and array literals the
            compiler follows; deeper text is a compile error rather than a native stack overflow.
            Each level may open up to three namespaces, and name lookups climb at most
            NameSpace::maxLookupDepth of them, so the bound stays well below a third of that. */
        static constexpr int maxNestingDepth = 64;

        /** Compiles an expression in the namespace; run, its code leaves one value on the stack. */
        void parse_expression (const char* text, NameSpace* ns);

        /** Reads one literal constant into result and returns it. */
        Variable& parse_expression_constant (Variable& result, const char* text);

        /** Preprocesses the script file and compiles it into this interpreter, which is cleared
            first; returns 1, or 0 after logging the failure (a compile error as the source line,
            then "file:line: message") with the interpreter left empty. The preprocessor's
            defines and file records are as before the call afterwards. */
        int load (const char* path, const char* cachePath = nullptr);

        //==============================================================================
        // Debug reports. This build has no debugging support, so each is a fixed text.
        static constexpr const char* noDebugReport = "this binary is built without debugging support\n";

        Str dump_memory_usage() const                       { return Str (noDebugReport); }
        Str dump_disassemble() const                        { return Str (noDebugReport); }
        Str dump_analyze() const                            { return Str (noDebugReport); }
        Str dump_call_stack() const                         { return Str (noDebugReport); }
        Str dump_stack() const                              { return Str (noDebugReport); }

        /** Compiles a sequence of statements in the namespace; returns the characters used. */
        int parse (const char* text, NameSpace* ns);

        /** Compiles text that starts at the given offset of the source being compiled, so that
            errors inside it name the right position. */
        int parseAt (const char* text, int offset, NameSpace* ns);

        /** Runs fn with the text base moved to offset, and puts the old base back however fn
            ends, so that errors inside it name the right position. */
        template <typename Fn>
        decltype (auto) atTextBase (int offset, Fn&& fn)
        {
            struct Restore
            {
                int& base;
                const int saved;
                ~Restore()                                  { base = saved; }
            } restore { textBase, textBase };

            textBase = offset;
            return fn();
        }

        /** Runs fn on the run of length characters at text, as a text of its own. A run of the
            text being compiled is read where it stands, the character behind it being NUL while
            fn runs; any other run is copied first. */
        template <typename Fn>
        decltype (auto) withRun (const char* text, int length, Fn&& fn)
        {
            if (isCompileText (text, length))
            {
                struct Restore
                {
                    char* const at;
                    const char saved;
                    std::size_t& limit;
                    const std::size_t savedLimit;
                    ~Restore()                              { *at = saved; limit = savedLimit; }
                } restore { compileText.data() + (text - compileText.data()) + length, text[length], compileLimit, compileLimit };

                *restore.at = 0;
                compileLimit = (std::size_t) (restore.at - compileText.data());
                return fn (text);
            }

            Str copy;
            copy.append (text, length);
            return fn (copy.get());
        }

        /** True when the run of length characters at text lies in the text being compiled,
            before the end of the innermost block compiled in place. */
        bool isCompileText (const char* text, int length) const noexcept
        {
            const auto at = (std::uintptr_t) text - (std::uintptr_t) compileText.data();
            return compileTextActive && length >= 0 && at <= compileLimit && at + (std::uintptr_t) length <= compileLimit;
        }

        void parse_prototype (int pass, const char* text, NameSpace* ns);
        int parse_user_class_prototype (const char* name, const char* base, const char* body, NameSpace* ns);
        void parse_user_class_constructor (int classId, const char* args, NameSpace* ns);
        void parse_user_class (int classId, int opcode, const char* member, NameSpace* ns);

        void parse_extern_class_begin (int externClass, const char* member, NameSpace* ns);
        void parse_extern_class_end (int externClass, int opcode, const char* member, NameSpace* ns);
        void parse_class_function_dynamic_begin (const char* args, NameSpace* ns);
        void parse_class_function_dynamic_end (const char* args, NameSpace* ns);
        void parse_extern_class_constructor (int externClass, const char* args, NameSpace* ns);
        void parse_class_constructor (const char* args, NameSpace* ns);

        /** The methods of a class on an extern base: cast, set_extern, one constructor per
            constructor of the base and a forwarding method per base method the class does not
            declare itself. */
        void generateExternBaseMembers (int classId, int externBase, const char* baseName, int registry);

        /** The declared extern class of a variable reference; -1 for any other variable. */
        int getVariableExternClass (int variable) const;

        /** The record of a user-class reference. */
        NameSpace::ClassEntry& getClassEntry (int classId);

        /** The declared class of a variable reference: the class reference for a user-class
            variable, -1 for any other. */
        int getVariableUserClass (int variable) const;

        /** The array an array reference (slot x 65536 + namespace) names, or nullptr. */
        const UserArray* getDeclaredArray (int arrayId) const;
        void parse_variable (int variable, const char* rest, NameSpace* ns);
        void parse_cast_statement (const char* typeName, const char* valueText, const char* member, NameSpace* ns);

        /** What a reference argument's text names: a variable v (else -1), or a member variable
            of the user-class object in v; valid when nothing else follows. */
        struct ReferenceTarget
        {
            int variable = -1;
            int classId = -1;
            int member = -1;
            bool valid = false;
        };

        ReferenceTarget getReferenceTarget (const char* piece, NameSpace* ns);
        void parse_variable_constructor (const char* type, const char* list, NameSpace* ns);
        void parse_enum (const char* list, NameSpace* ns);
        void parse_goto (const char* text, NameSpace* ns);
        void parse_user_array_variable (int array, const char* index, const char* rest, NameSpace* ns);
        void parse_user_array_function (int array, const char* name, const char* args, NameSpace* ns);
        int parse_if (const char* text, NameSpace* ns);
        int parse_while (const char* text, NameSpace* ns);
        int parse_do (const char* text, NameSpace* ns);
        int parse_for (const char* text, NameSpace* ns);
        int parse_forloop (const char* text, NameSpace* ns);
        int parse_for_each (const char* text, NameSpace* ns, int keys);
        int parse_switch (const char* text, NameSpace* ns);
        int parse_case (const char* text, NameSpace* ns);
        int parse_function_prototype (const char* name, const char* args, const char* body, NameSpace* ns);
        void parse_function (const char* name, int opcode, const char* args, NameSpace* ns);
        void parse_function_begin (int function, const char* args, NameSpace* ns);
        void parse_function_end (int function, const char* args, NameSpace* ns);
        void parse_function_dynamic (int opcode, const char* args, NameSpace* ns);
        void parse_function_yield (const char* text, NameSpace* ns);
        void parse_args (int count, const char* args, const char* argText, NameSpace* ns);
        void parse_expression_array (const char* text, NameSpace* ns);

        /** Points every pending goto jump at its label; raises for a label that is missing. */
        void resolveLabels();

        /** Offset in the source of the statement being compiled; -1 between compilations. */
        int getSourcePosition() const noexcept              { return parsePosition; }
        void resetCompilerState() noexcept                  { parseDepth = 0; parsePosition = -1; textBase = 0; nestingDepth = 0; }
        const Map<Str, int>& getLabels() const noexcept     { return labels; }
        Map<Str, int>& getLabelMap() noexcept               { return labels; }

        /** The record of a script function reference. */
        NameSpace::FunctionEntry& getFunctionEntry (int function);

        /** Counts one level of nesting for as long as it lives; raises past maxNestingDepth. */
        class NestingGuard
        {
        public:
            explicit NestingGuard (Interpreter& interpreter);
            ~NestingGuard()                                 { --owner.nestingDepth; }

            NestingGuard (const NestingGuard&) = delete;
            NestingGuard& operator= (const NestingGuard&) = delete;

        private:
            Interpreter& owner;
        };

        //==============================================================================
        // Program tables.
        ValueStack& getStack() noexcept                     { return stack; }
        int getStackDepth() const noexcept                  { return stack.depth; }
        Variable popStack();

        Vector<Variable>& getConstants() noexcept           { return constants; }
        NameSpace::ConstantIndex& getConstantIndex() noexcept   { return constantIndex; }
        Vector<UserArray*>& getArrays() noexcept            { return arrays; }
        Vector<UserClass*>& getClasses() noexcept           { return classes; }
        Vector<NameSpace*>& getNameSpaces() noexcept        { return nameSpaces; }
        Vector<Variable*>& getVariableBases() noexcept      { return variableBases; }
        Vector<int*>& getArrayHandles() noexcept            { return arrayHandles; }
        Vector<int>& getCode() noexcept                     { return code; }
        Vector<int>& getFreeArrays() noexcept               { return freeArrays; }
        NameSpace* getRoot() const noexcept                 { return root; }
        void setRoot (NameSpace* ns) noexcept               { root = ns; }
        Machine* getMachine() const noexcept                { return machine.get(); }
        Optimizer* getOptimizer() const noexcept            { return optimizer.get(); }

        /** The array of an id; null for an id outside the table or a freed one. */
        UserArray* getArray (int id) const noexcept         { return id >= 0 && id < arrays.size() ? arrays[id] : nullptr; }

        /** Adds an array to the table, reusing a freed id first; returns its id. */
        int addArray (UserArray* array)                     { return addUserArray (array); }

        /** Frees an array id and deletes its array. */
        void removeArray (int id)                           { removeUserArray (id); }

        /** Adds an array to the table and returns its id: the first freed id is reused (the last
            freed id takes its place on the freed list), else the table grows by one. */
        int addUserArray (UserArray* array);

        /** Frees the id of a live array and deletes it; an empty or outside slot is left alone. */
        void removeUserArray (int id);

        /** The element vector of an array; raises for a map or an unknown id. */
        Vector<Variable>& getUserArrayVector (int id);

        //==============================================================================
        // Running. Every entry point logs its failure and returns (int 0 as result, 0 as id).

        /** Calls a script function (id >= 1) or an extern function (id < 0) with the arguments
            the type string describes ("*" for a Variable pointer, a built-in type name or an
            extern class name per argument), then runs the thread pass. */
        Variable& runFunction (Variable& result, int id, int numArgs, const char* types, ...);
        Variable& runFunction (Variable& result, const char* name, int numArgs, const char* types, ...);
        Variable& runFunction (Variable& result, int id);
        Variable& runFunctionArgs (Variable& result, int id, int numArgs, const char* types, va_list args);

        /** The id of a script function (id + 1) or extern function (-(index + 1)); 0 on failure. */
        int getFunction (const char* name, int numArgs);

        /** Continues every chain suspended at a wait, then runs the thread pass; 1, or 0 on failure. */
        int runWaits();

        /** Runs every script thread that has not run yet, in id order (threads started during the
            pass run in the next one); a thread whose run fails is dropped and the error raised. */
        void runThreads();

        /** Creates an object of the class from the numArgs arguments on the stack (member
            initialisers root first, base constructors, the constructor), removes the arguments
            and pushes the object value. */
        void user_class_constructor (int classId, int numArgs);

        /** Captures every class's layout after a compile. */
        void completeClasses();

        //==============================================================================
        // Globals by name. Names resolve in the global namespace; "name[i]" names an element
        // of a global vector array.
        int isVariable (const char* name);
        Variable getVariable (const char* name);
        void setVariable (const char* name, const Variable& value);

        /** 1 when a script or extern function of the name and argument count exists. */
        int isFunction (const char* name, int numArgs);

        /** Runs the script function of the name (no arguments; or with the type list and pointers). */
        Variable runFunction (const char* name);
        Variable runFunction (const char* name, int numArgs, const char* types, ...);

        //==============================================================================
        // Compiled expressions: short texts compiled into the shared code.
        struct ExpressionEntry
        {
            std::uint8_t removed = 0;
            std::int32_t start = 0;
            std::int32_t end = 0;
            std::int32_t nameSpace = -1;
        };

        /** Compiles an expression or a statement block in braces; its index, or -1 after logging. */
        int addExpression (const char* text);

        /** Runs an expression; with makeCurrent the interpreter becomes current for the run. */
        Variable& runExpression (Variable& result, int index, int makeCurrent = 1);
        void removeExpression (int index);

        Variable& getExpressionVariable (Variable& result, int index, const char* name);
        void setExpressionVariable (int index, const char* name, const Variable& value);
        int isExpressionVariable (int index, const char* name);
        int getExpressionFunction (int index, const char* name, int numArgs);
        int isExpressionFunction (int index, const char* name, int numArgs);
        const char* getExpressionName (int index);
        void setExpressionName (int index, const char* name);

        Vector<ExpressionEntry>& getExpressions() noexcept  { return expressions; }

        //==============================================================================
        // The program image and the compiled-script cache.

        /** Writes the program image: the magic, the format stamp, the registry shape and every
            table; 1, or 0 after logging. */
        int save_state (Stream_t& stream);

        /** Clears, reads an image and verifies it whole before anything can run: every
            instruction's operands against their tables, jump and call targets, and every id,
            index and address the tables hold. 1, or 0 after logging with the interpreter empty. */
        int restore_state (Stream_t& stream);

        /** The whole state: the image, then every class's "__save__" on each live object (the
            Stream form preferred), then the global "__save__". 1, or 0 after logging. */
        int saveState (Stream_t& stream);

        /** The mirror of saveState; on failure the interpreter is cleared. */
        int restoreState (Stream_t& stream);

        /** The stamp written after the magic: a hash of the opcode list and of the compiler,
            optimizer and record versions. An image of another stamp is refused. */
        static std::uint32_t getFormatStamp() noexcept;

        /** Raises the first fault of the loaded program's code and tables. */
        void verifyImage();

        /** Compile counter: every script text compiled by load (the cache skips it). */
        int getCompileCount() const noexcept                { return compileCount; }

        //==============================================================================
        // Machine state: the object-context stack, the run context and the wait list.

        /** A new entry of the object-context stack; raises when all maxInstanceDepth are taken. */
        InstanceEntry& pushInstance();

        /** The top entry, removed; raises on an empty stack. */
        InstanceEntry popInstance();
        int getInstanceDepth() const noexcept               { return instanceDepth; }
        void setInstanceDepth (int depth) noexcept          { instanceDepth = depth; }

        /** The top entry of the object-context stack, left in place; null on an empty stack. */
        const InstanceEntry* peekInstance() const noexcept  { return instanceDepth > 0 ? &instances[instanceDepth - 1] : nullptr; }

        /** pushInstance without raising: null when all maxInstanceDepth are taken. */
        InstanceEntry* tryPushInstance() noexcept           { return instanceDepth < maxInstanceDepth ? &instances[instanceDepth++] : nullptr; }

        /** The run context of the innermost entry point: its thread id and waited flag. */
        ContextEntry& getRunContext() noexcept              { return contexts[contextDepth > 0 ? contextDepth - 1 : 0]; }
        Vector<int>& getWaitList() noexcept                 { return waitList; }

        //==============================================================================
        // Script threads: the same id rules as the arrays.
        UserThread* getThread (int id) const noexcept       { return id >= 0 && id < threads.size() ? threads[id] : nullptr; }
        int getNumThreadSlots() const noexcept              { return threads.size(); }
        int addThread (UserThread* thread);
        void removeThread (int id);

        /** Removes a thread by the id a script gave; raises for an id outside the table. */
        void killThread (int id);

        /** Forgets the loaded script: name spaces, constants, arrays, classes, code; clears every
            stack slot and every extern class. The registry stays. */
        void clear();

        //==============================================================================
        // Script classes.
        UserClass* getUserClass (int classId) const;
        Str getUserClassName (int classId) const;
        void* getUserObject (int classId, int objectId, int instance) const;
        int hasUserClassOperator (int classId, int op) const;

        /** Runs the class's special method with copies of the operands and gives its result. */
        Variable user_class_operator (int classId, int op, const Variable& a, const Variable& b, const Variable* c = nullptr);

        //==============================================================================
        /** Calls f for every live interpreter (engine objects that go away drop their records). */
        template <typename F>
        static void forEachInterpreter (F&& f)
        {
            for (auto* i = first; i != nullptr; i = i->next)
                f (*i);
        }

    private:
        // 1. Extern registry.
        Set<Str> libraries;
        Vector<ExternVariableEntry> externVariables;
        Map<Str, int> externVariableNames;
        Vector<ExternFunctionEntry> externFunctions;
        Map<Str, int> externFunctionNames;
        Vector<ExternClassEntry> externClasses;
        Map<Str, int> externClassNames;
        Map<int, int> externClassTypes;

        // 2. Reserved words; 3. the tokenizer.
        int matchesReservedWord (const char* word, size_t length) const;

        std::uint32_t reservedShapes[128] = {};     // per first letter, a bit for each length of a reserved word
        std::uint64_t reservedEnds[128] = {};       // per first letter, a bit for each last letter (low six bits)
        std::vector<std::string_view> reservedByFirst[128];     // the reserved words by first letter
        std::unordered_set<std::string, NameSpace::NameIndex::Hash, std::equal_to<>> declaredNames;
        std::uint64_t declaredShapes[128] = {};     // per first letter, a bit for each length (mod 64) of a declared name
        Parser parser;

        // 4. Statement parser state.

        /** A word the pre-pass met: its offset and length, and the offset after its blanks. */
        struct WordSpan
        {
            std::int32_t at, length, next;
        };

        /** The words the declaration pre-pass of one running parse recorded in its first pass,
            which its second pass reads instead of scanning the text again. */
        struct PrePassWords
        {
            const char* text = nullptr;
            std::vector<WordSpan> words;
            bool wordsRecorded = false;
        };

        PrePassWords* prePassWords = nullptr;
        std::vector<std::unique_ptr<PrePassWords>> sparePrePassWords;

        /** The text of the outermost running parse, copied once: nested blocks are compiled
            in place (see withRun). */
        std::vector<char> compileText;
        bool compileTextActive = false;

        /** For each parenthesis or brace of the compiled text whose block a scan has found
            closed, bracketTag | the characters of that block. Marks of earlier compiles carry
            other tags; the marks are cleared when the tags come round again. */
        mutable std::vector<std::uint32_t> bracketMarks;
        std::uint32_t bracketTag = 0;

        /** Where the innermost block being compiled in place ends (its NUL). */
        std::size_t compileLimit = 0;
        int parseDepth = 0;
        int parsePosition = -1;
        int nestingDepth = 0;
        int textBase = 0;

        // 5 to 10. Program tables.
        Vector<Variable> constants;
        NameSpace::ConstantIndex constantIndex;
        Vector<UserArray*> arrays;
        Vector<UserClass*> classes;
        Map<int, Str> unresolvedLabels;
        Vector<int> freeArrays;
        Vector<int> freeThreads;
        Vector<UserThread*> threads;

        // 11, 12. Name spaces.
        NameSpace* root = nullptr;
        Vector<NameSpace*> nameSpaces;
        Vector<Variable*> variableBases;
        Vector<int*> arrayHandles;

        // 13, 14. Labels, function cache, code.
        Map<Str, int> labels;
        Map<Str, int> functionCache;
        Vector<int> waitList;
        Vector<int> code;
        Vector<int> machineWords;

        // 15 to 17. Fixed stacks, allocated once.
        ValueStack stack;
        std::unique_ptr<Variable[]> stackValues;
        int instanceDepth = 0;
        std::unique_ptr<InstanceEntry[]> instances;
        int contextDepth = 0;
        std::unique_ptr<ContextEntry[]> contexts;

        int compileCount = 0;
        Vector<ExpressionEntry> expressions;

        /** The namespace of a block expression, with the checks every accessor makes. */
        NameSpace* expressionNameSpace (int index, const char* op);

        /** Resolves "name" or "name[i]" to the value it names; null when nothing. */
        Variable* findGlobal (const char* name, const char* op, bool logUnknown);

        void readImage (Stream_t& stream);
        void runGlobalHook (const char* name, Stream_t& stream);
        void clearTables();
        bool readCache (const char* cachePath, const char* text);
        void writeCache (const char* cachePath, const char* text);
        static bool scriptFileExists (const char* path);

        /** Runs the code from address 0 and checks that it left the stacks as it found them. */
        void runTopLevel();

        /** Destroys the objects that a run released (classes last to first). */
        void destroyReleased();

        /** Drops the suspended chains of a thread. */
        void dropWaits (int threadId);

        Variable& runScriptFunction (Variable& result, int id, const char* types, va_list* args);
        Variable& runExternFunction (Variable& result, int id, int numArgs, const char* types, va_list* args);

        // 19. Optimizer and machine.
        std::unique_ptr<Optimizer> optimizer;
        std::unique_ptr<Machine> machine;

        // Live interpreters, for engine objects that disappear under script handles.
        Interpreter* next = nullptr;
        Interpreter* previous = nullptr;
        static Interpreter* first;
    };
}
