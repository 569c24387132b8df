#pragma once

#include <juce_events/juce_events.h>
#include <memory>

namespace cmn
{
    class MultiBandEQ;
    class LevelWatcher;
}

namespace pvl
{
    class Song;
    class SongFactory;
    class AudioTrackData;

    /** The volume control level 0..127 of a volume in dB (0 below -39 dB). */
    int volumeDbToLevel (float dB) noexcept;

    /** The linear gain of a level in dB: 10^(dB / 20), 0 at -100 dB or lower. */
    float volumeDbToGain (float dB) noexcept;

    /** The volume in dB of a volume control level 0..127 (-100 for 0 or less, 6 for 127 or more). */
    float volumeLevelToDb (int level) noexcept;

    //==============================================================================
    /** The base of every track kind of a song: what every timeline row and mixer strip shows.

        Which settings a kind supports is fixed by two capability bytes that every setter and the
        XML reader and writer consult. Setters ignore unchanged values and calls their capability
        forbids; every change reaches the listeners later, on the message thread, through a
        posted call that is dropped when the track has gone in between.

        Tracks are created only by the song factory and live in shared pointers. Everything runs
        on the message thread under the document lock; the track takes no lock of its own.
    */
    class Track : public std::enable_shared_from_this<Track>
    {
    public:
        /** Track capabilities (first capability byte). */
        enum TrackCapability : juce::uint8
        {
            NotStored    = 0x01,
            Renamable    = 0x02,
            Recolourable = 0x04,
            ScoreKind    = 0x08,
            Hideable     = 0x10,
            Collapsible  = 0x20,
            Lockable     = 0x40,
            MuteSolo     = 0x80
        };

        /** Mixer capabilities (second capability byte). */
        enum MixerCapability : juce::uint8
        {
            HasOption      = 0x01,
            HasGain        = 0x02,
            HasVolume      = 0x04,
            HasPan         = 0x08,
            HasMidiChannel = 0x10,
            HoldsAudio     = 0x20,
            HasEq          = 0x40,
            VornKind       = 0x80
        };

        /** The volume that means silence. */
        static constexpr float silentVolumeDb = -100.0f;

        /** The MIDI program of a new track. */
        static constexpr int defaultProgram = 25;

        /** The MIDI bank that selects the drum kit. */
        static constexpr int drumKitBank = 128;

        //==============================================================================
        /** Receives the changes of a track, always later and on the message thread. */
        class Listener
        {
        public:
            virtual ~Listener() = default;

            virtual void trackCollapseChanged (Track&) {}
            virtual void trackVisibilityChanged (Track&) {}
            virtual void trackNameChanged (Track&) {}
            virtual void trackColourChanged (Track&) {}
            virtual void trackLockChanged (Track&) {}
            virtual void trackMuteChanged (Track&) {}
            virtual void trackSoloChanged (Track&) {}
            virtual void trackOptionChanged (Track&) {}
            virtual void trackGainChanged (Track&) {}
            virtual void trackVolumeChanged (Track&) {}
            virtual void trackBalanceChanged (Track&) {}
            virtual void trackChanged (Track&) {}
            virtual void trackAudioChanged (Track&) {}
            virtual void trackReverbChanged (Track&) {}
        };

        //==============================================================================
        virtual ~Track();

        /** The kind's element name in the song file. */
        virtual const char* getXmlTag() const = 0;

        virtual int getNumber() const;
        virtual void setNumber (int newNumber);

        /** A new, empty track of the same kind from the factory. */
        virtual std::shared_ptr<Track> clone (SongFactory& factory) const = 0;

        /** Copies this track's settings into the target (and its audio when asked). */
        virtual void copyTo (SongFactory& factory, Track& target, bool withAudio) const;

        /** Back to the kind's defaults; number and name stay. */
        virtual void resetToDefaults();

        /** False for kinds that the song file never holds. */
        virtual bool isPersistent() const;

        /** Reads the track's element; the index is the element's place among its siblings. */
        virtual void readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                              const juce::XmlElement& element, int index);

        /** Fills the track's element (created by the caller with getXmlTag). */
        virtual void writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& element) const;

        /** Stores the owning song. */
        virtual void setSong (Song* newSong);

        /** True when the kind holds audio and none is attached. */
        virtual bool lacksAudio() const;

        /** False when the kind holds audio and none is attached. */
        virtual bool hasContent() const;

        /** Whether the user may remove the track. */
        virtual bool isRemovable() const;

        virtual bool isVisible() const;
        virtual void setVisible (bool shouldBeVisible);
        virtual bool isCollapsed() const;
        virtual void setCollapsed (bool shouldBeCollapsed);
        virtual bool isLocked() const;
        virtual void setLocked (bool shouldBeLocked);
        virtual bool isMuted() const;
        virtual void setMuted (bool shouldBeMuted);
        virtual bool isSolo() const;
        virtual void setSolo (bool shouldBeSolo);

        /** Records whether another track is soloed (no notification). */
        virtual void applyAnySolo (bool anySolo);

        /** The title of the kind's option ("opt"); empty when the kind has none. */
        virtual juce::String getOptionTitle() const;
        virtual int getOption() const;
        virtual void setOption (int newOption);

        /** Limits an option value to the kind's range. */
        virtual int validateOption (int option) const;

        /** The display text of an option value. */
        virtual juce::String getOptionText (int option) const;

        /** The loudest volume the kind allows, in dB. */
        virtual int getMaxVolumeDb() const;

        virtual void setGain (float newGain, juce::NotificationType notification);
        virtual float getVolumeDb() const;

        /** Stores the volume limited to -100 .. getMaxVolumeDb (NaN is ignored). */
        virtual void setVolumeDb (float dB, juce::NotificationType notification);
        virtual float getBalance() const;

        /** Stores the balance limited to -1 .. 1 (NaN is ignored). */
        virtual void setBalance (float newBalance, juce::NotificationType notification);

        virtual bool hasActiveEq() const;
        virtual std::shared_ptr<cmn::MultiBandEQ> getEq() const;
        virtual void setEq (std::shared_ptr<cmn::MultiBandEQ> newEq);

        virtual juce::String getName() const;

        /** The colour as 32-bit ARGB; an alpha of 0 means no colour. */
        virtual juce::uint32 getColour() const;

        virtual std::shared_ptr<cmn::LevelWatcher> getInputLevelWatcher() const;
        virtual std::shared_ptr<cmn::LevelWatcher> getLevelWatcher() const;

        /** The embedded resource id of the kind's icon (0 for none); views draw it in the
            track's colour. */
        virtual int getIconResourceId() const;

        //==============================================================================
        /** The name given to tracks that need one: "Noname track". */
        static const juce::String& getDefaultName();

        void setName (const juce::String& newName);
        void setColour (juce::uint32 newArgb);
        float getGain() const noexcept                          { return gain; }

        /** The balance as a MIDI pan 0..127 (64 when centred or without pan). */
        int getMidiBalance() const;
        void setMidiBalance (int pan);

        /** The volume from a volume control level 0..127. */
        void setVolumeLevel (int level);

        /** The reverb send as 0..1. */
        float getReverb() const;
        void setReverb (float amount);

        /** Selects bank and program from an instrument code (0 drum kit, 1..128 General MIDI
            programs, 1000 and 1024..1029 the count-in and metronome sounds). */
        void setInstrument (int code);

        int getBank() const noexcept                            { return bank; }
        int getProgram() const noexcept                         { return program; }
        int getChorus() const noexcept                          { return chorus; }
        int getReverbSend() const noexcept                      { return reverb; }
        int getPhaser() const noexcept                          { return phaser; }
        int getTremolo() const noexcept                         { return tremolo; }

        /** The effect values as a MIDI channel's controllers 91, 93, 95 and 92 set them: stored
            without a notification. */
        void setReverbSend (int value) noexcept                 { reverb = (juce::int16) value; }
        void setChorusSend (int value) noexcept                 { chorus = (juce::int16) value; }
        void setPhaserSend (int value) noexcept                 { phaser = (juce::int16) value; }
        void setTremoloSend (int value) noexcept                { tremolo = (juce::int16) value; }

        bool isSilencedBySolo() const noexcept                  { return silencedBySolo; }

        /** The attached backing audio (may be empty). */
        const std::shared_ptr<AudioTrackData>& getAudioData() const noexcept { return audioData; }
        void setAudioData (std::shared_ptr<AudioTrackData> newAudio);

        /** Tells the listeners that something without a notification of its own changed. */
        void postChanged();

        void addListener (Listener* listener);
        void removeListener (Listener* listener);

        /** Recomputes the row heights from the layout unit and the kind's lanes. */
        void updateRowHeights();

        /** 0 for a hidden track, else the collapsed or the expanded height. */
        int getRowHeight() const;
        int getCollapsedHeight() const noexcept                 { return collapsedHeight; }
        int getExpandedHeight() const noexcept                  { return expandedHeight; }
        int getRowUnit() const noexcept                         { return rowUnit; }
        int getRowGap() const noexcept                          { return rowGap; }

        /** The unit the row heights are made of: the user interface's line height, set by the
            user interface when its look-and-feel is installed (18 until then). */
        static void setLayoutUnit (float newUnit) noexcept;
        static float getLayoutUnit() noexcept;

        Song* getSong() const noexcept                          { return song; }
        int getChannelId() const noexcept                       { return channelId; }
        void setChannelId (int newChannelId) noexcept           { channelId = newChannelId; }
        bool isLoading() const noexcept                         { return loading; }
        bool isSaving() const noexcept                          { return saving; }

        juce::uint8 getTrackCapabilities() const noexcept       { return capabilities[0]; }
        juce::uint8 getMixerCapabilities() const noexcept       { return capabilities[1]; }
        juce::uint8 getKindData (int byteIndex) const noexcept;
        bool hasTrackCapability (juce::uint8 flags) const noexcept { return (capabilities[0] & flags) != 0; }
        bool hasMixerCapability (juce::uint8 flags) const noexcept { return (capabilities[1] & flags) != 0; }

    protected:
        /** Sets the defaults and runs the base reset. */
        Track();

        /** Stores the kind's capability bytes (once, from the factory or the kind's constructor). */
        void setCapabilities (juce::uint8 trackCaps, juce::uint8 mixerCaps,
                              juce::uint8 kindData3 = 0, juce::uint8 kindData4 = 0) noexcept;

        using Notification = void (Listener::*) (Track&);

        /** Posts one notification to the listeners. */
        void post (Notification notification);

        /** Calls one notification on every listener now, on the calling thread. */
        void callListenersNow (Notification notification);

        /** Stores the option without pushing it anywhere and without a notification (for the
            kinds whose resets take it straight from the settings). */
        void storeOption (int newOption) noexcept               { option = newOption; }

        /** Sets the loading flag for the lifetime of the returned object. */
        juce::ScopedValueSetter<bool> makeLoadingScope()        { return { loading, true }; }

        juce::int16 bank = 0;
        juce::int16 program = defaultProgram;
        juce::int16 chorus = 0;
        juce::int16 reverb = 0;
        juce::int16 phaser = 0;
        juce::int16 tremolo = 0;

    private:
        void resetBaseFields();
        void pushVolumeToAudio();

        juce::uint8 capabilities[4] = {};
        Song* song = nullptr;
        int number = -1;
        juce::String name;
        juce::uint32 colour = 0;
        bool visible = true;
        bool collapsed = true;
        bool locked = false;
        bool muted = false;
        bool solo = false;
        bool silencedBySolo = false;
        int option = -1;
        float gain = 0.0f;
        float volumeDb = 0.0f;
        float balance = 0.0f;
        std::shared_ptr<AudioTrackData> audioData;
        bool loading = false;
        mutable bool saving = false;
        int collapsedHeight = 0;
        int expandedHeight = 0;
        int rowUnit = 0;
        int rowGap = 0;
        int channelId = -1;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_WEAK_REFERENCEABLE (Track)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Track)
    };
}
