/*
 * Keeps a chosen index into a list of options, mirrors it in a caption and opens a pop-up list to
 * change it. Show copies the template, makes one row per option and puts a full-screen blocker
 * just beneath the list. A row's toggle leads to OnSelectItem, which sets the value and then calls
 * Hide; the blocker's click calls Hide alone. list_ doubles as the open flag, so Show and Hide
 * must keep it and blocker_ in step.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"

namespace engine::ui {
namespace {

// Over everything else on the screen: the blocker just below the list.
constexpr int kListSortingOrder = 30000;

}  // namespace

void OptionData::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("image", image);
}

void DropdownItem::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("text", text);
    v.Field("image", image);
    v.Field("toggle", toggle);
}

// Hides the template so that just its copies are seen, then brings the caption in line with a
// value that Fields may have loaded.
void Dropdown::Start() {
    if (RectTransform* t = templateRect.Get()) t->gameObject()->SetActive(false);
    RefreshShownValue();
}

// The blocker sits under the root canvas, not under this object, so it would stay and catch clicks
// if the list were not closed here.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}
void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::Set(int value, bool notify) {
    // The empty case is separate because std::clamp needs its upper bound at or above the lower,
    // and size - 1 would be -1. With three options, 7 becomes 2 and -4 becomes 0.
    value = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    // The same index notifies nobody, but the caption is still refreshed because the option's text
    // or picture may have been edited in place.
    if (value == value_) {
        RefreshShownValue();
        return;
    }
    // Stored and shown before the listeners run, so a listener that reads value() or the caption
    // sees the new choice.
    value_ = value;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

// The index is kept; the refresh matters when the list was empty, since option 0 then appears in
// the caption.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, ""});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

// Puts the index back to 0 without calling onValueChanged, even if another option was chosen.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index can be out of range here: options is public and Fields stores the value unclamped.
    // The caption is then emptied.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options.size())
                                  ? &options[static_cast<std::size_t>(value_)]
                                  : nullptr;
    if (Text* t = captionText.Get()) t->SetText(shown ? shown->text : std::string());
    if (Image* i = captionImage.Get()) {
        i->SetSprite(shown ? shown->image : std::string());
        i->SetEnabled(shown && !shown->image.empty());
    }
}

// A built template is stored in templateRect, so later calls reuse it and changes made to it carry
// over to lists opened afterwards.
RectTransform* Dropdown::GetOrBuildTemplate() {
    if (RectTransform* t = templateRect.Get()) return t;
    templateRect = BuildTemplate();
    return templateRect.Get();
}

// Builds Template > Viewport > Content > Item, with the scroll bar beside the viewport. Sizes
// follow the caption's font: size 14 gives rows of 28 and a template height of 28 * 5 + 4 = 144,
// which is five rows plus the viewport's margins of 2 above and below.
RectTransform* Dropdown::BuildTemplate() {
    Text* caption = captionText.Get();
    std::string font = caption ? caption->font : std::string("fonts/DejaVuSans");
    int fontSize = caption ? caption->fontSize : 14;
    float itemHeight = static_cast<float>(fontSize) * 2.0f;

    RectTransform* root = UIBuilder::Create("Template", transform());
    // Anchored along the parent's bottom edge with the pivot at its own top, so the list hangs
    // downwards. The zero width delta keeps it as wide as the parent.
    root->SetAnchorMin({0.0f, 0.0f});
    root->SetAnchorMax({1.0f, 0.0f});
    root->SetPivot({0.5f, 1.0f});
    root->SetSizeDelta({0.0f, itemHeight * 5.0f + 4.0f});
    root->SetAnchoredPosition({0.0f, 2.0f});
    auto* background = root->gameObject()->AddComponent<Image>();
    background->color = Color::white();
    auto* scroll = root->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;

    // The right margin of 20 leaves room for the scroll bar, which is 18 wide and set in by 2.
    RectTransform* viewport = UIBuilder::CreateStretched("Viewport", root, {2.0f, 2.0f}, {20.0f, 2.0f});
    viewport->gameObject()->AddComponent<Image>()->color = Color::white();
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = UIBuilder::Create("Content", viewport);
    // Pinned by its top edge, so when Show makes the content taller it grows downwards and the
    // first row stays in place.
    content->SetAnchorMin({0.0f, 1.0f});
    content->SetAnchorMax({1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, itemHeight});
    content->SetAnchoredPosition({0.0f, 0.0f});

    RectTransform* item = UIBuilder::Create("Item", content);
    item->SetAnchorMin({0.0f, 1.0f});
    item->SetAnchorMax({1.0f, 1.0f});
    item->SetPivot({0.5f, 1.0f});
    item->SetSizeDelta({0.0f, itemHeight});
    item->SetAnchoredPosition({0.0f, 0.0f});
    auto* toggle = item->gameObject()->AddComponent<Toggle>();
    auto* dropdownItem = item->gameObject()->AddComponent<DropdownItem>();
    RectTransform* itemBackground = UIBuilder::CreateStretched("Item Background", item);
    auto* itemImage = itemBackground->gameObject()->AddComponent<Image>();
    itemImage->color = Color::white();
    toggle->targetGraphic = itemImage;
    toggle->colors.highlightedColor = Color::FromBytes(208, 254, 246);
    toggle->colors.selectedColor = Color::FromBytes(208, 254, 246);
    RectTransform* check = UIBuilder::CreateAt("Item Checkmark", item, {0.0f, 0.5f}, {6.0f, 0.0f},
                                               {itemHeight * 0.4f, itemHeight * 0.4f});
    auto* checkImage = check->gameObject()->AddComponent<Image>();
    checkImage->color = Color::FromBytes(5, 113, 125);
    // The checkmark and the label let the pointer through, so the item background catches it
    // across the whole row.
    checkImage->raycastTarget = false;
    toggle->graphic = checkImage;
    // The left margin clears the checkmark: with rows of 28 the mark is 11.2 wide and the text
    // starts at 23.2.
    RectTransform* label =
        UIBuilder::CreateStretched("Item Label", item, {itemHeight * 0.4f + 12.0f, 0.0f}, {4.0f, 0.0f});
    auto* labelText = label->gameObject()->AddComponent<Text>();
    labelText->font = font;
    labelText->fontSize = fontSize;
    labelText->alignment = TextAnchor::MiddleLeft;
    labelText->horizontalOverflow = HorizontalWrapMode::Overflow;
    labelText->verticalOverflow = VerticalWrapMode::Overflow;
    labelText->raycastTarget = false;
    // Show reaches a row's label and toggle through these references, and relies on Instantiate
    // pointing them at the copy's own children. The item's image is left unset, so rows of a built
    // template show no option picture.
    dropdownItem->text = labelText;
    dropdownItem->toggle = toggle;

    RectTransform* bar = UIBuilder::Create("Scrollbar", root);
    bar->SetAnchorMin({1.0f, 0.0f});
    bar->SetAnchorMax({1.0f, 1.0f});
    bar->SetPivot({1.0f, 1.0f});
    bar->SetSizeDelta({18.0f, -4.0f});
    bar->SetAnchoredPosition({-2.0f, -2.0f});
    bar->gameObject()->AddComponent<Image>()->color = Color::FromBytes(167, 213, 219);
    auto* scrollbar = bar->gameObject()->AddComponent<Scrollbar>();
    scrollbar->direction = SliderDirection::BottomToTop;
    RectTransform* area = UIBuilder::CreateStretched("Sliding Area", bar, {2.0f, 2.0f}, {2.0f, 2.0f});
    RectTransform* handle = UIBuilder::CreateStretched("Handle", area);
    auto* handleImage = handle->gameObject()->AddComponent<Image>();
    handleImage->color = Color::FromBytes(5, 113, 125);
    scrollbar->handleRect = handle;
    scrollbar->targetGraphic = handleImage;

    scroll->content = content;
    scroll->viewport = viewport;
    scroll->verticalScrollbar = scrollbar;
    root->gameObject()->SetActive(false);
    return root;
}

// Does nothing when already open, so a second click or submit cannot stack another list and
// blocker.
void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* templ = GetOrBuildTemplate();
    if (!templ) return;
    Canvas* canvas = nullptr;
    // Climbs to the nearest object with an enabled canvas, then takes its root canvas, so that the
    // blocker covers the root's area and not just a nested panel.
    for (Transform* t = transform(); t && !canvas; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) canvas = c->rootCanvas();
    if (!canvas) return;

    // A full-screen catcher under the list: a click beside the list closes it.
    RectTransform* blocker = UIBuilder::CreateStretched("Blocker", canvas->transform());
    // Its own sorting, 29999 against the list's 30000, lifts it over the ordinary UI while the
    // list still gets clicks first.
    auto* blockerCanvas = blocker->gameObject()->AddComponent<Canvas>();
    blockerCanvas->overrideSorting = true;
    blockerCanvas->SetSortingOrder(kListSortingOrder - 1);
    // Invisible, but still a graphic that catches the pointer, which the button needs to be
    // clicked.
    blocker->gameObject()->AddComponent<Image>()->color = Color::clear();
    auto* close = blocker->gameObject()->AddComponent<Button>();
    close->transition = Transition::None;
    // The listeners hold a Ref and test it when they run, because the dropdown may have been
    // destroyed while the list was open.
    Ref<Dropdown> self(this);
    close->onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker_ = blocker->gameObject();

    // Copied beside the template so that it takes the same place. An inactive template gives an
    // inactive copy, which lets the rows be filled before the list appears.
    SceneObject* list = Instantiate(*templ->gameObject(), templ->parent());
    list->SetName("Dropdown List");
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->overrideSorting = true;
    listCanvas->SetSortingOrder(kListSortingOrder);
    list_ = list;

    // The argument includes inactive objects; the list is not switched on until its rows are
    // ready.
    auto* item = list->GetComponentInChildren<DropdownItem>(true);
    if (item) {
        auto* itemRect = dynamic_cast<RectTransform*>(item->transform());
        auto* content = itemRect ? dynamic_cast<RectTransform*>(itemRect->parent()) : nullptr;
        float height = itemRect ? itemRect->rect().height : 20.0f;
        // The original item stays hidden as the pattern for the rows, so each copy has to be
        // activated. With no options, nothing but this hidden item is left.
        item->gameObject()->SetActive(false);
        for (std::size_t i = 0; i < options.size(); ++i) {
            SceneObject* o =
                Instantiate(*item->gameObject(), itemRect ? itemRect->parent() : list->transform());
            o->SetName("Item " + std::to_string(i) + ": " + options[i].text);
            o->SetActive(true);
            auto* di = o->GetComponent<DropdownItem>();
            // Rows stack downwards from the top: with a height of 28, row 2 sits at -56.
            if (auto* rt = dynamic_cast<RectTransform*>(o->transform()))
                rt->SetAnchoredPosition({rt->anchoredPosition().x, -height * static_cast<float>(i)});
            if (!di) continue;
            if (Text* t = di->text.Get()) t->SetText(options[i].text);
            if (Image* img = di->image.Get()) {
                img->SetSprite(options[i].image);
                img->SetEnabled(!options[i].image.empty());
            }
            if (Toggle* t = di->toggle.Get()) {
                // Set silently and before the listener is added; otherwise marking the current row
                // would count as a choice and close the list.
                t->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
                int index = static_cast<int>(i);
                // The new state is ignored on purpose: clicking the row already chosen may switch
                // its toggle off, yet it must still close the list.
                t->onValueChanged.AddListener([self, index](bool) {
                    if (Dropdown* d = self.Get()) d->OnSelectItem(index);
                });
            }
        }
        // Sized to the rows, since this is the height that gets scrolled: three rows of 28 make
        // 84.
        if (content)
            content->SetSizeDelta({content->sizeDelta().x, height * static_cast<float>(options.size())});
    }
    list->SetActive(true);
    if (auto* scroll = list->GetComponent<ScrollRect>()) {
        // The list has just been switched on and resized, so the layout is updated before its
        // rectangles are measured.
        Canvas::ForceUpdateCanvases();
        // A few options: the list shrinks to them and needs no scroll bar.
        auto* listRect = dynamic_cast<RectTransform*>(list->transform());
        RectTransform* view = scroll->viewport.Get() ? scroll->viewport.Get() : listRect;
        RectTransform* content = scroll->content.Get();
        if (listRect && view && content) {
            // In a built template of font size 14 the viewport is 140 high. Three rows take 84, so
            // 56 is spare and the list shrinks from 144 to 88; ten rows give a negative spare and
            // leave it alone.
            float spare = view->rect().height - content->rect().height;
            if (spare > 0.0f) {
                listRect->SetSizeDelta({listRect->sizeDelta().x, listRect->sizeDelta().y - spare});
                if (Scrollbar* bar = scroll->verticalScrollbar.Get()) bar->gameObject()->SetActive(false);
                Canvas::ForceUpdateCanvases();
            }
        }
        // Scrolls towards the chosen row, with 1 as the top and 0 as the bottom: index 1 of 5
        // gives 0.75. The size test avoids dividing by zero for a single option.
        float n = options.size() > 1
                      ? 1.0f - static_cast<float>(value_) / static_cast<float>(options.size() - 1)
                      : 1.0f;
        scroll->SetVerticalNormalizedPosition(n);
    }
}

// Can be called when nothing is open, as OnDisable and OnCancel do; it then leaves the selection
// alone.
void Dropdown::Hide() {
    if (SceneObject* l = list_.Get()) Destroy(l);
    if (SceneObject* b = blocker_.Get()) Destroy(b);
    bool wasOpen = static_cast<bool>(list_);
    list_.Reset();
    blocker_.Reset();
    // Gives the selection back to the dropdown, so that keyboard use carries on from it once the
    // list is gone.
    if (wasOpen && isActiveAndEnabled()) Select();
}

// The value is set first, so onValueChanged listeners run while the list is still open. Picking
// the current option just closes it.
void Dropdown::OnSelectItem(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
    Show();
}

void Dropdown::OnCancel(BaseEventData&) {
    Hide();
}

void Dropdown::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("template", templateRect);
    v.Field("captionText", captionText);
    v.Field("captionImage", captionImage);
    v.Field("options", options);
    // The visitor gets a local copy that is written back as it is: loading neither clamps the
    // index nor calls onValueChanged, and the caption catches up in Start.
    int value = value_;
    v.Field("value", value);
    value_ = value;
}

}  // namespace engine::ui
