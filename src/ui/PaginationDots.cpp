/*
 * Replaces the object's children with one dot per page and marks the current page by fading its
 * dot to white. Start builds the dots, and later index changes only recolour them.
 */
#include "ui/PaginationDots.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "ui/UiTweens.h"

#include <stdexcept>
#include <vector>

namespace qb {

void PaginationDots::WhenStarted()
{
    std::vector<engine::GameObject*> children;
    // Collected first, so destroying does not disturb the walk, and before the new dots join the
    // same parent.
    for (size_t i = 0; i < Owner()->ChildCount(); ++i)
        children.push_back(Owner()->Child(i));
    for (auto* child : children)
        engine::Destroy(child);
    for (int page = 0; page < numPages; ++page)
        if (auto* dot = engine::Resources::Instantiate(dotTemplate, Owner()))
            if (auto* image = dot->GetComponentInChildren<engine::Image>(true))
                _images[page] = image;
    _currentIndex = 0;
    UpdateDots();
}

void PaginationDots::SetCurrentIndex(int index)
{
    _currentIndex = index;
    UpdateDots();
}

void PaginationDots::UpdateDots()
{
    // Nothing is drawn before the dots exist, or when the count of dots with an image differs from
    // numPages.
    if (_images.empty() || static_cast<int>(_images.size()) != numPages)
        return;
    try {
        // Every dot's fade stops, not only the current one's: a page turned before the last
        // fade ended would otherwise leave two dots marked.
        for (auto& [page, image] : _images) {
            UiTweens::Stop(image);
            image->SetColor(DisappearColor);
        }
        auto current = _images.find(_currentIndex);
        // With 3 pages the valid indices are 0 to 2; index 3 is logged and leaves no dot marked.
        if (current == _images.end())
            throw std::out_of_range("no dot for page " + std::to_string(_currentIndex));
        UiTweens::Colour(current->second, engine::Color::White(), 0.5f);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "PaginationDots");
    }
}

}
