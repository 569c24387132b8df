#include "score/model/CountDownTrack.h"
#include "score/model/SongFactory.h"
#include "app/SettingsKeys.h"

namespace pvl
{
    namespace
    {
        constexpr ClickTrack::Profile countDownProfile
        {
            "Countdown", "Countdown sound",
            CountDownTrack::trackNumber, CountDownTrack::channelKey, CountDownTrack::firstInstrumentCode, CountDownTrack::maxSound,
            SettingsKeys::countdownMute, SettingsKeys::countdownVoice, SettingsKeys::countdownLevel,
            true
        };
    }

    CountDownTrack::CountDownTrack (SongFactory& factory)
        : ClickTrack (factory, countDownProfile)
    {
        ClickTrack::resetToDefaults();
    }

    CountDownTrack::~CountDownTrack() = default;

    std::shared_ptr<Track> CountDownTrack::clone (SongFactory& factory) const
    {
        return factory.createCountInTrack();
    }
}
