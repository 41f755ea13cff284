/*
 * Builds the game's sounds in code and registers them as audio clips. Small helpers such as Tap,
 * Chime and Sweep return a synth holding a typical shape, and Design picks or extends one for each
 * key. RegisterAll turns the designs into clips under the paths given by Path, and FillSlots later
 * loads them by the same paths into a SoundManager, so it belongs after RegisterAll. The lobby
 * music has no key and is built separately on first request.
 */
#include "foundation/SoundClips.h"

#include "engine/audio/ClipSynth.h"
#include "foundation/SoundManager.h"

#include <cmath>

namespace qb {

namespace {

using engine::ClipSynth;
using Wave = engine::ClipSynth::Wave;

// Equal-tempered notes by semitone from A4.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f); }
// Semitone distances from A4, to be passed through Note for a frequency: C5 is 3, so Note gives
// 440 * 2^(3/12), about 523 Hz. Twelve steps make an octave, which is why code below adds 12 to
// move a note up one.
constexpr int G3 = -14, A3 = -12, B3 = -10, D4 = -7, F3 = -16, A4 = 0, F4 = -4, D5 = 5;
constexpr int C5 = 3, E5 = 7, G5 = 10, C6 = 15, E6 = 19, G6 = 22, B5 = 14, E4 = -5, G4 = -2, C4 = -9, GSharp4 = -1, B4 = 2;

// A short noise burst with a falling low tone under it. Callers that add a longer tone pass a
// larger length for the clip, as FirstCardOpened does with 0.5 s for a tone ending at 0.48 s.
ClipSynth Tap(float at = 0, float seconds = 0.12f)
{
    ClipSynth synth(seconds);
    synth.Noise(at, 0.05f, 0.8f, 0.012f, 0.6f).Tone(at, 0.08f, 180, 120, 0.6f, 0.03f);
    return synth;
}

ClipSynth Chime(std::initializer_list<int> notes, float step, float ring, Wave wave = Wave::Sine)
{
    // Each note starts one step after the last and sounds for the ring time. Four notes at 0.12 s
    // with a ring of 0.6 s make a clip of 1.08 s, while the last note ends at 0.96 s.
    ClipSynth synth(step * float(notes.size()) + ring);
    float at = 0;
    for (int note : notes) {
        // The second tone doubles the frequency, adding an overtone one octave up that is weaker
        // than the note itself.
        synth.Tone(at, ring, Note(note), Note(note), 0.6f, ring / 3, wave).Tone(at, ring, 2 * Note(note), 2 * Note(note), 0.15f, ring / 5);
        at += step;
    }
    return synth;
}

// The caller chooses the clip length, which must cover the last tick: 10 ticks every 0.1 s start
// their last one at 0.9 s and end it at 0.93 s, inside the 1.05 s that CounterDeadwood passes.
ClipSynth Ticks(int count, float every, float hz, float seconds)
{
    ClipSynth synth(seconds);
    for (int i = 0; i < count; ++i)
        synth.Tone(float(i) * every, 0.03f, hz, hz, 0.7f, 0.008f, Wave::Square).Noise(float(i) * every, 0.02f, 0.3f, 0.005f, 0.9f);
    return synth;
}

ClipSynth Sweep(float fromHz, float toHz, float seconds, Wave wave = Wave::Sine)
{
    ClipSynth synth(seconds);
    synth.Tone(0, seconds, fromHz, toHz, 0.6f, seconds, wave).Swish(0, seconds, 0.3f, 0.5f);
    return synth;
}

ClipSynth Coins(int count, float every)
{
    // The extra 0.3 s leaves room for the last coin, whose second tone starts 0.04 s late and
    // lasts 0.25 s.
    ClipSynth synth(every * float(count) + 0.3f);
    for (int i = 0; i < count; ++i) {
        float at = float(i) * every;
        // The pitch cycles through 1900, 2080 and 2260 Hz, so neighbouring coins differ.
        float pitch = 1900 + 180 * float(i % 3);
        synth.Tone(at, 0.25f, pitch, pitch, 0.4f, 0.06f, Wave::Square).Tone(at + 0.04f, 0.25f, pitch * 1.33f, pitch * 1.33f, 0.3f, 0.07f);
    }
    return synth;
}

ClipSynth Sparkle(float seconds)
{
    ClipSynth synth(seconds);
    // G6 + 5 and C6 + 12 both come to 27, so the run ends on the same note twice, two octaves
    // above C5.
    int notes[] = { E6, G6, C6, E6, G6 + 5, C6 + 12 };
    for (int i = 0; i < 6; ++i)
        synth.Tone(float(i) * seconds / 8, 0.3f, Note(notes[i]), Note(notes[i]), 0.35f, 0.08f);
    return synth;
}

// Four bars of a soft pad with a plucked arpeggio over it, C, A minor, F and G, two
// seconds each; every note has faded before the loop comes round again.
ClipSynth LobbyLoop()
{
    constexpr float Bar = 2;
    // One row per bar, in the same order as the melody rows below; both tables are indexed by bar
    // and must keep the same number of rows.
    const int chords[4][3] = { { C4, E4, G4 }, { A3, C4, E4 }, { F3, A3, C4 }, { G3, B3, D4 } };
    const int melody[4][4] = { { C5, G4, E5, G4 }, { A4, E4, C5, E4 }, { F4, C5, A4, C5 }, { G4, D5, B4, D4 } };
    ClipSynth synth(4 * Bar);
    for (int bar = 0; bar < 4; ++bar) {
        float at = float(bar) * Bar;
        for (int note : chords[bar])
            synth.Tone(at, Bar, Note(note), Note(note), 0.22f, 0.55f, Wave::Triangle);
        for (int step = 0; step < 8; ++step) {
            // The four melody notes are played twice in each bar, the second time an octave
            // higher: in the first bar step 0 is C5 (3) and step 4 is C6 (15).
            int note = melody[bar][step % 4] + (step >= 4 ? 12 : 0);
            // Eight steps of 0.25 s fill a bar. The last one starts at 7.75 s and ends at 7.97 s,
            // just inside the 8 s clip.
            synth.Tone(at + float(step) * Bar / 8, 0.22f, Note(note), Note(note), 0.12f, 0.05f);
        }
    }
    return synth;
}

// Maps each key to its sound. There is no default case, so a compiler that warns about unhandled
// enumerators can point out a new key without a design; the times given to a chain must fit the
// length of the clip it starts from.
ClipSynth Design(SoundKey key)
{
    switch (key) {
    case SoundKey::Click: return ClipSynth(0.06f).Tone(0, 0.05f, 1800, 1500, 0.6f, 0.01f).Noise(0, 0.01f, 0.4f, 0.003f, 0.9f);
    case SoundKey::Pop: return ClipSynth(0.12f).Tone(0, 0.12f, 380, 950, 0.8f, 0.05f);
    // The swish runs to 0.5 s and the low thud starts at 0.45 s, so the two overlap slightly and
    // the landing closes the clip at 0.7 s.
    case SoundKey::FinishingThrow: return ClipSynth(0.7f).Swish(0, 0.5f, 0.8f, 0.6f).Tone(0.45f, 0.25f, 110, 60, 0.9f, 0.08f).Noise(0.45f, 0.1f, 0.6f, 0.02f, 0.5f);
    case SoundKey::Win: return Chime({ C5, E5, G5, C6 }, 0.12f, 0.6f, Wave::Triangle);
    case SoundKey::Lose: return Chime({ G4, E4, C4 }, 0.22f, 0.6f, Wave::Triangle);
    // Two separate buzzes, the second lower: the first ends at 0.14 s and the next starts at 0.17
    // s.
    case SoundKey::Error: return ClipSynth(0.35f).Tone(0, 0.14f, 220, 200, 0.5f, 0.1f, Wave::Square).Tone(0.17f, 0.16f, 180, 160, 0.5f, 0.1f, Wave::Square);
    case SoundKey::CloseScreen: return Sweep(800, 380, 0.18f);
    case SoundKey::CardDraw: return ClipSynth(0.16f).Swish(0, 0.15f, 0.9f, 0.7f);
    case SoundKey::CardPlace: return Tap();
    case SoundKey::CardThrow: return ClipSynth(0.3f).Swish(0, 0.22f, 0.9f, 0.8f).Noise(0.2f, 0.06f, 0.7f, 0.012f, 0.6f);
    case SoundKey::CardShuffle: {
        ClipSynth synth(0.9f);
        // Fourteen overlapping-free bursts, one every 0.055 s, the last starting at 0.715 s; i % 4
        // varies them slightly so they do not sound identical.
        for (int i = 0; i < 14; ++i)
            synth.Noise(float(i) * 0.055f, 0.05f, 0.6f + 0.03f * float(i % 4), 0.01f, 0.75f);
        return synth;
    }
    case SoundKey::QueueEnter: return Sweep(300, 1200, 0.5f, Wave::Triangle);
    case SoundKey::MatchFound: return Chime({ E5, B5 }, 0.15f, 0.7f);
    case SoundKey::FirstCardOpened: return Tap(0, 0.5f).Tone(0.03f, 0.45f, Note(E6), Note(E6), 0.3f, 0.12f);
    case SoundKey::AutoSort: return Ticks(4, 0.06f, 1400, 0.3f);
    case SoundKey::CardGroupOpen: return ClipSynth(0.6f).Swish(0, 0.2f, 0.7f, 0.7f).Tone(0.15f, 0.45f, Note(G5), Note(G5), 0.3f, 0.15f).Tone(0.15f, 0.45f, Note(C6), Note(C6), 0.25f, 0.15f);
    case SoundKey::PiggyDeposit: return Coins(2, 0.08f);
    case SoundKey::CardAdd: return Tap(0, 0.35f).Tone(0.02f, 0.3f, 900, 900, 0.3f, 0.08f);
    case SoundKey::CounterDeadwood: return Ticks(10, 0.1f, 1100, 1.05f);
    case SoundKey::MoveDeadwoodCenter: return Sweep(650, 300, 0.45f);
    case SoundKey::MovePointGapToAvatar: return Sweep(400, 1050, 0.6f);
    case SoundKey::Gin25: return Chime({ C5, G5, C6, E6 }, 0.09f, 0.7f, Wave::Square);
    case SoundKey::Undercut25: return Chime({ E4, GSharp4, B4, E5 }, 0.09f, 0.7f, Wave::Square);
    case SoundKey::CleanTable: return ClipSynth(0.7f).Swish(0, 0.65f, 0.9f, 0.55f);
    case SoundKey::PostGameMovePointsCenter: return ClipSynth(0.45f).Swish(0, 0.4f, 0.8f, 0.6f).Tone(0, 0.4f, 500, 350, 0.3f, 0.3f);
    case SoundKey::PostGameMovePointsFromCenterToTop: return Sweep(350, 900, 0.5f);
    case SoundKey::PostGameMovePointsMultiplierFill: return Chime({ C5, E5, G5, C6, E6 }, 0.07f, 0.35f, Wave::Triangle);
    case SoundKey::PostGameRewardShow: return Sparkle(0.8f);
    case SoundKey::ChipsAdded: return Coins(6, 0.07f);
    case SoundKey::SpinWheelTick: return ClipSynth(0.04f).Tone(0, 0.03f, 2600, 2200, 0.6f, 0.006f, Wave::Square);
    case SoundKey::SpinWheelReward: return Chime({ C5, E5, G5, C6, G6 }, 0.08f, 0.8f);
    case SoundKey::Typing: return ClipSynth(0.03f).Noise(0, 0.025f, 0.5f, 0.005f, 0.95f).Tone(0, 0.02f, 3000, 2800, 0.2f, 0.004f);
    case SoundKey::GameStartCountdownTick: return ClipSynth(0.16f).Tone(0, 0.15f, 880, 880, 0.6f, 0.06f, Wave::Triangle);
    case SoundKey::LuckyWheelOpenSound: return Sweep(300, 900, 0.35f).Tone(0.3f, 0.3f, Note(C6), Note(C6), 0.3f, 0.1f);
    case SoundKey::SwitchToggle: return ClipSynth(0.05f).Tone(0, 0.04f, 1200, 1000, 0.6f, 0.01f, Wave::Triangle);
    case SoundKey::ChallengeProgress: return Chime({ G5, C6 }, 0.1f, 0.4f);
    case SoundKey::Notification: return Chime({ E6 }, 0, 0.8f);
    // Ticks at 0 and 1 s in a clip of exactly 2 s, so repeating it keeps an even one-second beat.
    case SoundKey::Clock2Seconds: return Ticks(2, 1.0f, 1000, 2.0f);
    case SoundKey::NotEnoughChips: return ClipSynth(0.45f).Tone(0, 0.4f, 300, 150, 0.5f, 0.25f, Wave::Saw);
    case SoundKey::Confetti: return Sparkle(0.7f).Noise(0, 0.2f, 0.4f, 0.06f, 0.9f);
    case SoundKey::PiggyCrack: {
        ClipSynth synth(0.5f);
        // The last burst starts at 0.21 s and ends at 0.29 s, just as the bright note at 0.28 s
        // takes over.
        for (int i = 0; i < 4; ++i)
            synth.Noise(float(i) * 0.07f, 0.08f, 0.9f, 0.015f, 0.85f);
        return synth.Tone(0.28f, 0.2f, Note(C6), Note(C6), 0.3f, 0.06f);
    }
    case SoundKey::WinStreak: return Chime({ C5, E5, G5, C6, E6 }, 0.1f, 0.6f, Wave::Triangle);
    }
    // Reached only by values that name no key; they get a short clip with nothing added to it.
    return ClipSynth(0.05f);
}

}

engine::AudioClipPtr SoundClips::LobbyMusic()
{
    // The check keeps the loop from being synthesised again on later requests.
    if (!engine::AudioClips::Has(LobbyMusicPath))
        engine::AudioClips::Register(LobbyLoop().Build("LobbyMusic", LobbyMusicPath));
    return engine::AudioClips::Load(LobbyMusicPath);
}

// RegisterAll and FillSlots both depend on this spelling, so changing a key's name moves its clip
// to another path.
std::string SoundClips::Path(SoundKey key) { return "Sounds/" + std::string(SoundKeyName(key)); }

void SoundClips::RegisterAll()
{
    for (int value = 0; value < SoundKeyCount; ++value) {
        auto key = static_cast<SoundKey>(value);
        std::string path = Path(key);
        // Checked before Design runs, so a clip already registered under the path is kept and
        // costs no synthesis.
        if (!engine::AudioClips::Has(path))
            engine::AudioClips::Register(Design(key).Build(std::string(SoundKeyName(key)), path));
    }
}

void SoundClips::FillSlots(SoundManager& manager)
{
    for (int value = 0; value < SoundKeyCount; ++value) {
        auto key = static_cast<SoundKey>(value);
        // This fills only the manager's slots; playback reads a map built from them, so slots
        // filled after that map was built need another BuildClipMap.
        manager.SetClipSlot(key, engine::AudioClips::Load(Path(key)));
    }
}

}
