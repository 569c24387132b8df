#include "engine/core/Regexpr.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace kvn
{
    namespace
    {
        using Op = RegexprOpcode;

        // What a pattern byte means, outside a set or after a backslash.
        enum Element : unsigned char
        {
            elementEnd,
            elementNormal,
            elementAnyChar,
            elementQuote,
            elementLineStart,
            elementLineEnd,
            elementOptional,
            elementStar,
            elementPlus,
            elementOr,
            elementOpenGroup,
            elementCloseGroup,
            elementBackReference,
            elementLongBackReference,
            elementOpenSet,
            elementTextStart,
            elementTextEnd,
            elementWordChar,
            elementNotWordChar,
            elementWordStart,
            elementWordEnd,
            elementWordBoundary,
            elementNotWordBoundary,
            numElements
        };

        struct Tables
        {
            int syntax = 0;
            bool built = false;
            bool wordTableBuilt = false;
            bool strictOperators = false;
            bool ansiEscapes = false;
            unsigned char plain[256] = {};
            unsigned char quoted[256] = {};
            int precedence[numElements] = {};
            unsigned char word[256] = {};
        };

        Tables tables;

        constexpr int numLevels = 5;
        constexpr int maxNesting = 100;
        constexpr int setBytes = 256 / 8;

        // Jump offsets are 16 bits: a program must stay short enough for every one to fit.
        constexpr int maxProgramSize = 32000;

        // Visited marks of the first-character walk stay on the stack up to this program size.
        constexpr int localVisitedSize = 512;

        // The backtracking stack: on the call frame first, then once on the heap.
        constexpr int localFailureSize = 128;
        constexpr int heapFailureSize = 4100;

        const char* const errorTooComplex = "Regular expression too complex";
        const char* const errorPrematureEnd = "Regular expression ends prematurely";
        const char* const errorOutOfMemory = "Out of memory";
        const char* const errorParenthesis = "Badly placed parenthesis";
        const char* const errorHexNumber = "Bad hexadecimal number";
        const char* const errorRegisterNumber = "Bad match register number";
        const char* const errorSpecialCharacter = "Badly placed special character";

        int readOffset (const unsigned char* at) noexcept
        {
            return (int) (std::int16_t) (std::uint16_t) (at[0] | (at[1] << 8));
        }

        void writeOffset (unsigned char* at, int offset) noexcept
        {
            at[0] = (unsigned char) (offset & 0xff);
            at[1] = (unsigned char) ((offset >> 8) & 0xff);
        }

        // Bytes of the instruction at code, its opcode included.
        int instructionSize (unsigned char opcode) noexcept
        {
            switch ((Op) opcode)
            {
                case Op::char_set:
                    return 1 + setBytes;

                case Op::exact_char:
                case Op::group_start:
                case Op::group_end:
                case Op::back_reference:
                case Op::class_char:
                case Op::not_class_char:
                    return 2;

                case Op::jump:
                case Op::star_jump:
                case Op::push_failure:
                case Op::update_failure:
                case Op::push_dummy_failure:
                    return 3;

                default:
                    return 1;
            }
        }

        bool isZeroWidth (unsigned char opcode) noexcept
        {
            switch ((Op) opcode)
            {
                case Op::line_start:
                case Op::line_end:
                case Op::text_start:
                case Op::text_end:
                case Op::word_start:
                case Op::word_end:
                case Op::word_boundary:
                case Op::not_word_boundary:
                    return true;

                default:
                    return false;
            }
        }

        bool isJumpOrPush (unsigned char opcode) noexcept
        {
            return opcode >= (unsigned char) Op::jump && opcode <= (unsigned char) Op::push_dummy_failure;
        }

        bool isWordCharacter (unsigned char c) noexcept
        {
            return tables.word[c] == 1;
        }

        int hexValue (unsigned char c) noexcept
        {
            if (c >= '0' && c <= '9')  return c - '0';
            if (c >= 'a' && c <= 'f')  return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')  return c - 'A' + 10;
            return -1;
        }

        //==============================================================================
        // The bytes that can begin a match of the code from start on, and whether it can match
        // the empty string. Every reachable branch is walked once; false when the visited marks
        // cannot be allocated.
        bool findFirstCharacters (const unsigned char* code, int used, int start,
                                  unsigned char* map, unsigned char& canBeNull)
        {
            unsigned char localVisited[localVisitedSize];
            unsigned char* visited = localVisited;
            unsigned char* heapVisited = nullptr;

            if (used > localVisitedSize)
            {
                heapVisited = new (std::nothrow) unsigned char[(size_t) used];

                if (heapVisited == nullptr)
                    return false;

                visited = heapVisited;
            }

            std::memset (visited, 0, (size_t) used);

            // Branches still to walk; each push_failure is met at most once, so the program
            // size bounds them.
            int localPending[64];
            int* pending = localPending;
            int* heapPending = nullptr;
            int numPending = 0, pendingCapacity = 64;

            const auto addBranch = [&] (int position)
            {
                if (numPending == pendingCapacity)
                {
                    const int bigger = pendingCapacity * 2;
                    int* block = new (std::nothrow) int[(size_t) bigger];

                    if (block == nullptr)
                        return false;

                    std::memcpy (block, pending, sizeof (int) * (size_t) numPending);
                    delete[] heapPending;
                    pending = heapPending = block;
                    pendingCapacity = bigger;
                }

                pending[numPending++] = position;
                return true;
            };

            bool complete = addBranch (start);

            while (complete && numPending > 0)
            {
                int pc = pending[--numPending];

                if (pc < 0 || pc >= used || visited[pc])
                    continue;

                visited[pc] = 1;

                for (bool walking = true; walking;)
                {
                    const unsigned char opcode = code[pc++];

                    switch ((Op) opcode)
                    {
                        case Op::end:
                            canBeNull = 1;
                            walking = false;
                            break;

                        case Op::line_end:
                            map['\n'] = 1;

                            if (canBeNull == 0)
                                canBeNull = 2;

                            walking = false;
                            break;

                        case Op::char_set:
                            for (int c = 0; c < 256; ++c)
                                if (code[pc + c / 8] & (1 << (c % 8)))
                                    map[c] = 1;

                            walking = false;
                            break;

                        case Op::exact_char:
                            map[code[pc]] = 1;
                            walking = false;
                            break;

                        case Op::any_char:
                            for (int c = 0; c < 256; ++c)
                                if (c != '\n')
                                    map[c] = 1;

                            walking = false;
                            break;

                        case Op::class_char:
                        case Op::not_class_char:
                            for (int c = 0; c < 256; ++c)
                                if ((tables.word[c] == code[pc]) == ((Op) opcode == Op::class_char))
                                    map[c] = 1;

                            walking = false;
                            break;

                        case Op::back_reference:
                            std::memset (map, 1, 256);
                            canBeNull = 1;
                            walking = false;
                            break;

                        case Op::group_start:
                        case Op::group_end:
                            ++pc;
                            break;

                        case Op::line_start:
                        case Op::text_start:
                        case Op::text_end:
                        case Op::word_start:
                        case Op::word_end:
                        case Op::word_boundary:
                        case Op::not_word_boundary:
                            break;

                        case Op::jump:
                        case Op::star_jump:
                        case Op::update_failure:
                        case Op::push_dummy_failure:
                        {
                            const int target = pc + 2 + readOffset (code + pc);

                            if (target < 0 || target >= used || visited[target])
                            {
                                walking = false;
                                break;
                            }

                            pc = target;
                            visited[pc] = 1;
                            break;
                        }

                        case Op::push_failure:
                            if (! addBranch (pc + 2 + readOffset (code + pc)))
                                complete = false;

                            pc += 2;
                            break;

                        default:
                            std::abort();   // not a program this module compiled
                    }
                }
            }

            delete[] heapVisited;
            delete[] heapPending;
            return complete;
        }

        // The first time a loop runs, decides whether it may stop stacking a backtracking point
        // per iteration: when its body is straight code whose first byte cannot begin what
        // follows the loop, trying the continuation inside the loop could never succeed.
        void rewriteStarJump (regexpr_pattern& pattern, int at)
        {
            unsigned char* code = pattern.buffer;
            const int loopStart = at + 3 + readOffset (code + at + 1);   // the loop's push_failure
            const int body = loopStart + 3;

            unsigned char following[256] = {};
            unsigned char ignoredCanBeNull = 0;
            bool straight = findFirstCharacters (code, pattern.used, at + 3, following, ignoredCanBeNull);

            int pc = body;

            while (straight && pc < at && (code[pc] == (unsigned char) Op::group_start || code[pc] == (unsigned char) Op::group_end
                                           || isZeroWidth (code[pc])))
                pc += instructionSize (code[pc]);

            if (straight && pc < at)
            {
                switch ((Op) code[pc])
                {
                    case Op::exact_char:
                        straight = following[code[pc + 1]] == 0;
                        break;

                    case Op::char_set:
                        for (int c = 0; c < 256 && straight; ++c)
                            if ((code[pc + 1 + c / 8] & (1 << (c % 8))) && following[c])
                                straight = false;
                        break;

                    case Op::any_char:
                        for (int c = 0; c < 256 && straight; ++c)
                            if (c != '\n' && following[c])
                                straight = false;
                        break;

                    default:
                        straight = false;
                        break;
                }

                pc += instructionSize (code[pc]);
            }
            else
            {
                straight = false;
            }

            while (straight && pc < at)
            {
                const unsigned char opcode = code[pc];

                if (isJumpOrPush (opcode))
                {
                    straight = false;
                    break;
                }

                // A loop body never holds the end of the program, nor a byte this module did not compile.
                if (opcode == (unsigned char) Op::end || opcode > (unsigned char) Op::not_class_char)
                    std::abort();

                pc += instructionSize (opcode);
            }

            if (straight && pc == at)
            {
                code[at] = (unsigned char) Op::update_failure;
                writeOffset (code + at + 1, body - (at + 3));
            }
            else
            {
                code[at] = (unsigned char) Op::jump;
            }
        }

        //==============================================================================
        // The program being built; every failure leaves the buffer with the pattern record.
        struct ProgramBuilder
        {
            explicit ProgramBuilder (regexpr_pattern& p) : pattern (p) {}

            ~ProgramBuilder()
            {
                pattern.buffer = program;
                pattern.allocated = allocated;
            }

            // Makes room for n more bytes; the error text, or null.
            const char* reserve (int n)
            {
                if (size + n > maxProgramSize)
                    return errorTooComplex;

                if (size + n <= allocated)
                    return nullptr;

                const int bigger = allocated + 256 + n;
                auto* block = static_cast<unsigned char*> (std::realloc (program, (size_t) bigger));

                if (block == nullptr)
                    return errorOutOfMemory;

                program = block;
                allocated = bigger;
                return nullptr;
            }

            void store (unsigned char byte) noexcept        { program[size++] = byte; }
            void store (Op opcode) noexcept                 { store ((unsigned char) opcode); }

            // Inserts a 3-byte jump at position, jumping to target (counted after the insertion).
            void insertJump (int position, Op opcode, int target) noexcept
            {
                std::memmove (program + position + 3, program + position, (size_t) (size - position));
                program[position] = (unsigned char) opcode;
                writeOffset (program + position + 1, target - (position + 3));
                size += 3;
            }

            // Points the offset field at position to target.
            void patchOffset (int position, int target) noexcept
            {
                writeOffset (program + position, target - (position + 2));
            }

            regexpr_pattern& pattern;
            unsigned char* program = pattern.buffer;
            int allocated = pattern.allocated;
            int size = 0;
        };

        // Reads the byte after a backslash as an escape of regexprAnsiEscapes; false when the
        // letter has no such meaning. position moves past any hexadecimal digits.
        bool translateEscape (unsigned char& c, const unsigned char* pattern, int size, int& position, const char*& error)
        {
            switch (c)
            {
                case 'a': case 'A':   c = 7;  return true;
                case 'b': case 'B':   c = 8;  return true;
                case 'f': case 'F':   c = 12; return true;
                case 'n': case 'N':   c = 10; return true;
                case 'r': case 'R':   c = 13; return true;
                case 't': case 'T':   c = 9;  return true;
                case 'v': case 'V':   c = 11; return true;

                case 'x': case 'X':
                {
                    const int high = position < size ? hexValue (pattern[position]) : -1;
                    const int low = position + 1 < size ? hexValue (pattern[position + 1]) : -1;

                    if (high < 0 || low < 0)
                    {
                        error = errorHexNumber;
                        return false;
                    }

                    c = (unsigned char) (high * 16 + low);
                    position += 2;
                    return true;
                }

                default:
                    return false;
            }
        }

        //==============================================================================
        // The text being matched: text1 followed by text2, ending at stop.
        struct Subject
        {
            const unsigned char* text1;
            int size1;
            const unsigned char* text2;
            int end;
            const unsigned char* translate;

            unsigned char raw (int i) const noexcept         { return i < size1 ? text1[i] : text2[i - size1]; }
            unsigned char at (int i) const noexcept          { return translate != nullptr ? translate[raw (i)] : raw (i); }
        };

        struct FailurePoint
        {
            int position;   // -1: a dummy point, dropped when popped
            int code;
        };

        // Starts on the call frame and moves once to the heap; a second overflow ends the match.
        class FailureStack
        {
        public:
            FailureStack() = default;
            ~FailureStack()     { delete[] heap; }

            bool push (int position, int code) noexcept
            {
                if (count == capacity)
                {
                    if (heap != nullptr)
                        return false;

                    heap = new (std::nothrow) FailurePoint[heapFailureSize];

                    if (heap == nullptr)
                        return false;

                    std::memcpy (heap, local, sizeof (local));
                    items = heap;
                    capacity = heapFailureSize;
                }

                items[count++] = { position, code };
                return true;
            }

            bool isEmpty() const noexcept           { return count == 0; }
            FailurePoint pop() noexcept             { return items[--count]; }
            FailurePoint& top() noexcept            { return items[count - 1]; }

        private:
            FailurePoint local[localFailureSize];
            FailurePoint* heap = nullptr;
            FailurePoint* items = local;
            int capacity = localFailureSize;
            int count = 0;
        };

        constexpr int noMatch = -1;
        constexpr int stackExhausted = -2;

        int matchAt (regexpr_pattern& pattern, const Subject& subject, int start, regexpr_registers* registers)
        {
            unsigned char* code = pattern.buffer;

            // A group's start is only a candidate until its end is reached: the pair is then
            // kept, also when the path that reached it is later abandoned, so a loop that fails
            // in its last attempted pass still reports the pass before.
            int openedAt[regexprNumRegisters], groupStart[regexprNumRegisters], groupEnd[regexprNumRegisters];

            for (int i = 0; i < regexprNumRegisters; ++i)
                openedAt[i] = groupStart[i] = groupEnd[i] = -1;

            FailureStack failures;
            int pc = 0, pos = start;

            for (;;)
            {
                bool ok = true;
                const unsigned char opcode = code[pc++];

                switch ((Op) opcode)
                {
                    case Op::end:
                        if (registers != nullptr)
                        {
                            registers->start[0] = start;
                            registers->end[0] = pos;

                            for (int i = 1; i < regexprNumRegisters; ++i)
                            {
                                const bool tookPart = pattern.uses_registers != 0 && groupEnd[i] >= 0;
                                registers->start[i] = tookPart ? groupStart[i] : -1;
                                registers->end[i] = tookPart ? groupEnd[i] : -1;
                            }
                        }

                        return pos - start;

                    case Op::line_start:
                        ok = pos == 0 || subject.raw (pos - 1) == '\n';
                        break;

                    case Op::line_end:
                        ok = pos == subject.end || subject.raw (pos) == '\n';
                        break;

                    case Op::char_set:
                        if (pos < subject.end)
                        {
                            const unsigned char c = subject.at (pos);
                            ok = (code[pc + c / 8] & (1 << (c % 8))) != 0;
                        }
                        else
                        {
                            ok = false;
                        }

                        pc += setBytes;
                        pos += ok ? 1 : 0;
                        break;

                    case Op::exact_char:
                        ok = pos < subject.end && subject.at (pos) == code[pc];
                        ++pc;
                        pos += ok ? 1 : 0;
                        break;

                    case Op::any_char:
                        ok = pos < subject.end && subject.at (pos) != '\n';
                        pos += ok ? 1 : 0;
                        break;

                    case Op::group_start:
                        openedAt[code[pc++]] = pos;
                        break;

                    case Op::group_end:
                    {
                        const int r = code[pc++];
                        groupStart[r] = openedAt[r];
                        groupEnd[r] = pos;
                        break;
                    }

                    case Op::back_reference:
                    {
                        const int r = code[pc++];

                        if (groupEnd[r] < 0 || groupStart[r] < 0 || groupEnd[r] < groupStart[r])
                        {
                            ok = false;
                            break;
                        }

                        const int length = groupEnd[r] - groupStart[r];

                        if (pos + length > subject.end)
                        {
                            ok = false;
                            break;
                        }

                        for (int i = 0; i < length && ok; ++i)
                            ok = subject.at (groupStart[r] + i) == subject.at (pos + i);

                        pos += ok ? length : 0;
                        break;
                    }

                    case Op::jump:
                        pc += 2 + readOffset (code + pc);
                        break;

                    case Op::star_jump:
                        rewriteStarJump (pattern, pc - 1);
                        --pc;
                        break;

                    case Op::push_failure:
                        if (! failures.push (pos, pc + 2 + readOffset (code + pc)))
                            return stackExhausted;

                        pc += 2;
                        break;

                    case Op::update_failure:
                        if (! failures.isEmpty())
                            failures.top().position = pos;

                        pc += 2 + readOffset (code + pc);
                        break;

                    case Op::push_dummy_failure:
                    {
                        // The push_failure that follows names where the loop exits.
                        const int next = pc + 2;
                        const int exit = next + 3 + readOffset (code + next + 1);

                        if (! failures.push (-1, exit))
                            return stackExhausted;

                        pc += 2 + readOffset (code + pc);
                        break;
                    }

                    case Op::text_start:
                        ok = pos == 0;
                        break;

                    case Op::text_end:
                        ok = pos == subject.end;
                        break;

                    case Op::word_start:
                        ok = pos < subject.end && isWordCharacter (subject.raw (pos))
                             && (pos == 0 || ! isWordCharacter (subject.raw (pos - 1)));
                        break;

                    case Op::word_end:
                        ok = pos > 0 && isWordCharacter (subject.raw (pos - 1))
                             && (pos == subject.end || ! isWordCharacter (subject.raw (pos)));
                        break;

                    case Op::word_boundary:
                        ok = pos == 0 || pos == subject.end
                             || isWordCharacter (subject.raw (pos - 1)) != isWordCharacter (subject.raw (pos));
                        break;

                    case Op::not_word_boundary:
                        ok = pos > 0 && pos < subject.end
                             && isWordCharacter (subject.raw (pos - 1)) == isWordCharacter (subject.raw (pos));
                        break;

                    case Op::class_char:
                    case Op::not_class_char:
                        ok = pos < subject.end
                             && (tables.word[subject.raw (pos)] == code[pc]) == ((Op) opcode == Op::class_char);
                        ++pc;
                        pos += ok ? 1 : 0;
                        break;

                    default:
                        std::abort();   // not a program this module compiled
                }

                if (ok)
                    continue;

                for (;;)
                {
                    if (failures.isEmpty())
                        return noMatch;

                    const FailurePoint point = failures.pop();

                    if (point.position >= 0)
                    {
                        pos = point.position;
                        pc = point.code;
                        break;
                    }
                }
            }
        }

        bool makeSubject (const regexpr_pattern& pattern, const char* text1, int size1, const char* text2, int size2,
                          int stop, Subject& subject)
        {
            if (size1 < 0 || size2 < 0 || (text1 == nullptr && size1 > 0) || (text2 == nullptr && size2 > 0)
                 || (std::int64_t) size1 + size2 > 0x7fffffff)
                return false;

            const int total = size1 + size2;
            subject.text1 = reinterpret_cast<const unsigned char*> (text1);
            subject.size1 = size1;
            subject.text2 = reinterpret_cast<const unsigned char*> (text2);
            subject.end = stop < 0 ? 0 : (stop > total ? total : stop);
            subject.translate = pattern.translate;
            return true;
        }
    }

    //==============================================================================
    int regexpr_set_syntax (int syntax) noexcept
    {
        const int previous = tables.syntax;
        tables.syntax = syntax;
        return previous;
    }

    void regexpr_build_tables() noexcept
    {
        const int syntax = tables.syntax;

        if (! tables.wordTableBuilt)
        {
            for (int c = 0; c < 256; ++c)
                tables.word[c] = ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? 1 : 0;

            tables.wordTableBuilt = true;
        }

        std::memset (tables.plain, elementNormal, sizeof (tables.plain));
        std::memset (tables.quoted, elementNormal, sizeof (tables.quoted));

        for (int c = '0'; c <= '9'; ++c)
            tables.quoted[c] = elementBackReference;

        tables.plain['\\'] = elementQuote;

        if (syntax & regexprNoBackslashParens)
        {
            tables.plain['('] = elementOpenGroup;
            tables.plain[')'] = elementCloseGroup;
        }
        else
        {
            tables.quoted['('] = elementOpenGroup;
            tables.quoted[')'] = elementCloseGroup;
        }

        if (syntax & regexprNoBackslashBar)
            tables.plain['|'] = elementOr;
        else
            tables.quoted['|'] = elementOr;

        tables.plain['*'] = elementStar;

        if (syntax & regexprBackslashPlusQuery)
        {
            tables.quoted['+'] = elementPlus;
            tables.quoted['?'] = elementOptional;
        }
        else
        {
            tables.plain['+'] = elementPlus;
            tables.plain['?'] = elementOptional;
        }

        if (syntax & regexprNewlineAlternates)
            tables.plain['\n'] = elementOr;

        tables.plain['['] = elementOpenSet;
        tables.plain['^'] = elementLineStart;
        tables.plain['$'] = elementLineEnd;
        tables.plain['.'] = elementAnyChar;

        if (! (syntax & regexprNoGnuOperators))
        {
            tables.quoted['w'] = elementWordChar;
            tables.quoted['W'] = elementNotWordChar;
            tables.quoted['<'] = elementWordStart;
            tables.quoted['>'] = elementWordEnd;
            tables.quoted['b'] = elementWordBoundary;
            tables.quoted['B'] = elementNotWordBoundary;
            tables.quoted['`'] = elementTextStart;
            tables.quoted['\''] = elementTextEnd;
        }

        if (syntax & regexprAnsiEscapes)
            tables.quoted['v'] = elementLongBackReference;

        for (int& p : tables.precedence)
            p = 4;

        if (syntax & regexprTightBar)
        {
            tables.precedence[elementOr] = 3;
            tables.precedence[elementLineStart] = 2;
            tables.precedence[elementLineEnd] = 2;
        }
        else
        {
            tables.precedence[elementOr] = 2;
            tables.precedence[elementLineStart] = 3;
            tables.precedence[elementLineEnd] = 3;
        }

        tables.precedence[elementCloseGroup] = 1;
        tables.precedence[elementEnd] = 0;

        tables.strictOperators = (syntax & regexprStrictOperators) != 0;
        tables.ansiEscapes = (syntax & regexprAnsiEscapes) != 0;
        tables.built = true;
    }

    //==============================================================================
    const char* regexpr_compile (const char* patternText, int size, regexpr_pattern* compiled)
    {
        if (! tables.built)
            regexpr_build_tables();

        compiled->used = 0;
        compiled->fastmap_accurate = 0;
        compiled->uses_registers = 0;

        ProgramBuilder out (*compiled);

        if (out.program == nullptr || out.allocated <= 0)
        {
            out.program = static_cast<unsigned char*> (std::malloc (256));
            out.allocated = out.program != nullptr ? 256 : 0;

            if (out.program == nullptr)
                return errorOutOfMemory;
        }

        const auto* pattern = reinterpret_cast<const unsigned char*> (patternText != nullptr ? patternText : "");
        const unsigned char* translate = compiled->translate;

        if (size < 0)
            size = 0;

        // Per nesting depth, where the current element begins at each precedence level.
        int starts[numLevels * maxNesting];
        int startsBase = 0, level = 0;
        int pendingJumps[maxNesting];
        int numPendingJumps = 0;
        int openRegisters[maxNesting];   // per open group: its register, or 0
        int depth = 0, nextRegister = 1;
        bool beginningContext = true;

        const auto setLevelStart = [&] { starts[startsBase + level] = out.size; };
        const auto levelStart = [&] { return starts[startsBase + level]; };

        setLevelStart();

        const char* error = nullptr;
        int position = 0;

        // Emits one instruction of n bytes that begins an element.
        const auto emitElement = [&] (Op opcode, int operandBytes, unsigned char operand)
        {
            setLevelStart();

            if ((error = out.reserve (1 + operandBytes)) != nullptr)
                return false;

            out.store (opcode);

            if (operandBytes > 0)
                out.store (operand);

            return true;
        };

        for (int element = -1; element != elementEnd;)
        {
            unsigned char c = 0;

            if (position >= size)
            {
                element = elementEnd;
            }
            else
            {
                c = pattern[position++];

                if (translate != nullptr)
                    c = translate[c];

                element = tables.plain[c];

                if (element == elementQuote)
                {
                    if (position >= size)
                        return errorPrematureEnd;

                    c = pattern[position++];
                    element = tables.quoted[c];

                    if (element == elementNormal && tables.ansiEscapes)
                    {
                        if (! translateEscape (c, pattern, size, position, error) && error != nullptr)
                            return error;
                    }
                }
            }

            const int elementLevel = tables.precedence[element];

            if (elementLevel > level)
            {
                for (++level; level < elementLevel; ++level)
                    setLevelStart();

                setLevelStart();
            }
            else if (elementLevel < level)
            {
                level = elementLevel;

                for (; numPendingJumps > 0 && pendingJumps[numPendingJumps - 1] >= levelStart(); --numPendingJumps)
                    out.patchOffset (pendingJumps[numPendingJumps - 1], out.size);
            }

            // A misplaced operator is an error under strict syntax, otherwise a plain character.
            const auto misplaced = [&]
            {
                if (tables.strictOperators)
                {
                    error = errorSpecialCharacter;
                    return false;
                }

                return emitElement (Op::exact_char, 1, c);
            };

            bool ok = true;

            switch (element)
            {
                case elementEnd:
                    break;

                case elementNormal:
                    ok = emitElement (Op::exact_char, 1, c);
                    break;

                case elementAnyChar:
                    ok = emitElement (Op::any_char, 0, 0);
                    break;

                case elementLineStart:
                    ok = beginningContext ? emitElement (Op::line_start, 0, 0) : misplaced();
                    break;

                case elementLineEnd:
                {
                    const auto followsAt = [&] (unsigned char wanted, bool plain)
                    {
                        return plain ? (position < size && pattern[position] == wanted)
                                     : (position + 1 < size && pattern[position] == '\\' && pattern[position + 1] == wanted);
                    };

                    const bool atEnd = position >= size
                                        || followsAt ('|', (tables.syntax & regexprNoBackslashBar) != 0)
                                        || followsAt (')', (tables.syntax & regexprNoBackslashParens) != 0);

                    ok = atEnd ? emitElement (Op::line_end, 0, 0) : misplaced();
                    break;
                }

                case elementOptional:
                case elementStar:
                case elementPlus:
                {
                    if (beginningContext)
                    {
                        ok = misplaced();
                        break;
                    }

                    const int start = levelStart();

                    if (start == out.size)
                        break;   // nothing to repeat

                    if (element == elementOptional)
                    {
                        if ((error = out.reserve (3)) != nullptr)
                            return error;

                        out.insertJump (start, Op::push_failure, out.size + 3);
                        break;
                    }

                    if ((error = out.reserve (9)) != nullptr)
                        return error;

                    out.insertJump (start, Op::push_failure, out.size + 6);
                    out.insertJump (out.size, Op::star_jump, start);

                    // One pass of the body is required: the first enters it directly.
                    if (element == elementPlus)
                        out.insertJump (start, Op::push_dummy_failure, start + 6);

                    break;
                }

                case elementOr:
                {
                    if ((error = out.reserve (6)) != nullptr)
                        return error;

                    out.insertJump (levelStart(), Op::push_failure, out.size + 6);

                    if (numPendingJumps >= maxNesting)
                        return errorTooComplex;

                    out.store (Op::jump);
                    pendingJumps[numPendingJumps++] = out.size;
                    out.store ((unsigned char) 0);
                    out.store ((unsigned char) 0);
                    setLevelStart();
                    break;
                }

                case elementOpenGroup:
                {
                    setLevelStart();
                    int reg = 0;

                    if (nextRegister < regexprNumRegisters)
                    {
                        if ((error = out.reserve (2)) != nullptr)
                            return error;

                        reg = nextRegister++;
                        compiled->uses_registers = 1;
                        out.store (Op::group_start);
                        out.store ((unsigned char) reg);
                    }

                    if (startsBase >= (maxNesting - 1) * numLevels)
                        return errorTooComplex;

                    openRegisters[depth++] = reg;
                    startsBase += numLevels;
                    level = 0;
                    setLevelStart();
                    break;
                }

                case elementCloseGroup:
                {
                    if (depth <= 0)
                        return errorParenthesis;

                    startsBase -= numLevels;
                    level = tables.precedence[elementNormal];
                    const int reg = openRegisters[--depth];

                    if (reg != 0)
                    {
                        if ((error = out.reserve (2)) != nullptr)
                            return error;

                        out.store (Op::group_end);
                        out.store ((unsigned char) reg);
                    }

                    break;
                }

                case elementBackReference:
                    if (c == '0')
                        return errorRegisterNumber;

                    compiled->uses_registers = 1;
                    ok = emitElement (Op::back_reference, 1, (unsigned char) (c - '0'));
                    break;

                case elementLongBackReference:
                {
                    if (position + 2 > size)
                        return errorPrematureEnd;

                    const unsigned char first = pattern[position++], second = pattern[position++];

                    if (first < '0' || first > '9' || second < '0' || second > '9')
                        return errorRegisterNumber;

                    const int reg = (first - '0') + 10 * (second - '0');

                    if (reg == 0 || reg >= regexprNumRegisters)
                        return errorRegisterNumber;

                    compiled->uses_registers = 1;
                    ok = emitElement (Op::back_reference, 1, (unsigned char) reg);
                    break;
                }

                case elementOpenSet:
                {
                    setLevelStart();

                    if ((error = out.reserve (1 + setBytes)) != nullptr)
                        return error;

                    out.store (Op::char_set);
                    const int bitmap = out.size;

                    for (int i = 0; i < setBytes; ++i)
                        out.store ((unsigned char) 0);

                    const auto next = [&] (unsigned char& ch)
                    {
                        if (position >= size)
                            return false;

                        ch = pattern[position++];

                        if (translate != nullptr)
                            ch = translate[ch];

                        return true;
                    };

                    const auto addByte = [&] (int byte) { out.program[bitmap + byte / 8] |= (unsigned char) (1 << (byte % 8)); };

                    unsigned char ch = 0;

                    if (! next (ch))
                        return errorPrematureEnd;

                    const bool complement = ch == '^';

                    if (complement && ! next (ch))
                        return errorPrematureEnd;

                    int previous = -1;
                    bool range = false;

                    for (bool first = true; ch != ']' || first; first = false)
                    {
                        if (tables.ansiEscapes && ch == '\\')
                        {
                            if (! next (ch))
                                return errorPrematureEnd;

                            if (! translateEscape (ch, pattern, size, position, error) && error != nullptr)
                                return error;
                        }

                        if (range)
                        {
                            for (int b = previous; b <= ch; ++b)
                                addByte (b);

                            previous = -1;
                            range = false;
                        }
                        else if (previous != -1 && ch == '-')
                        {
                            range = true;
                        }
                        else
                        {
                            addByte (ch);
                            previous = ch;
                        }

                        if (! next (ch))
                            return errorPrematureEnd;
                    }

                    if (range)
                        addByte ('-');

                    if (complement)
                        for (int i = 0; i < setBytes; ++i)
                            out.program[bitmap + i] ^= 0xff;

                    break;
                }

                case elementTextStart:          ok = emitElement (Op::text_start, 0, 0); break;
                case elementTextEnd:            ok = emitElement (Op::text_end, 0, 0); break;
                case elementWordChar:           ok = emitElement (Op::class_char, 1, 1); break;
                case elementNotWordChar:        ok = emitElement (Op::not_class_char, 1, 1); break;
                case elementWordStart:          ok = emitElement (Op::word_start, 0, 0); break;
                case elementWordEnd:            ok = emitElement (Op::word_end, 0, 0); break;
                case elementWordBoundary:       ok = emitElement (Op::word_boundary, 0, 0); break;
                case elementNotWordBoundary:    ok = emitElement (Op::not_word_boundary, 0, 0); break;

                default:
                    std::abort();   // every table entry is handled above
            }

            if (! ok)
                return error;

            beginningContext = element == elementOpenGroup || element == elementOr;
        }

        if (depth != 0)
            return errorParenthesis;

        if ((error = out.reserve (1)) != nullptr)
            return error;

        out.store (Op::end);
        compiled->used = out.size;
        return nullptr;
    }

    void regexpr_compile_fastmap (regexpr_pattern* compiled)
    {
        unsigned char scratch[256];
        unsigned char* map = compiled->fastmap != nullptr ? compiled->fastmap : scratch;
        std::memset (map, 0, 256);

        unsigned char canBeNull = 0;

        // Without the walk's memory nothing can be ruled out: every byte may begin a match.
        if (compiled->used <= 0 || ! findFirstCharacters (compiled->buffer, compiled->used, 0, map, canBeNull))
        {
            std::memset (map, 1, 256);
            canBeNull = 1;
        }

        compiled->can_be_null = canBeNull;
        compiled->anchor = 0;

        if (compiled->used > 0)
        {
            if (compiled->buffer[0] == (unsigned char) Op::line_start)
                compiled->anchor = 1;
            else if (compiled->buffer[0] == (unsigned char) Op::text_start)
                compiled->anchor = 2;
        }

        if (compiled->fastmap != nullptr)
            compiled->fastmap_accurate = 1;
    }

    //==============================================================================
    int regexpr_match_2 (regexpr_pattern* compiled, const char* text1, int size1, const char* text2, int size2,
                         int position, regexpr_registers* registers, int stop)
    {
        Subject subject {};

        if (compiled == nullptr || compiled->used <= 0
             || ! makeSubject (*compiled, text1, size1, text2, size2, stop, subject)
             || position < 0 || position > subject.end)
            return noMatch;

        return matchAt (*compiled, subject, position, registers);
    }

    int regexpr_search_2 (regexpr_pattern* compiled, const char* text1, int size1, const char* text2, int size2,
                          int position, int range, regexpr_registers* registers, int stop)
    {
        Subject subject {};

        if (compiled == nullptr || compiled->used <= 0
             || ! makeSubject (*compiled, text1, size1, text2, size2, stop, subject))
            return noMatch;

        const int total = size1 + size2;

        if (position < 0 || position > total)
            return noMatch;

        if ((std::int64_t) position + range > total)
            range = total - position;
        else if ((std::int64_t) position + range < 0)
            range = -position;

        if (! compiled->fastmap_accurate)
            regexpr_compile_fastmap (compiled);

        if (compiled->anchor == 2)
        {
            if (position != 0)
                return noMatch;

            range = 0;
        }

        const unsigned char* map = compiled->fastmap;
        const bool useMap = map != nullptr && compiled->can_be_null != 1;
        const int direction = range >= 0 ? 1 : -1;

        for (;;)
        {
            if (useMap)
            {
                if (direction > 0)
                {
                    while (range > 0 && position < subject.end && ! map[subject.at (position)])
                    {
                        ++position;
                        --range;
                    }

                    if (position >= subject.end && compiled->can_be_null == 0)
                        return noMatch;
                }
                else
                {
                    while (range < 0 && position < subject.end && ! map[subject.at (position)])
                    {
                        --position;
                        ++range;
                    }
                }
            }

            const bool lineStartPossible = compiled->anchor != 1 || position == 0 || subject.raw (position - 1) == '\n';

            if (lineStartPossible && position <= subject.end)
            {
                const int result = matchAt (*compiled, subject, position, registers);

                if (result >= 0)
                    return position;

                if (result == stackExhausted)
                    return stackExhausted;
            }

            if (range == 0)
                return noMatch;

            position += direction;
            range -= direction;
        }
    }

    int regexpr_match (regexpr_pattern* compiled, const char* text, int size, int position, regexpr_registers* registers)
    {
        return regexpr_match_2 (compiled, text, size, nullptr, 0, position, registers, size);
    }

    int regexpr_search (regexpr_pattern* compiled, const char* text, int size, int position, int range,
                        regexpr_registers* registers)
    {
        return regexpr_search_2 (compiled, text, size, nullptr, 0, position, range, registers, size);
    }

    void regexpr_free (regexpr_pattern* compiled) noexcept
    {
        std::free (compiled->buffer);
        compiled->buffer = nullptr;
        compiled->allocated = 0;
        compiled->used = 0;
        compiled->fastmap_accurate = 0;
    }
}
