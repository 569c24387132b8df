#pragma once

#include <cstdint>

namespace kvn
{
    /** The machine's instruction numbers. Compiled-script caches store them, so a number never
        changes meaning. Groups of related forms are consecutive: an operator's stack form,
        variable form and constant form are at fixed distances, and so are the six comparisons.
    */
    namespace op
    {
        enum Opcode : int
        {
            NOP = 0,
            SET_VAR_VAR = 1,            // var d, var s
            SET_VAR_CONST = 2,          // var d, const k
            SET_VAR_EXTERN = 3,         // var d, ext e
            SET_VAR_TOP = 4,            // var d
            PUSH_T0 = 5,
            PUSH_T1 = 6,
            PUSH_T2 = 7,
            PUSH_VAR = 8,               // var v
            PUSH_CONST = 9,             // const c
            PUSH_VAR_ELEMENT = 10,      // var v
            PUSH_VAR_SWIZZLE = 11,      // var v, swz s
            PUSH_EXTERN = 12,           // ext e
            PUSH_EXTERN_ELEMENT = 13,   // ext e
            PUSH_EXTERN_SWIZZLE = 14,   // ext e, swz s
            PUSH_ARRAY_ID = 15,         // array a
            PUSH_ARRAY = 16,            // array a
            PUSH_ARRAY_VAR = 17,        // array a, var i
            PUSH_ARRAY_CONST = 18,      // array a, const i
            PUSH_ARRAY_ELEMENT = 19,    // array a
            PUSH_ARRAY_SWIZZLE = 20,    // array a, swz s
            CLASS_ENTER = 21,           // class c
            CLASS_MEMBER = 22,          // class c, member m
            CLASS_MEMBER_ELEMENT = 23,  // class c, member m
            CLASS_MEMBER_SWIZZLE = 24,  // class c, member m, swz s
            CLASS_MEMBER_ARRAY = 25,    // class c, member m
            PUSH_THIS = 26,             // class c or -1
            POP = 27,
            POP_T0 = 28,
            POP_T1 = 29,
            POP_T2 = 30,
            POP_VAR = 31,               // var v
            POP_VAR_ELEMENT = 32,       // var v
            POP_VAR_SWIZZLE = 33,       // var v, swz s
            POP_ARRAY_ID = 34,          // array a
            POP_ARRAY = 35,             // array a
            POP_ARRAY_VAR = 36,         // array a, var i
            POP_ARRAY_CONST = 37,       // array a, const i
            POP_ARRAY_ELEMENT = 38,     // array a
            POP_ARRAY_SWIZZLE = 39,     // array a, swz s
            CLASS_LEAVE = 40,           // class c
            CLASS_LEAVE_VALUE = 41,     // class c
            CLASS_LEAVE_DROP = 42,      // class c
            CALL_ADDRESS = 43,          // addr t
            CALL_FUNCTION = 44,         // fid f
            CALL_DYNAMIC = 45,          // ns n, argc k
            CALL_THREAD = 46,           // ns n, argc k
            CALL_EXTERN = 47,           // func e
            CALL_EXTERN_DROP = 48,      // func e
            ARRAY_CONSTRUCT = 49,       // array a
            ARRAY_FUNCTION = 50,        // array a, int f
            ARRAY_FUNCTION_DROP = 51,   // array a, int f
            CLASS_CONSTRUCT = 52,       // class c, argc k
            CLASS_CALL = 53,            // class c, fid f, argc k
            CLASS_CALL_VIRTUAL = 54,    // class c, fid f, argc k
            CLASS_CALL_THIS = 55,       // class c, fid f
            CLASS_CALL_THIS_VIRTUAL = 56,   // class c, fid f
            EXTERN_CONSTRUCT = 57,      // xclass x, xctor k
            EXTERN_CALL = 58,           // xclass x, xfunc m
            EXTERN_CALL_DROP = 59,      // xclass x, xfunc m
            CONSTRUCT_BY_NAME = 60,     // ns n, argc k
            CALL_METHOD_DYNAMIC = 61,   // argc k
            DELETE_OBJECT = 62,
            NOT = 63,
            COMPLEMENT = 64,
            NEGATE = 65,
            INC = 66,
            DEC = 67,
            INC_VAR = 68,               // var v
            DEC_VAR = 69,               // var v
            MUL = 70, DIV = 71, MOD = 72, ADD = 73, SUB = 74,
            MUL_VAR = 75, DIV_VAR = 76, MOD_VAR = 77, ADD_VAR = 78, SUB_VAR = 79,
            MUL_CONST = 80, DIV_CONST = 81, MOD_CONST = 82, ADD_CONST = 83, SUB_CONST = 84,
            SHL = 85, SHR = 86,
            SHL_VAR = 87, SHR_VAR = 88,
            SHL_CONST = 89, SHR_CONST = 90,
            AND = 91, XOR = 92, OR = 93,
            AND_VAR = 94, XOR_VAR = 95, OR_VAR = 96,
            AND_CONST = 97, XOR_CONST = 98, OR_CONST = 99,
            EQ = 100, NE = 101, LE = 102, GE = 103, LT = 104, GT = 105,
            EQ_VAR = 106, NE_VAR = 107, LE_VAR = 108, GE_VAR = 109, LT_VAR = 110, GT_VAR = 111,
            EQ_CONST = 112, NE_CONST = 113, LE_CONST = 114, GE_CONST = 115, LT_CONST = 116, GT_CONST = 117,
            JUMP = 118,                 // addr t
            JUMP_ZERO = 119,            // addr t
            JUMP_NOT_ZERO = 120,        // addr t
            JUMP_EQ = 121,              // 121..126: addr t
            JUMP_EQ_VAR = 127,          // 127..132: var r, addr t
            JUMP_EQ_CONST = 133,        // 133..138: const r, addr t
            JUMP_EQ_VAR_VAR = 139,      // 139..144: var l, var r, addr t
            JUMP_EQ_VAR_CONST = 145,    // 145..150: var l, const r, addr t
            GOTO_DYNAMIC = 151,
            YIELD = 152,                // fid f
            WAIT = 153,
            RETURN = 154,
            SWITCH = 155,               // ns n, var s, addr d
            LOOP_VAR = 156,             // var i, var l, var or -1 s, addr t
            LOOP_CONST = 157,           // var i, const l, var or -1 s, addr t
            FOREACH_INIT = 158,         // array a, var v, addr t
            FOREACH_STEP = 159,
            FOREACH_KEY_INIT = 160,
            FOREACH_KEY_STEP = 161,
            BREAKPOINT = 162,           // ns n

            // Fused forms the optimizer makes of frequent sequences; each does exactly what its
            // sequence does. The five arithmetic operators are in the order mul, div, mod, add, sub.
            PUSH_MUL_VAR_CONST = 163,   // 163..167: var v, const k         PUSH_VAR v, MUL_CONST k
            ADD_MUL_VAR_CONST = 168,    // 168..172: var v, const k         PUSH_VAR v, MUL_CONST k, ADD
            SUB_MUL_VAR_CONST = 173,    // 173..177: var v, const k         PUSH_VAR v, MUL_CONST k, SUB
            MUL_CONST_POP_VAR = 178,    // 178..182: const k, var d         MUL_CONST k, POP_VAR d
            INC_JUMP_EQ_VAR_CONST = 183,    // 183..188: var i, const r, addr t     INC_VAR i, JUMP_EQ_VAR_CONST i, r, t
            INC_JUMP_EQ_VAR_VAR = 189,  // 189..194: var i, var r, addr t   INC_VAR i, JUMP_EQ_VAR_VAR i, r, t
            MUL_VAR_POP_VAR = 195,      // 195..199: var s, var d           MUL_VAR s, POP_VAR d
            NUM_OPCODES = 200
        };

        /** Operand words that follow each opcode word. */
        inline constexpr std::uint8_t operandCounts[NUM_OPCODES] =
        {
            0, 2, 2, 2, 1, 0, 0, 0, 1, 1,           //   0 ..   9
            1, 2, 1, 1, 2, 1, 1, 2, 2, 1,           //  10 ..  19
            2, 1, 2, 2, 3, 2, 1, 0, 0, 0,           //  20 ..  29
            0, 1, 1, 2, 1, 1, 2, 2, 1, 2,           //  30 ..  39
            1, 1, 1, 1, 1, 2, 2, 1, 1, 1,           //  40 ..  49
            2, 2, 2, 3, 3, 2, 2, 2, 2, 2,           //  50 ..  59
            2, 1, 0, 0, 0, 0, 0, 0, 1, 1,           //  60 ..  69
            0, 0, 0, 0, 0, 1, 1, 1, 1, 1,           //  70 ..  79
            1, 1, 1, 1, 1, 0, 0, 1, 1, 1,           //  80 ..  89
            1, 0, 0, 0, 1, 1, 1, 1, 1, 1,           //  90 ..  99
            0, 0, 0, 0, 0, 0, 1, 1, 1, 1,           // 100 .. 109
            1, 1, 1, 1, 1, 1, 1, 1, 1, 1,           // 110 .. 119
            1, 1, 1, 1, 1, 1, 1, 2, 2, 2,           // 120 .. 129
            2, 2, 2, 2, 2, 2, 2, 2, 2, 3,           // 130 .. 139
            3, 3, 3, 3, 3, 3, 3, 3, 3, 3,           // 140 .. 149
            3, 0, 1, 0, 0, 3, 4, 4, 3, 3,           // 150 .. 159
            3, 3, 1, 2, 2, 2, 2, 2, 2, 2,           // 160 .. 169
            2, 2, 2, 2, 2, 2, 2, 2, 2, 2,           // 170 .. 179
            2, 2, 2, 3, 3, 3, 3, 3, 3, 3,           // 180 .. 189
            3, 3, 3, 3, 3, 2, 2, 2, 2, 2            // 190 .. 199
        };

        /** Operand words of an opcode; -1 for a word that is no opcode. */
        constexpr int getOperandCount (int opcode) noexcept
        {
            return (unsigned) opcode < (unsigned) NUM_OPCODES ? operandCounts[opcode] : -1;
        }

        /** Words of the instruction: the opcode and its operands; -1 for a word that is no opcode. */
        constexpr int getInstructionSize (int opcode) noexcept
        {
            const int n = getOperandCount (opcode);
            return n < 0 ? -1 : n + 1;
        }
    }
}
