/*
 * Keeps registered clips in one map shared by all callers, created on first use and emptied by a
 * reset hook. Clips go out as shared pointers to const, so a holder keeps its clip after a
 * replacement or clear.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Application.h"
#include "engine/Debug.h"

#include <map>

namespace engine {

namespace {

std::map<std::string, AudioClipPtr>& Store()
{
    static auto& clips = []() -> std::map<std::string, AudioClipPtr>& {
        static std::map<std::string, AudioClipPtr> store;
        Application::AddResetHook([] { store.clear(); });
        return store;
    }();
    return clips;
}

}

void AudioClips::Register(AudioClip clip)
{
    // Copied first, because the assignment's right side is evaluated before the subscript and
    // moves the clip away.
    std::string path = clip.path;
    Store()[std::move(path)] = std::make_shared<const AudioClip>(std::move(clip));
}

AudioClipPtr AudioClips::Load(const std::string& path)
{
    auto found = Store().find(path);
    if (found == Store().end()) {
        Debug::LogError("Resources: no audio clip at '" + path + "'");
        return nullptr;
    }
    return found->second;
}

bool AudioClips::Has(const std::string& path) { return Store().contains(path); }

void AudioClips::Clear() { Store().clear(); }

}
