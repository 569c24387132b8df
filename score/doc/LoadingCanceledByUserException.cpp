#include "score/doc/LoadingCanceledByUserException.h"

namespace pvl
{
    LoadingCanceledByUserException::LoadingCanceledByUserException()
        : ExceptionBase ({})
    {
    }

    LoadingCanceledByUserException::~LoadingCanceledByUserException() = default;
}
