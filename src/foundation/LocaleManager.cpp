#include "foundation/LocaleManager.h"

#include "engine/Input.h"
#include "engine/Localization.h"

namespace qb {

void LocaleManager::Init()
{
    // The table logs its own load errors; a listener failing on the first language
    // notice must not stop the start-up, so the language is set in any case.
    try {
        engine::Localization::Load(engine::Localization::DefaultFolder());
    } catch (...) {
    }
    try {
        engine::Localization::SetCurrentLanguage(English);
    } catch (...) {
    }
}

void LocaleManager::SetLanguage(std::string_view language) { engine::Localization::SetCurrentLanguage(language); }

void LocaleManager::Update()
{
    if (engine::Input::GetKeyDown(engine::KeyCode::T))
        engine::Localization::SetCurrentLanguage(Turkish);
    else if (engine::Input::GetKeyDown(engine::KeyCode::E))
        engine::Localization::SetCurrentLanguage(English);
}

}
