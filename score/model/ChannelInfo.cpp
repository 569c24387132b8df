#include "score/model/ChannelInfo.h"
#include "score/model/ChannelInfoParam.h"

namespace pvl
{
    ChannelInfo::ChannelInfo()
    {
        reset();
    }

    ChannelInfo::~ChannelInfo() = default;

    void ChannelInfo::reset()
    {
        channel = 0;
        bank = 0;
        program = defaultProgram;
        volume = 127;
        balance = centrePan;
        chorus = reverb = phaser = tremolo = 0;
        name = {};
        parameters.clear();
        stringCount = 0;
    }

    void ChannelInfo::copyTo (ChannelInfo& target) const
    {
        target.reset();
        target.channel = channel;
        target.bank = bank;
        target.program = program;
        target.volume = volume;
        target.balance = balance;
        target.chorus = chorus;
        target.reverb = reverb;
        target.phaser = phaser;
        target.tremolo = tremolo;
        target.name = name;
        target.stringCount = stringCount;
        target.parameters.insert (target.parameters.end(), parameters.begin(), parameters.end());
    }
}
