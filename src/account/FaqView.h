#pragma once

#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/PaginationDots.h"
#include "ui/View.h"

#include <string>
#include <vector>

namespace qb {

// A paged help screen: one page at a time fades in, with back and forward buttons and page dots.
class FaqView final : public View {
public:
    static constexpr float PageFadeSeconds = 0.25f;

    // Builds the screen with one page per text under the popup canvas; the caller registers it.
    static FaqView* Create(engine::GameObject* popupCanvas, const std::vector<std::string>& pageTexts);

    void Initialize() override;
    void Reopened() override {}

    int CurrentPageIndex() const { return _currentPageIndex; }
    void SetCurrentPageIndex(int index);

    // Scene references.
    std::vector<engine::Handle<engine::CanvasGroup>> pages;
    engine::Handle<engine::Button> buttonPrev;
    engine::Handle<engine::Button> buttonNext;
    engine::Handle<PaginationDots> paginationDots;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnAddedToScene();
    engine::Task<> ShowPage(engine::CancellationToken token);

    int _numPages { 0 };
    int _currentPageIndex { 0 };
    engine::Handle<engine::CanvasGroup> _currentPage;
    engine::Handle<engine::CanvasGroup> _prevPage;
    engine::SubscriptionSet _subscriptions;
    engine::CancellationTokenSource _destroyed;
};

}
