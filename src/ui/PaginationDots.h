#pragma once

#include "engine/Math.h"
#include "ui/IStartable.h"

#include <map>
#include <string>

namespace engine {
class Image;
}

namespace qb {

// A row of page dots: every dot at half opacity, the current page's turning opaque white.
class PaginationDots final : public IStartable {
public:
    static constexpr engine::Color DisappearColor { 1, 1, 1, 0.5f };

    // Scene settings: the resource path of one dot's template, and the number of pages.
    std::string dotTemplate;
    int numPages { 0 };

    int CurrentIndex() const { return _currentIndex; }
    void SetCurrentIndex(int index);

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    void UpdateDots();

    std::map<int, engine::Image*> _images;
    int _currentIndex { 0 };
};

}
