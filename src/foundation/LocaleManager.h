#pragma once

#include "foundation/MonoSingleton.h"

#include <string_view>

namespace qb {

// Loads the localization table at start-up and selects its language.
class LocaleManager final : public MonoSingleton<LocaleManager> {
public:
    static constexpr const char* English = "English";
    static constexpr const char* Turkish = "Turkish";
    static constexpr const char* German = "German";
    static constexpr const char* French = "French";
    static constexpr const char* Italian = "Italian";
    static constexpr const char* Undefined = "Undefined";

    // Loads the tables and selects English; never fails outward.
    void Init();
    // Selects the given language in the table; the flag buttons pass their own.
    void SetLanguage(std::string_view language);

protected:
    // A keyboard shortcut for testers: T selects Turkish, E English.
    void Update() override;
};

}
