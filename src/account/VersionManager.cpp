/*
 * Keeps the version limits the server sends and compares the installed version with them.
 * Authorized stores the limits and has to run before CanPlay for them to count, since an unset
 * limit passes. Falling below the minimum refuses play, while falling below the latest version
 * just brings up a prompt that can be put off.
 */
#include "account/VersionManager.h"

#include "engine/Debug.h"
#include "foundation/MobileDeviceHelper.h"
#include "platform/StorePage.h"
#include "ui/ViewManager.h"

#include <charconv>
#include <vector>

namespace qb {

namespace {

std::vector<std::string> SplitAtPoints(const std::string& text)
{
    // Starts with one empty part, so an empty text gives one part, and "1..2" gives "1", "" and
    // "2".
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

int ToInteger(const std::string& part)
{
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be a number that fits an int: "3b", " 3" and an empty part all throw,
    // and CanPlay turns that into a refusal.
    if (error != std::errc() || end != part.data() + part.size() || part.empty())
        throw std::invalid_argument("'" + part + "' is not an integer");
    return value;
}

std::optional<std::string> OptionalText(const nlohmann::json& object, const char* key)
{
    // The presence test must come first, because operator[] on a const object may not be used with
    // a missing key.
    if (!object.contains(key) || object[key].is_null())
        return std::nullopt;
    return object.at(key).get<std::string>();
}

}

void VersionManager::Authorized(const nlohmann::json& appVersions)
{
    try {
        // A platform absent from the reply keeps its earlier limits, but one that is present
        // without "min" or "latest" has that limit cleared.
        if (appVersions.contains("android")) {
            const auto& android = appVersions.at("android");
            _latestAndroid = OptionalText(android, "latest");
            _minAndroid = OptionalText(android, "min");
        }
        if (appVersions.contains("ios")) {
            const auto& ios = appVersions.at("ios");
            _latestIOS = OptionalText(ios, "latest");
            _minIOS = OptionalText(ios, "min");
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Error reading app versions");
    }
}

bool VersionManager::CanPlay(const std::string& version, const std::optional<std::string>& required)
{
    if (!required || required->empty())
        return true;
    auto versionParts = SplitAtPoints(version);
    auto requiredParts = SplitAtPoints(*required);
    // Both versions need exactly three parts, so "1.2" does not satisfy "1.2.0".
    if (versionParts.size() != 3 || requiredParts.size() != 3)
        return false;
    try {
        for (size_t i = 0; i < 3; ++i) {
            int have = ToInteger(versionParts[i]);
            int need = ToInteger(requiredParts[i]);
            // The first differing part decides, compared as a number: 1.10.0 passes against 1.9.5
            // because 10 is above 9, and the last parts are not looked at.
            if (have != need)
                return have > need;
        }
        return true;
    } catch (const std::exception& error) {
        engine::Debug::LogError("Exception at canPlay " + version + " : " + *required);
        engine::Debug::LogException(error);
        return false;
    }
}

bool VersionManager::CanPlay()
{
    bool onAndroid = MobileDeviceHelper::IsAndroid();
    const auto& minimum = onAndroid ? _minAndroid : _minIOS;
    const auto& latest = onAndroid ? _latestAndroid : _latestIOS;
    bool meetsMinimum = CanPlay(InstalledVersion, minimum);
    // With 1.4.0 installed, a minimum of 1.3.0 and a latest of 1.5.0, the prompt can be closed and
    // the result is true. A minimum of 1.4.1 makes the prompt unclosable and the result false.
    if (meetsMinimum && CanPlay(InstalledVersion, latest))
        return true;
    NavigateToUpdate(!meetsMinimum);
    return meetsMinimum;
}

void VersionManager::NavigateToUpdate(bool isRequired)
{
    auto* views = ViewManager::Instance();
    if (!views)
        return;
    // Looks the manager up when the button is tapped instead of holding a pointer, so a tap after
    // the manager has gone does nothing.
    auto goToStore = [] {
        if (auto* versions = VersionManager::Instance())
            versions->GoToStore();
    };
    if (isRequired)
        views->AlertUnclosable(
            "Update Required", "To continue Quillbrook, please update to the latest version.", "UPDATE", goToStore);
    else
        views->Alert("Update Available", "Please update Quillbrook to the latest version to get new features!", "UPDATE",
            goToStore, "LATER");
}

void VersionManager::GoToStore() { platform::StorePage::Current().OpenAppPage(); }

}
