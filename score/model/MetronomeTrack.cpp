#include "score/model/MetronomeTrack.h"
#include "score/model/SongFactory.h"
#include "app/SettingsKeys.h"

namespace pvl
{
    namespace
    {
        constexpr ClickTrack::Profile metronomeProfile
        {
            "Metronome", "Metronome sound",
            MetronomeTrack::trackNumber, MetronomeTrack::channelKey, MetronomeTrack::firstInstrumentCode, MetronomeTrack::maxSound,
            SettingsKeys::metronomeMute, SettingsKeys::metronomeVoice, SettingsKeys::metronomeLevel,
            false
        };
    }

    MetronomeTrack::MetronomeTrack (SongFactory& factory)
        : ClickTrack (factory, metronomeProfile)
    {
        ClickTrack::resetToDefaults();
    }

    MetronomeTrack::~MetronomeTrack() = default;

    std::shared_ptr<Track> MetronomeTrack::clone (SongFactory& factory) const
    {
        return factory.createMetronomeTrack();
    }
}
