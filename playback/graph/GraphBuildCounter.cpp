#include "playback/graph/GraphBuildCounter.h"

namespace pvl
{
    std::atomic<int> graphBuildCounter { 0 };
}
