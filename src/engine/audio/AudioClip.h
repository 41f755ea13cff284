#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound resource: mono samples in -1..1 at its sample rate, loaded by resource path.
struct AudioClip {
    std::string name;
    std::string path;
    int sampleRate { 44100 };
    std::vector<float> samples;

    float Length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Clips by resource path. A missing clip is logged and reads as null.
class AudioClips final {
public:
    // Registering a path again replaces what it held.
    static void Register(AudioClip clip);
    static AudioClipPtr Load(const std::string& path);
    static bool Has(const std::string& path);
    static void Clear();
};

}
