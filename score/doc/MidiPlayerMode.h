#pragma once

namespace pvl
{
    /** How the MIDI player plays a pass: the tempo mode, the loop and the speed trainer. A
        document installs the default record whenever it installs a song. */
    struct MidiPlayerMode
    {
        int tempoMode = 1;          ///< 1 fixed rate, 2 speed trainer
        bool loop = false;
        int loopStart = 0;          ///< first looped measure number; 0 or less: the first
        int loopEnd = 0;            ///< last looped measure number; 0 or less: the last
        int rate = 100;             ///< playback rate in percent
        int trainerStart = 50;      ///< speed-trainer start rate in percent
        int trainerEnd = 100;       ///< speed-trainer end rate in percent
        int trainerStep = 10;       ///< speed-trainer step in percent
        int trainerRate = 100;      ///< the speed trainer's current rate in percent
        bool lastFlag = false;

        bool operator== (const MidiPlayerMode&) const = default;
    };
}
