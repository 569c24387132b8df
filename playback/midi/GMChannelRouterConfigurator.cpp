#include "playback/midi/GMChannelRouterConfigurator.h"

#include "playback/midi/GMChannelRouter.h"
#include "score/model/ChannelInfo.h"
#include "score/model/ChannelInfoParam.h"

namespace pvl
{
    void GMChannelRouterConfigurator::configure (const std::vector<std::shared_ptr<ChannelInfo>>& infos)
    {
        router->clear();

        for (const auto& info : infos)
        {
            if (info == nullptr)
                continue;

            GMChannelRoute route (info->channel,
                                  getChannelParameter (*info, channel1Parameter),
                                  getChannelParameter (*info, channel2Parameter));
            router->assignRoute (route, info->bank == drumBank);
        }
    }

    int GMChannelRouterConfigurator::getChannelParameter (const ChannelInfo& info, const juce::String& name)
    {
        auto param = findChannelParameter (info, name);

        if (param == nullptr || param->getValue().isEmpty())
            return -1;

        // Leading blanks and a sign are allowed; the first other character ends the number.
        auto text = param->getValue().getCharPointer();

        while (juce::CharacterFunctions::isWhitespace (*text))
            ++text;

        bool negative = false;

        if (*text == '-' || *text == '+')
            negative = (text.getAndAdvance() == '-');

        juce::int64 value = 0;

        while (juce::CharacterFunctions::isDigit (*text) && value < 0x7fffffff)
            value = value * 10 + (text.getAndAdvance() - '0');

        value = std::min<juce::int64> (value, 0x7fffffff);
        return (int) (negative ? -value : value);
    }

    std::shared_ptr<ChannelInfoParam> GMChannelRouterConfigurator::findChannelParameter (const ChannelInfo& info,
                                                                                        const juce::String& name)
    {
        for (const auto& param : info.parameters)
            if (param != nullptr && param->getName() == name)
                return param;

        return {};
    }
}
