#include "commands/framework/TimelineUpdatePause.h"

namespace pvl
{
    TimelineUpdatePause::TimelineUpdatePause() = default;
    TimelineUpdatePause::~TimelineUpdatePause() = default;
}
