/*
 * Keeps one process-wide list of seams, which each seam joins in its constructor, and walks it to
 * name the unanswered ones or to uninstall them all on reset.
 */
#include "engine/Seam.h"

#include "engine/Application.h"
#include "engine/Debug.h"

namespace engine {

SeamBase::SeamBase(const char* name) : _name(name)
{
    // An empty list marks the first seam, so the reset hook is added once however many seams
    // follow.
    if (All().empty())
        Application::AddResetHook(UninstallAll);
    All().push_back(this);
}

std::vector<SeamBase*>& SeamBase::All()
{
    // Seams are declared at namespace scope and never go away before the process ends.
    static std::vector<SeamBase*> seams;
    return seams;
}

std::vector<std::string> SeamBase::Unset()
{
    std::vector<std::string> names;
    for (const SeamBase* seam : All())
        if (!seam->Installed())
            names.emplace_back(seam->Name());
    return names;
}

void SeamBase::ReportUnset() const
{
    if (_reported)
        return;
    _reported = true;
    Debug::LogError(std::string("Nothing answers ") + _name + ": the client's start-up did not install it");
}

void SeamBase::UninstallAll()
{
    for (SeamBase* seam : All())
        seam->Uninstall();
}

}
