#include "score/model/Track.h"
#include "score/model/AudioTrackData.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        std::atomic<float> layoutUnit { 18.0f };

        constexpr int maxMidiValue = 127;
    }

    float volumeDbToGain (float dB) noexcept
    {
        return dB <= Track::silentVolumeDb ? 0.0f : std::pow (10.0f, 0.05f * dB);
    }

    int volumeDbToLevel (float dB) noexcept
    {
        if (! std::isfinite (dB) || std::lround (dB) < -39)
            return 0;

        return juce::jlimit (0, maxMidiValue, (int) std::lround ((dB + 40.0f) / 46.0f * 127.0f));
    }

    float volumeLevelToDb (int level) noexcept
    {
        if (level <= 0)
            return Track::silentVolumeDb;

        if (level >= maxMidiValue)
            return 6.0f;

        return juce::jlimit (-40.0f, 6.0f, (float) level / 127.0f * 46.0f - 40.0f);
    }

    //==============================================================================
    Track::Track()
    {
        resetBaseFields();
    }

    Track::~Track()
    {
        // Drops the notifications still queued for this track before anything else goes.
        masterReference.clear();
    }

    void Track::setCapabilities (juce::uint8 trackCaps, juce::uint8 mixerCaps,
                                 juce::uint8 kindData3, juce::uint8 kindData4) noexcept
    {
        capabilities[0] = trackCaps;
        capabilities[1] = mixerCaps;
        capabilities[2] = kindData3;
        capabilities[3] = kindData4;
    }

    juce::uint8 Track::getKindData (int byteIndex) const noexcept
    {
        return juce::isPositiveAndBelow (byteIndex, 4) ? capabilities[byteIndex] : 0;
    }

    const juce::String& Track::getDefaultName()
    {
        static const juce::String defaultName ("Noname track");
        return defaultName;
    }

    //==============================================================================
    void Track::post (Notification notification)
    {
        juce::WeakReference<Track> weakThis (this);

        juce::MessageManager::callAsync ([weakThis, notification]
        {
            if (auto* track = weakThis.get())
                track->callListenersNow (notification);
        });
    }

    // GCC 12 takes the iterator that juce::ListenerList links into itself during a call for a
    // dangling pointer; it is unlinked before the call returns.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")
    void Track::callListenersNow (Notification notification)
    {
        listeners.call ([this, notification] (Listener& l) { (l.*notification) (*this); });
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void Track::postChanged()
    {
        post (&Listener::trackChanged);
    }

    void Track::addListener (Listener* listener)
    {
        listeners.add (listener);
    }

    void Track::removeListener (Listener* listener)
    {
        listeners.remove (listener);
    }

    //==============================================================================
    int Track::getNumber() const                { return number; }
    void Track::setNumber (int newNumber)       { number = newNumber; }
    void Track::setSong (Song* newSong)         { song = newSong; }
    bool Track::isPersistent() const            { return ! hasTrackCapability (NotStored); }
    bool Track::isRemovable() const             { return false; }
    juce::String Track::getName() const         { return name; }
    juce::uint32 Track::getColour() const       { return colour; }
    int Track::getIconResourceId() const        { return 0; }

    bool Track::lacksAudio() const
    {
        return hasMixerCapability (HoldsAudio) && audioData == nullptr;
    }

    bool Track::hasContent() const
    {
        return ! (hasMixerCapability (HoldsAudio) && audioData == nullptr);
    }

    void Track::resetBaseFields()
    {
        visible = true;
        collapsed = true;
        locked = muted = solo = silencedBySolo = false;
        colour = 0;
        option = -1;
        gain = volumeDb = balance = 0.0f;
        bank = 0;
        program = defaultProgram;
        chorus = reverb = phaser = tremolo = 0;
        audioData.reset();
        channelId = -1;
    }

    void Track::resetToDefaults()
    {
        resetBaseFields();
    }

    //==============================================================================
    bool Track::isVisible() const   { return visible; }

    void Track::setVisible (bool shouldBeVisible)
    {
        if (! hasTrackCapability (Hideable) || visible == shouldBeVisible)
            return;

        visible = shouldBeVisible;

        if (! shouldBeVisible)
            setSolo (false);

        post (&Listener::trackVisibilityChanged);
    }

    bool Track::isCollapsed() const { return hasTrackCapability (Collapsible) && collapsed; }

    void Track::setCollapsed (bool shouldBeCollapsed)
    {
        if (! hasTrackCapability (Collapsible) || collapsed == shouldBeCollapsed)
            return;

        if (! shouldBeCollapsed && hasMixerCapability (HoldsAudio) && audioData == nullptr)
            return;

        collapsed = shouldBeCollapsed;
        post (&Listener::trackCollapseChanged);
    }

    bool Track::isLocked() const    { return hasTrackCapability (Lockable) && locked; }

    void Track::setLocked (bool shouldBeLocked)
    {
        if (! hasTrackCapability (Lockable) || locked == shouldBeLocked)
            return;

        locked = shouldBeLocked;
        post (&Listener::trackLockChanged);
    }

    bool Track::isMuted() const     { return muted; }

    void Track::setMuted (bool shouldBeMuted)
    {
        if (muted == shouldBeMuted)
            return;

        muted = shouldBeMuted;

        if (hasMixerCapability (HoldsAudio) && audioData != nullptr)
        {
            audioData->setMuted (isMuted());
            audioData->updateChannelGains();
        }

        post (&Listener::trackMuteChanged);
    }

    bool Track::isSolo() const      { return solo; }

    void Track::setSolo (bool shouldBeSolo)
    {
        if (solo == shouldBeSolo)
            return;

        solo = shouldBeSolo;
        post (&Listener::trackSoloChanged);
    }

    void Track::applyAnySolo (bool anySolo)
    {
        silencedBySolo = anySolo && ! isSolo();

        if (hasMixerCapability (HoldsAudio) && audioData != nullptr)
        {
            audioData->setMuted (isMuted() || silencedBySolo);
            audioData->updateChannelGains();
        }
    }

    //==============================================================================
    juce::String Track::getOptionTitle() const          { return {}; }
    int Track::getOption() const                        { return option; }
    int Track::validateOption (int newOption) const     { return newOption; }
    juce::String Track::getOptionText (int) const       { return {}; }

    void Track::setOption (int newOption)
    {
        if (option == newOption)
            return;

        option = newOption;

        if (audioData != nullptr)
            audioData->setChannelMode (getOption());

        post (&Listener::trackOptionChanged);
    }

    int Track::getMaxVolumeDb() const                   { return 6; }

    void Track::setGain (float newGain, juce::NotificationType notification)
    {
        if (std::isnan (newGain) || gain == newGain)
            return;

        gain = newGain;

        if (notification != juce::dontSendNotification)
            post (&Listener::trackGainChanged);
    }

    float Track::getVolumeDb() const                    { return volumeDb; }

    void Track::pushVolumeToAudio()
    {
        if (hasMixerCapability (HoldsAudio) && audioData != nullptr)
        {
            audioData->setGain (volumeDbToGain (getVolumeDb()));
            audioData->updateChannelGains();
        }
    }

    void Track::setVolumeDb (float dB, juce::NotificationType notification)
    {
        if (std::isnan (dB))
            return;

        const auto limited = dB < silentVolumeDb ? silentVolumeDb : std::min (dB, (float) getMaxVolumeDb());

        if (volumeDb == limited)
            return;

        volumeDb = limited;
        pushVolumeToAudio();

        if (notification != juce::dontSendNotification)
            post (&Listener::trackVolumeChanged);
    }

    float Track::getBalance() const                     { return balance; }

    void Track::setBalance (float newBalance, juce::NotificationType notification)
    {
        if (std::isnan (newBalance))
            return;

        const auto limited = juce::jlimit (-1.0f, 1.0f, newBalance);

        if (balance == limited)
            return;

        balance = limited;

        if (hasMixerCapability (HoldsAudio) && audioData != nullptr && audioData->getBalance() != getBalance())
        {
            audioData->setBalance (getBalance());
            audioData->updateChannelGains();
        }

        if (notification != juce::dontSendNotification)
            post (&Listener::trackBalanceChanged);
    }

    void Track::setVolumeLevel (int level)
    {
        setVolumeDb (volumeLevelToDb (level), juce::sendNotificationAsync);
    }

    int Track::getMidiBalance() const
    {
        if (! hasMixerCapability (HasPan) || balance == 0.0f)
            return 64;

        return juce::jlimit (0, maxMidiValue, juce::roundToInt ((balance + 1.0f) * 63.5f + 0.1f));
    }

    void Track::setMidiBalance (int pan)
    {
        if (pan == 64)
            setBalance (0.0f, juce::sendNotificationAsync);
        else
            setBalance ((float) juce::jlimit (0, maxMidiValue, pan) / 63.5f - 1.0f, juce::sendNotificationAsync);
    }

    float Track::getReverb() const
    {
        if (! hasMixerCapability (HasMidiChannel) || reverb < 0)
            return 0.0f;

        return (float) std::min ((int) reverb, maxMidiValue) / 127.0f;
    }

    void Track::setReverb (float amount)
    {
        if (! hasMixerCapability (HasMidiChannel) || std::isnan (amount))
            return;

        const auto send = (juce::int16) juce::roundToInt (juce::jlimit (0.0f, 1.0f, amount) * 127.0f);

        if (send == reverb)
            return;

        reverb = send;
        post (&Listener::trackReverbChanged);
    }

    void Track::setInstrument (int code)
    {
        constexpr int countInCode = 1000;
        constexpr int firstMetronomeCode = 1024;
        constexpr int lastMetronomeCode = 1029;

        if (code == countInCode || (code >= firstMetronomeCode && code <= lastMetronomeCode))
        {
            // The count-in and metronome sounds are not General MIDI programs: the channel gets
            // a neutral program, silently.
            bank = 0;
            program = maxMidiValue;
            return;
        }

        const auto newProgram = code <= 0 ? 0 : std::min (code - 1, maxMidiValue);
        const auto newBank = code == 0 ? drumKitBank : 0;

        if (bank == newBank && program == newProgram)
            return;

        bank = (juce::int16) newBank;
        program = (juce::int16) juce::jlimit (0, maxMidiValue, newProgram);
        callListenersNow (&Listener::trackOptionChanged);
    }

    //==============================================================================
    bool Track::hasActiveEq() const
    {
        return hasMixerCapability (HoldsAudio) && audioData != nullptr && audioData->isEqActive();
    }

    std::shared_ptr<cmn::MultiBandEQ> Track::getEq() const
    {
        if (hasMixerCapability (HoldsAudio) && audioData != nullptr)
            return audioData->getEq();

        return {};
    }

    void Track::setEq (std::shared_ptr<cmn::MultiBandEQ> newEq)
    {
        if (newEq == getEq())
            return;

        if (hasMixerCapability (HoldsAudio) && audioData != nullptr)
            audioData->setEq (std::move (newEq));

        postChanged();
    }

    std::shared_ptr<cmn::LevelWatcher> Track::getInputLevelWatcher() const
    {
        return {};
    }

    std::shared_ptr<cmn::LevelWatcher> Track::getLevelWatcher() const
    {
        if (hasMixerCapability (HoldsAudio) && audioData != nullptr)
            return audioData->getLevelWatcher();

        return {};
    }

    //==============================================================================
    void Track::setName (const juce::String& newName)
    {
        if (name == newName)
            return;

        name = newName;
        post (&Listener::trackNameChanged);
    }

    void Track::setColour (juce::uint32 newArgb)
    {
        if (colour == newArgb)
            return;

        colour = newArgb;
        post (&Listener::trackColourChanged);
    }

    void Track::setAudioData (std::shared_ptr<AudioTrackData> newAudio)
    {
        if (! hasMixerCapability (HoldsAudio) || newAudio == audioData)
            return;

        audioData = std::move (newAudio);

        if (audioData != nullptr)
        {
            audioData->setMuted (isMuted());
            audioData->updateChannelGains();

            const auto newBalance = hasMixerCapability (HasPan) ? getBalance() : 0.0f;

            if (audioData->getBalance() != newBalance)
            {
                audioData->setBalance (newBalance);
                audioData->updateChannelGains();
            }

            audioData->setGain (volumeDbToGain (getVolumeDb()));
            audioData->updateChannelGains();
            audioData->setChannelMode (getOption());
        }
        else
        {
            setSolo (false);
            setMuted (false);
            setOption (0);
        }

        updateRowHeights();
        post (&Listener::trackAudioChanged);
    }

    //==============================================================================
    void Track::setLayoutUnit (float newUnit) noexcept
    {
        if (newUnit > 0.0f)
            layoutUnit = newUnit;
    }

    float Track::getLayoutUnit() noexcept
    {
        return layoutUnit.load();
    }

    void Track::updateRowHeights()
    {
        const auto u = getLayoutUnit();

        // std::nearbyint rounds halves to the even neighbour, like the look-and-feel's units.
        const auto a = (int) std::nearbyint (u * 1.7f);
        const auto h = (int) std::nearbyint (u * 0.03333f + (float) a);

        rowUnit = collapsedHeight = h;
        rowGap = h / 8;

        int lanes = 1;

        if (hasContent())
        {
            if (hasMixerCapability (HasOption | HasGain | HasEq))
                ++lanes;

            if (hasTrackCapability (MuteSolo | Lockable) || hasMixerCapability (HasGain | HasPan))
                ++lanes;
        }

        expandedHeight = (rowUnit + rowGap) * lanes;
    }

    int Track::getRowHeight() const
    {
        if (hasTrackCapability (Hideable) && ! isVisible())
            return 0;

        return isCollapsed() ? collapsedHeight : expandedHeight;
    }

    //==============================================================================
    void Track::copyTo (SongFactory& factory, Track& target, bool withAudio) const
    {
        target.resetToDefaults();

        target.setVisible (isVisible());
        target.setCollapsed (isCollapsed());
        target.setName (getName());
        target.setColour (getColour());
        target.setLocked (isLocked());
        target.setMuted (isMuted());
        target.setSolo (isSolo());

        target.silencedBySolo = silencedBySolo;
        target.setOption (getOption());
        target.setGain (gain, juce::sendNotificationAsync);

        // The copy keeps the exact volume: a trip through the 128 control levels would turn
        // 0 dB into about -0.16 dB on every duplication.
        target.setVolumeDb (getVolumeDb(), juce::sendNotificationAsync);

        target.bank = bank;
        target.chorus = chorus;
        target.reverb = reverb;
        target.phaser = phaser;
        target.tremolo = tremolo;
        target.program = (juce::int16) juce::jlimit (0, maxMidiValue, (int) program);

        target.setBalance (getBalance(), juce::sendNotificationAsync);

        if (withAudio && hasMixerCapability (HoldsAudio) && audioData != nullptr)
        {
            if (auto copy = factory.createAudioTrackData())
            {
                copy->copyFrom (*audioData);
                target.setAudioData (copy);
            }
        }

        target.collapsedHeight = std::max (0, collapsedHeight);
        target.expandedHeight = std::max (0, expandedHeight);
        target.rowUnit = rowUnit;
        target.rowGap = rowGap;
    }

    //==============================================================================
    void Track::readXml (Song*, SongFactory& factory, juce::ZipFile* archive,
                         const juce::XmlElement& element, int)
    {
        if (! isPersistent())
            return;

        const auto loadingScope = makeLoadingScope();

        resetToDefaults();

        if (hasTrackCapability (Renamable))
            setName (element.getStringAttribute ("name", getName()));

        if (auto argb = ModelXml::getHexColour (element, "color"))
            setColour (*argb);

        setVisible (element.getBoolAttribute ("visible", isVisible()));
        setCollapsed (element.getBoolAttribute ("collapse", isCollapsed()));

        if (hasTrackCapability (Lockable))
            setLocked (element.getBoolAttribute ("lock", isLocked()));

        if (hasTrackCapability (MuteSolo))
        {
            setSolo (element.getBoolAttribute ("solo", isSolo()));
            setMuted (element.getBoolAttribute ("mute", isMuted()));
        }

        if (hasMixerCapability (HasOption))
            setOption (validateOption (ModelXml::getInt (element, "opt", 0)));

        if (hasMixerCapability (HasGain))
            setGain ((float) element.getDoubleAttribute ("gain", getGain()), juce::sendNotificationAsync);

        if (hasMixerCapability (HasVolume))
        {
            if (element.hasAttribute ("volume"))
                setVolumeLevel (ModelXml::getInt (element, "volume", volumeDbToLevel (getVolumeDb())));
            else
                setVolumeDb ((float) element.getDoubleAttribute ("vol_db", getVolumeDb()), juce::sendNotificationAsync);
        }

        if (hasMixerCapability (HasPan))
            setBalance ((float) element.getDoubleAttribute ("pan", getBalance()), juce::sendNotificationAsync);

        if (hasMixerCapability (HasMidiChannel))
        {
            auto lowByte = [&element] (const char* attribute, int current)
            {
                return (juce::int16) (ModelXml::getInt (element, attribute, current) & 0xff);
            };

            bank = lowByte ("bank", bank);
            program = (juce::int16) std::min ((int) lowByte ("program", program), maxMidiValue);
            chorus = lowByte ("chorus", chorus);
            reverb = lowByte ("reverb", reverb);
            phaser = lowByte ("phaser", phaser);
            tremolo = lowByte ("tremolo", tremolo);

            if (element.hasAttribute ("balance"))
                setMidiBalance (lowByte ("balance", getMidiBalance()));
        }

        if (auto* audioElement = element.getChildByName ("audio"))
        {
            if (hasMixerCapability (HoldsAudio))
            {
                auto audio = factory.createAudioTrackData();

                if (audio != nullptr && audio->readXml (factory, archive, *audioElement))
                    setAudioData (audio);
            }
        }

        updateRowHeights();
    }

    void Track::writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& element) const
    {
        if (! isPersistent())
            return;

        const juce::ScopedValueSetter<bool> savingScope (saving, true);

        auto setFlag = [&element] (const char* attribute, bool value)
        {
            element.setAttribute (attribute, value ? "1" : "0");
        };

        if (hasTrackCapability (Renamable))
            element.setAttribute ("name", getName());

        if ((getColour() >> 24) != 0)
            ModelXml::setHexColour (element, "color", getColour());

        setFlag ("visible", isVisible());
        setFlag ("collapse", isCollapsed());

        if (hasTrackCapability (Lockable))
            setFlag ("lock", isLocked());

        if (hasTrackCapability (MuteSolo))
        {
            setFlag ("solo", isSolo());
            setFlag ("mute", isMuted());
        }

        if (hasMixerCapability (HasGain) && gain != 0.0f)
            element.setAttribute ("gain", (double) gain);

        if (hasMixerCapability (HasOption))
            element.setAttribute ("opt", getOption());

        if (hasMixerCapability (HasPan) && balance != 0.0f)
            element.setAttribute ("pan", (double) balance);

        if (hasMixerCapability (HasVolume))
            element.setAttribute ("vol_db", (double) getVolumeDb());

        if (hasMixerCapability (HasMidiChannel))
        {
            element.setAttribute ("bank", (int) bank);
            element.setAttribute ("program", (int) program);
            element.setAttribute ("chorus", (int) chorus);
            element.setAttribute ("reverb", (int) reverb);
            element.setAttribute ("phaser", (int) phaser);
            element.setAttribute ("tremolo", (int) tremolo);
        }

        if (hasMixerCapability (HoldsAudio) && audioData != nullptr)
            audioData->writeXml (archive, *element.createNewChildElement ("audio"));
    }
}
