/*
 * Declares the paged kind of event screen, in which subclasses add pages and button behaviour to a
 * fixed flow. Each Init form leads to the virtual one that takes a page type, which fills
 * allContentViews through PopulateContentViewsAndFooter and then shows the requested page. The
 * templates are typed shorthands for the TypeInfo calls.
 */
#pragma once
#include <string_view>
#include <vector>

#include "dynamicevents/ui/TavoDynamicEventScreenElementBase.h"
#include "engine/base/Ref.h"

class Node;
class TavoDynamicEventMainScreenContentView;
class TavoDynamicEventScreenPagedButtonView;
class TavoDynamicEventScreenPagedContentView;
class TavoIDynamicEventScreenPagedController;
class TypeInfo;

/// A screen layout of several pages behind one footer; the main page comes first.
class TavoDynamicEventScreenPagedElementBase : public TavoDynamicEventScreenElementBase {
    CORVANE_OBJECT(TavoDynamicEventScreenPagedElementBase, TavoDynamicEventScreenElementBase)
  public:
    Ref<Node> footerContainer;
    Ref<TavoDynamicEventScreenPagedButtonView> closeButton;
    Ref<TavoDynamicEventScreenPagedButtonView> backButton;
    // May be empty, but then opening on the main page just logs an error unless an override lists
    // another page of that type.
    Ref<TavoDynamicEventMainScreenContentView> mainView;
    /// Rebuilt at every init.
    std::vector<Ref<TavoDynamicEventScreenPagedContentView>> allContentViews;
    // Empty until a ShowPage succeeds; a failed one leaves the earlier page in place.
    Ref<TavoDynamicEventScreenPagedContentView> currentPageView;
    // Hides the base class field of the same name. Init sets both, so code that changes one has to
    // change the other.
    TavoIDynamicEventScreenPagedController* controller = nullptr;

    /// Needs a paged controller; opens on the main page.
    void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* instance, std::string_view argEntryPoint,
              TavoIDynamicEventScreenController* argController) final;
    virtual void Init(const TypeInfo& pageType, TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* instance,
                      std::string_view argEntryPoint, TavoIDynamicEventScreenPagedController* pagedController);
    // ViewType cannot be deduced from the arguments, so it has to be named in the call and a plain
    // Init never lands here.
    template <class ViewType>
    void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* instance, std::string_view argEntryPoint,
              TavoIDynamicEventScreenPagedController* pagedController) {
        Init(ViewType::StaticType(), manager, instance, argEntryPoint, pagedController);
    }

    /// The first page of that type, or null.
    TavoDynamicEventScreenPagedContentView* GetPage(const TypeInfo& pageType) const;
    // The cast relies on the type check in GetPage; a null result stays null.
    template <class ViewType>
    ViewType* GetPage() const {
        return static_cast<ViewType*>(GetPage(ViewType::StaticType()));
    }
    void ShowPage(const TypeInfo& pageType, std::string_view argEntryPoint);
    template <class ViewType>
    void ShowPage(std::string_view argEntryPoint) {
        ShowPage(ViewType::StaticType(), argEntryPoint);
    }
    void SetFooterEnabled(bool enabled);

    void DoUpdate(KivoTimeVals timeVals) override;
    void ViewWillBeShown() override;
    // Final, so subclasses react in OnViewShown, after the page's animations.
    void ViewWasShown() final;
    void Dismiss() override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;

  protected:
    // An override that adds pages should call this version first, since it clears the list.
    virtual void PopulateContentViewsAndFooter();
    virtual void OnCloseButtonPressed() = 0;
    virtual void OnBackButtonPressed() = 0;
    virtual void ConfigureFooterForPage(TavoDynamicEventScreenPagedContentView* page);
    virtual void ConfigureFooterForMainScreen();
    virtual void OnViewShown() = 0;
};
