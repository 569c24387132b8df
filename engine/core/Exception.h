#pragma once

#include <stdexcept>

namespace kvn
{
    /** The exception a fatal engine error throws; it carries its own copy of the message. */
    class Exception : public std::runtime_error
    {
    public:
        /** Copies the message. */
        explicit Exception (const char* message);

        ~Exception() override;
    };
}
