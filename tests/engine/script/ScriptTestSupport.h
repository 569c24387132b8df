#pragma once

#include "engine/core/Buffer.h"
#include "engine/script/Interpreter.h"
#include "engine/script/machine/Variable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kvn::test
{
    /** The text of the script error a call raises; empty when it raises none. */
    inline std::string scriptError (const std::function<void()>& f)
    {
        try
        {
            f();
        }
        catch (const char* message)
        {
            return message;
        }

        return {};
    }

    /** An interpreter made current for the test's lifetime. */
    class ScriptTest : public ::testing::Test
    {
    protected:
        Interpreter interpreter;
        Interpreter::Scope scope { interpreter };
    };

    inline Variable makeInt (int v)                { Variable r; r.setInt (v); return r; }
    inline Variable makeLong (long long v)         { Variable r; r.setLong (v); return r; }
    inline Variable makeFloat (float v)            { Variable r; r.setFloat (v); return r; }
    inline Variable makeDouble (double v)          { Variable r; r.setDouble (v); return r; }
    inline Variable makeString (const char* s)     { Variable r; r.setString (s); return r; }
    inline Variable makeVec3 (float x, float y, float z)             { Variable r; r.setVec3 (vec3 (x, y, z)); return r; }
    inline Variable makeVec4 (float x, float y, float z, float w)    { Variable r; r.setVec4 (vec4 (x, y, z, w)); return r; }

    /** The bytes a buffer holds. */
    inline std::string bytesOf (Buffer& b)
    {
        return std::string (reinterpret_cast<const char*> (b.getData()), (size_t) b.getSize());
    }
}
