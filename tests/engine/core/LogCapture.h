#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace kvn::test
{
    /** Collects the engine log lines written while it lives. */
    class LogCapture final : public Log::Writer
    {
    public:
        LogCapture()            { Log::setWriter (this); }
        ~LogCapture() override  { Log::setWriter (nullptr); }

        void write (Log::Kind kind, const char* text) override
        {
            if (kind == Log::Kind::error)
                errors.emplace_back (text);
            else
                others.emplace_back (text);
        }

        std::vector<std::string> errors;
        std::vector<std::string> others;
    };
}
