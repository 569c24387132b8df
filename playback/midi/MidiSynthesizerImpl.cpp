#include "playback/midi/MidiSynthesizerImpl.h"

#include "app/AppBase.h"
#include "app/AppGlobalHook.h"
#include "playback/midi/MidiChannelImpl.h"
#include "score/model/Track.h"

namespace pvl
{
    namespace
    {
        juce::AudioDeviceManager* getApplicationDeviceManager()
        {
            if (auto* app = dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating()))
                return &app->getAudioDeviceManager();

            return nullptr;
        }
    }

    MidiSynthesizerImpl::MidiSynthesizerImpl (juce::AudioPlayHead* head, cmn::BaseRecorder* r)
        : MidiSynthesizerImpl (head, r, getApplicationDeviceManager())
    {
    }

    MidiSynthesizerImpl::MidiSynthesizerImpl (juce::AudioPlayHead* head, cmn::BaseRecorder* r,
                                              juce::AudioDeviceManager* manager)
        : deviceManager (manager), playHead (head), recorder (r)
    {
    }

    MidiSynthesizerImpl::~MidiSynthesizerImpl() = default;

    std::shared_ptr<MidiChannel> MidiSynthesizerImpl::openChannel (std::shared_ptr<Track> track)
    {
        if (track == nullptr)
            return {};

        const auto id = track->getChannelId();
        auto& entry = channels[id];
        entry = std::make_shared<MidiChannelImpl> (this, std::move (track), playHead, recorder);
        entry->createChannelGraph();
        return entry;
    }

    void MidiSynthesizerImpl::closeChannel (const std::shared_ptr<MidiChannel>& channel)
    {
        auto* impl = dynamic_cast<MidiChannelImpl*> (channel.get());

        if (impl == nullptr)
            return;

        impl->releaseChannelGraph();

        if (auto it = channels.find (impl->getTrackChannelId()); it != channels.end())
            it->second.reset();
    }

    bool MidiSynthesizerImpl::hasChannelGraph (const std::shared_ptr<MidiChannel>& channel) const
    {
        auto* impl = dynamic_cast<MidiChannelImpl*> (channel.get());
        return impl != nullptr && impl->hasChannelGraph();
    }

    std::shared_ptr<MidiChannelImpl> MidiSynthesizerImpl::getChannel (int trackChannelId) const
    {
        auto it = channels.find (trackChannelId);
        return it != channels.end() ? it->second : nullptr;
    }
}
