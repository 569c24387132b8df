#include "score/model/Tempo.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    std::shared_ptr<Tempo> Tempo::clone (SongFactory& factory) const
    {
        auto copy = factory.createTempo();
        copyTo (*copy);
        return copy;
    }
}
