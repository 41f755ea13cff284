/*
 * Turns a source's state into back-end calls under an id taken at construction. One flag tells
 * whether a loop is running, and stop and loop-volume requests go out only while it is set.
 */
#include "engine/audio/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioBackend.h"

#include <algorithm>

namespace engine {

AudioSource::AudioSource() : _id(Audio::NewSourceId()) {}

AudioSource::~AudioSource()
{
    // Comes before the name is forgotten, so a back-end can still look it up.
    if (_looping)
        Audio::Backend().StopLoop(_id);
    Audio::ForgetSource(_id);
}

void AudioSource::SetVolume(float volume)
{
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_looping)
        Audio::Backend().SetLoopVolume(_id, _volume);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale)
{
    Audio::Backend().PlayOneShot(Id(), clip, std::clamp(_volume * volumeScale, 0.0f, 1.0f));
}

void AudioSource::Play()
{
    if (!_clip)
        return;
    if (_loop) {
        Audio::Backend().StartLoop(Id(), *_clip, _volume);
        _looping = true;
        return;
    }
    // Ends a loop begun before Loop was switched off; earlier single plays go on.
    Stop();
    Audio::Backend().PlayOneShot(Id(), *_clip, _volume);
}

uint64_t AudioSource::Id() const
{
    // Records name the source by its object, which may have been renamed since.
    Audio::NameSource(_id, Owner() ? Owner()->Name() : std::string());
    return _id;
}

void AudioSource::Stop()
{
    if (!_looping)
        return;
    _looping = false;
    Audio::Backend().StopLoop(Id());
}

}
