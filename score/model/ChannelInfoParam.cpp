#include "score/model/ChannelInfoParam.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    void ChannelInfoParam::copyTo (ChannelInfoParam& target) const
    {
        target.clear();
        target.name = name;
        target.value = value;
    }

    std::shared_ptr<ChannelInfoParam> ChannelInfoParam::clone (SongFactory& factory) const
    {
        auto copy = factory.createChannelInfoParam();
        copyTo (*copy);
        return copy;
    }
}
