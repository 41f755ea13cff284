/*
 * Shows help texts one page at a time and builds the screen that holds them. Arrow clicks and each
 * arrival in the scene go through SetCurrentPageIndex, which stores the index and starts ShowPage
 * as a detached task. ShowPage fades the old page out and the new one in, and uses _currentPage
 * after its wait to learn whether a later turn has overtaken it. Initialize has to run after the
 * pages are filled and before the first one is shown.
 */
#include "account/FaqView.h"

#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"

namespace qb {

// Until this runs the count is 0 and ShowPage rejects every index.
void FaqView::Initialize() { _numPages = static_cast<int>(pages.size()); }

// The first OnEnable finds IsStarted false and leaves the opening page to Start; later enables
// reset the screen themselves, so each showing resets it once.
void FaqView::Start()
{
    SetIsStarted(true);
    OnAddedToScene();
}

void FaqView::OnEnable()
{
    if (buttonPrev)
        _subscriptions += buttonPrev->OnClick.Subscribe([this] { SetCurrentPageIndex(_currentPageIndex - 1); });
    if (buttonNext)
        _subscriptions += buttonNext->OnClick.Subscribe([this] { SetCurrentPageIndex(_currentPageIndex + 1); });
    if (IsStarted())
        OnAddedToScene();
}

void FaqView::OnDisable() { _subscriptions.Reset(); }

// The token lasts as long as the view, not as long as it is enabled, so OnDisable leaves a running
// fade alone.
void FaqView::OnDestroy() { _destroyed.Cancel(); }

void FaqView::OnAddedToScene()
{
    // Forgetting the last page keeps ShowPage from fading it out again. Without this, a screen
    // closed on page 0 would fade that same page out and in at once.
    _prevPage.Reset();
    _currentPage.Reset();
    for (auto& page : pages)
        if (page)
            page->SetAlpha(0);
    SetCurrentPageIndex(0);
}

void FaqView::SetCurrentPageIndex(int index)
{
    _currentPageIndex = index;
    engine::FireAndForget(ShowPage(_destroyed.Token()), "FaqView.ShowPage");
}

engine::Task<> FaqView::ShowPage(engine::CancellationToken token)
{
    // A local copy, since _currentPageIndex can change during the wait below and the arrows must
    // match the page this call showed.
    int index = _currentPageIndex;
    if (index < 0 || index >= _numPages) {
        engine::Debug::LogError("Invalid page index received at ShowPage");
        co_return;
    }
    // Both arrows are off during the fade, so quick clicks cannot queue up turns; code can still
    // call SetCurrentPageIndex.
    for (auto* button : { buttonPrev.Get(), buttonNext.Get() })
        if (button)
            button->SetInteractable(false);
    _prevPage = _currentPage;
    _currentPage = pages[static_cast<size_t>(index)];
    // Not awaited, so the old page fades out while the new one fades in.
    if (_prevPage)
        (void)AnimationHelpers::Disappear(_prevPage.Get(), 0, PageFadeSeconds);
    if (paginationDots)
        paginationDots->SetCurrentIndex(index);
    auto page = _currentPage;
    if (page)
        co_await AnimationHelpers::Appear(page.Get(), 1, PageFadeSeconds).AwaitCompletion(token);
    // A page turned again meanwhile stopped this fade; the later turn sets the buttons.
    if (page != _currentPage)
        co_return;
    // With three pages, index 0 leaves only the next arrow on, and index 2 only the previous one;
    // a single page leaves both off.
    if (buttonPrev)
        buttonPrev->SetInteractable(index > 0);
    if (buttonNext)
        buttonNext->SetInteractable(index < _numPages - 1);
}

namespace {

constexpr const char* PageDotTemplate = "UI/FaqPageDot";

// The anchors are fractions of the parent and the size delta is zero, so the area scales with the
// parent.
engine::RectTransform* Area(const char* name, engine::GameObject* parent, float x0, float y0, float x1, float y1)
{
    auto* rect = engine::RectTransform::CreateObject(name, parent);
    rect->SetAnchors({ x0, y0 }, { x1, y1 });
    rect->SetSizeDelta({ 0, 0 });
    return rect;
}

engine::Button* ArrowButton(const char* name, engine::GameObject* parent, float x0, float x1, const char* caption)
{
    auto* rect = Area(name, parent, x0, 0.04f, x1, 0.16f);
    auto* image = rect->Owner()->AddComponent<engine::Image>();
    image->SetColor({ 0.2f, 0.45f, 0.3f, 1 });
    auto* button = rect->Owner()->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    auto* label = engine::RectTransform::CreateObject("Label", rect->Owner());
    label->Stretch();
    auto* text = label->Owner()->AddComponent<engine::Text>();
    text->SetText(caption);
    text->SetColor({ 1, 1, 1, 1 });
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The caption covers the button, so it must not take the pointer from the image beneath.
    text->SetRaycastTarget(false);
    return button;
}

engine::GameObject* BuildPageDot()
{
    auto* dot = engine::RectTransform::CreateObject("Dot");
    dot->SetSizeDelta({ 14, 14 });
    dot->Owner()->AddComponent<engine::Image>();
    return dot->Owner();
}

}

FaqView* FaqView::Create(engine::GameObject* popupCanvas, const std::vector<std::string>& pageTexts)
{
    if (!engine::Resources::HasTemplate(PageDotTemplate))
        engine::Resources::RegisterTemplate(PageDotTemplate, BuildPageDot);
    engine::BuildScope scope;
    auto* root = Area("Faq", popupCanvas, 0.15f, 0.1f, 0.85f, 0.9f);
    root->Owner()->AddComponent<engine::Image>()->SetColor({ 0.96f, 0.94f, 0.88f, 1 });
    auto* view = root->Owner()->AddComponent<FaqView>();
    view->SetKey(ViewKey::Faq);
    for (const auto& pageText : pageTexts) {
        // Every page fills the same area; only its alpha decides which one is seen.
        auto* page = Area("Page", root->Owner(), 0.05f, 0.22f, 0.95f, 0.95f);
        auto* text = page->Owner()->AddComponent<engine::Text>();
        text->SetText(pageText);
        text->SetWrap(true);
        text->SetFontSize(24);
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        view->pages.emplace_back(page->Owner()->AddComponent<engine::CanvasGroup>());
    }
    view->buttonPrev = ArrowButton("Prev", root->Owner(), 0.05f, 0.3f, "<");
    view->buttonNext = ArrowButton("Next", root->Owner(), 0.7f, 0.95f, ">");
    auto* dots = Area("Dots", root->Owner(), 0.35f, 0.06f, 0.65f, 0.14f);
    view->paginationDots = dots->Owner()->AddComponent<PaginationDots>();
    view->paginationDots->dotTemplate = PageDotTemplate;
    // Same count as pages, so a page index is also a dot index.
    view->paginationDots->numPages = static_cast<int>(pageTexts.size());
    return view;
}

}
