#pragma once

#include "engine/Application.h"
#include "foundation/MonoSingleton.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace qb {

// The newest and the oldest allowed application versions per platform, from the
// authorize reply; decides whether this installation may play.
class VersionManager final : public MonoSingleton<VersionManager> {
public:
    // Takes the "app_v" object; what was stored before a read error stays.
    void Authorized(const nlohmann::json& appVersions);
    // The decision for the running platform; prompts for an update when behind.
    bool CanPlay();
    // True when version is at least required; an empty requirement always passes.
    static bool CanPlay(const std::string& version, const std::optional<std::string>& required);
    void NavigateToUpdate(bool isRequired);
    void GoToStore();

    // The version of this installation, the build's; tests stand for another.
    std::string InstalledVersion { engine::Application::Version() };

private:
    std::optional<std::string> _latestAndroid;
    std::optional<std::string> _minAndroid;
    std::optional<std::string> _latestIOS;
    std::optional<std::string> _minIOS;
};

}
