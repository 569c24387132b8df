#include "engine/core/Exception.h"

namespace kvn
{
    Exception::Exception (const char* message)
        : std::runtime_error (message != nullptr ? message : "")
    {
    }

    Exception::~Exception() = default;
}
