// Prints what alphaTab finds in a Guitar Pro file, in the form the Guitar Pro 6 import's oracle
// test compares with our reader:
//   track <name> | <tuning, lowest string first>        (a drum track: "track <name> | drums")
//   ... one line per track, then per track and measure:
//   bar <track> <measure> <n>/<d> | <note> <note> ...   (a drum bar: its note count)
// with each note as <onset>:<pitch>:<string>/<fret>:<duration>, sorted as text. The onset counts
// ticks (960 to the quarter) from the measure's start; strings count from the highest, 1 up; the
// duration is the written value (1 = whole), a "." per dot and "(n:d)" for a tuplet. A note that
// alphaTab places on no string (one written by MIDI number or by tone and octave on a stringed
// track) prints "?" for its pitch, string and fret.
// Two conventions of the Guitar Pro players are applied to what alphaTab keeps as written: an
// incomplete first bar is a pick-up that ends on the bar line, and a simile bar repeats the bar
// it stands for (one before it, or two for a double mark).
// Usage: node describe-gpx.mjs <file>
import { readFileSync } from 'node:fs';
import * as alphaTab from '@coderline/alphatab';

const bytes = new Uint8Array(readFileSync(process.argv[2]));
const settings = new alphaTab.Settings();
settings.core.logLevel = alphaTab.LogLevel.None;
const score = alphaTab.importer.ScoreLoader.loadScoreFromBytes(bytes, settings);
const quarterTicks = 960;

const durationText = (beat) =>
    String(beat.duration) + '.'.repeat(beat.dots) + (beat.hasTuplet ? '(' + beat.tupletNumerator + ':' + beat.tupletDenominator + ')' : '');

const barTicks = (master) => master.timeSignatureNumerator * quarterTicks * 4 / master.timeSignatureDenominator;

/** The bar whose notes sound in the measure: a simile bar stands for an earlier one. */
const soundingBar = (staff, index) => {
    while (index >= 0) {
        const mark = staff.bars[index].simileMark;

        if (mark === alphaTab.model.SimileMark.None)
            return staff.bars[index];

        index -= mark === alphaTab.model.SimileMark.Simple ? 1 : 2;
    }

    return null;
};

const isDrumTrack = (track) => track.staves[0].isPercussion || track.playbackInfo.primaryChannel === 9;
const trackLines = [], barLines = [];

score.tracks.forEach((track, t) => {
    const staff = track.staves[0];
    const drums = isDrumTrack(track);
    trackLines.push('track ' + track.name + ' | ' + (drums ? 'drums' : [...staff.tuning].reverse().join(' ')));

    staff.bars.forEach((_, m) => {
        const master = score.masterBars[m];
        const bar = soundingBar(staff, m);
        const beats = bar === null ? [] : bar.voices.flatMap((voice) => voice.isEmpty ? [] : voice.beats);
        let shift = 0;

        if (m === 0 && beats.length > 0) {
            const end = Math.max(...beats.map((beat) => beat.playbackStart + beat.playbackDuration));
            shift = Math.max(0, barTicks(master) - end);
        }

        const notes = [];
        let count = 0;

        for (const beat of beats)
            for (const note of beat.notes) {
                ++count;

                if (drums)
                    continue;

                const onString = note.isStringed && note.string > 0 && note.fret >= 0;
                const place = onString ? note.realValueWithoutHarmonic + ':' + (staff.tuning.length - note.string + 1) + '/' + note.fret
                                       : '?:?';
                notes.push((beat.playbackStart + shift) + ':' + place + ':' + durationText(beat));
            }

        notes.sort();
        barLines.push('bar ' + t + ' ' + m + ' ' + master.timeSignatureNumerator + '/' + master.timeSignatureDenominator
                      + ' | ' + (drums ? String(count) : notes.join(' ')));
    });
});

process.stdout.write([...trackLines, ...barLines].join('\n') + '\n');
